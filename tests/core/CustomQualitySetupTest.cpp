// Quality selection by device memory: tier boundaries, sorting, custom mode and its
// override, the single-instance rule and the development-build line.
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "core/CustomQualitySetup.h"
#include "core/QBParseJsonConfig.h"
#include "engine/device/Device.h"

namespace {

using CustomQualitySetup::CustomQualitySetting;
using json = nlohmann::ordered_json;
using CQS = CustomQualitySetup::CustomQualitySetup;

class CustomQualitySetupTest : public coretest::CoreTest {
 protected:
  // Ships `tiers` as "quality_settings" (none when null), then runs a setup on its own.
  CQS* Run(const json& tiers, int memoryMB, std::function<void(CQS&)> configure = {}) {
    json project = coretest::ProjectJson();
    // A null value takes the key out of the file altogether, which differs from writing an empty
    // array.
    if (tiers.is_null()) project["project_info"].erase("quality_settings");
    else project["project_info"]["quality_settings"] = tiers;
    assets.WithValidConfigs().WriteStreaming("qb_project.txt", project.dump()).Use();
    engine::Device::SetSystemMemorySizeMB(memoryMB);
    // 9 occurs in none of the tiers, so finding it afterwards proves that the limit was not
    // written.
    engine::Device::SetMasterTextureLimit(9);
    auto* setup = engine::Object::Create("CustomQualitySetup")->AddComponent<CQS>();
    // Runs after the component is created and before the first frame, so the values it sets are in
    // place when the setup picks its tier.
    if (configure) configure(*setup);
    Frames(2);
    return setup;
  }
  static json Tiers() {
    return json::parse(R"([{"ram": 1024, "quality_level": 0, "master_texture_limit": 2},
                           {"ram": 2048, "quality_level": 1, "master_texture_limit": 1},
                           {"ram": 4096, "quality_level": 2, "master_texture_limit": 0}])");
  }
  coretest::TempAssets assets;
};

