// Checks the generated data committed under assets/Resources/: the catalogue, the
// country-name table "translates" in the line layout the search walks, the country
// shapes with the territorial choices listed in tools/README.md (and their packed form),
// the flags and the colour schemes. tools/check-data.js runs the same checks when the data is regenerated. Then
// taps on the app's own map at its zooms: towns beside the micro-states, disputed areas,
// each micro-state's target and every capital, and Luxembourg's drawn outline.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MapSceneSupport.h"
#include "app/MapTemplate.h"
#include "map/MapShapes.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;
using nlohmann::json;

// Both the data and its companions are found from the assets folder: the README and the capitals
// fixture are read through GL_ASSETS_DIR/.., so tools/ and tests/ have to stay beside it.
const fs::path kResources = fs::path(GL_ASSETS_DIR) / "Resources";
// The order is part of the file layout: language j of a country stands on the j-th line after its
// key line, so reordering this list makes the translation test look for the wrong prefix.
const std::array<const char*, 5> kLanguages = {"EN", "DE", "ES", "FR", "RU"};
// About 7.07 square units, a circle of radius 1.5. The shapes test compares each country's micro
// flag with this limit in both directions, so it has to match the limit used when the data is
// made.
constexpr double kMicroArea = std::numbers::pi * 1.5 * 1.5;  // map units²: land below it is a micro-state
constexpr std::uint32_t kFlagWidth = 128;
constexpr std::uint32_t kFlagHeight = 96;

// Binary mode keeps CR bytes and PNG bytes as they are on disk, which the line-end and flag checks
// rely on. A file that can't be opened gives an empty string, so the failure shows up in the
// caller, as a JSON parse exception or a failed size check.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A final newline adds no empty last line, while blank lines in between are kept: "a\n\nb\n" gives
// "a", "", "b". A CR would stay at the end of its line.
std::vector<std::string> SplitLf(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The map's projection: Miller cylindrical, 1280 units around the equator, y up,
// the frame from 84° N to 60° S centred on the origin.
struct Point {
  double x;
  double y;
};
// The radius is 1280 / 2π, about 203.7 units. At the equator the tangent is 1 and its logarithm 0,
// so y is 0 there before Project shifts it.
double MillerY(double latDeg) {
  const double r = 1280.0 / (2 * std::numbers::pi);
  return r * 1.25 * std::log(std::tan(std::numbers::pi / 4 + 0.4 * latDeg * std::numbers::pi / 180));
}
// The offset is the middle of the frame's top and bottom, which puts y = 0 halfway between them.
// Longitude isn't wrapped: 185° E becomes x = 657.8, beyond the 640 of the 180° meridian, which is
// how the Chukotka tap reaches land drawn past that edge.
Point Project(double lon, double lat) {
  const double offset = (MillerY(84) + MillerY(-60)) / 2;
  return {lon * 1280.0 / 360.0, MillerY(lat) - offset};
}

using Ring = std::vector<double>;  // x0, y0, x1, y1, ...
using Polygon = std::vector<Ring>;  // outer ring, then holes

// Signed shoelace area: positive for a counter-clockwise ring with y up, negative for a clockwise
// one. The unit square (0,0), (1,0), (1,1), (0,1) gets its only non-zero term, 2, from the top
// edge, and so 1. Starting j at the last point closes the ring, so the first point need not be
// repeated.
double RingArea(const Ring& r) {
  double a = 0;
  const std::size_t n = r.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) a += (r[2 * j] - r[2 * i]) * (r[2 * j + 1] + r[2 * i + 1]);
  return a / 2;
}
// Even-odd test: counts the edges crossed by a ray from p towards +x. For the square from 0 to 2
// and p = (1, 1), only the right edge lies ahead, so one flip leaves p inside.
bool InRing(Point p, const Ring& r) {
  bool inside = false;
  const std::size_t n = r.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = r[2 * i], yi = r[2 * i + 1], xj = r[2 * j], yj = r[2 * j + 1];
    // The half-open comparison counts a vertex shared by two edges once when the ring passes
    // through the ray's height there. It also rejects horizontal edges before the division by yj -
    // yi, which would be zero for them.
    if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}
