/*
 * Turns a caller's relative path into a checked, normalised one and reads whole files into memory,
 * reporting failures through return values without logging. NormalizeRelative works on the text
 * alone; ReadWholeFile sorts its outcome into Ok, Missing or Failed, so a caller can stay quiet
 * about an absent file and log the rest. Dropping the byte-order mark is a separate step, which
 * leaves the exact bytes to callers that need them.
 */
#include "engine/storage/StorageFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::storage_detail {

std::optional<std::string> NormalizeRelative(std::string_view path, RelativePathRules rules,
                                             std::string* why) {
  auto refuse = [&](const char* reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (path.find('\0') != std::string_view::npos) return refuse("contains a NUL character");
  if (!rules.allowBackslash && path.find('\\') != std::string_view::npos)
    return refuse("contains a backslash");
  if (!path.empty() && path.front() == '/') return refuse("is absolute");

  std::string out;
  size_t pos = 0;
  // <= also visits the empty piece after a trailing slash, which is skipped like any other empty
  // segment: "a//./b" splits into "a", "", ".", "b" and out becomes "a/b".
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(pos, end - pos);
    if (segment == "..") return refuse("leaves its folder (\"..\")");
    if (!segment.empty() && segment != ".") {
      if (!out.empty()) out += '/';
      out += segment;
    }
    pos = end + 1;
  }
  if (out.empty() && !rules.allowEmpty) return refuse("names no file");
  return out;
}

FileRead ReadWholeFile(const std::filesystem::path& file) {
  FileRead result;
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  // An absent entry may come with or without an error code; both count as Missing. Other codes,
  // such as denied permission, are Failed.
  if (ec || !std::filesystem::exists(status)) {
    if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
      result.status = FileRead::Status::Missing;
    } else {
      result.error = ec.message();
    }
    return result;
  }
  if (!std::filesystem::is_regular_file(status)) {
    result.error = "not a regular file";
    return result;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    result.error = std::strerror(errno);
    return result;
  }
  std::string data;
  // Room for the whole file at once: growing by doubling would hold up to twice a large
  // file (the map's shapes are 3 MB) and copy it on the way.
  if (const auto size = std::filesystem::file_size(file, ec); !ec) data.reserve(static_cast<size_t>(size));
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    data.append(buffer, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets failbit as well, so only badbit tells a real read error.
  if (in.bad()) {
    result.error = "read error";
    return result;
  }
  result.status = FileRead::Status::Ok;
  result.data = std::move(data);
  return result;
}

std::string TextOfBytes(std::string bytes) {
  // Where char is signed, the byte 0xEF compares as -17, hence the casts.
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
      static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
    bytes.erase(0, 3);
  }
  return bytes;
}

}  // namespace engine::storage_detail
