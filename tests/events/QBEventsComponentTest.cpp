// The events component: its start (one instance of two, the payment gate, the deferred
// cross, the seven channels), scene changes over real scene loads, the time scale and
// the orientation, and the switch of its engine-state wiring.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventsTestSupport.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "events/Ad.h"
#include "events/NativeBridge.h"

namespace {

using eventstest::Events;
using eventstest::JavaCalls;

// In registration order; the comparisons are on whole lists, so a swapped, missing or repeated
// call fails.
const std::vector<std::string> kSevenChannels = {
    R"(addAdListener("QBEvents", "banner"))",        R"(addAdListener("QBEvents", "interstitial"))",
    R"(addAdListener("QBEvents", "video"))",         R"(addAdListener("QBEvents", "rewardedVideo"))",
    R"(addAdListener("QBEvents", "sharing"))",       R"(addAdListener("QBEvents", "internet"))",
    R"(addAdListener("QBEvents", "policy"))"};

using QBEventsComponentTest = eventstest::EventsTest;

TEST_F(QBEventsComponentTest, OfTwoCopiesTheFirstStartsAndTheOtherRemovesItself) {
  int ended = 0;
  Events::isInitPlugin([&] { ++ended; });
  engine::Object* first = engine::Object::Create("Events");
  first->AddComponent<Events>();
  // Cloned before the first frame, so both copies exist when the first one starts. The Ref turns
  // false once its object is destroyed, where a raw pointer would dangle.
  const engine::Ref<engine::Object> second(engine::Object::Instantiate(*first));
  EXPECT_EQ(ended, 0) << "the barrier opens at the reader's first run";
  Frames(1);
  ASSERT_NE(Events::Instance(), nullptr);
  EXPECT_EQ(&Events::Instance()->gameObject(), first);
  EXPECT_EQ(first->name(), "QBEvents");
  EXPECT_TRUE(first->SurvivesSceneLoads());
  EXPECT_FALSE(second) << "the clone destroyed its own object";
  EXPECT_EQ(Events::currentSceneObjectName, "QBEvents");
  EXPECT_TRUE(Events::isInit);
  EXPECT_EQ(ended, 1);
  // Seven calls and not fourteen: the copy that removes itself registers nothing.
  EXPECT_EQ(JavaCalls(), kSevenChannels) << "the channels are registered once";
  Events::isInitPlugin([&] { ++ended; });
  // A callback given before the start waits for it; one given afterwards is called within
  // isInitPlugin, with no frame needed.
  EXPECT_EQ(ended, 2) << "after the start a caller runs at once";
}

TEST_F(QBEventsComponentTest, ABuildWhosePaymentChannelIsNotListedNeverStarts) {
  struct Case {
    std::vector<std::string> permitted;
    bool starts;
  };
  // The shipped build's channel is "direct".
  for (const Case& c : std::vector<Case>{{{"store"}, false}, {{"store", "direct"}, true}, {{"_ALL"}, true}}) {
    // The instance and isInit from the previous row must not decide this one, so the world is
    // rebuilt and the asset roots and natives are set up again.
    engine::World::Reset();
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    engine::RegisterEventsNatives();
    // Set before the component is added, since the start in the next frame checks it.
    Events::PERMISSION_PAYMENT = c.permitted;
    // A refused component destroys itself, so it is held by a Ref that can be tested afterwards.
    const engine::Ref<Events> events(engine::Object::Create("Events")->AddComponent<Events>());
    Frames(1);
    EXPECT_EQ(Events::Instance() != nullptr, c.starts) << c.permitted.front();
    EXPECT_EQ(static_cast<bool>(events), c.starts);
    EXPECT_EQ(Events::isInit, c.starts);
    EXPECT_EQ(JavaCalls().size(), c.starts ? 7u : 0u);
  }
}

TEST_F(QBEventsComponentTest, ACrossAskedForBeforeTheStartIsEnabledBeforeTheChannels) {
  // The request is remembered, even with the lock off, and carried out by the start.
  QBEvents::Ad::EnableCross(false);
  EXPECT_TRUE(JavaCalls().empty()) << "no native call before the start";
  EXPECT_TRUE(QBEvents::Ad::enableCrossRequired);
  StartComponent();
  // The cross call is expected in front of the channels, which fixes the order inside the start.
  std::vector<std::string> expected = {R"(enableCross("QBEvents", "onCrossClicked"))"};
  expected.insert(expected.end(), kSevenChannels.begin(), kSevenChannels.end());
  EXPECT_EQ(JavaCalls(), expected);
}

TEST_F(QBEventsComponentTest, SceneChangesTriggerByTheListOverRealLoads) {
  const auto scenes = [] {
    engine::SceneManager::SetBuildOrder({
        {"SceneCustomCode", [] {}},
        {"A", [] {}},
        {"SceneMap", [] { engine::Object::Create("MapRoot"); }},
        {"B", [] {}},
        {"Marked", [] { engine::Object::Create(Events::NO_NEW_SCENE_EVENT); }},
    });
  };
  struct Case {
    const char* name;
    // A null pointer and an empty list mean different things: without a list ordinary scene
    // changes trigger, with an empty one none do.
    std::shared_ptr<Events::AutoInterstitialScene::List> list;
    int newScenes;
  };
  using List = Events::AutoInterstitialScene::List;
  // The flag beside a scene's name switches its trigger off. With SceneMap listed, the change from
  // A counts and the reload of SceneMap does not, which gives 1.
  const std::vector<Case> cases = {
      {"absent", nullptr, 2},  // SceneMap and B; not the way out of SceneCustomCode, the reload or Marked
      {"empty", std::make_shared<List>(), 0},
      {"SceneMap", std::make_shared<List>(List{{"SceneMap", false}}), 1},
      {"SceneMap skipped", std::make_shared<List>(List{{"SceneMap", true}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    engine::RegisterEventsNatives();
    scenes();
    // Loaded before the component starts, so that it is the scene the component records first.
    engine::SceneManager::LoadScene("SceneCustomCode");
    Events* events = StartComponent();
    Frames(1);
    EXPECT_EQ(events->currentLevel, "SceneCustomCode") << "the first scene is recorded, never triggers";
    events->autoInterstitialScenes = c.list;
    for (const char* next : {"A", "SceneMap", "SceneMap", "B", "Marked"}) {
      engine::SceneManager::LoadScene(next);
      // A load takes effect at the end of a frame, so the component needs a further frame to see
      // the new scene.
      Frames(3);
      // The current level is kept up to date even for changes that trigger nothing.
      EXPECT_EQ(events->currentLevel, next);
    }
    EXPECT_EQ(JavaCalls("newScene").size(), static_cast<size_t>(c.newScenes));
  }
}

TEST_F(QBEventsComponentTest, PauseAndResumeComeOnceOnReachingAndLeavingZero) {
  StartComponent();
  engine::NativeRegistry::ClearCalls();
  // The first 0 pauses and the repeated one is silent; 0.5 resumes and 1 is silent again; the last
  // 0 pauses anew. Two frames per value would expose a call made on every frame.
  for (double scale : {1.0, 0.0, 0.0, 0.5, 1.0, 0.0}) {
    engine::Time::SetTimeScale(scale);
    Frames(2);
  }
  EXPECT_EQ(JavaCalls(), (std::vector<std::string>{"pauseScene()", "resumeScene()", "pauseScene()"}));
}

TEST_F(QBEventsComponentTest, TheOrientationIsReportedOnTheFirstFrameAndOnEachChange) {
  int changes = 0;
  // Added before the start, or the report of the first frame would be missed.
  Events::OrientationChangeEvent().Add([&] { ++changes; });
  StartComponent();
  Frames(2);
  EXPECT_EQ(changes, 1);
  engine::Device::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  Frames(2);
  EXPECT_EQ(changes, 2);
}

TEST_F(QBEventsComponentTest, TheAutoInterstitialSwitchWiresAllFiveCallsOnceOrNone) {
  // The bootstrapper's override differs from the component's own switch at the start, so
  // the switch change and the start's own wiring both apply: still one call per event.
  Events::customCodeEnable = true;
  Events::ccAutoInterstitial = true;
  engine::Object::Create("Events")->AddComponent<Events>()->AutoInterstitial = false;
  Frames(1);
  ASSERT_TRUE(Events::isInit);
  // Raises the five events by hand and returns the native calls they caused, after clearing
  // earlier ones, so each result stands for the wiring at that moment.
  auto raiseAll = [] {
    engine::NativeRegistry::ClearCalls();
    Events::OnNewScene();
    Events::OnPauseEvent();
    Events::OnResumeEvent();
    Events::OnApplicationInactive();
    Events::OrientationChangeEvent().Raise();
    return JavaCalls();
  };
  // Four calls for five events: the orientation change makes no Java call. A doubled wiring would
  // list a call twice.
  const std::vector<std::string> wired = {"newScene()", "pauseScene()", "resumeScene()", "applicationInactive()"};
  EXPECT_EQ(raiseAll(), wired);

  Events::ccAutoInterstitial = false;
  // The override is read again in a frame, so the switch needs one before the wiring changes.
  Frames(1);
  EXPECT_TRUE(raiseAll().empty());
  Events::ccAutoInterstitial = true;
  Frames(1);
  // Switching back on restores one call per event; handlers left over from the first wiring would
  // double them.
  EXPECT_EQ(raiseAll(), wired);

  Events::Instance()->DebugMode = true;
  QBEvents::NativeBridge::SetDebugMode(true);
  log.Clear();
  Events::OrientationChangeEvent().Raise();
  EXPECT_EQ(log.all, std::vector<std::string>{"QBEvents: Call Android. OrientationChangeEvent. orientation: Portrait"})
      << "the fifth wiring: a line, no Java call";
}

}  // namespace
