/*
 * Checks the package format down to single bytes: a 16-byte header, a table whose records each end
 * in a path, then the data of the entries. The damage tests share one route: Write builds a good
 * package, the test cuts or patches its bytes, and Refusal reads them and answers the error text
 * to compare. Patches go to fixed offsets, so a change to the size of the header or of a record
 * shifts the numbers in several tests at once. The wording of the errors is checked as well, in
 * places to the last character.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/BundlePackage.h"

namespace {

using engine::BundleEntry;
using engine::BundleEntryKind;
using engine::BundlePackage;
using Bytes = std::vector<std::uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Falls back to empty bytes after a failed write, because EXPECT_TRUE does not stop the test and
// value() on an empty optional would throw.
Bytes Write(const std::vector<BundleEntry>& entries) {
  std::string error;
  auto bytes = BundlePackage::Write(entries, &error);
  EXPECT_TRUE(bytes.has_value()) << error;
  return bytes.value_or(Bytes{});
}

// Reads bytes that must fail; answers the error text.
std::string Refusal(Bytes bytes) {
  std::string error;
  auto package = BundlePackage::Read(std::move(bytes), &error);
  EXPECT_FALSE(package.has_value());
  return error;
}

// Overwrites width bytes in place, lowest first: 102 with width 8 becomes 0x66 and seven zeros.
// at() throws on an offset outside the buffer, so a wrong one fails the test instead of writing
// past the end. A width above 8 would shift by 64 bits or more, which is undefined.
void PutLe(Bytes& b, size_t at, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) b.at(at + static_cast<size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
}

// Two entries: "data/a.txt" (5 bytes), "Scenes/Map.scene".
std::vector<BundleEntry> Sample() {
  return {{BundleEntryKind::Data, "data/a.txt", B("hello")},
          {BundleEntryKind::Scene, "Scenes/Map.scene", BundlePackage::SceneEntryBytes("map")}};
}

TEST(BundlePackage, Crc32IsTheIeeeOneAndContinues) {
  // The well-known check value of this CRC for these nine digits; another polynomial or bit order
  // would miss it.
  EXPECT_EQ(engine::Crc32(B("123456789")), 0xCBF43926u);
  EXPECT_EQ(engine::Crc32(Bytes{}), 0u);
  const Bytes all = B("the quick brown fox");
  // The second argument of Crc32 carries the sum of what came before, so summing "the qui" and
  // then the rest must equal one pass over the whole.
  const Bytes head(all.begin(), all.begin() + 7), tail(all.begin() + 7, all.end());
  EXPECT_EQ(engine::Crc32(tail, engine::Crc32(head)), engine::Crc32(all));
}

TEST(BundlePackage, LayoutIsLittleEndianWithTheTableBeforeTheData) {
  const Bytes bytes = Write({{BundleEntryKind::Scene, "S/A.scene", B("{}")}, {BundleEntryKind::Data, "d", B("xyz")}});
  Bytes expected = B("GLBUNDLE");
  auto le = [&](std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) expected.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  le(1, 4);
  le(2, 4);
  // After the header, each entry takes 19 fixed bytes (kind 1, path length 2, offset 8, size 8)
  // plus its path: 16 + 28 + 20 = 64. Offsets count from the start of the file, so the second
  // entry's data is at 66, behind the two bytes of "{}".
  const std::uint64_t dataStart = 16 + (19 + 9) + (19 + 1);
  expected.push_back(1);
  le(9, 2);
  le(dataStart, 8);
  le(2, 8);
  for (char c : std::string("S/A.scene")) expected.push_back(static_cast<std::uint8_t>(c));
  expected.push_back(0);
  le(1, 2);
  le(dataStart + 2, 8);
  le(3, 8);
  expected.push_back('d');
  for (char c : std::string("{}xyz")) expected.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(bytes, expected);
}

TEST(BundlePackage, WhatIsWrittenReadsBackEntryByEntry) {
  const Bytes bytes = Write(Sample());
  std::string error;
  auto package = BundlePackage::Read(bytes, &error);
  ASSERT_TRUE(package) << error;
  ASSERT_EQ(package->Entries().size(), 2u);
  EXPECT_EQ(package->Entries()[0].path, "data/a.txt");
  EXPECT_EQ(package->Entries()[0].kind, BundleEntryKind::Data);
  // begin() and end() come from separate calls, so Bytes must answer a view of the same storage
  // both times; a fresh copy per call would make the pair of iterators invalid.
  EXPECT_EQ(Bytes(package->Bytes(package->Entries()[0]).begin(), package->Bytes(package->Entries()[0]).end()), B("hello"));
  EXPECT_EQ(package->Entries()[1].kind, BundleEntryKind::Scene);
  const auto scene = package->Bytes(package->Entries()[1]);
  EXPECT_EQ(std::string(scene.begin(), scene.end()), R"({"builder":"map"})");
  EXPECT_EQ(BundlePackage::SceneNameOf("Scenes/Map.scene"), "Map");
  EXPECT_EQ(BundlePackage::SceneNameOf("Map.scene"), "");  // no folder
  EXPECT_EQ(BundlePackage::SceneNameOf("Scenes/.scene"), "");
  EXPECT_EQ(BundlePackage::SceneNameOf("Scenes/Map.txt"), "");
  // An empty package is a valid one.
  EXPECT_TRUE(BundlePackage::Read(Write({}), &error)) << error;
}

TEST(BundlePackage, ACutFileSaysWhereItEndsAtEverySection) {
  const Bytes whole = Write(Sample());
  const size_t firstPath = 16 + 19;
  const size_t tableEnd = 16 + 19 + 10 + 19 + 16;
  ASSERT_EQ(whole.size(), tableEnd + 5 + 17);
  // The cuts fall inside the magic, before the format and the count, at and inside the table's
  // records and paths, and in the data. Byte 80 leaves a whole table with no data; the last cut
  // loses a single byte.
  const size_t cuts[] = {0, 5, 8, 12, 16, 20, firstPath, firstPath + 4, firstPath + 10, tableEnd - 1, tableEnd,
                         tableEnd + 3, whole.size() - 1};
  for (size_t cut : cuts) {
    const std::string error = Refusal(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    // The space after the number keeps "byte 5" from matching "byte 50".
    EXPECT_NE(error.find("truncated at byte " + std::to_string(cut) + " "), std::string::npos) << cut << ": " << error;
  }
}

TEST(BundlePackage, HeaderAndTableNumbersAreCheckedBeforeUse) {
  const Bytes whole = Write(Sample());
  struct Case {
    const char* name;
    size_t at;
    std::uint64_t value;
    int width;
    std::string error;
  };
  // Where the two records start. Within a record the kind is at +0, the path length at +1, the
  // offset at +3, the size at +11 and the path at +19.
  const size_t e0 = 16, e1 = 16 + 19 + 10;
  ASSERT_EQ(whole.size(), 102u);  // table ends at 80; "hello" at 80, the scene at 85
  const std::string cut = "truncated at byte 102 (";
  // The huge count needs 16 + 19 * 4294967295 bytes even with empty paths. The wrapping size is 16
  // short of 2^64, so 80 + size comes to 64 in 64 bits and would pass a plain comparison with 102.
  // Offset 20 plus 17 bytes ends within the file, so it takes a separate comparison with the
  // table's end to catch it.
  const std::vector<Case> cases = {
      {"magic", 0, 'X', 1, "not a package: it does not begin with \"GLBUNDLE\""},
      {"format 2", 8, 2, 4, "format 2 is not supported (only 1 is)"},
      {"format 0", 8, 0, 4, "format 0 is not supported (only 1 is)"},
      {"huge count", 12, 0xFFFFFFFFu, 4, cut + "a table of 4294967295 entries needs at least 81604378621 bytes)"},
      {"kind", e1, 7, 1, "entry 1: unknown kind 7"},
      {"path length past the end", e1 + 1, 0xFFFF, 2, cut + "the path of entry 1)"},
      {"offset past the end", e0 + 3, 102, 8, cut + "entry 0 \"data/a.txt\" ends at byte 107)"},
      {"size past the end", e0 + 11, 1000, 8, cut + "entry 0 \"data/a.txt\" ends at byte 1080)"},
      {"one byte long", e1 + 11, 18, 8, cut + "entry 1 \"Scenes/Map.scene\" ends at byte 103)"},
      {"offset + size wraps", e0 + 11, 0xFFFFFFFFFFFFFFF0ull, 8,
       "entry 0 \"data/a.txt\": offset 80 + size 18446744073709551600 is beyond any file"},
      {"offset inside the table", e1 + 3, 20, 8,
       "entry 1 \"Scenes/Map.scene\": its data at byte 20 lies inside the table (which ends at byte 80)"},
  };
  for (const Case& c : cases) {
    Bytes bytes = whole;
    PutLe(bytes, c.at, c.value, c.width);
    EXPECT_EQ(Refusal(bytes), c.error) << c.name;
  }
}

TEST(BundlePackage, EntryPathsMustBeRelativeUniqueAndPlain) {
  struct Case {
    // The length has to match, as the record's path length and the data offsets stay as they were
    // written.
    std::string path;  // 6 bytes, written over "data/x"
    const char* why;
  };
  // The NUL case passes its length, since a plain literal would end at the NUL. The literals after
  // \xff and \xaf are split because a hex escape would take the following c and d as more digits.
  const std::vector<Case> cases = {
      {"../xyz", "leaves its folder (\"..\")"},
      {"a/../b", "leaves its folder (\"..\")"},
      {"/etc/x", "is absolute"},
      {std::string("ab\0cde", 6), "holds a NUL character"},
      {"ab\\cde", "holds a backslash"},
      {"a//bcd", "has an empty segment"},
      {"abcde/", "has an empty segment"},
      {"./abcd", "has a \".\" segment"},
      {"ab\xff" "cde", "is not UTF-8"},
      {"ab\xc0\xaf" "cd", "is not UTF-8"},  // an overlong "/"
      {"data/y", nullptr},                  // the other entry's path
  };
  const Bytes base = Write({{BundleEntryKind::Data, "data/x", B("1")}, {BundleEntryKind::Data, "data/y", B("2")}});
  for (const Case& c : cases) {
    Bytes bytes = base;
    std::copy(c.path.begin(), c.path.end(), bytes.begin() + 16 + 19);
    const std::string error = Refusal(bytes);
    // A duplicate is noticed at the second of the pair, so entry 1 is named although entry 0 was
    // overwritten.
    const std::string expected = c.why ? std::string("entry 0: the path \"") : std::string("entry 1: the path \"data/y\" is already in the package");
    EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    if (c.why) {
      EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
  }
  // A scene entry must be named like one, folder included.
  for (const std::string path : {"S/Map.txt", "SMap.scene"}) {
    // Written as Data because Write itself refuses such a scene path. Byte 16 is the kind of entry
    // 0, and 1 makes it a Scene for the reader to judge.
    Bytes scene = Write({{BundleEntryKind::Data, path, B("{}")}});
    scene[16] = 1;
    EXPECT_EQ(Refusal(scene), "entry 0: the scene path \"" + path + "\" is not \"<folder>/<Name>.scene\"");
  }
}

TEST(BundlePackage, WriterRefusesWhatTheReaderWould) {
  struct Case {
    std::vector<BundleEntry> entries;
    const char* error;
  };
  // The 70000-byte path is more than the 2-byte length field can express.
  const std::vector<Case> cases = {
      {{{BundleEntryKind::Data, "../x", {}}}, "the path \"../x\" leaves its folder (\"..\")"},
      {{{BundleEntryKind::Data, "", {}}}, "the path \"\" is empty"},
      {{{BundleEntryKind::Data, "a", {}}, {BundleEntryKind::Data, "a", {}}}, "the path \"a\" is given twice"},
      {{{BundleEntryKind::Scene, "S/Map", {}}}, "the scene path \"S/Map\" is not \"<folder>/<Name>.scene\""},
      {{{BundleEntryKind::Scene, "S.scene", {}}}, "the scene path \"S.scene\" is not \"<folder>/<Name>.scene\""},
      {{{BundleEntryKind::Data, std::string(70000, 'a'), {}}}, "is longer than 65535 bytes"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(BundlePackage::Write(c.entries, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(BundlePackage, InfoJsonIsTheDescriptionTheLoaderReads) {
  // The checksum is the largest 32-bit value, which a signed conversion would print as -1.
  EXPECT_EQ(BundlePackage::InfoJson(1000000, 3, 4294967295u), R"({"size":1000000,"version":3,"checksum":4294967295})");
}

}  // namespace