TEST_F(CustomQualitySetupTest, MemoryPicksTheTierWithTheSmallestBoundAbove) {
  struct Case {
    int memory;
    int level;
    int textureLimit;
    const char* line;
  };
  // A tier's ram is an exclusive upper bound: 1023 is below 1024 and gets level 0, while 1024 is
  // not and moves on to the 2048 tier. From 4096 on no bound is above the memory. The last tier's
  // settings then apply, but the text line counts one further and says Level 3 while the device is
  // at 2.
  const Case cases[] = {
      {500, 0, 2, "RAM: 500 Level 0"},     {1023, 0, 2, "RAM: 1023 Level 0"}, {1024, 1, 1, "RAM: 1024 Level 1"},
      {1500, 1, 1, "RAM: 1500 Level 1"},   {2048, 2, 0, "RAM: 2048 Level 2"}, {4095, 2, 0, "RAM: 4095 Level 2"},
      {4096, 2, 0, "RAM: 4096 Level 3"},   {8000, 2, 0, "RAM: 8000 Level 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memory);
    engine::World::Reset();
    // 5 is in none of the tiers, so each case has to write its level and cannot pass on what the
    // case before it left.
    engine::Device::SetQualityLevel(5);
    CQS* setup = Run(Tiers(), c.memory);
    EXPECT_EQ(engine::Device::GetQualityLevel(), c.level);
    EXPECT_EQ(engine::Device::MasterTextureLimit(), c.textureLimit);
    EXPECT_EQ(setup->testInfo, c.line);
  }
}

TEST_F(CustomQualitySetupTest, TiersOutOfOrderAreSortedAndFollowTheScenesOwn) {
  json tiers = json::parse(R"([{"ram": 4096, "quality_level": 4}, {"ram": 1024, "quality_level": 1}])");
  // The scene's 8192 tier is there before the file's two are added. For 2000 MB the bound 1024 is
  // too low and 4096 is the smallest one above, giving level 4. Without sorting, the scene's 8192
  // tier would come first and give level 5.
  CQS* setup = Run(tiers, 2000, [](CQS& s) { s.customQualitySettings.push_back({8192, 5, 0}); });
  ASSERT_EQ(setup->customQualitySettings.size(), 3u);
  EXPECT_EQ(setup->customQualitySettings[0].ram, 1024);
  EXPECT_EQ(setup->customQualitySettings[1].ram, 4096);
  EXPECT_EQ(setup->customQualitySettings[2].ram, 8192);
  EXPECT_EQ(engine::Device::GetQualityLevel(), 4);
}

// CustomMode keeps the texture limit; the bootstrapper's value counts only while its
// customCodeEnable switch is set.
TEST_F(CustomQualitySetupTest, CustomModeAndItsOverride) {
  struct Case {
    const char* name;
    bool sceneMode, enable, override_;
    bool textureLimitChanged;
  };
  // 1500 MB falls in the 2048 tier, so the level is 1 in each case and the texture limit tells the
  // modes apart: 1 when it was written, 9 when custom mode kept it. In the last case the switch
  // replaces the scene's true with the override's false, so the limit is written.
  const Case cases[] = {
      {"plain", false, false, false, true},
      {"custom mode from the scene", true, false, false, false},
      {"override without the switch", false, false, true, true},
      {"override with the switch", false, true, true, false},
      {"switch clears the scene's mode", true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    // Both statics are given a value in each case before Run, because the setup reads them when it
    // starts and they do not belong to the scene object.
    CQS::customCodeEnable = c.enable;
    CQS::ccCustomMode = c.override_;
    Run(Tiers(), 1500, [&](CQS& s) { s.CustomMode = c.sceneMode; });
    EXPECT_EQ(engine::Device::GetQualityLevel(), 1);
    EXPECT_EQ(engine::Device::MasterTextureLimit(), c.textureLimitChanged ? 1 : 9);
  }
}

TEST_F(CustomQualitySetupTest, WithoutTiersNothingChanges) {
  engine::Device::SetQualityLevel(4);
  // A default json value is null, so Run removes the key. The limit of 9 is the one Run set, and
  // the empty testInfo shows that no tier was chosen.
  CQS* setup = Run(json(), 1500);
  EXPECT_EQ(engine::Device::GetQualityLevel(), 4);
  EXPECT_EQ(engine::Device::MasterTextureLimit(), 9);
  EXPECT_EQ(setup->testInfo, "");
}

TEST_F(CustomQualitySetupTest, OneSetupARunAndItMakesItsOwnReader) {
  CQS* first = Run(Tiers(), 1500);
  EXPECT_TRUE(QBConfigsParser::QBParseJsonConfig::instance());  // none existed: it made one
  EXPECT_TRUE(first->gameObject().SurvivesSceneLoads());
  // A Ref turns false once its object is destroyed. A plain pointer to the second setup would
  // dangle after the frame and could not be tested.
  engine::Ref<CQS> second = engine::Object::Create("Another")->AddComponent<CQS>();
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(engine::Object::FindAll<CQS>().size(), 1u);
}

TEST_F(CustomQualitySetupTest, TheOnScreenLineShowsOnlyInDevelopmentBuilds) {
  auto painter = std::make_shared<coretest::RecordingPainter>();
  // Installed before the setup runs, so that anything it drew during its first frames would be
  // recorded.
  QBUtils::GuiPainter::SetCurrent(painter);
  engine::Device::SetScreenSize(1080, 1920);
  Run(Tiers(), 1500);
  EXPECT_TRUE(painter->calls.empty());
  engine::Application::SetIsDevelopmentBuild(true);
  // The flag is looked at while drawing, not just at start-up: a setup that is already running
  // begins to draw on the next frame, with one box per frame. The box is 540 wide, half of the
  // 1080 screen.
  Frames(1);
  ASSERT_EQ(painter->calls.size(), 1u);
  EXPECT_EQ(painter->calls[0].kind, "Box");
  EXPECT_EQ(painter->calls[0].text, "RAM: 1500 Level 1");
  EXPECT_EQ(painter->calls[0].rect, engine::Rect(0, 0, 540, 72));
  EXPECT_EQ(painter->calls[0].fontSize, 43);
}

}  // namespace
