// The remote configuration over the app's own wiring: the version report held by the real
// analytics library for every choice of text, a provider name the library refuses, and the
// real start-up scene handing over to a scene of binders, run after run over one
// preferences file (service up, then down, then down after an app update).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/EventManager.h"
#include "app/Scenes.h"
#include "core/KFG_Switcher.h"
#include "core/KfgInspectorParse.h"
#include "core/RemoteConfigTestSupport.h"
#include "engine/device/AnalyticsNatives.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/ui/Text.h"

namespace {

using engine::LogType;
using engine::Object;
using H = HVBconfigsHandler;
using remotetest::OffersConfig;
using namespace StageDev::Extensions::KfgInspectorParse;

std::string ReportLine(const std::string& version) {
  return R"(EventTally: LogEvent, with name: init balancer, data: {"offers":")" + version + R"("})";
}
std::string CustomDataLine(const std::string& version) {
  return R"(EventTally: SetCustomData  : {"offers":")" + version + R"("})";
}

class RemoteConfigRunTest : public remotetest::RemoteConfigTest {
 protected:
  // A run with the app's bindings: the report goes to the real analytics library.
  void BeginAppRun(const std::string& version, const std::string& host = "", const std::string& buildType = "release") {
    BeginRun(version, buildType, host);
    engine::RegisterAnalyticsNatives();
    app::RegisterScenes();
  }
  long Count(const std::string& line) const {
    return std::count_if(log->lines.begin(), log->lines.end(), [&](const coretest::LogLine& l) { return l.text == line; });
  }
  // Starts the analytics library, which replays what it held.
  void StartAnalytics() {
    Object::Create("EventTally")->AddComponent<EventTally::EventManager>();
    for (int frame = 0; frame < 10 && !EventTally::EventManager::Instance(); ++frame) Frames(1);
    ASSERT_TRUE(EventTally::EventManager::Instance());
  }
};

TEST_F(RemoteConfigRunTest, EveryChoiceIsStoredParsedAndReportedThroughTheRealLibrary) {
  const std::string good = OffersConfig("3", R"({"n": 1})");
  const std::string corrupt = R"({"offers": {"version": "3"}})";
  const std::string answer = OffersConfig("7");
  const std::string shipped = OffersConfig(kShippedVersion);
  struct Kept {
    const char* name;
    const std::string* text;
  };
  for (const Kept& stored : {Kept{"none stored", nullptr}, Kept{"a sound copy", &good}, Kept{"a corrupt copy", &corrupt}}) {
    for (const bool answered : {true, false}) {
      for (const bool updated : {false, true}) {
        SCOPED_TRACE(std::string(stored.name) + (answered ? ", answered" : ", failed") + (updated ? ", new version" : ", same version"));
        Seed(updated ? "0.9" : "1.0", stored.text);
        SetAnswer(answered ? 200 : 500, answer);
        BeginAppRun("1.0");
        H::HVBConfigs();

        const std::string& expected = answered ? answer : (!updated && stored.text == &good) ? good : shipped;
        const std::string version = engine::JsonNode::Parse(expected)["offers"]["version"].Value();
        EXPECT_EQ(Stored(), expected);
        EXPECT_EQ(ParsedVersion(), version);
        EXPECT_EQ(H::default_storage_configs_load(), answered ? answer : "error");
        EXPECT_EQ(H::balancer_config(), answered ? "" : "error");
        EXPECT_EQ(Count(ReportLine(version)), 0) << "held until the library starts";
        StartAnalytics();
        EXPECT_EQ(Count(ReportLine(version)), 1);
        EXPECT_EQ(Count(CustomDataLine(version)), 1);
      }
    }
  }
}

TEST_F(RemoteConfigRunTest, AProviderNameTheLibraryRefusesCostsOnlyTheReport) {
  auto appConfig = coretest::AppConfigJson();
  appConfig["kfg"]["options"] = nlohmann::ordered_json::parse(R"([{"provider": "custom_event_name"}])");
  assets.WriteStreaming("app_config.json", appConfig.dump(2));
  const std::string answer = R"({"custom_event_name": {"version": "2", "config": {}}})";
  SetAnswer(200, answer);
  BeginAppRun("1.0");
  H::HVBConfigs();
  H::HVBConfigs();
  EXPECT_EQ(Stored(), answer);
  EXPECT_EQ(H::jsonNode()["custom_event_name"]["version"].Value(), "2");
  EXPECT_EQ(ConfigRequests().size(), 1u);
  EXPECT_TRUE(HVBStaticData::one_call);
  EXPECT_TRUE(HasLine(LogType::Exception, "Нельзя использовать custom_event_name в качестве ключа кастомного события!"));
}

// ---- The real start-up scene into a scene of binders ---------------------------------------

constexpr const char* kFixtureScene = "SceneRemoteFixture";

// What the fixture scene holds: a badge shown by "ShowObject", a label set from "Texts" and
// three candidates picked by "Mode" (a on, b off, c on before the switcher runs).
struct FixtureScene {
  engine::Ref<Object> badge;
  engine::Ref<engine::Text> label;
  engine::Ref<Object> a, b, c;

