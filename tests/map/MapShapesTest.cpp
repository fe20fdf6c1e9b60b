// The map's shapes: the app's own resource read whole (every fill covering exactly its
// land, holes out), and broken input logged and left out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tuple>
#include <string>

#include "engine/storage/Resources.h"
#include "map/CountryDictionary.h"
#include "map/MapShapes.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using engine::Vector2;
using GLD::MapShapes;

double RingArea(const std::vector<Vector2>& r) {
  double s = 0;
  for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) s += double(r[j].x) * r[i].y - double(r[i].x) * r[j].y;
  return std::fabs(s) * 0.5;
}
double MeshArea(const engine::ShapeMesh& m) {
  double s = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector2 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
    s += ((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) * 0.5;
  }
  return s;
}

class MapShapesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    log.Attach();  // the reset dropped every log subscriber
  }
  testsupport::LogCapture log;
};

TEST_F(MapShapesTest, TheAppsShapesCoverEachCountrysLandInCatalogueOrder) {
  const std::string resources = std::string(GL_ASSETS_DIR) + "/Resources";
  if (!std::filesystem::exists(resources + "/map/shapes.json")) GTEST_SKIP() << "no app data under " << resources;
  engine::Resources::SetRoot(resources);
  auto shapes = MapShapes::Load();
  ASSERT_NE(shapes, nullptr);
  EXPECT_EQ(MapShapes::Load(), shapes);  // kept and shared
  const auto catalogue = GLD::CountryDictionary::LoadCatalogue("countries");
  ASSERT_EQ(shapes->countries.size(), catalogue.size());
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const GLD::CountryShape& c = shapes->countries[i];
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.key, catalogue[i].key);
    double land = 0;
    for (const auto& p : c.shape->polygons()) {
      land += RingArea(p.outer);
      for (const auto& h : p.holes) land -= RingArea(h);
    }
    EXPECT_NEAR(MeshArea(c.shape->fill()), land, land * 1e-4 + 1e-3);
    EXPECT_NEAR(c.shape->bounds().xMin(), c.box.xMin(), 0.011);
    EXPECT_NEAR(c.shape->bounds().yMax(), c.box.yMax(), 0.011);
  }
  EXPECT_NE(shapes->Find("FR")->decor, nullptr);  // French Guiana, Reunion, ...
  EXPECT_EQ(shapes->Find("DE")->decor, nullptr);
  for (const char* key : {"LS", "SM", "VA", "MC"}) EXPECT_TRUE(shapes->Find(key)->drawLast) << key;
  EXPECT_FALSE(shapes->Find("ZA")->drawLast);
  // Borders: islands draw none, a land with neighbours some, an enclave its whole outline.
  for (const char* island : {"IS", "AU", "JP"}) EXPECT_TRUE(shapes->Find(island)->borders->empty()) << island;
  EXPECT_FALSE(shapes->Find("FR")->borders->empty());
  ASSERT_EQ(shapes->Find("LS")->borders->lines().size(), 1u);
  EXPECT_EQ(shapes->Find("LS")->borders->lines()[0].front(), shapes->Find("LS")->borders->lines()[0].back());
  // Lesotho is a hole in South Africa: not South Africa's land.
  EXPECT_FALSE(shapes->Find("ZA")->shape->Contains({100.27f, -190.35f}));
  EXPECT_TRUE(shapes->Find("LS")->shape->Contains({100.27f, -190.35f}));
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(MapShapesTest, BrokenInputIsLoggedAndLeftOut) {
  EXPECT_EQ(MapShapes::Parse("not json"), nullptr);
  EXPECT_EQ(MapShapes::Parse(R"({"format": 2, "frame": [0, 0, 1, 1], "countries": []})"), nullptr);
  EXPECT_EQ(log.errors.size(), 2u);
  log.Clear();
  auto shapes = MapShapes::Parse(R"({"format": 1, "frame": [-10, -10, 10, 10], "countries": [
    {"key": "AA", "box": [0, 0, 2, 2], "shapes": [[[0, 0, 2, 0, 2, 2, 0, 2]]]},
    {"key": "BB", "box": [0, 0, 2, 2], "shapes": [[[0, 0, 2, 0, 2]]]},
    {"key": "", "box": [0, 0, 2, 2], "shapes": [[[0, 0, 2, 0, 2, 2]]]},
    {"key": "CC", "box": [1, 1, 3, 3], "shapes": [[[1, 1, 3, 1, 3, 3]]], "decor": [[[5, 5, 6, 5, 6, 6]]], "micro": true}
  ]})");
  ASSERT_NE(shapes, nullptr);
  ASSERT_EQ(shapes->countries.size(), 2u);
  EXPECT_EQ(shapes->countries[0].key, "AA");
  EXPECT_EQ(shapes->countries[1].key, "CC");
  EXPECT_TRUE(shapes->countries[1].drawLast);  // micro-states are drawn last
  EXPECT_NE(shapes->countries[1].decor, nullptr);
  EXPECT_EQ(shapes->bounds, shapes->frame);  // no "bounds": the frame
  EXPECT_EQ(log.errors.size(), 2u);  // BB's odd ring, the entry without a key
  EXPECT_TRUE(testsupport::LogCapture::Contains(log.errors, "country entry 1 (\"BB\")"));
  EXPECT_EQ(MapShapes::Load("no/such"), nullptr);
}

