// The scheduler of the app's own interstitial windows: the run counter and the version of
// each list it picks, the start interstitial then the cycle, the one global cooldown on real
// time, elements without a window, and the callbacks waiting for its initialisation.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/TimerManager.h"
#include "engine/scene/Object.h"

namespace {

using namespace adstest;
using IM::InterstitialManager;
using IM::InterstitialTimerManager;

int StoredSession() { return engine::Prefs::GetInt(InterstitialManager::sessionKey, -999); }

class InterstitialManagerTest : public AdsTest {};

TEST_F(InterstitialManagerTest, EachRunCountsItselfAndTakesItsVersionOfEachList) {
  // Three cycles and two start interstitials: runs 1 to 4 use cycles 0, 1, 2, 0 and starts
  // 0, 1, 0, 1, each list by its own count.
  const std::vector<std::string> cycles = {"c0", "c1", "c2", "c0"};
  const std::vector<std::string> starts = {"s0", "s1", "s0", "s1"};
  for (int run = 1; run <= 4; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run > 1) NewRun();
    auto* manager = StartScheduler({Cycle(0, {Data("c0")}), Cycle(1, {Data("c1")}), Cycle(2, {Data("c2")})},
                                   {StartOf(0, Data("s0")), StartOf(1, Data("s1"))});
    EXPECT_EQ(StoredSession(), run);
    EXPECT_TRUE(InterstitialManager::isInited());
    EXPECT_EQ(Request(), starts[static_cast<size_t>(run - 1)]);
    EXPECT_FALSE(manager->firstShowInterstitial);
    EXPECT_EQ(Request(), cycles[static_cast<size_t>(run - 1)]);
    EXPECT_EQ(InterstitialManager::CurrentInterstitialData()->Id(), cycles[static_cast<size_t>(run - 1)]);
  }
}

TEST_F(InterstitialManagerTest, AStoredCountOfAnyValueLandsInTheListsAndTheCountStopsAtTheMaximum) {
  struct Case {
    int stored;
    int session;    // after the manager is created
    const char* start;  // of three
  };
  for (const Case& c : {Case{-7, -6, "s2"}, Case{0, 1, "s0"}, Case{INT_MIN, INT_MIN + 1, "s1"},
                        Case{INT_MAX - 1, INT_MAX, "s0"}, Case{INT_MAX, INT_MAX, "s0"}}) {
    SCOPED_TRACE(c.stored);
    engine::Prefs::SetInt(InterstitialManager::sessionKey, c.stored);
    StartScheduler({}, {StartOf(0, Data("s0")), StartOf(1, Data("s1")), StartOf(2, Data("s2"))});
    EXPECT_EQ(StoredSession(), c.session);
    EXPECT_EQ(Request(), c.start);
    NewRun();
  }
}

TEST_F(InterstitialManagerTest, ACycleOfTwoFollowsTheStartAndWraps) {
  StartScheduler({Cycle(0, {Data("A"), Data("B")})}, {StartOf(0, Data("S"))});
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) shown.push_back(Request());
  EXPECT_EQ(shown, (std::vector<std::string>{"S", "A", "B", "A"}));
}

TEST_F(InterstitialManagerTest, ARequestDuringTheCooldownIsDroppedAndKeepsFlagAndPosition) {
  auto* manager = StartScheduler({Cycle(0, {Data("A"), Data("B")})}, {StartOf(0, Data("S"))});
  InterstitialTimerManager::AddTime(30);
  Seconds(29.9);
  EXPECT_EQ(Request(), "");
  EXPECT_TRUE(manager->firstShowInterstitial);
  EXPECT_EQ(manager->currentInterstitialDatas, 0);
  Seconds(0.1);
  EXPECT_EQ(Request(), "S");
  InterstitialTimerManager::AddTime(10);
  EXPECT_EQ(Request(), "");
  EXPECT_EQ(manager->currentInterstitialDatas, 0);
  Seconds(10);
  EXPECT_EQ(Request(), "A");
}

