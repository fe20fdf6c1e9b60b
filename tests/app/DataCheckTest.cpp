// Checks the generated data committed under assets/Resources/: the catalogue, the
// country-name table "translates" in the line layout the search walks, the country
// shapes, the flags and the colour schemes. tools/check-data.js runs the same checks
// when the data is regenerated.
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

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kResources = fs::path(GL_ASSETS_DIR) / "Resources";
const std::array<const char*, 5> kLanguages = {"EN", "DE", "ES", "FR", "RU"};
constexpr double kMinRadius = 1.0;  // smallest minimum shape of a micro-state, map units
constexpr std::uint32_t kFlagWidth = 128;
constexpr std::uint32_t kFlagHeight = 96;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
double MillerY(double latDeg) {
  const double r = 1280.0 / (2 * std::numbers::pi);
  return r * 1.25 * std::log(std::tan(std::numbers::pi / 4 + 0.4 * latDeg * std::numbers::pi / 180));
}
Point Project(double lon, double lat) {
  const double offset = (MillerY(84) + MillerY(-60)) / 2;
  return {lon * 1280.0 / 360.0, MillerY(lat) - offset};
}

using Ring = std::vector<double>;  // x0, y0, x1, y1, ...
using Polygon = std::vector<Ring>;  // outer ring, then holes

double RingArea(const Ring& r) {
  double a = 0;
  const std::size_t n = r.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) a += (r[2 * j] - r[2 * i]) * (r[2 * j + 1] + r[2 * i + 1]);
  return a / 2;
}
bool InRing(Point p, const Ring& r) {
  bool inside = false;
  const std::size_t n = r.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = r[2 * i], yi = r[2 * i + 1], xj = r[2 * j], yj = r[2 * j + 1];
    if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}
bool InShape(Point p, const std::vector<Polygon>& polys) {
  for (const auto& poly : polys) {
    if (!InRing(p, poly[0])) continue;
    if (std::none_of(poly.begin() + 1, poly.end(), [&](const Ring& h) { return InRing(p, h); })) return true;
  }
  return false;
}

struct Country {
  std::string key;
  std::vector<Polygon> shapes;
  std::vector<Polygon> decor;
  std::array<double, 4> box{};
  bool micro = false;
  bool enclave = false;
  bool drawLast = false;
};

std::vector<Polygon> ReadPolygons(const json& list) {
  std::vector<Polygon> out;
  for (const auto& poly : list) {
    Polygon p;
    for (const auto& ring : poly) p.push_back(ring.get<Ring>());
    out.push_back(std::move(p));
  }
  return out;
}

class GeneratedData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    catalogue_ = new json(json::parse(ReadFile(kResources / "countries.json")));
    translatesText_ = new std::string(ReadFile(kResources / "translates.json"));
    const json shapes = json::parse(ReadFile(kResources / "map" / "shapes.json"));
    countries_ = new std::vector<Country>();
    for (const auto& c : shapes.at("countries")) {
      Country country;
      country.key = c.at("key").get<std::string>();
      country.shapes = ReadPolygons(c.at("shapes"));
      country.decor = ReadPolygons(c.at("decor"));
      country.box = c.at("box").get<std::array<double, 4>>();
      country.micro = c.at("micro").get<bool>();
      country.enclave = c.at("enclave").get<bool>();
      country.drawLast = c.at("drawLast").get<bool>();
      countries_->push_back(std::move(country));
    }
  }
  static void TearDownTestSuite() {
    delete catalogue_;
    delete translatesText_;
    delete countries_;
  }

  static std::vector<std::string> CatalogueKeys() {
    std::vector<std::string> keys;
    for (const auto& c : catalogue_->at("countries")) keys.push_back(c.at("key").get<std::string>());
    return keys;
  }

  // The country a tap at (lon, lat) lands on: drawn-last countries are on top.
  static std::optional<std::string> HitAt(double lon, double lat) {
    const Point p = Project(lon, lat);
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
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
  for (const auto& c : catalogue_->at("countries")) {
    const auto key = c.at("key").get<std::string>();
    SCOPED_TRACE(key);
    ASSERT_EQ(key.size(), 2u);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(key[0])) && std::isupper(static_cast<unsigned char>(key[1])));
    EXPECT_EQ(c.at("flag").get<std::string>(), "flags/" + key + ".png");
    const std::string png = ReadFile(kResources / "flags" / (key + ".png"));
    ASSERT_GT(png.size(), 24u) << "missing or empty flag";
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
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
    ASSERT_TRUE(q2 != std::string::npos && q2 - q <= 3) << keyLine;
    const std::string key = keyLine.substr(q + 1, q2 - q - 1);
    SCOPED_TRACE(key);
    tableKeys.push_back(key);
    EXPECT_EQ(keyLine, "  \"" + key + "\": {");
    for (std::size_t j = 0; j < kLanguages.size(); ++j) {
      const std::string prefix = std::string("    \"") + kLanguages[j] + "\": \"";
      const std::string suffix = j + 1 < kLanguages.size() ? "\"," : "\"";
      const std::string& line = lines[7 * k + 2 + j];
      ASSERT_TRUE(line.size() > prefix.size() + suffix.size() && line.starts_with(prefix) && line.ends_with(suffix)) << line;
      const std::string name = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
      EXPECT_EQ(name.find_first_of("\"\\"), std::string::npos) << line;
      EXPECT_EQ(table.at(key).at(kLanguages[j]).get<std::string>(), name);
    }
    EXPECT_EQ(lines[7 * k + 7], k + 1 < keys.size() ? "  }," : "  }");
  }
  EXPECT_EQ(tableKeys, keys);
}