// A point in a hole only rules out that polygon; the search goes on, so an island listed as a
// polygon of its own inside another's hole still counts. Each polygon needs at least its outer
// ring, as poly[0] is read unchecked.
bool InShape(Point p, const std::vector<Polygon>& polys) {
  for (const auto& poly : polys) {
    if (!InRing(p, poly[0])) continue;
    if (std::none_of(poly.begin() + 1, poly.end(), [&](const Ring& h) { return InRing(p, h); })) return true;
  }
  return false;
}

// A plain reading of one record in shapes.json, made without the app's MapShapes, so the checks on
// it don't depend on the app's own parser. Taps are tested against shapes alone; decor is land
// that is drawn in the country's colour but belongs to no tap.
struct Country {
  std::string key;
  std::vector<Polygon> shapes;
  std::vector<Polygon> decor;
  // Least x, least y, greatest x, greatest y in map units, taken over the outer rings of shapes
  // and not of decor.
  std::array<double, 4> box{};
  bool micro = false;
  bool enclave = false;
  bool drawLast = false;
  // Present exactly for the micro-states, which the shape test asserts before it reads the value.
  std::optional<std::array<double, 2>> centre;
};

// The nesting is list, polygon, ring, with each ring a flat array of numbers. Ring lengths aren't
// checked here; the shape test does that.
std::vector<Polygon> ReadPolygons(const json& list) {
  std::vector<Polygon> out;
  for (const auto& poly : list) {
    Polygon p;
    for (const auto& ring : poly) p.push_back(ring.get<Ring>());
    out.push_back(std::move(p));
  }
  return out;
}

// Reads the three files once for the whole suite and shares them through static pointers. The
// tests run in any order over the same objects, so they must only read them.
class GeneratedData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogue_ = new json(json::parse(ReadFile(kResources / "countries.json")));
    // Kept as text and not only as parsed JSON, because the line layout and the line ends under
    // test are lost in parsing.
    translatesText_ = new std::string(ReadFile(kResources / "translates.json"));
    const json shapes = json::parse(ReadFile(kResources / "map" / "shapes.json"));
    countries_ = new std::vector<Country>();
    // The at() calls throw on a missing member, so a record without one of the required fields
    // stops the suite's set-up instead of passing with a default.
    for (const auto& c : shapes.at("countries")) {
      Country country;
      country.key = c.at("key").get<std::string>();
      country.shapes = ReadPolygons(c.at("shapes"));
      country.decor = ReadPolygons(c.at("decor"));
      country.box = c.at("box").get<std::array<double, 4>>();
      country.micro = c.at("micro").get<bool>();
      country.enclave = c.at("enclave").get<bool>();
      country.drawLast = c.at("drawLast").get<bool>();
      if (c.contains("centre")) country.centre = c.at("centre").get<std::array<double, 2>>();
      countries_->push_back(std::move(country));
    }
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    delete translatesText_;
    delete countries_;
  }

  // Keys come in file order, which the translation and shape tests compare as well as the keys
  // themselves.
  static std::vector<std::string> CatalogueKeys() {
    std::vector<std::string> keys;
    for (const auto& c : catalogue_->at("countries")) keys.push_back(c.at("key").get<std::string>());
    return keys;
  }

  // The country a tap at (lon, lat) lands on: drawn-last countries are on top.
  static std::optional<std::string> HitAt(double lon, double lat) {
    const Point p = Project(lon, lat);
    // Two passes: first the countries drawn last, then the rest. Where San Marino and Italy both
    // cover a point, San Marino answers whatever their order in the file. Within a pass the first
    // match in file order wins, and sea or decor gives nullopt.
    for (bool last : {true, false}) {
      for (const auto& c : *countries_) {
        if (c.drawLast == last && InShape(p, c.shapes)) return c.key;
      }
    }
    return std::nullopt;
  }

  static json* catalogue_;
  static std::string* translatesText_;
  static std::vector<Country>* countries_;
};
json* GeneratedData::catalogue_ = nullptr;
std::string* GeneratedData::translatesText_ = nullptr;
std::vector<Country>* GeneratedData::countries_ = nullptr;