TEST_F(InterstitialManagerTest, WithoutAStartTheFirstRequestStartsSixtySecondsAndOneWithoutAWindowNone) {
  // No start entries at all: a 60 s cooldown, then the cycle's first element.
  StartScheduler({Cycle(0, {Data("A")})});
  EXPECT_EQ(Request(), "");
  Seconds(59.9);
  EXPECT_EQ(Request(), "") << "dropped at 59.9 s";
  Seconds(0.1);
  EXPECT_EQ(Request(), "A");

  // A start without a window: no window, no cooldown; the next request goes to the cycle.
  NewRun();
  StartScheduler({Cycle(0, {Data("A")})}, {StartOf(0, Data("S", false))});
  EXPECT_EQ(Request(), "");
  EXPECT_TRUE(InterstitialTimerManager::TimeIsOver());
  EXPECT_EQ(Request(), "A");
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(InterstitialManagerTest, AnElementWithoutAWindowHoldsTheCycleUntilItIsReset) {
  auto* manager = StartScheduler({Cycle(0, {Data("A"), Data("gap", false), Data("B")})}, {StartOf(0, Data("S"))});
  EXPECT_EQ(Request(), "S");
  EXPECT_EQ(Request(), "A");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Request(), "");
  EXPECT_EQ(log.errors, std::vector<std::string>(3, "Нет окна на элементе цикла"));
  EXPECT_EQ(manager->currentInterstitialDatas, 1);
  IM::InterstitialEventManager::ResetCycle();
  EXPECT_EQ(Request(), "A");
  // The test request skips the cooldown, and the position goes on from there.
  InterstitialTimerManager::AddTime(60);
  IM::InterstitialEventManager::ShowTestInterstitial();
  EXPECT_EQ(opened.back(), "A") << "the gap again: nothing opened";
}

TEST_F(InterstitialManagerTest, TheCooldownIsOneDeadlineOnRealTimeThatOnlyAPositiveTimeReplaces) {
  struct Case {
    int added;
    double leftAfter;  // seconds left of a running 60 s cooldown, 10 s in
  };
  for (const Case& c : {Case{0, 50}, Case{-5, 50}, Case{30, 30}, Case{90, 90}}) {
    SCOPED_TRACE(c.added);
    InterstitialTimerManager::AddTime(60);
    Seconds(10);
    InterstitialTimerManager::AddTime(c.added);
    EXPECT_NEAR(InterstitialTimerManager::currentInterstitialCoolDown().RestOfTime(), c.leftAfter, 1e-3);
    NewRun();
    EXPECT_TRUE(InterstitialTimerManager::TimeIsOver()) << "a new run starts with the cooldown over";
  }
  // The time scale holds game time only.
  engine::Time::SetTimeScale(0);
  InterstitialTimerManager::AddTime(2);
  Seconds(2);
  EXPECT_TRUE(InterstitialTimerManager::TimeIsOver());
}

TEST_F(InterstitialManagerTest, CallbacksWaitForInitialisationAndRunAtOnceAfterIt) {
  std::vector<std::string> ran;
  InterstitialManager::OnInitHandler([&] { ran.push_back("before"); });
  InterstitialManager::OnInitHandler(nullptr);  // ignored
  // One added while the waiting ones run still runs in that pass.
  InterstitialManager::OnInitHandler([&] { InterstitialManager::OnInitHandler([&] { ran.push_back("nested"); }); });
  EXPECT_TRUE(ran.empty());
  StartScheduler({});
  EXPECT_EQ(ran, (std::vector<std::string>{"before", "nested"}));
  InterstitialManager::OnInitHandler([&] { ran.push_back("after"); });
  EXPECT_EQ(ran.back(), "after");
}

TEST_F(InterstitialManagerTest, ASecondManagerDestroysItsOwnObjectAndTheFirstKeepsItsPlace) {
  auto* first = StartScheduler({Cycle(0, {Data("A"), Data("B")})}, {StartOf(0, Data("S"))});
  EXPECT_TRUE(first->gameObject().SurvivesSceneLoads());
  Request();
  Request();
  engine::Ref<engine::Object> second = engine::Object::Create("Scheduler 2");
  second->AddComponent<InterstitialManager>();
  EXPECT_FALSE(second) << "destroyed at its creation";
  Frames(1);
  EXPECT_EQ(StoredSession(), 1);
  EXPECT_EQ(Request(), "B");
  EXPECT_EQ(IM::InterstitialEventManager::onShowInterstitial().Count(), 1u);
}

}  // namespace