TEST_F(GeneratedData, EveryCountryHasItsOwnTappableShapeWithItsBox) {
  EXPECT_LT(fs::file_size(kResources / "map" / "shapes.json"), 3u * 1024 * 1024);
  std::vector<std::string> shapeKeys;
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
          ASSERT_TRUE(poly[i].size() >= 6 && poly[i].size() % 2 == 0);
          // Outer rings counter-clockwise, holes clockwise (y up).
          EXPECT_EQ(RingArea(poly[i]) > 0, i == 0) << "ring " << i;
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
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(c.drawLast, c.micro || c.enclave);
    EXPECT_GE(area, std::numbers::pi * kMinRadius * kMinRadius * 0.9) << "too small to tap";
    if (c.micro) {
      EXPECT_GE(c.box[2] - c.box[0], 2 * kMinRadius - 0.05);
      EXPECT_GE(c.box[3] - c.box[1], 2 * kMinRadius - 0.05);
    }
  }
  EXPECT_EQ(shapeKeys, CatalogueKeys());
}

TEST_F(GeneratedData, TapsLandOnTheRightCountry) {
  struct Place {
    const char* name;
    double lon;
    double lat;
    std::optional<std::string> key;
  };
  const Place places[] = {
      {"Paris", 2.35, 48.86, "FR"},          {"Madrid", -3.7, 40.42, "ES"},
      {"Florence", 11.25, 43.77, "IT"},      {"San Marino over Italy", 12.45, 43.94, "SM"},
      {"Vatican", 12.45, 41.9, "VA"},        {"Monaco", 7.42, 43.74, "MC"},
      {"Maseru, a hole in South Africa", 27.48, -29.31, "LS"},
      {"Johannesburg", 28.04, -26.2, "ZA"},  {"Singapore", 103.82, 1.35, "SG"},
      {"Chukotka past 180", 185, 66, "RU"},  {"Kaliningrad", 20.5, 54.7, "RU"},
      {"Anchorage", -149.9, 61.2, "US"},     {"Kansas", -98, 38.5, "US"},
      {"Viti Levu", 178, -17.8, "FJ"},       {"Funafuti", 179.2, -8.5, "TV"},
      {"Pristina", 21.17, 42.67, "XK"},      {"Taipei", 121.56, 25.03, "TW"},
      {"Laayoune", -13.2, 27.15, "EH"},      {"Ramallah", 35.2, 31.9, "PS"},
      {"Zealand", 11.8, 55.5, "DK"},         {"Bay of Biscay", -4, 45.5, std::nullopt},
      {"French Guiana", -53, 4, std::nullopt}, {"Honolulu", -157.8, 21.3, std::nullopt},
      {"Greenland", -40, 72, std::nullopt},  {"Mid-Atlantic", -30, 30, std::nullopt},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    EXPECT_EQ(HitAt(place.lon, place.lat), place.key);
  }
  // Far parts are still drawn, in their country's colour.
  const auto fr = std::find_if(countries_->begin(), countries_->end(), [](const Country& c) { return c.key == "FR"; });
  ASSERT_NE(fr, countries_->end());
  EXPECT_TRUE(InShape(Project(-53, 4), fr->decor));
}

TEST(GeneratedSchemes, SchemeOneCarriesTheDefaultColours) {
  const json doc = json::parse(ReadFile(kResources / "schemes.json"));
  const auto& schemes = doc.at("schemes");
  ASSERT_GE(schemes.size(), 2u);
  std::set<int> ids;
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
      EXPECT_EQ(bytes(s.at("CountryColor")), (std::array<long, 3>{134, 183, 124}));
      EXPECT_EQ(bytes(s.at("BackColor")), (std::array<long, 3>{209, 245, 255}));
    }
  }
  EXPECT_TRUE(sawFirst);
}

}  // namespace
