// The analytics bridge over the real scenes from "SceneCustomCode" ("debug_mode_for_plugins"
// naming EventTally), on the simulated plug-in and then on each log-only back end; and the
// app binary's "analytics" device settings (a recorded run, a missing plug-in, a bad value).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "analytics/LogOnlyBridges.h"
#include "analytics/NativeBridge.h"
#include "app/Scenes.h"
#include "engine/base/Log.h"
#include "engine/device/AnalyticsNatives.h"
#include "engine/device/NativePlugins.h"
#include "engine/host/EventsNatives.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "support/EngineFixture.h"
#include "support/RunApp.h"
#include "support/ScratchDir.h"
#include "support/ShippedAssets.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

std::string ReadFile(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

using testsupport::CopyAssetsWith;

class AnalyticsRunTest : public testsupport::EngineTest {
 protected:
  // One run of the real scenes to the map, then quit; every log line kept.
  void Run(const std::string& assets, std::shared_ptr<EventTally::INativeBridge> backEnd) {
    engine::World::Reset();
    lines.clear();
    engine::RegisterAnalyticsNatives();
    engine::RegisterEventsNatives();
    engine::Resources::SetRoot(assets + "/Resources");
    engine::StreamingAssets::SetRoot(assets + "/StreamingAssets");
    engine::Debug::MessageReceived().Add(this, this, [this](const std::string& text, const std::string&, engine::LogType type) {
      lines.push_back((type == engine::LogType::Exception ? "exception " : "") + text);
    });
    if (backEnd) EventTally::NativeBridge::UseBackEndForTests(std::move(backEnd));
    app::RegisterScenes();
    engine::SceneManager::LoadScene(0);
    for (int frame = 0; frame < 60 && engine::SceneManager::GetActiveScene().name != "SceneMap"; ++frame) Frames(1);
    Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
    engine::World::Quit();
  }
  long Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }

  testsupport::ScratchDir dir;
  Strings lines;
};

TEST_F(AnalyticsRunTest, TheRealStartUpOnTheSimulationAndOnEachLogOnlyBackEnd) {
  const std::string assets = CopyAssetsWith(dir, "\"debug_mode_for_plugins\": []", "\"debug_mode_for_plugins\": [\"EventTally\"]");
  struct Case {
    const char* name;
    std::function<std::shared_ptr<EventTally::INativeBridge>()> make;  // null: the Android one
    std::string debugHead;  // what the back end's debug lines begin with
  };
  const Case cases[] = {
      {"Android", {}, "EventTally: Call Android. "},
      {"iOS", [] { return std::make_shared<EventTally::iOSBridge>(); }, "EventTally: Call iOS. "},
      {"tvOS", [] { return std::make_shared<EventTally::tvOSBridge>(); }, "EventTally: Call tvOS. "},
      {"macOS", [] { return std::make_shared<EventTally::MacBridge>(); }, "Call macOS. "},
      {"UWP", [] { return std::make_shared<EventTally::UWPBridge>(); }, "EventTally: Call UWP. "},
      {"Mock", [] { return std::make_shared<EventTally::MockBridge>(); }, "EventTally: Call Mock. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(assets, c.make ? c.make() : nullptr);
    // One copy tracks (the clone dies before its first update); the back end is in debug
    // mode from the gate on, after its binding, which therefore writes no line.
    for (const char* scene : {"SceneData", "SceneMap"}) {
      const std::string id = std::string(scene) == "SceneData" ? "1" : "2";
      EXPECT_EQ(Count("EventTally: StartScene, sceneName=" + std::string(scene) + ", sceneID=" + id), 1) << scene;
      EXPECT_EQ(Count(c.debugHead + "StartScene with ID: " + id + " and name: " + scene), 1) << scene;
    }
    EXPECT_EQ(Count(c.debugHead + "StartApp"), 0);
    for (const char* event : {"InitBalance", "StartSession", "EndSession"})
      EXPECT_EQ(Count(std::string("[<color=green>Analytics</color>]:") + event), 1) << event;
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "[<color=green>Analytics</color>]:EndSession") - lines.begin(),
              static_cast<long>(lines.size()) - 1)
        << "EndSession comes at quit";
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("exception ", 0) == 0; }));
    EXPECT_EQ(engine::NativeRegistry::LiveReferenceCount(), 0);
    Strings delivered;
    for (const auto& call : engine::NativeRegistry::CallsOf(engine::kAnalyticsJavaClass, "generateStartSceneEvent"))
      delivered.push_back(engine::JavaDebugString(call.args.at(0)) + " " + engine::JavaDebugString(call.args.at(1)));
    if (!c.make) {
      EXPECT_EQ(std::count(delivered.begin(), delivered.end(), "1 \"SceneData\""), 1);
      EXPECT_EQ(std::count(delivered.begin(), delivered.end(), "2 \"SceneMap\""), 1);
    } else {
      EXPECT_EQ(delivered, Strings{}) << "a log-only back end sends nothing";
    }
  }
}

TEST_F(AnalyticsRunTest, TheAppBinaryRecordsThePlugInsCallsOrRunsWithoutIt) {
  dir.Put("record.json", R"({"analytics": {"record": "analytics-calls.jsonl"}})");
  ASSERT_EQ(testsupport::RunAppBinary({"--headless", "--frames", "30", "--data", dir / "data", "--settings", dir / "record.json"}), 0);
  const std::string record = ReadFile(dir.path() / "data" / "analytics-calls.jsonl");
  EXPECT_NE(record.find(R"({"method":"generateStartSceneEvent","args":[1,"SceneData"]})" "\n"), std::string::npos) << record;
  EXPECT_NE(record.find(R"({"method":"generateStartSceneEvent","args":[2,"SceneMap"]})" "\n"), std::string::npos) << record;

  // A phone without the plug-in: one logged failure at the binding, and the app runs on.
  dir.Put("absent.json", R"({"analytics": {"absent": true}})");
  ASSERT_EQ(testsupport::RunAppBinary({"--headless", "--frames", "30", "--data", dir / "absent", "--settings", dir / "absent.json"}), 0);
  const std::string log = ReadFile(dir.path() / "absent" / "Player.log");
  EXPECT_NE(log.find("java.lang.ClassNotFoundException: com.qzn.analytics.EventGenerator"), std::string::npos);
  EXPECT_NE(log.find("EventTally: StartScene, sceneName=SceneMap, sceneID=2"), std::string::npos);

  // A bad value is refused with the other settings: exit status 2, nothing run.
  dir.Put("bad.json", R"({"analytics": {"record": "../outside.jsonl"}})");
  EXPECT_EQ(testsupport::RunAppBinary({"--headless", "--frames", "30", "--data", dir / "bad", "--settings", dir / "bad.json"},
                                      dir / "stderr.txt"),
            2);
  EXPECT_NE(ReadFile(dir.path() / "stderr.txt").find("\"analytics.record\" must be a file name in the data folder"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "outside.jsonl"));
}

}  // namespace