  void Build() {
    Object* badgeObject = Object::Create("Offer badge");
    badgeObject->SetActive(false);
    badge = badgeObject;
    Object::Create("Badge binder")->AddComponent<KfgBoolEnable>()->obj = {badgeObject};

    Object* labelObject = Object::Create("Title");
    auto* text = labelObject->AddComponent<engine::Text>();
    text->SetText("before");
    label = text;
    labelObject->AddComponent<KfgTextChanger>()->kfgDataKey = "Texts";

    a = Object::Create("a");
    b = Object::Create("b");
    b->SetActive(false);
    c = Object::Create("c");
    auto* switcher = Object::Create("Switcher")->AddComponent<KFG_Switcher>();
    switcher->Path = {"Mode"};
    switcher->keyPairs = {{"a", a.get()}, {"b", b.get()}, {"c", c.get()}};
  }
  std::string Candidates() const {
    std::string s;
    for (const auto* o : {&a, &b, &c}) s += (*o)->activeOwn() ? '1' : '0';
    return s;
  }
};

class RemoteConfigStartupTest : public RemoteConfigRunTest {
 protected:
  // The app's start-up scene with its real bootstrapper and shipped files, then the fixture.
  void RunStartup(const std::string& settingsJson, const std::string& host = "") {
    BeginAppRun("1.0", host, "");
    ASSERT_EQ(engine::Device::ApplySettingsJson(settingsJson, "test settings"), "");
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    engine::SceneManager::SetBuildOrder({
        {"SceneCustomCode", [] { Object::Create("CustomResourcesManager")->AddComponent<CustomCode::CustomResourcesManager>(); }},
        {kFixtureScene, [this] { scene.Build(); }},
    });
    engine::SceneManager::LoadScene(0);
    for (int frame = 0; frame < 60 && engine::SceneManager::GetActiveScene().name != kFixtureScene; ++frame) Frames(1);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, kFixtureScene);
    Frames(3);
  }
  static std::string Shipped() {
    std::ifstream in(std::string(GL_ASSETS_DIR) + "/StreamingAssets/" + H::SHIPPED_FILE_NAME, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  FixtureScene scene;
};

TEST_F(RemoteConfigStartupTest, ConfiguredValuesReachTheScenesBindersRunAfterRun) {
  const std::string answer = OffersConfig("7", R"({"ShowObject": true, "Texts": {"EN": "Hello", "US": "Howdy"}, "Mode": "b"})");
  SetAnswer(200, answer);
  const std::string hosts = R"("hosts": {"remoteConfig": "127.0.0.1:)" + std::to_string(server.Port()) + R"("})";
  const std::string downHosts = R"("hosts": {"remoteConfig": ")" + RefusedHost() + R"("})";

  // Service up: two binders walk, one request; the answer is stored and shown.
  RunStartup("{" + hosts + "}");
  ASSERT_EQ(ConfigRequests().size(), 1u);
  EXPECT_NE(ConfigRequests()[0].body.find(R"("mode": "live")"), std::string::npos) << ConfigRequests()[0].body;
  EXPECT_EQ(Stored(), answer);
  EXPECT_TRUE(scene.badge->activeOwn());
  EXPECT_EQ(scene.label->text(), "Howdy");
  EXPECT_EQ(scene.Candidates(), "011");
  EXPECT_EQ(Count(ReportLine("7")), 1);

  // Service down, same version: the stored copy does the same.
  RunStartup("{" + downHosts + "}", RefusedHost());
  EXPECT_EQ(ConfigRequests().size(), 1u);
  EXPECT_EQ(H::default_storage_configs_load(), "error");
  EXPECT_EQ(Stored(), answer);
  EXPECT_TRUE(scene.badge->activeOwn());
  EXPECT_EQ(scene.label->text(), "Howdy");
  EXPECT_EQ(scene.Candidates(), "011");
  EXPECT_EQ(Count(ReportLine("7")), 1);

  // A new app version, service down: the shipped copy, which configures none of them.
  RunStartup(R"({"version": "2.0", )" + downHosts + "}", RefusedHost());
  EXPECT_EQ(Stored(), Shipped());
  EXPECT_FALSE(scene.badge->activeOwn());
  EXPECT_EQ(scene.label->text(), "before");
  EXPECT_EQ(scene.Candidates(), "100");
  EXPECT_EQ(Count(ReportLine("1")), 1);
}

}  // namespace