TEST_F(GeneratedData, CatalogueHasUniqueTwoLetterKeysAndAFlagEach) {
  const auto keys = CatalogueKeys();
  EXPECT_GE(keys.size(), 190u);
  EXPECT_LE(keys.size(), 210u);
  // The set drops duplicates, so equal sizes mean that no key occurs twice.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  for (const auto& c : catalogue_->at("countries")) {
    const auto key = c.at("key").get<std::string>();
    SCOPED_TRACE(key);
    ASSERT_EQ(key.size(), 2u);
    // The cast matters because isupper is undefined for a negative char, which a byte outside
    // ASCII can be.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(key[0])) && std::isupper(static_cast<unsigned char>(key[1])));
    EXPECT_EQ(c.at("flag").get<std::string>(), "flags/" + key + ".png");
    const std::string png = ReadFile(kResources / "flags" / (key + ".png"));
    // Stops before the header reads below, which reach byte 23 and would run past the end of a
    // shorter file.
    ASSERT_GT(png.size(), 24u) << "missing or empty flag";
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The first chunk starts after the 8-byte signature; its 4-byte length comes first, so its
    // type is at 12, the width at 16 and the height at 20.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Each byte goes through uint8_t before widening. The width 128 ends in the byte 0x80, which a
    // signed char would extend to 0xFFFFFF80 and so spoil the whole number.
    auto be32 = [&](std::size_t at) {
      return std::uint32_t(std::uint8_t(png[at])) << 24 | std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
             std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint32_t(std::uint8_t(png[at + 3]));
    };
    EXPECT_EQ(be32(16), kFlagWidth);
    EXPECT_EQ(be32(20), kFlagHeight);
  }
}

TEST_F(GeneratedData, TranslatesHasSevenLinesPerCountryWithLfOnly) {
  const std::string& text = *translatesText_;
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << "byte-order mark";
  EXPECT_EQ(text.find('\r'), std::string::npos) << "CR line end";
  auto lines = SplitLf(text);
  const auto keys = CatalogueKeys();
  // An assertion, not an expectation: the fixed line numbers used in the loop are only valid when
  // the count is right.
  ASSERT_EQ(lines.size(), 7 * keys.size() + 2);
  EXPECT_EQ(lines.front(), "{");
  EXPECT_EQ(lines.back(), "}");
  const json table = json::parse(text);
  std::vector<std::string> tableKeys;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    // The key as the search reads it: after the first quote of the key line, up to
    // the next quote within three characters.
    const std::string& keyLine = lines[7 * k + 1];
    const auto q = keyLine.find('"');
    ASSERT_NE(q, std::string::npos) << "line " << 7 * k + 1;
    const auto q2 = keyLine.find('"', q + 1);
    // For a two-letter key the quotes are exactly 3 apart, the farthest the search looks.
    ASSERT_TRUE(q2 != std::string::npos && q2 - q <= 3) << keyLine;
    const std::string key = keyLine.substr(q + 1, q2 - q - 1);
    SCOPED_TRACE(key);
    tableKeys.push_back(key);
    EXPECT_EQ(keyLine, "  \"" + key + "\": {");
    for (std::size_t j = 0; j < kLanguages.size(); ++j) {
      const std::string prefix = std::string("    \"") + kLanguages[j] + "\": \"";
      const std::string suffix = j + 1 < kLanguages.size() ? "\"," : "\"";
      const std::string& line = lines[7 * k + 2 + j];
      // Strictly longer than prefix and suffix together, so an empty name fails, and the length
      // computed for the name below can't underflow.
      ASSERT_TRUE(line.size() > prefix.size() + suffix.size() && line.starts_with(prefix) && line.ends_with(suffix)) << line;
      const std::string name = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
      // Without quotes or backslashes in the name, the raw characters between the quotes are the
      // value itself, so a reader that doesn't decode escapes gets the same name as the JSON
      // parser on the next line.
      EXPECT_EQ(name.find_first_of("\"\\"), std::string::npos) << line;
      EXPECT_EQ(table.at(key).at(kLanguages[j]).get<std::string>(), name);
    }
    // The last country's close has no comma, as JSON demands.
    EXPECT_EQ(lines[7 * k + 7], k + 1 < keys.size() ? "  }," : "  }");
  }
  EXPECT_EQ(tableKeys, keys);
}

