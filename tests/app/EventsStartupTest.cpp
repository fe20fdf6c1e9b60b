// The events component in the app's real start-up: made inside the bootstrapper's plug-in
// load, started there (its seven channels, before "Starts with plugins:"), its clone gone,
// the plug-in's readiness the frame after, every scene recorded without an
// automatic interstitial under the shipped empty scene list. Then the app binary's runs
// with the plug-in's record: the shipped list, a copy naming "SceneMap", and no plug-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "core/CustomResourcesManager.h"
#include "engine/device/AnalyticsNatives.h"
#include "engine/device/Device.h"
#include "engine/device/EventsPlugin.h"
#include "engine/device/NativePlugins.h"
#include "engine/host/EventsNatives.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/time/Time.h"
#include "events/Ad.h"
#include "events/NativeBridge.h"
#include "events/Policy.h"
#include "events/QBEvents.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/RunApp.h"
#include "support/ScratchDir.h"
#include "support/ShippedAssets.h"

namespace {

namespace fs = std::filesystem;
using Events = QBEvents::QBEvents;

// Counts overlapping matches too, because each search resumes one character after the last hit:
// "aa" is found twice in "aaa". The log lines and JSON pieces counted in this file can't overlap
// themselves, so for them the result is the plain number of occurrences.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Runs the start-up inside the test process, so a test can look at the component between frames.
// GoogleTest builds a new fixture for each test, which gives each one its own scratch folder and
// log capture.
class EventsStartupTest : public testsupport::EngineTest {
 protected:
  // Prepares the start but runs no frame itself; the tests advance time with Frames. Roots,
  // preferences, settings and natives are all in place before scene 0 is loaded, since the
  // start-up code reads them from then on.
  void StartApp(const std::string& assets, const std::string& settings = "") {
    engine::Resources::SetRoot(assets + "/Resources");
    engine::StreamingAssets::SetRoot(assets + "/StreamingAssets");
    engine::DataFolder::SetRoot(dir / "data");
    engine::Prefs::Open(dir / "prefs.sqlite");
    if (!settings.empty()) {
      // A failed ASSERT leaves only StartApp, not the test that called it: the failure is
      // recorded, no scene is loaded, and the test body goes on.
      ASSERT_EQ(engine::Device::ApplySettingsJson(settings), "");
    }
    // Attached ahead of the scene load so that log.all also holds the earliest start-up lines.
    log.Attach();
    engine::RegisterAnalyticsNatives();
    engine::RegisterEventsNatives();
    app::RegisterScenes();
    engine::SceneManager::LoadScene(0);
  }
  // Frames until the map scene is there (at most 60).
  void RunToMap() {
    // Running out of frames is no failure here, so a test that depends on the map has to check the
    // active scene's name itself.
    for (int i = 0; i < 60 && engine::SceneManager::GetActiveScene().name != "SceneMap"; ++i) Frames(1);
    Frames(2);
  }
  testsupport::ScratchDir dir;
  testsupport::LogCapture log;
};

TEST_F(EventsStartupTest, TheComponentStartsInsideThePlugInLoadAndHearsThePlugInTheFrameAfter) {
  StartApp(GL_ASSETS_DIR);
  std::vector<std::string> ready;
  // Subscribed before the first frame runs, so no signal is missed. Each handler notes the frame
  // number, which lets one comparison below check both how often and when the three signals came.
  for (auto* e : {&QBEvents::Ad::Interstitial::Ready(), &QBEvents::Ad::RewardedVideo::Ready(),
                  &QBEvents::Policy::Ready()})
    e->Add([&ready, e] { ready.push_back(std::to_string(engine::Time::frameCount())); });
  std::vector<std::string> levels;
  long startFrame = -1;
  // Steps frame by frame instead of calling RunToMap, because the start frame and the level names
  // have to be sampled after each frame.
  for (int i = 0; i < 60 && engine::SceneManager::GetActiveScene().name != "SceneMap"; ++i) {
    Frames(1);
    if (startFrame < 0 && Events::isInit) startFrame = engine::Time::frameCount();
    // A name is added only when it differs from the last one, so a scene that stays for many
    // frames gives a single entry.
    if (Events* events = Events::Instance();
        events && !events->currentLevel.empty() && (levels.empty() || levels.back() != events->currentLevel))
      levels.push_back(events->currentLevel);
  }
  // The loop ends as soon as the map is active, which may be before its name is recorded; these
  // frames and the check after them pick it up.
  Frames(2);
  if (levels.back() != Events::Instance()->currentLevel) levels.push_back(Events::Instance()->currentLevel);
  ASSERT_GT(startFrame, 0);

  // One frame: seven channels, then the bootstrapper's list of what it started.
  const auto start = std::find_if(log.all.begin(), log.all.end(), [](const std::string& l) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    return l.rfind("CustomResourceManager: Starts with plugins:", 0) == 0;
  });
  // Must stop the test on failure, as the iterator is dereferenced next.
  ASSERT_NE(start, log.all.end());
  EXPECT_NE(start->find("    QB Events\n"), std::string::npos);
  const std::vector<std::string> before(log.all.begin(), start);
  EXPECT_EQ(std::count(before.begin(), before.end(), "QBEvents: TRYING TO ADD LISTENER"), 7);
  EXPECT_FALSE(testsupport::LogCapture::Contains(log.all, "Call Android.")) << "the start's push had no debug mode";
  EXPECT_TRUE(log.exceptions.empty());
  // The log lines show only the attempts; this counts the calls that arrived at the native side.
  EXPECT_EQ(engine::NativeRegistry::CallsOf(engine::EventsPlugin::kJavaClass, "addAdListener").size(), 7u);
  EXPECT_EQ(engine::Object::Find("QBEvents(Clone)"), nullptr) << "the clone removed itself";
  ASSERT_NE(Events::Instance(), nullptr);
  EXPECT_EQ(Events::Instance()->gameObject().name(), "QBEvents");

