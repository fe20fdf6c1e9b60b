// The bootstrapper's start-up road: barrier, plug-in objects and their clones, the push of
// settings, the hand-over to build index 1, EndInit before isInit, and the debug menu.
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "core/CustomQualitySetup.h"
#include "core/QBLoggerConsole.h"
#include "core/QBParseJsonConfig.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/StreamingAssets.h"

namespace {

using CustomCode::CustomResourcesManager;
using CustomCode::PluginSlot;
using engine::LogType;
using json = nlohmann::ordered_json;
using CRM = CustomResourcesManager;

class CustomResourcesManagerTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The list of live fake plug-ins is static and outlasts a test, so it is emptied before and
    // after each one.
    coretest::FakePlugin::Live().clear();
    assets.WithValidConfigs().Use();
    // Subscribed before a scene is loaded, so the first raise cannot be missed. The handler stores
    // what the state was at that moment, because by the end of the frame isInit and the active
    // scene have already changed.
    CRM::EndInit().Add([this] {
      ++endInitRaised;
      isInitDuringEndInit = CRM::isInit;
      sceneDuringEndInit = engine::SceneManager::GetActiveScene().name;
      CRM::isInitPlugin([this] { ++lateSubscriberRuns; });
    });
  }
  void TearDown() override {
    CoreTest::TearDown();
    coretest::FakePlugin::Live().clear();
  }
  // Loads the start-up scene without running a frame, so a test can look at the state right after
  // creation and then count the frames itself. The configure function changes the bootstrapper's
  // fields.
  void Start(std::function<void(CRM&)> configure = {}) {
    coretest::UseStartupScenes(std::move(configure));
    engine::SceneManager::LoadScene(0);
  }
  std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (auto* o : engine::Object::FindAll<engine::Component>()) names.push_back(o->gameObject().name());
    return names;
  }
  int LiveObjectsNamed(const std::string& name) {
    int n = 0;
    // The search returns components, so an object carrying two of them turns up twice. The set of
    // addresses makes it count once.
    std::set<engine::Object*> seen;
    for (auto* c : engine::Object::FindAll<engine::Component>())
      if (c->gameObject().name() == name && seen.insert(&c->gameObject()).second) ++n;
    return n;
  }

  coretest::TempAssets assets;
  int endInitRaised = 0;
  // Starts as true, the opposite of what is expected, so the check fails if the handler did not
  // run.
  bool isInitDuringEndInit = true;
  std::string sceneDuringEndInit;
  int lateSubscriberRuns = 0;
};

TEST_F(CustomResourcesManagerTest, StartUpRoadOnThePlainFolder) {
  assets.AddMarker("CustomQualitySetup");
  Start();
  ASSERT_TRUE(CRM::Instance());
  EXPECT_TRUE(CRM::Instance()->gameObject().SurvivesSceneLoads());
  EXPECT_TRUE(CustomQualitySetup::CustomQualitySetup::customCodeEnable);  // from creation on
  EXPECT_FALSE(CRM::isInit);

  Frames(1);  // barrier, plug-ins, EndInit; the scene load at the frame's end
  EXPECT_EQ(endInitRaised, 1);
  EXPECT_FALSE(isInitDuringEndInit);
  // EndInit is raised while the start-up scene is still active. Handlers can therefore still reach
  // its objects, and the next scene follows at the end of the same frame.
  EXPECT_EQ(sceneDuringEndInit, "SceneCustomCode");
  EXPECT_EQ(lateSubscriberRuns, 0);  // asked during EndInit: subscribed, not run
  EXPECT_TRUE(CRM::isInit);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneInit");
  // The reader heads the list although it has no marker; the marked plug-ins follow under their
  // display names, one per line.
  EXPECT_TRUE(Log().Has(LogType::Log, "CustomResourceManager: Starts with plugins:\n    QB Configs Parser\n    Custom Quality Setup"));

  Frames(2);
  // One object with the plain name and none with the clone suffix: whatever copy was made on the
  // way, a single instance is left after the hand-over.
  EXPECT_EQ(LiveObjectsNamed("CustomQualitySetup"), 1);
  EXPECT_EQ(LiveObjectsNamed("CustomQualitySetup(Clone)"), 0);
  EXPECT_EQ(LiveObjectsNamed("QBConfigsParser"), 1);
  EXPECT_EQ(LiveObjectsNamed("CustomResourcesManager"), 1);
  EXPECT_EQ(engine::Device::GetQualityLevel(), 3);  // 3072 MB: the 4096 tier
  EXPECT_EQ(endInitRaised, 1);
  EXPECT_TRUE(Log().Of(LogType::Error).empty());

  int now = 0;
  // Once isInit is set the callback runs inside this call, with no frame needed. During EndInit
  // the same call did not run it.
  CRM::isInitPlugin([&] { ++now; });
  EXPECT_EQ(now, 1);
}