TEST_F(GeneratedData, EveryCountryHasItsOwnTappableShapeWithItsBox) {
  EXPECT_LT(fs::file_size(kResources / "map" / "shapes.json"), 4u * 1024 * 1024);
  std::vector<std::string> shapeKeys;
  // Compares whole rings by their coordinates. Since shapes and decor both go in, it also catches
  // one outline listed twice within a single country.
  std::set<Ring> seenOuterRings;
  for (const auto& c : *countries_) {
    SCOPED_TRACE(c.key);
    shapeKeys.push_back(c.key);
    ASSERT_FALSE(c.shapes.empty());
    std::array<double, 4> box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    double area = 0;
    for (const auto* list : {&c.shapes, &c.decor}) {
      for (const auto& poly : *list) {
        for (std::size_t i = 0; i < poly.size(); ++i) {
          // At least three points, and an even count as the numbers are x, y pairs.
          ASSERT_TRUE(poly[i].size() >= 6 && poly[i].size() % 2 == 0);
          // Outer rings counter-clockwise, holes clockwise (y up).
          EXPECT_EQ(RingArea(poly[i]) > 0, i == 0) << "ring " << i;
          // Holes have negative area, so the plain sum is land without its holes. Decor is left
          // out: far parts don't save a country from being a micro-state.
          if (list == &c.shapes) area += RingArea(poly[i]);
        }
        EXPECT_TRUE(seenOuterRings.insert(poly[0]).second) << "shape record shared with another country";
      }
    }
    for (const auto& poly : c.shapes) {
      for (std::size_t i = 0; i < poly[0].size(); i += 2) {
        box[0] = std::min(box[0], poly[0][i]);
        box[1] = std::min(box[1], poly[0][i + 1]);
        box[2] = std::max(box[2], poly[0][i]);
        box[3] = std::max(box[3], poly[0][i + 1]);
      }
    }
    // Exact equality of doubles: the stored box has to hold the very numbers of the extreme
    // points, not a separately rounded copy.
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(c.drawLast, c.micro || c.enclave);
    EXPECT_GT(area, 0);
    // The small ones keep their true land; the app gives them a target (tapped below).
    EXPECT_EQ(c.micro, area < kMicroArea) << area;
    // Asserted so that the optional is known to be filled when it is read for a micro-state below.
    ASSERT_EQ(c.centre.has_value(), c.micro);
    if (c.micro) {
      EXPECT_TRUE((*c.centre)[0] >= c.box[0] && (*c.centre)[0] <= c.box[2]);
      EXPECT_TRUE((*c.centre)[1] >= c.box[1] && (*c.centre)[1] <= c.box[3]);
    }
  }
  // Same countries in the same order as the catalogue, not merely the same set.
  EXPECT_EQ(shapeKeys, CatalogueKeys());
}

// The packed shapes are what tools/glshapes makes of shapes.json now, byte for byte, and
// name that text: a regenerated shapes.json without a new packed file fails here.
TEST_F(GeneratedData, ThePackedShapesAreTheTextsShapes) {
  const std::string text = ReadFile(kResources / "map" / "shapes.json");
  const std::string packed = ReadFile(kResources / "map" / "shapes-packed.bin");
  auto shapes = GLD::MapShapes::Parse(text);
  ASSERT_NE(shapes, nullptr);
  // Comparing inside EXPECT_TRUE reports a mismatch with the message alone, where EXPECT_EQ would
  // print both binary strings.
  EXPECT_TRUE(packed == shapes->Pack(static_cast<std::uint32_t>(text.size()), GLD::MapShapes::SourceHash(text)))
      << "run ./build/glshapes (tools/README.md)";
}