  const std::string next = std::to_string(startFrame + 1);
  EXPECT_EQ(ready, (std::vector<std::string>{next, next, next}));
  // Every scene is recorded on its first frame, the data scene too; the change out of the
  // start-up scene never triggers, and the shipped list is empty.
  EXPECT_EQ(levels, (std::vector<std::string>{"SceneCustomCode", "SceneData", "SceneMap"}));
  EXPECT_TRUE(engine::NativeRegistry::CallsOf(engine::EventsPlugin::kJavaClass, "newScene").empty());
}

TEST_F(EventsStartupTest, DebugModeForTheEventsPlugInReachesItsStart) {
  // The switch is changed in a copy of the assets inside the scratch folder, so the shipped files
  // stay as they are for the other tests.
  StartApp(testsupport::CopyAssetsWith(dir, "\"debug_mode_for_plugins\": []",
                                       "\"debug_mode_for_plugins\": [\"QBEvents\"]"));
  RunToMap();
  // The bootstrapper pushes the project's switches before it makes the plug-ins, so the
  // seven registrations already write their lines, each after its call.
  std::vector<std::string> registrations;
  // Keeps the last word of each matching line, so one ending in "bannerType: video" gives "video".
  // The comparison below therefore checks the order of the channels as well as their number.
  for (const std::string& line : log.all)
    if (line.rfind("QBEvents: Call Android. AddAdListener. sceneObjectName: QBEvents; bannerType: ", 0) == 0)
      registrations.push_back(line.substr(line.rfind(' ') + 1));
  EXPECT_EQ(registrations,
            (std::vector<std::string>{"banner", "interstitial", "video", "rewardedVideo", "sharing", "internet", "policy"}));
  ASSERT_NE(Events::Instance(), nullptr);
  EXPECT_TRUE(Events::Instance()->DebugMode);
  // Emptied so that the next comparison sees only what IsReady writes.
  log.Clear();
  QBEvents::Ad::Interstitial::IsReady();
  EXPECT_EQ(log.all, std::vector<std::string>{"QBEvents: Call Android. IsInterstitialReady: True"});
}