// The packed form gives back what was packed (rings, holes, flags, border lines), a
// damaged one is refused with a log line, and Load falls back to the text beside it.
TEST_F(MapShapesTest, PackedShapesReadBackAndADamagedPackFallsBackToTheText) {
  const std::string text = R"({"format": 1, "frame": [-10, -10, 10, 10], "bounds": [-11, -10, 10, 10], "countries": [
    {"key": "AA", "box": [0, 0, 4, 4], "shapes": [[[0, 0, 4, 0, 4, 4, 0, 4], [1, 1, 1, 2, 2, 2, 2, 1]]]},
    {"key": "BB", "box": [4, 0, 6, 4], "shapes": [[[4, 0, 6, 0, 6, 4, 4, 4]]], "decor": [[[8, 8, 9, 8, 9, 9]]]},
    {"key": "CC", "box": [1, 1, 2, 2], "shapes": [[[1, 1, 2, 1, 2, 2, 1, 2]]], "micro": true, "centre": [1.5, 1.5], "coast": false}
  ]})";
  auto fromText = MapShapes::Parse(text);
  ASSERT_NE(fromText, nullptr);
  const std::string packed = fromText->Pack(static_cast<std::uint32_t>(text.size()), MapShapes::SourceHash(text));
  auto back = MapShapes::Unpack(packed);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->frame, fromText->frame);
  EXPECT_EQ(back->bounds, fromText->bounds);
  ASSERT_EQ(back->countries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const GLD::CountryShape &a = fromText->countries[i], &b = back->countries[i];
    SCOPED_TRACE(a.key);
    EXPECT_EQ(b.key, a.key);
    EXPECT_EQ(b.box, a.box);
    EXPECT_EQ(std::make_tuple(b.micro, b.coast, b.enclave, b.drawLast), std::make_tuple(a.micro, a.coast, a.enclave, a.drawLast));
    EXPECT_EQ(b.centre, a.centre);
    EXPECT_EQ(b.landArea, a.landArea);
    ASSERT_EQ(b.shape->polygons().size(), a.shape->polygons().size());
    EXPECT_EQ(b.shape->polygons()[0].outer, a.shape->polygons()[0].outer);
    EXPECT_EQ(b.shape->polygons()[0].holes, a.shape->polygons()[0].holes);
    EXPECT_EQ(b.decor != nullptr, a.decor != nullptr);
    EXPECT_EQ(b.borders->lines(), a.borders->lines());
  }
  EXPECT_FALSE(back->countries[1].borders->empty());  // BB draws the edge it shares with AA
  EXPECT_TRUE(log.errors.empty());

  EXPECT_EQ(MapShapes::Unpack(packed.substr(0, packed.size() - 3)), nullptr);
  EXPECT_EQ(MapShapes::Unpack(packed + "x"), nullptr);
  std::string huge = packed;
  huge[79] = '\x7f';  // the country count (after the header, the frame and the bounds), far past the end
  EXPECT_EQ(MapShapes::Unpack(huge), nullptr);
  EXPECT_EQ(MapShapes::Unpack("GLSHAPES"), nullptr);
  EXPECT_EQ(log.errors.size(), 4u);
  log.Clear();

  testsupport::ScratchDir dir;
  dir.Put("map/shapes.json", text);
  dir.Put("map/shapes-packed.bin", packed.substr(0, 40));
  engine::Resources::SetRoot(dir.path().string());
  MapShapes::ForgetLoads();
  auto loaded = MapShapes::Load();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->countries.size(), 3u);
  EXPECT_EQ(log.errors.size(), 1u);  // the damaged pack, then the text
}

}  // namespace