TEST_F(GeneratedData, TapsLandOnTheRightCountry) {
  struct Place {
    const char* name;
    double lon;
    double lat;
    // No key means that a tap there belongs to no country: open sea, or land that is only decor.
    std::optional<std::string> key;
  };
  const Place places[] = {
      {"Paris", 2.35, 48.86, "FR"},          {"Madrid", -3.7, 40.42, "ES"},
      {"Florence", 11.25, 43.77, "IT"},      {"San Marino over Italy", 12.45, 43.94, "SM"},
      {"Vatican", 12.4534, 41.9029, "VA"},        {"Monaco", 7.42, 43.74, "MC"},
      {"Maseru, a hole in South Africa", 27.48, -29.31, "LS"},
      {"Johannesburg", 28.04, -26.2, "ZA"},  {"Singapore", 103.82, 1.35, "SG"},
      {"Chukotka past 180", 185, 66, "RU"},  {"Kaliningrad", 20.5, 54.7, "RU"},
      {"Anchorage", -149.9, 61.2, "US"},     {"Kansas", -98, 38.5, "US"},
      {"Viti Levu", 178, -17.8, "FJ"},       {"Funafuti", 179.2, -8.53, "TV"},
      {"Pristina", 21.17, 42.67, "XK"},      {"Taipei", 121.56, 25.03, "TW"},
      {"Laayoune", -13.2, 27.15, "EH"},      {"Ramallah", 35.2, 31.9, "PS"},
      {"Zealand", 11.8, 55.5, "DK"},         {"Bay of Biscay", -4, 45.5, std::nullopt},
      {"French Guiana", -53, 4, std::nullopt}, {"Honolulu", -157.8, 21.3, std::nullopt},
      {"Greenland", -40, 72, std::nullopt},  {"Mid-Atlantic", -30, 30, std::nullopt},
  };
  // Tests the outlines alone, through the fixture's HitAt; the larger targets that the app gives
  // micro-states play no part here.
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    EXPECT_EQ(HitAt(place.lon, place.lat), place.key);
  }
  // Far parts are still drawn, in their country's colour.
  const auto fr = std::find_if(countries_->begin(), countries_->end(), [](const Country& c) { return c.key == "FR"; });
  ASSERT_NE(fr, countries_->end());
  // The same point was expected to hit nobody in the list above, so the two checks together show
  // that French Guiana is drawn but can't be tapped.
  EXPECT_TRUE(InShape(Project(-53, 4), fr->decor));
}

// The rows of the table under "## Territorial choices" in tools/README.md (the format is
// described there): one entry per place.
struct Choice {
  std::string land, owner, place;
  bool decor = false;
  double lon = 0, lat = 0;
};
// Returns nothing when the heading is absent and skips rows or places it can't read, without an
// error. The minimum count in the test below is what reveals a table whose format has drifted.
std::vector<Choice> TerritorialChoices() {
  const std::string text = ReadFile(fs::path(GL_ASSETS_DIR) / ".." / "tools" / "README.md");
  std::vector<Choice> out;
  const auto start = text.find("## Territorial choices");
  if (start == std::string::npos) return out;
  auto trim = [](std::string v) {
    const auto a = v.find_first_not_of(' '), b = v.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
  };
  bool first = true;
  for (const std::string& line : SplitLf(text.substr(start))) {
    // The section's own heading also starts with "## ", so the first line must not end the loop;
    // the next such heading does.
    if (!first && line.starts_with("## ")) break;
    first = false;
    if (!line.starts_with("| ") || line.starts_with("| Land ") || line.starts_with("|---")) continue;
    std::vector<std::string> cells;
    // Dropping the leading bar makes the land the first cell; otherwise an empty cell would shift
    // all the indexes by one.
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(trim(cell));
    if (cells.size() < 4) continue;
    std::string drawn = cells[1];
    const bool rowDecor = drawn.starts_with("decor of ");
    if (rowDecor) drawn = drawn.substr(9);
    std::stringstream places(cells[3]);
    for (std::string place; std::getline(places, place, ';');) {
      place = trim(place);
      // The row's owner is a default, used only when the cell is exactly two characters. Otherwise
      // it stays empty, and each place has to name its own, which the test's assertion on the
      // owner's length enforces.
      Choice c{cells[0], drawn.size() == 2 ? drawn : "", "", rowDecor};
      // "[decor of ]XX at Name (lon, lat)" names its own country.
      if (const auto at = place.find(" at "); at != std::string::npos && at <= 12) {
        std::string who = place.substr(0, at);
        // Replaces the row's setting in both directions, so a place with a bare key is tappable
        // land even in a decor row.
        c.decor = who.starts_with("decor of ");
        c.owner = c.decor ? who.substr(9) : who;
        place = place.substr(at + 4);
      }
      // Searches from the end, so a name with brackets of its own keeps them and only the last
      // pair is read as coordinates.
      const auto open = place.rfind(" (");
      if (open == std::string::npos || place.back() != ')') continue;
      c.place = place.substr(0, open);
      std::stringstream coords(place.substr(open + 2));
      char comma = 0;
      coords >> c.lon >> comma >> c.lat;
      out.push_back(c);
    }
  }
  return out;
}

