// The app's start-up in-process: the build order with the shipped configuration files and
// markers, on both streaming-assets roads, and the completeness of the shipped files.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "map/DataBase.h"
#include "app/Scenes.h"
#include "core/CustomQualitySetup.h"
#include "core/QBLoggerConsole.h"
#include "core/CustomResourcesManager.h"
#include "core/QBParseJsonConfig.h"
#include "engine/device/AnalyticsNatives.h"
#include "engine/host/EventsNatives.h"
#include "engine/device/Device.h"
#include "engine/base/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/StreamingAssets.h"
#include "support/EngineFixture.h"
#include "support/HttpTransports.h"
#include "support/OffersService.h"

namespace {

using engine::LogType;

class StartupScenesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testsupport::ClearProxyVariables();
    curlWasOpen = engine::CurlLibrary::IsOpen();
    engine::RegisterAnalyticsNatives();  // the phone's analytics plug-in, as the hosts install it
    offers.Use();  // the interstitial scheduler's configuration
    engine::Debug::MessageReceived().Add(this, this, [this](const std::string& text, const std::string&, LogType type) {
      if (type == LogType::Error || type == LogType::Warning || type == LogType::Exception) problems.push_back(text);
      if (text.rfind("CustomResourceManager: Starts with plugins:", 0) == 0) startLine = text;
    });
  }
  // Starts the app as its binary does and runs until start-up has handed over.
  int RunStartup() {
    app::RegisterScenes();
    engine::RegisterEventsNatives();  // the phone's events plug-in
    engine::SceneManager::LoadScene(0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneCustomCode");
    int frames = 0;
    while (engine::SceneManager::GetActiveScene().buildIndex != 1 && frames < 60) {
      Frames(1);
      ++frames;
    }
    Frames(1);  // the plug-ins' first run
    return frames;
  }
  void ExpectStarted() {
    // Start-up hands over to the data scene, whose store loads the real catalogue and
    // moves on to the map at once.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
    EXPECT_TRUE(GLD::DataBase::IsInited());
    ASSERT_NE(GLD::DataBase::Instance(), nullptr);
    EXPECT_EQ(GLD::DataBase::Instance()->CountriesAmount(), 198);
    EXPECT_TRUE(CustomCode::CustomResourcesManager::isInit);
    EXPECT_EQ(startLine,
              "CustomResourceManager: Starts with plugins:\n    QB Configs Parser\n    Custom Quality Setup\n    EventTally\n"
              "    QB Events\n"
              "    QB Logger");
    // One log console, locked (nothing stored unlocks it), holding the start-up lines.
    const auto consoles = engine::Object::FindAll<QBLogging::QBLoggerConsole>();
    ASSERT_EQ(consoles.size(), 1u);
    EXPECT_EQ(consoles[0]->gameObject().name(), "QBLogger");
    EXPECT_FALSE(consoles[0]->visible);
    ASSERT_TRUE(QBLogging::QBLoggerConsole::logs);
    EXPECT_FALSE(QBLogging::QBLoggerConsole::logs->empty());
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // The shipped tiers: the default phone's 3072 MB falls in the 4096 MB tier.
    EXPECT_EQ(engine::Device::GetQualityLevel(), 2);
    EXPECT_EQ(engine::Object::FindAll<CustomQualitySetup::CustomQualitySetup>().size(), 1u);
    EXPECT_EQ(QBConfigsParser::QBBuildParamsInside::build_type, "release");
    EXPECT_TRUE(QBConfigsParser::QBAppConfigInside::_loaded);
    // The start's requests are plain http:// ones: libcurl and its libraries stay unloaded
    // (unless an earlier test of this process opened it).
    if (!curlWasOpen) {
      EXPECT_FALSE(engine::CurlLibrary::IsOpen());
    }
    EXPECT_GE(offers.Requests(), 1u);
  }
  std::vector<std::string> problems;
  std::string startLine;
  bool curlWasOpen = false;
  testsupport::OffersService offers;
};

TEST_F(StartupScenesTest, ShippedFilesStartTheAppOnThePlainFolder) {
  EXPECT_EQ(RunStartup(), 1);
  ExpectStarted();
}

TEST_F(StartupScenesTest, ShippedFilesStartTheAppOnThePackedFolder) {
  engine::StreamingAssets::SetPacked(true);
  EXPECT_GT(RunStartup(), 1);
  ExpectStarted();
}

TEST_F(StartupScenesTest, ShippedFilesHoldEveryKey) {
  auto read = [](const char* name) {
    std::ifstream in(std::string(GL_ASSETS_DIR) + "/StreamingAssets/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
  };
  const nlohmann::json project = read("qb_project.txt");
  for (const char* key : {"/project_info/available_languages", "/project_info/quality_settings",
                          "/project_info/quality_settings/0/ram", "/project_info/quality_settings/0/quality_level",
                          "/project_info/quality_settings/0/master_texture_limit", "/project_info/banner_method",
                          "/project_info/banner_position/x", "/project_info/banner_position/y", "/project_info/orientation",
                          "/project_info/resolutions", "/disable_auto_interstitial", "/cross_ad", "/app_id",
                          "/balancer_app_id", "/offers_app_id", "/advertising_at_the_start", "/start_screen_opacity",
                          "/enable_qblogger_console", "/custom_code_debug", "/debug_mode_for_plugins",
                          "/interstitial_delay", "/auto_interstitial_scenes", "/event-console"})
    EXPECT_TRUE(project.contains(nlohmann::json::json_pointer(key))) << "qb_project.txt" << key;
  EXPECT_EQ(project["project_info"]["available_languages"], nlohmann::json::parse(R"(["EN","DE","ES","FR","RU"])"));

  const nlohmann::json builds = read("qb_builds.txt");
  for (const char* key : {"bundle", "innerID", "platform", "language", "payment", "has_banner", "build_type"})
    EXPECT_TRUE(builds["build_params"][0].contains(key)) << "qb_builds.txt " << key;
  EXPECT_EQ(builds["build_params"][0]["build_type"], "release");

  const nlohmann::json config = read("app_config.json");
  for (const char* key : {"/kfg/main_kfg_domain", "/kfg/reserve_kfg_domain", "/kfg/options/0/provider",
                          "/build_params/build_type", "/build_params/inner_id", "/build_params/available_languages"})
    EXPECT_TRUE(config.contains(nlohmann::json::json_pointer(key))) << "app_config.json" << key;
}

}  // namespace
