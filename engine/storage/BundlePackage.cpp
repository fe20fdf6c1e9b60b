/*
 * Parses, checks and builds the bytes of a package, and computes their CRC-32. Reading walks the
 * header, then the table, then each entry's data range, and stops at the first failure with one
 * error text. Writing produces the same layout after applying the same path rules, so both
 * directions share the path, scene-name and little-endian helpers. Nothing here touches disk:
 * callers pass bytes in and get bytes or a parsed package out. The only shared data is a constant
 * CRC table.
 */
#include "engine/storage/BundlePackage.h"

#include <array>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "engine/format/JsonText.h"

namespace engine {

namespace {

// Each entry is the effect of one byte value on the CRC, shifted out low bit first, so Crc32 can
// take a byte per step instead of a bit. It is constexpr, so the table needs no set-up at run
// time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Starts at the highest byte, so the bytes 34 12 give 0x12, then 0x1234, whatever the machine's
// own byte order. `bytes` may be at most 8, and the caller must already know that they lie inside
// the buffer.
std::uint64_t ReadLe(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Bits above the given width are dropped silently, which is why Write checks the entry count and
// the path lengths before it stores them in 4 and 2 bytes.
void PutLe(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence that needs bytes past the end is refused before they are read. For E2 82 AC,
    // extra is 2 and cp goes 0x2, 0x82, 0x20AC.
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the number of continuation bytes: C0 80 decodes to 0, below kMin[1] =
    // 0x80, and is refused, so a character has just one accepted spelling.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

// For error texts only: control characters, quotes and backslashes become \xNN, so a newline in a
// path shows as \x0A and cannot break the message into two lines.
std::string Quoted(std::string_view path) {
  std::string out = "\"";
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '"' || c == '\\') {
      static const char* hex = "0123456789ABCDEF";
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Returns false so that a bool check can fail in one statement; functions returning an optional
// call it and then return nullopt themselves. A null `error` just drops the text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

// The inversion on entry undoes the one on exit, so a checksum can be continued: Crc32(b,
// Crc32(a)) equals the checksum of a followed by b. An empty span returns `crc` unchanged.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  crc = ~crc;
  for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool BundlePackage::IsValidEntryPath(std::string_view path, std::string* why) {
  if (path.empty()) return Fail(why, "is empty");
  if (path.find('\0') != std::string_view::npos) return Fail(why, "holds a NUL character");
  if (path.find('\\') != std::string_view::npos) return Fail(why, "holds a backslash");
  if (path.front() == '/') return Fail(why, "is absolute");
  if (!IsValidUtf8(path)) return Fail(why, "is not UTF-8");
  size_t pos = 0;
  // The `<=` lets a trailing slash be seen: for "a/", pos becomes 2, equal to the size, and the
  // last segment is empty and refused. With `<` that path would pass.
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(pos, end - pos);
    if (segment.empty()) return Fail(why, "has an empty segment");
    if (segment == "..") return Fail(why, "leaves its folder (\"..\")");
    if (segment == ".") return Fail(why, "has a \".\" segment");
    pos = end + 1;
  }
  return true;
}

// Only the last segment counts: "a/b/Cave.scene" gives "Cave", and "a/.scene" gives "" because no
// name is left. Two different paths can therefore give the same scene name, which Read does not
// reject.
std::string BundlePackage::SceneNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return {};  // the folder is part of the name
  std::string_view file = path.substr(slash + 1);
  const std::string_view suffix = kSceneSuffix;
  if (file.size() <= suffix.size() || !file.ends_with(suffix)) return {};
  return std::string(file.substr(0, file.size() - suffix.size()));
}

std::optional<BundlePackage> BundlePackage::Read(std::vector<std::uint8_t> bytes, std::string* error) {
  const std::uint64_t fileSize = bytes.size();
  const std::uint8_t* p = bytes.data();
  auto truncated = [&](const std::string& detail) {
    Fail(error, "truncated at byte " + std::to_string(fileSize) + " (" + detail + ")");
    return std::nullopt;
  };
  if (fileSize < 8) return truncated("the header needs " + std::to_string(kHeaderBytes) + " bytes");
  // Tested before the full header length, so a 10-byte file of another type is reported as not a
  // package rather than as truncated.
  if (std::memcmp(p, kMagic, 8) != 0) {
    Fail(error, "not a package: it does not begin with \"GLBUNDLE\"");
    return std::nullopt;
  }
  if (fileSize < kHeaderBytes) return truncated("the header needs " + std::to_string(kHeaderBytes) + " bytes");
  const auto format = static_cast<std::uint32_t>(ReadLe(p + 8, 4));
  if (format != kFormat) {
    Fail(error, "format " + std::to_string(format) + " is not supported (only " + std::to_string(kFormat) + " is)");
    return std::nullopt;
  }
  const auto count = static_cast<std::uint32_t>(ReadLe(p + 12, 4));
  // Checked before anything is sized by it: a count the file cannot hold is a cut table.
  const std::uint64_t minTable = static_cast<std::uint64_t>(count) * kEntryFixedBytes;
  // In a 100-byte file 84 bytes follow the header: 4 entries need 76 and may fit, 5 need 95 and
  // are refused. The product is taken in 64 bits because a large count times 19 would wrap in 32.
  if (minTable > fileSize - kHeaderBytes)
    return truncated("a table of " + std::to_string(count) + " entries needs at least " +
                     std::to_string(kHeaderBytes + minTable) + " bytes");

  BundlePackage package;
  package.entries_.reserve(count);
  // Holds its own copies, since each entry's path is moved into the package afterwards and a view
  // of it could dangle.
  std::unordered_set<std::string> seen;
  std::uint64_t pos = kHeaderBytes;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string which = "entry " + std::to_string(i);
    // The earlier count check ignores path lengths, so long paths can still exhaust the file here.
    // `pos` never passes fileSize, so the subtraction cannot wrap.
    if (fileSize - pos < kEntryFixedBytes) return truncated(which + " of the table");
    BundleEntryInfo entry;
    const std::uint8_t kind = p[pos];
    if (kind > static_cast<std::uint8_t>(BundleEntryKind::Scene)) {
      Fail(error, which + ": unknown kind " + std::to_string(kind));
      return std::nullopt;
    }
    entry.kind = static_cast<BundleEntryKind>(kind);
    const auto pathLength = static_cast<std::uint16_t>(ReadLe(p + pos + 1, 2));
    entry.offset = ReadLe(p + pos + 3, 8);
    entry.size = ReadLe(p + pos + 11, 8);
    pos += kEntryFixedBytes;
    if (fileSize - pos < pathLength) return truncated("the path of " + which);
    entry.path.assign(reinterpret_cast<const char*>(p + pos), pathLength);
    pos += pathLength;
    std::string why;
    if (!IsValidEntryPath(entry.path, &why)) {
      Fail(error, which + ": the path " + Quoted(entry.path) + " " + why);
      return std::nullopt;
    }
    if (!seen.insert(entry.path).second) {
      Fail(error, which + ": the path " + Quoted(entry.path) + " is already in the package");
      return std::nullopt;
    }
    if (entry.kind == BundleEntryKind::Scene && SceneNameOf(entry.path).empty()) {
      Fail(error, which + ": the scene path " + Quoted(entry.path) + " is not \"<folder>/<Name>.scene\"");
      return std::nullopt;
    }
    package.entries_.push_back(std::move(entry));
  }

  // The table's end depends on all path lengths, so data offsets can only be checked once every
  // entry has been parsed.
  const std::uint64_t tableEnd = pos;
  for (size_t i = 0; i < package.entries_.size(); ++i) {
    const BundleEntryInfo& e = package.entries_[i];
    const std::string which = "entry " + std::to_string(i) + " " + Quoted(e.path);
    if (e.offset < tableEnd) {
      Fail(error, which + ": its data at byte " + std::to_string(e.offset) + " lies inside the table (which ends at byte " +
                      std::to_string(tableEnd) + ")");
      return std::nullopt;
    }
    // Must come before the sum below: offset 58 with size 2^64-1 would wrap to 57 and look as if
    // it fitted the file.
    if (e.size > std::numeric_limits<std::uint64_t>::max() - e.offset) {
      Fail(error, which + ": offset " + std::to_string(e.offset) + " + size " + std::to_string(e.size) +
                      " is beyond any file");
      return std::nullopt;
    }
    // An empty entry whose offset equals the file size passes.
    if (e.offset + e.size > fileSize)
      return truncated(which + " ends at byte " + std::to_string(e.offset + e.size));
  }
  package.bytes_ = std::move(bytes);
  return package;
}

// `entry` must come from this package's Entries(): Read checked those ranges, and subspan does no
// check of its own. The span points into the package and must not outlive it.
std::span<const std::uint8_t> BundlePackage::Bytes(const BundleEntryInfo& entry) const {
  return std::span<const std::uint8_t>(bytes_).subspan(static_cast<size_t>(entry.offset),
                                                       static_cast<size_t>(entry.size));
}

// Two passes: the first validates and sums the table size, the second emits. With "a/b" (5 bytes
// of data) and "c" (2 bytes), the table takes 22 + 20 = 42 bytes, the offsets are 58 and 63, and
// the file is 65 bytes long.
std::optional<std::vector<std::uint8_t>> BundlePackage::Write(const std::vector<BundleEntry>& entries,
                                                              std::string* error) {
  if (entries.size() > std::numeric_limits<std::uint32_t>::max()) {
    Fail(error, "too many entries");
    return std::nullopt;
  }
  std::unordered_set<std::string_view> seen;
  std::uint64_t tableBytes = 0;
  for (const BundleEntry& e : entries) {
    std::string why;
    if (!IsValidEntryPath(e.path, &why)) {
      Fail(error, "the path " + Quoted(e.path) + " " + why);
      return std::nullopt;
    }
    if (e.path.size() > std::numeric_limits<std::uint16_t>::max()) {
      Fail(error, "the path " + Quoted(e.path.substr(0, 40)) + "... is longer than 65535 bytes");
      return std::nullopt;
    }
    if (!seen.insert(e.path).second) {
      Fail(error, "the path " + Quoted(e.path) + " is given twice");
      return std::nullopt;
    }
    if (e.kind == BundleEntryKind::Scene && SceneNameOf(e.path).empty()) {
      Fail(error, "the scene path " + Quoted(e.path) + " is not \"<folder>/<Name>.scene\"");
      return std::nullopt;
    }
    tableBytes += kEntryFixedBytes + e.path.size();
  }
  std::vector<std::uint8_t> out;
  out.insert(out.end(), kMagic, kMagic + 8);
  PutLe(out, kFormat, 4);
  PutLe(out, entries.size(), 4);
  std::uint64_t offset = kHeaderBytes + tableBytes;
  for (const BundleEntry& e : entries) {
    out.push_back(static_cast<std::uint8_t>(e.kind));
    PutLe(out, e.path.size(), 2);
    PutLe(out, offset, 8);
    PutLe(out, e.bytes.size(), 8);
    out.insert(out.end(), e.path.begin(), e.path.end());
    offset += e.bytes.size();
  }
  // Must follow the same order as the table loop, because the offsets were counted up in that
  // order.
  for (const BundleEntry& e : entries) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  return out;
}

// The name goes through the JSON quoting helper rather than plain concatenation, so a quote in it
// does not end the string early.
std::vector<std::uint8_t> BundlePackage::SceneEntryBytes(std::string_view builderName) {
  std::string text = "{\"builder\":";
  JsonText::AppendQuoted(text, builderName);
  text += "}";
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string BundlePackage::InfoJson(std::uint64_t size, int version, std::uint32_t checksum) {
  return "{\"size\":" + std::to_string(size) + ",\"version\":" + std::to_string(version) +
         ",\"checksum\":" + std::to_string(checksum) + "}";
}

}  // namespace engine