TEST_F(GeneratedData, TheTerritorialChoicesOfTheToolsReadmeHold) {
  const auto choices = TerritorialChoices();
  EXPECT_GE(choices.size(), 20u);
  for (const auto& c : choices) {
    SCOPED_TRACE(c.land + ": " + c.place);
    ASSERT_EQ(c.owner.size(), 2u);
    if (!c.decor) {
      EXPECT_EQ(HitAt(c.lon, c.lat), c.owner);
      continue;
    }
    // Decor must hit no country at all, not just miss its owner; the containment check below then
    // proves that the owner draws it.
    EXPECT_EQ(HitAt(c.lon, c.lat), std::nullopt);
    const auto owner = std::find_if(countries_->begin(), countries_->end(), [&](const Country& o) { return o.key == c.owner; });
    ASSERT_NE(owner, countries_->end());
    EXPECT_TRUE(InShape(Project(c.lon, c.lat), owner->decor)) << "drawn as decor of " << c.owner;
  }
}

TEST(GeneratedSchemes, SchemeOneCarriesTheDefaultColours) {
  const json doc = json::parse(ReadFile(kResources / "schemes.json"));
  const auto& schemes = doc.at("schemes");
  ASSERT_GE(schemes.size(), 2u);
  std::set<int> ids;
  // Turns a 0 to 1 channel into the nearest byte, so decimals rounded in the file still compare
  // equal: 0.5255 × 255 = 134.0025 gives 134.
  auto bytes = [](const json& c) {
    return std::array<long, 3>{std::lround(c.at("r").get<double>() * 255), std::lround(c.at("g").get<double>() * 255),
                               std::lround(c.at("b").get<double>() * 255)};
  };
  bool sawFirst = false;
  for (const auto& s : schemes) {
    const int id = s.at("Id").get<int>();
    SCOPED_TRACE(id);
    EXPECT_TRUE(ids.insert(id).second) << "duplicate Id";
    for (const char* member : {"CountryColor", "BackColor"}) {
      const auto& c = s.at(member);
      for (const char* ch : {"r", "g", "b", "a"}) {
        const double v = c.at(ch).get<double>();
        EXPECT_TRUE(v >= 0 && v <= 1) << member << "." << ch;
      }
      EXPECT_EQ(c.at("a").get<double>(), 1.0) << member;
    }
    if (id == 1) {
      sawFirst = true;
      // The extra brackets around the array keep the preprocessor from splitting the macro's
      // arguments at its commas.
      EXPECT_EQ(bytes(s.at("CountryColor")), (std::array<long, 3>{134, 183, 124}));
      EXPECT_EQ(bytes(s.at("BackColor")), (std::array<long, 3>{209, 245, 255}));
    }
  }
  // Without this, a file lacking Id 1 would pass with the default colours unchecked.
  EXPECT_TRUE(sawFirst);
}

// ---- Taps on the app's own map ---------------------------------------------------

// The map of the app (1280 x 720 unless a fixture says otherwise), tapped through the
// engine's raycast with the camera centred on a place.
class MapTaps : public maptest::MapSceneTest {
 protected:
  // The base set-up runs first, then the map starts at the fixture's width and height, which
  // therefore have to be set earlier, in the constructor.
  void SetUp() override {
    maptest::MapSceneTest::SetUp();
    StartMap();
  }
  // Centres the camera on (lon, lat) at orthographic size `size` and draws a frame (the
  // markers take the map's scale from the picture).
  void Look(double lon, double lat, float size) {
    const Point p = Project(lon, lat);
    camera()->orthographicSize = size;
    camera()->transform().SetPosition({static_cast<float>(p.x), static_cast<float>(p.y), 0});
    Step();
  }
  // What a tap at (lon, lat), `offset` screen pixels away, lands on: a country key, or
  // what HitAtScreen names.
  static std::string TapAt(double lon, double lat, engine::Vector2 offset = {}) {
    const Point p = Project(lon, lat);
    return HitAtScreen(Screen({static_cast<float>(p.x), static_cast<float>(p.y)}) + offset);
  }
  std::string LookAndTap(double lon, double lat, float size) {
    Look(lon, lat, size);
    return TapAt(lon, lat);
  }
  // Towns beside the micro-states and in disputed areas, at the closest zoom. Menton is
  // tapped in its upper town: the 1:10m coast runs some 800 m inland of its seafront.
  void TapTheTownsAtTheClosestZoom() {
    struct Town {
      const char* name;
      double lon, lat;
      const char* key;
    };
    const Town towns[] = {
        {"Fiumicino", 12.2353, 41.7711, "IT"},   {"Tivoli", 12.7969, 41.9637, "IT"},
        {"Rimini", 12.5683, 44.0594, "IT"},      {"Sanremo", 7.7745, 43.82, "IT"},
        {"Menton", 7.487, 43.79, "FR"},         {"Nice", 7.2661, 43.7031, "FR"},
        {"St. Gallen", 9.3748, 47.4245, "CH"},   {"Chur", 9.532, 46.8499, "CH"},
        {"Feldkirch", 9.5981, 47.2381, "AT"},    {"Arlon", 5.8167, 49.6833, "BE"},
        {"La Seu d'Urgell", 1.4561, 42.3582, "ES"}, {"Limbang", 115.0, 4.75, "MY"},
        {"Johor Bahru", 103.7578, 1.4655, "MY"}, {"Simferopol", 34.1, 44.95, "UA"},
        {"Sevastopol", 33.52, 44.6, "UA"},       {"Kerch", 36.47, 45.36, "UA"},
        {"Quneitra", 35.8245, 33.1256, "SY"},    {"Perugia", 12.3889, 43.1122, "IT"},
    };
    // Expectations let the loop go on, so one run names all the towns that hit the wrong country.
    for (const Town& t : towns) EXPECT_EQ(LookAndTap(t.lon, t.lat, app::kMapMinZoom), t.key) << t.name;
  }
};