TEST_F(EventsStartupTest, WithoutThePlugInStartUpEndsAndTheMapOpens) {
  StartApp(GL_ASSETS_DIR, R"({"events": {"absent": true}})");
  RunToMap();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  EXPECT_TRUE(CustomCode::CustomResourcesManager::isInit);
  // The component counts as started even though its Java class was not found.
  EXPECT_TRUE(Events::isInit);
  EXPECT_EQ(log.exceptions, std::vector<std::string>{"java.lang.ClassNotFoundException: com.qzn.events.Event"});
  // A later call answers false and adds no second exception line.
  EXPECT_FALSE(QBEvents::Ad::Interstitial::IsReady());
  EXPECT_EQ(log.exceptions.size(), 1u) << "one line for the run";
}

// The app binary, as the README runs it.
class EventsBinaryRunTest : public ::testing::Test {
 protected:
  // The data folder lies in the scratch folder and outlives the process, so Record and PlayerLog
  // can read it after the run.
  int Run(const std::string& settings, const std::string& assets = GL_ASSETS_DIR) {
    dir.Put("settings.json", settings);
    return testsupport::RunAppBinary({"--headless", "--frames", "240", "--data", dir / "data", "--assets", assets,
                                      "--settings", dir / "settings.json"},
                                     dir / "stderr.txt");
  }
  // The file name has to match the "record" value in the settings passed to Run.
  std::string Record() const { return dir.Get("data/events.jsonl"); }
  std::string PlayerLog() const { return dir.Get("data/Player.log"); }
  testsupport::ScratchDir dir;
};

TEST_F(EventsBinaryRunTest, TheRecordHoldsTheSevenRegistrationsAndNoSceneChange) {
  ASSERT_EQ(Run(R"({"events": {"record": "events.jsonl"}})"), 0) << dir.Get("stderr.txt");
  const std::string log = PlayerLog();
  const size_t start = log.find("CustomResourceManager: Starts with plugins:");
  ASSERT_NE(start, std::string::npos);
  // Cutting the log at the list's heading makes the count prove the order too: all seven attempts
  // come before it.
  EXPECT_EQ(Count(log.substr(0, start), "QBEvents: TRYING TO ADD LISTENER"), 7u);
  const std::string record = Record();
  EXPECT_EQ(Count(record, "\"call\":\"addAdListener\""), 7u);
  for (const char* channel : {"banner", "interstitial", "video", "rewardedVideo", "sharing", "internet", "policy"})
    EXPECT_NE(record.find(std::string("\"args\":[\"QBEvents\",\"") + channel + "\"]"), std::string::npos) << channel;
  EXPECT_EQ(Count(record, "\"call\":\"newScene\""), 0u);
}

TEST_F(EventsBinaryRunTest, AScenesListNamingTheMapGivesOneSceneChange) {
  const std::string assets =
      testsupport::CopyAssetsWith(dir, "\"auto_interstitial_scenes\": []", "\"auto_interstitial_scenes\": [\"SceneMap\"]");
  ASSERT_EQ(Run(R"({"events": {"record": "events.jsonl"}})", assets), 0);
  EXPECT_EQ(Count(Record(), "\"call\":\"newScene\""), 1u);
}

TEST_F(EventsBinaryRunTest, WithoutThePlugInTheRunEndsAsUsual) {
  ASSERT_EQ(Run(R"({"events": {"absent": true}})"), 0);
  const std::string log = PlayerLog();
  EXPECT_EQ(Count(log, "[Exception]"), 1u) << log;
  EXPECT_EQ(Count(log, "java.lang.ClassNotFoundException: com.qzn.events.Event"), 1u);
  // The attempts are still logged for all seven channels, although the missing class is reported
  // just once.
  EXPECT_EQ(Count(log, "QBEvents: TRYING TO ADD LISTENER"), 7u);
  // Matching both names across the line break shows that QB Events keeps its place in the list,
  // directly before QB Logger.
  EXPECT_NE(log.find("    QB Events\n    QB Logger"), std::string::npos);
}

}  // namespace