TEST_F(CustomResourcesManagerTest, PackedFolderHandsOverOnALaterFrame) {
  // Set before Start, because it changes how the configuration files are read: they are not ready
  // within the first frame, so EndInit and the hand-over have to wait for them.
  engine::StreamingAssets::SetPacked(true);
  assets.AddMarker("CustomQualitySetup");
  Start();
  Frames(1);
  EXPECT_EQ(endInitRaised, 0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneCustomCode");
  // Starts at 1 for the frame already run. The cap of 30 turns a start-up that never finishes into
  // a failed check instead of an endless loop.
  int frames = 1;
  while (!CRM::isInit && frames < 30) {
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(CRM::isInit);
  EXPECT_GT(frames, 1);
  // Gives the scene change and the plug-in objects time to settle, and shows that EndInit is not
  // raised a second time.
  Frames(2);
  EXPECT_EQ(endInitRaised, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneInit");
  EXPECT_EQ(LiveObjectsNamed("CustomQualitySetup"), 1);
}

TEST_F(CustomResourcesManagerTest, WithoutMarkersOnlyTheReaderIsListed) {
  Start();
  Frames(1);
  EXPECT_TRUE(Log().Has(LogType::Log, "CustomResourceManager: Starts with plugins:\n    QB Configs Parser"));
  EXPECT_TRUE(CRM::isInit);
}

TEST_F(CustomResourcesManagerTest, MarkersInFoundOrderWithTheConsoleLast) {
  coretest::PluginCalls events, tally, console;
  CRM::BindPlugin(PluginSlot::QBEvents, coretest::FakeBinding("QBEvents", events));
  CRM::BindPlugin(PluginSlot::EventTally, coretest::FakeBinding("EventTally", tally));
  CRM::BindPlugin(PluginSlot::LogConsole, coretest::FakeBinding("QBLogger", console));
  // The markers are added in mixed order and come back sorted by name, except that QBLoggerConsole
  // is moved to the end: by name alone it would stand before Unknown. Unknown stays in the list of
  // classes but yields no plug-in.
  for (const char* m : {"QBLoggerConsole", "QBEvents", "EventManager", "Unknown", "CustomQualitySetup"}) assets.AddMarker(m);
  Start([](CRM& m) {
    // A marker alone is not enough. With their switches off, these two are missing from the logged
    // list and have no object, although their markers are found.
    m.enableEventTally = false;
    m.enableCustomQualitySetup = false;
  });
  Frames(1);
  ASSERT_TRUE(CRM::Instance());
  EXPECT_EQ(CRM::Instance()->Classes(),
            (std::vector<std::string>{"CustomQualitySetup", "EventManager", "QBEvents", "Unknown", "QBLoggerConsole"}));
  EXPECT_TRUE(Log().Has(LogType::Log, "CustomResourceManager: Starts with plugins:\n    QB Configs Parser\n    QB Events\n    QB Logger"));
  EXPECT_EQ(events.enabled, 1);
  EXPECT_EQ(console.startupEnded, 1);
  Frames(1);
  EXPECT_EQ(LiveObjectsNamed("QBEvents"), 1);
  EXPECT_EQ(LiveObjectsNamed("QBLogger"), 1);
  EXPECT_EQ(LiveObjectsNamed("EventTally"), 0);
  EXPECT_EQ(LiveObjectsNamed("CustomQualitySetup"), 0);
  EXPECT_EQ(LiveObjectsNamed("QBEvents(Clone)") + LiveObjectsNamed("QBLogger(Clone)"), 0);
}

TEST_F(CustomResourcesManagerTest, AFailingPlugInIsLoggedAndStartUpGoesOn) {
  coretest::PluginCalls events, tally;
  // In name order the failing plug-in stands between CustomQualitySetup and QBEvents, so the test
  // covers one made before the failure and one made after it. The exception's text is logged,
  // EventTally drops out of the list and leaves no object, and EndInit and the hand-over still
  // happen.
  CRM::BindPlugin(PluginSlot::EventTally, coretest::FakeBinding("EventTally", tally, /*throws=*/true));
  CRM::BindPlugin(PluginSlot::QBEvents, coretest::FakeBinding("QBEvents", events));
  for (const char* m : {"EventManager", "QBEvents", "CustomQualitySetup"}) assets.AddMarker(m);
  Start();
  Frames(2);
  EXPECT_TRUE(Log().Has(LogType::Exception, "EventTally cannot start"));
  EXPECT_TRUE(Log().Has(LogType::Log,
                        "CustomResourceManager: Starts with plugins:\n    QB Configs Parser\n    Custom Quality Setup\n    QB Events"));
  EXPECT_EQ(LiveObjectsNamed("EventTally"), 0);
  EXPECT_EQ(LiveObjectsNamed("QBEvents"), 1);
  EXPECT_EQ(LiveObjectsNamed("CustomQualitySetup"), 1);
  EXPECT_EQ(endInitRaised, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneInit");
}

TEST_F(CustomResourcesManagerTest, AMarkerWithoutABoundTypeCreatesNothing) {
  assets.AddMarker("QBEvents");
  Start();
  Frames(1);
  EXPECT_TRUE(Log().Has(LogType::Log, "CustomResourceManager: Starts with plugins:\n    QB Configs Parser"));
  // The missing binding is reported as a warning, while the list in the log names just what was
  // really started. Start-up is completed all the same.
  EXPECT_TRUE(Log().HasStarting(LogType::Warning, "CustomResourceManager: No plug-in type is bound to the marker QBEvents"));
  EXPECT_EQ(LiveObjectsNamed("QBEvents"), 0);
  EXPECT_TRUE(CRM::isInit);
}

TEST_F(CustomResourcesManagerTest, SettingsReachThePlugInsEveryFrameWhenTheyDiffer) {
  using Console = QBLogging::QBLoggerConsole;
  using CQS = CustomQualitySetup::CustomQualitySetup;
  coretest::PluginCalls tally;
  CRM::BindPlugin(PluginSlot::EventTally, coretest::FakeBinding("EventTally", tally));
  // These values differ from what the other tests leave in place, and each has a static
  // counterpart in a plug-in where the push can be observed. consoleLineSize is left alone, so the
  // 300 seen below is the bootstrapper's own value.
  Start([](CRM& m) {
    m.cqsCustomMode = true;
    m.consoleFontSize = 31;
    m.enableLogConsole = false;
  });
  EXPECT_EQ(tally.enabled, 1);
  EXPECT_EQ(tally.received, 1);  // the push at creation
  // The core plug-ins' own bindings carry the settings at creation...
  EXPECT_TRUE(CQS::ccCustomMode);
  EXPECT_EQ(Console::ccFontSize, 31);
  EXPECT_FALSE(Console::ccEnableConsole);
  EXPECT_EQ(Console::ccLineSize, 300);
  Frames(3);
  // 1 push at creation, 3 for the frames and 1 for the opening barrier make 5.
  EXPECT_EQ(tally.received, 5);  // and once more when the barrier opens, before the plug-ins are made
  EXPECT_EQ(tally.ccDebugModeWrites, 0);  // equal values are never written
  // ...and a change on the next frame, not before; a field a plug-in changed itself is
  // put back on the next frame too.
  CRM::Instance()->eventTallyDebugMode = true;
  CRM::Instance()->cqsCustomMode = false;
  CRM::Instance()->consoleLineSize = 120;
  // This is written on the plug-in's side, not the bootstrapper's. The bootstrapper holds the
  // valid value, so its 31 replaces the 12 on the next frame.
  Console::ccFontSize = 12;
  EXPECT_TRUE(CQS::ccCustomMode);
  EXPECT_EQ(Console::ccLineSize, 300);
  Frames(1);
  EXPECT_TRUE(tally.ccDebugMode);
  EXPECT_FALSE(CQS::ccCustomMode);
  EXPECT_EQ(Console::ccLineSize, 120);
  EXPECT_EQ(Console::ccFontSize, 31);
  // Two more frames push the same value. The write count stays at 1 because a field is compared
  // before it is assigned.
  Frames(2);
  EXPECT_EQ(tally.ccDebugModeWrites, 1);
}

TEST_F(CustomResourcesManagerTest, HandOverOnlyFromTheNamedScene) {
  struct Case {
    const char* name;
    std::function<void(CRM&)> configure;
    bool bindAssetBundles;
    std::string sceneAfter;
  };
  // The hand-over needs the expected scene name, the next-scene switch, and no asset bundle loader
  // that has a next scene of its own. In the fourth case the loader would take over, but the one
  // bound here loads nothing, so the start-up scene stays active.
  const Case cases[] = {
      {"defaults", {}, false, "SceneInit"},
      {"another scene name", [](CRM& m) { m.customCodeSceneName = "SceneMenu"; }, false, "SceneCustomCode"},
      {"next scene off", [](CRM& m) { m.shouldLoadNextScene = false; }, false, "SceneCustomCode"},
      {"asset bundles move on",
       [](CRM& m) {
         m.enableAssetBundles = true;
         m.assetBundlesNextSceneName = "SceneMap";
       },
       true, "SceneCustomCode"},
      {"asset bundles without a next scene", [](CRM& m) { m.enableAssetBundles = true; }, true, "SceneInit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    // The roots are pointed at the folder again after the reset. The counters and the EndInit
    // handler below are also made per case, so no result carries over.
    assets.Use();
    int raised = 0;
    bool initDuring = true;
    CRM::EndInit().Add([&] {
      ++raised;
      initDuring = CRM::isInit;
    });
    bool loaderAdded = false;
    if (c.bindAssetBundles) {
      CustomCode::PluginBinding loader;
      // The binding is given the bootstrapper's own object, not a new one; finding a CRM component
      // on it proves that.
      loader.addComponents = [&](engine::Object& o) { loaderAdded = o.GetComponent<CRM>() != nullptr; };
      CRM::BindPlugin(PluginSlot::AssetBundles, loader);
    }
    Start(c.configure);
    Frames(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, c.sceneAfter);
    // EndInit and isInit do not depend on the hand-over: they hold in the cases that stay in the
    // start-up scene too.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(initDuring);
    EXPECT_TRUE(CRM::isInit);
    EXPECT_EQ(loaderAdded, c.bindAssetBundles);
  }
}

TEST_F(CustomResourcesManagerTest, ATestBuildWithTheEventConsoleWaitsTwoTenths) {
  for (const bool testBuild : {true, false}) {
    SCOPED_TRACE(testBuild ? "test build" : "release build");
    engine::World::Reset();
    json builds = coretest::BuildsJson();
    builds["build_params"][0]["build_type"] = testBuild ? "test" : "release";
    json project = coretest::ProjectJson();
    // The event console is on in both rounds, so the build type is the one thing that can cause
    // the difference in timing.
    project["event-console"] = true;
    assets.WriteStreaming("qb_builds.txt", builds.dump()).WriteStreaming("qb_project.txt", project.dump()).Use();
    int raised = 0;
    double raisedAt = -1;
    CRM::EndInit().Add([&] {
      ++raised;
      raisedAt = engine::Time::time();
    });
    // A capture for this round alone. The fixture's log would still contain the plug-in line of
    // the first round and satisfy the check in the second.
    coretest::LogCapture log;
    Start();
    Frames(1);
    // The plug-in line is logged in the first frame, so this is the time from which the wait is
    // measured.
    const double pluginsAt = engine::Time::time();
    EXPECT_TRUE(log.HasStarting(LogType::Log, "CustomResourceManager: Starts with plugins:"));
    Frames(20);
    EXPECT_EQ(raised, 1);
    if (testBuild) {
      // The lower bound leaves room for rounding in the sums of frame times. The upper bound
      // allows two frames of a sixtieth, so EndInit must come between 0.2 and about 0.233 seconds
      // after the plug-ins.
      EXPECT_GE(raisedAt - pluginsAt, 0.2 - 1e-9);
      EXPECT_LT(raisedAt - pluginsAt, 0.2 + 2.0 / 60);
    } else {
      // Equal times mean that EndInit came in the same frame as the plug-ins, without a wait.
      EXPECT_DOUBLE_EQ(raisedAt, pluginsAt);
    }
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneInit");
  }
}

TEST_F(CustomResourcesManagerTest, ASecondBootstrapperDestroysItself) {
  Start();
  Frames(2);
  CRM* first = CRM::Instance();
  ASSERT_TRUE(first);
  // The first bootstrapper survives scene loads, so building this scene again puts a second one
  // beside it. The newcomer must go without repeating start-up: EndInit stays at one raise and
  // there is still one reader.
  engine::SceneManager::LoadScene(0);  // the start-up scene again
  Frames(2);
  EXPECT_EQ(CRM::Instance(), first);
  EXPECT_EQ(engine::Object::FindAll<CRM>().size(), 1u);
  EXPECT_EQ(endInitRaised, 1);
  EXPECT_EQ(engine::Object::FindAll<QBConfigsParser::QBParseJsonConfig>().size(), 1u);
}

TEST_F(CustomResourcesManagerTest, ABrokenFileEndsStartUpBeforeThePlugIns) {
  assets.AddMarker("CustomQualitySetup");
  // Replaces the valid file written by SetUp. The marker is there on purpose: it shows that the
  // plug-in is missing because of the broken file and not for want of a marker.
  assets.WriteStreaming("qb_builds.txt", R"({"build_params": [{"bundle": ""}]})");
  Start();
  Frames(3);
  EXPECT_TRUE(Log().Has(LogType::Error, "QBConfigParser: qb_builds.txt: build_params: bundle field is empty!"));
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  // The quit request carries a non-zero code, so whoever started the program can tell the failure
  // from a normal exit.
  EXPECT_NE(engine::Application::QuitExitCode(), 0);
  EXPECT_EQ(endInitRaised, 0);
  EXPECT_FALSE(CRM::isInit);
  EXPECT_EQ(LiveObjectsNamed("CustomQualitySetup"), 0);
  // The failed start-up leaves the application in the start-up scene, and the plug-in list is not
  // logged either.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneCustomCode");
  EXPECT_FALSE(Log().HasStarting(LogType::Log, "CustomResourceManager: Starts with plugins:"));
}

// The project switches of "qb_project.txt" as the bootstrapper takes them.
TEST_F(CustomResourcesManagerTest, ProjectSwitchesOverrideTheSceneValues) {
  // file changes the project text, scene sets the bootstrapper's fields before the first frame,
  // and check looks at the result one frame later. An empty scene function leaves the fields as
  // they are.
  struct Case {
    const char* name;
    std::function<void(json&)> file;
    std::function<void(CRM&)> scene;
    std::function<void(const CRM&)> check;
  };
  // Where a case must tell the file's value from the scene's, the scene is given the opposite one.
  // A key that is absent leaves the scene's value alone; a key that is present wins. Text is
  // compared without regard to case: "True" switches the console on and "qbevents" finds the
  // events plug-in. A name that fits no plug-in, such as "Nothing", is passed over.
  const Case cases[] = {
      {"console text false switches the console off", [](json& j) { j["enable_qblogger_console"] = "false"; }, {},
       [](const CRM& m) { EXPECT_FALSE(m.enableLogConsole); }},
      {"console absent keeps the scene value", [](json& j) { j.erase("enable_qblogger_console"); },
       [](CRM& m) { m.enableLogConsole = false; }, [](const CRM& m) { EXPECT_FALSE(m.enableLogConsole); }},
      {"console true switches it on", [](json& j) { j["enable_qblogger_console"] = "True"; },
       [](CRM& m) { m.enableLogConsole = false; }, [](const CRM& m) { EXPECT_TRUE(m.enableLogConsole); }},
      {"debug absent keeps the scene menu", [](json& j) { j.erase("custom_code_debug"); },
       [](CRM& m) { m.debugMenu = true; }, [](const CRM& m) { EXPECT_TRUE(m.debugMenu); }},
      {"debug false closes the menu", [](json& j) { j["custom_code_debug"] = false; },
       [](CRM& m) { m.debugMenu = true; }, [](const CRM& m) { EXPECT_FALSE(m.debugMenu); }},
      {"debug modes by plug-in name", [](json& j) { j["debug_mode_for_plugins"] = json::array({"EventTally", "Nothing"}); }, {},
       [](const CRM& m) {
         EXPECT_TRUE(m.eventTallyDebugMode);
         EXPECT_FALSE(m.qbEventsDebugMode);
       }},
      {"debug mode of the events", [](json& j) { j["debug_mode_for_plugins"] = json::array({"qbevents"}); }, {},
       [](const CRM& m) {
         EXPECT_FALSE(m.eventTallyDebugMode);
         EXPECT_TRUE(m.qbEventsDebugMode);
       }},
      {"ad settings",
       [](json& j) {
         // The file's sense is reversed on the way: disable true becomes qbEventsAutoInterstitial
         // false.
         j["disable_auto_interstitial"] = true;
         j["cross_ad"] = true;
         j["advertising_at_the_start"] = false;
         j["start_screen_opacity"] = 0.5;
       },
       {},
       [](const CRM& m) {
         EXPECT_FALSE(m.qbEventsAutoInterstitial);
         EXPECT_TRUE(m.qbEventsCrossAd);
         EXPECT_FALSE(m.qbEventsAdAtStart);
         EXPECT_FLOAT_EQ(m.qbEventsStartScreenOpacity, 0.5f);
         EXPECT_FALSE(m.qbEventsAutoInterstitialScenes);  // auto interstitials off: no list made
       }},
      {"scene list built from the file", [](json& j) { j["auto_interstitial_scenes"] = json::array({"A", "B"}); }, {},
       [](const CRM& m) {
         ASSERT_TRUE(m.qbEventsAutoInterstitialScenes);
         ASSERT_EQ(m.qbEventsAutoInterstitialScenes->size(), 2u);
         EXPECT_EQ((*m.qbEventsAutoInterstitialScenes)[1].name, "B");
         EXPECT_FALSE((*m.qbEventsAutoInterstitialScenes)[1].skip);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    // Each case edits a fresh text, so keys erased or set by one case are back to normal in the
    // next.
    json project = coretest::ProjectJson();
    c.file(project);
    assets.WriteStreaming("qb_project.txt", project.dump()).Use();
    Start(c.scene);
    Frames(1);
    ASSERT_TRUE(CRM::Instance());
    c.check(*CRM::Instance());
  }
}

TEST_F(CustomResourcesManagerTest, ASceneListTheBootstrapperHasStaysTheSameObject) {
  auto own = std::make_shared<QBEvents::AutoInterstitialScene::List>(QBEvents::AutoInterstitialScene::List{{"Mine", true}});
  // The project file lists SceneMap, which would otherwise be made into a list. A list set in the
  // scene takes precedence and is neither replaced nor extended.
  Start([own](CRM& m) { m.qbEventsAutoInterstitialScenes = own; });
  Frames(1);
  EXPECT_EQ(CRM::Instance()->qbEventsAutoInterstitialScenes, own);
  EXPECT_EQ(own->size(), 1u);
}

TEST_F(CustomResourcesManagerTest, ApplicationInactiveReachesTheEventsComponentOnlyWhenBound) {
  Start();
  Frames(1);
  engine::Object& boot = CRM::Instance()->gameObject();
  // The message counts as delivered because the bootstrapper handles it, even with no events
  // plug-in to pass it on to.
  EXPECT_TRUE(boot.DeliverMessage("OnApplicationInactive", ""));  // nothing bound: nothing happens
  coretest::PluginCalls events;
  // Bound after start-up has finished, so the binding must be looked up at the time of the call.
  // The message and the direct call add one each, which makes 2.
  CRM::BindPlugin(PluginSlot::QBEvents, coretest::FakeBinding("QBEvents", events));
  boot.DeliverMessage("OnApplicationInactive", "");
  CRM::Instance()->OnApplicationInactive();
  EXPECT_EQ(events.inactive, 2);
}

// ---- The debug menu ------------------------------------------------------------------

class DebugMenuTest : public CustomResourcesManagerTest {
 protected:
  void SetUp() override {
    // The base set-up must come first: it writes the valid files, and the project file is then
    // replaced by one without the key. With the key present, its false would close the menu that
    // these tests open.
    CustomResourcesManagerTest::SetUp();
    // Without "custom_code_debug" the scene's debugMenu setting stays.
    json project = coretest::ProjectJson();
    project.erase("custom_code_debug");
    assets.WriteStreaming("qb_project.txt", project.dump());
    painter = std::make_shared<coretest::RecordingPainter>();
    QBUtils::GuiPainter::SetCurrent(painter);
    engine::Device::SetScreenSize(1080, 1920);
  }
  void Pass() {
    // Cleared before the frame, so that calls holds the drawing of this one frame and its size can
    // be compared exactly.
    painter->calls.clear();
    Frames(1);
  }
  std::shared_ptr<coretest::RecordingPainter> painter;
};

TEST_F(DebugMenuTest, MainPageLayoutAndPlugInPages) {
  coretest::PluginCalls tally, events;
  CRM::BindPlugin(PluginSlot::EventTally, coretest::FakeBinding("EventTally", tally));
  CRM::BindPlugin(PluginSlot::QBEvents, coretest::FakeBinding("QBEvents", events));
  Start([](CRM& m) { m.debugMenu = true; });
  Pass();
  // 1080 x 1920: cells of 180 x 240, the menu on the right half, five cells high.
  const auto* box = painter->Find("Custom Code Debug Menu\nPlugin: Custom Code\nCurrent Position: Plugins");
  ASSERT_TRUE(box);
  // Width 1080 / 6 gives 180 and height 1920 / 8 gives 240. The box starts at column 3 (540) and
  // spans 3 columns and 5 rows: 540 by 1200. The buttons sit in row 1 at columns 3 and 4, and Exit
  // further down at column 5, row 4: 900 and 960.
  EXPECT_EQ(box->rect, engine::Rect(540, 0, 540, 1200));
  EXPECT_EQ(box->fontSize, 30);
  EXPECT_EQ(box->align, QBUtils::GuiPainter::Align::UpperLeft);
  ASSERT_TRUE(painter->Find("EventTally"));
  EXPECT_EQ(painter->Find("EventTally")->rect, engine::Rect(540, 240, 180, 240));
  ASSERT_TRUE(painter->Find("QBEvents"));
  EXPECT_EQ(painter->Find("QBEvents")->rect, engine::Rect(720, 240, 180, 240));
  EXPECT_FALSE(painter->Find("Exit"));
  // The open menu switches the debug modes on in the bootstrapper during this pass. The plug-ins
  // get the value with the next frame's push, hence the second pass below.
  EXPECT_TRUE(CRM::Instance()->eventTallyDebugMode);
  EXPECT_TRUE(CRM::Instance()->qbEventsDebugMode);
  Pass();
  EXPECT_TRUE(tally.ccDebugMode);  // pushed the frame after the menu switched it on
  EXPECT_TRUE(events.ccDebugMode);

  // The press is picked up while the button is drawn. That pass changes the state and opens the
  // page; the page itself is first drawn in the pass after it, so opened and drawn reach 1 one
  // frame apart.
  painter->press.insert("EventTally");
  Pass();
  EXPECT_EQ(CRM::Instance()->debugMenuState, CRM::DebugMenuState::EventTally);
  EXPECT_EQ(tally.opened, 1);
  Pass();
  EXPECT_EQ(tally.drawn, 1);
  EXPECT_FALSE(painter->Find("Custom Code Debug Menu\nPlugin: Custom Code\nCurrent Position: Plugins"));
  ASSERT_TRUE(painter->Find("Exit"));
  EXPECT_EQ(painter->Find("Exit")->rect, engine::Rect(900, 960, 180, 240));

  painter->press.insert("Exit");
  Pass();
  EXPECT_EQ(tally.closed, 1);
  // Closing goes to the plug-in whose page was open and not to the other one.
  EXPECT_EQ(events.closed, 0);
  EXPECT_EQ(CRM::Instance()->debugMenuState, CRM::DebugMenuState::Main);

  painter->press.insert("QBEvents");
  Pass();
  // The page is drawn and Exit is taken in the same pass, which is why drawn and closed are both 1
  // at the end.
  painter->press.insert("Exit");
  Pass();
  EXPECT_EQ(events.opened, 1);
  EXPECT_EQ(events.drawn, 1);
  EXPECT_EQ(events.closed, 1);
}

TEST_F(DebugMenuTest, BothPlugInsOffShowsOnlyTheBoxAndTheLabel) {
  Start([](CRM& m) {
    m.debugMenu = true;
    m.enableEventTally = false;
    m.enableQBEvents = false;
  });
  Pass();
  // Exactly two calls, so neither plug-in buttons nor an Exit button are drawn. The label starts
  // two rows down, at 2 * 240 = 480, and is four rows high.
  ASSERT_EQ(painter->calls.size(), 2u);
  EXPECT_EQ(painter->calls[0].kind, "Box");
  EXPECT_EQ(painter->calls[1].kind, "Label");
  EXPECT_EQ(painter->calls[1].text, "No compatible plugins enabled");
  EXPECT_EQ(painter->calls[1].rect, engine::Rect(540, 480, 540, 960));
  EXPECT_EQ(painter->calls[1].fontSize, 30);
  EXPECT_EQ(painter->calls[1].align, QBUtils::GuiPainter::Align::UpperCenter);
}

TEST_F(DebugMenuTest, PagesOfAbsentPlugInsDrawOnlyTheExitButton) {
  Start([](CRM& m) { m.debugMenu = true; });
  Pass();
  // The button is offered because the enable switch is on, although no type is bound. The page
  // then has nothing of its own to draw, but Exit must still be there, or the user could not get
  // back to the main page.
  painter->press.insert("QBEvents");
  Pass();
  Pass();
  ASSERT_EQ(painter->calls.size(), 1u);
  EXPECT_EQ(painter->calls[0].text, "Exit");
  painter->press.insert("Exit");
  Pass();
  EXPECT_EQ(CRM::Instance()->debugMenuState, CRM::DebugMenuState::Main);
}

TEST_F(DebugMenuTest, NothingIsDrawnWhileTheMenuIsOff) {
  Start();
  Pass();
  Pass();
  EXPECT_TRUE(painter->calls.empty());
  // The debug mode stays off as well, since it is the open menu that switches it on.
  EXPECT_FALSE(CRM::Instance()->eventTallyDebugMode);
}

}  // namespace