// Runs the same taps on an upright 1080 x 1920 screen, where the same orthographic size shows the
// same height of map but less width.
class PhoneMapTaps : public MapTaps {
 protected:
  PhoneMapTaps() {
    width = 1080;
    height = 1920;
  }
};

TEST_F(MapTaps, AtTheClosestZoomTheNeighboursTownsAreTheirOwnCountrys) { TapTheTownsAtTheClosestZoom(); }
TEST_F(PhoneMapTaps, AtTheClosestZoomTheNeighboursTownsAreTheirOwnCountrys) { TapTheTownsAtTheClosestZoom(); }

TEST_F(MapTaps, EachMicroStatesCentreIsItselfAtTheClosestAMiddleAndTheWholeWorldZoom) {
  auto shapes = GLD::MapShapes::Load();
  ASSERT_NE(shapes, nullptr);
  int micro = 0;
  for (const GLD::CountryShape& c : shapes->countries) {
    if (!c.micro) continue;
    ++micro;
    for (float size : {app::kMapMinZoom, 100.0f, app::kMapMaxZoom}) {
      // Sets the camera directly instead of calling Look, because the centres are already in map
      // units and must not be projected again.
      camera()->orthographicSize = size;
      camera()->transform().SetPosition({c.centre.x, c.centre.y, 0});
      Step();
      EXPECT_EQ(HitAt(c.centre), c.key) << "size " << size;
    }
  }
  // The count proves that the loop met the micro-states at all; it has to change along with the
  // data when a country crosses the limit.
  EXPECT_EQ(micro, 32);
}

TEST_F(PhoneMapTaps, OnTheWholeWorldViewItalysMiddleIsItalyAndRomesDotTheVatican) {
  // The view the app starts with: the whole world, centred.
  ASSERT_EQ(Size(), app::kMapMaxZoom);
  ASSERT_EQ(CameraXY(), Vector2(0, 0));
  EXPECT_EQ(TapAt(12.3889, 43.1122), "IT");  // Perugia
  auto shapes = GLD::MapShapes::Load();
  EXPECT_EQ(HitAt(shapes->Find("VA")->centre), "VA");
  EXPECT_EQ(HitAt(shapes->Find("SM")->centre), "SM");
  // Over the sea the target is larger than the dot: Malta from a fingertip's edge away.
  EXPECT_EQ(HitAtScreen(Screen(shapes->Find("MT")->centre) + Vector2(20, 0)), "MT");
}

TEST_F(MapTaps, EveryCapitalIsItsOwnCountrysOrWithinAPixelOfItAtTheClosestZoom) {
  const json capitals = json::parse(ReadFile(fs::path(GL_ASSETS_DIR) / ".." / "tests" / "fixtures" / "capitals.json"));
  // Ties the fixture's length to the map's, so a country added without a capital fails here.
  EXPECT_EQ(capitals.size(), GLD::MapShapes::Load()->countries.size());
  std::vector<std::string> misses;
  for (const auto& c : capitals) {
    const std::string key = c.at("key").get<std::string>();
    const double lon = c.at("lon").get<double>(), lat = c.at("lat").get<double>();
    Look(lon, lat, app::kMapMinZoom);
    bool found = TapAt(lon, lat) == key;
    // Tries the eight pixels around the point, and the point again, until one hits. This leaves
    // room for a capital on a border or shore where the simplified outline runs just beside it.
    for (int dx = -1; dx <= 1 && !found; ++dx)
      for (int dy = -1; dy <= 1 && !found; ++dy) found = TapAt(lon, lat, Vector2(dx, dy)) == key;
    // Records what the exact point hit, and the list is checked once at the end, so a failure
    // shows all the misses together.
    if (!found) misses.push_back(key + " " + c.at("name").get<std::string>() + " (" + TapAt(lon, lat) + ")");
  }
  EXPECT_TRUE(misses.empty()) << ::testing::PrintToString(misses);
}

TEST_F(MapTaps, TheClosestViewOverEuropeDrawsLuxembourgsTrueOutline) {
  const GLD::CountryShape* lu = GLD::MapShapes::Load()->Find("LU");
  ASSERT_NE(lu, nullptr);
  // Pure red sets Luxembourg apart from the other colours, so a pixel's colour tells whether the
  // country was drawn there. It must be painted, and capturing switched on, before the step that
  // draws the frame.
  country("LU")->image->SetColor(engine::Color(1, 0, 0, 1));
  engine::Host::SetCaptureFrames(true);
  camera()->orthographicSize = app::kMapMinZoom;
  camera()->transform().SetPosition({lu->centre.x, lu->centre.y, 0});
  Step();
  const auto& frame = engine::Host::lastFrame();
  ASSERT_EQ(frame.size(), static_cast<size_t>(width) * height);
  // Looks up the pixel in the captured frame, stored row by row. The margins accept a red that
  // isn't exact.
  auto red = [&](Vector2 screen) {
    const engine::Color32 c = frame[static_cast<size_t>(screen.y) * width + static_cast<size_t>(screen.x)];
    return c.r > 200 && c.g < 80 && c.b < 80;
  };
  // Takes the same pixel back to map units and asks the outline itself, giving the expected answer
  // independently of what was drawn.
  auto inside = [&](Vector2 screen) {
    const Vector3 map = camera()->ScreenToWorldPoint({screen.x, screen.y, 10});
    return lu->shape->Contains({map.x, map.y});
  };
  // Every pixel of a grid over the old round target (radius 1.5 about the centre) is red
  // exactly where it lies inside the true outline, away from the border line.
  int in = 0, outInCircle = 0, wrong = 0;
  const Vector2 c = Screen(lu->centre);
  // Pixels per map unit: the orthographic size is half the visible height, so the screen's height
  // spans twice that many units.
  const float ppu = static_cast<float>(height) / (2 * app::kMapMinZoom);
  for (float dy = -2.5f * ppu; dy <= 2.5f * ppu; dy += 3)
    for (float dx = -2.5f * ppu; dx <= 2.5f * ppu; dx += 3) {
      // Snaps to the middle of a pixel, so that the colour read and the point tested against the
      // outline belong to the same place.
      const Vector2 p{std::floor(c.x + dx) + 0.5f, std::floor(c.y + dy) + 0.5f};
      const bool here = inside(p);
      bool nearBorder = false;
      // A pixel counts as near the border when a point 3 pixels away in one of four directions
      // lies on the other side. Those are skipped, since edge pixels can hold blended colours.
      for (Vector2 d : {Vector2(3, 0), Vector2(-3, 0), Vector2(0, 3), Vector2(0, -3)}) nearBorder |= inside(p + d) != here;
      if (nearBorder) continue;
      in += here;
      outInCircle += !here && std::hypot(dx, dy) < 1.5f * ppu;
      // Counts errors both ways: red outside the outline, and land inside it that isn't red.
      wrong += red(p) != here;
    }
  // These minimums keep the zero below from being empty. In particular, over 100 samples must lie
  // inside the circle but outside the outline, where a drawn disc would show as wrong.
  EXPECT_GT(in, 300);
  EXPECT_GT(outInCircle, 100);
  EXPECT_EQ(wrong, 0);
  // The switch is static and would outlast this test, so it is put back.
  engine::Host::SetCaptureFrames(false);
}

}  // namespace
