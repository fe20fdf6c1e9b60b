// The ad-time pause (time scale and audio listener held while a network interstitial is on
// screen, across a scene load) and the status sequencer with its start-popup query, on the
// simulated plug-in at a fixed step of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "EventsTestSupport.h"
#include "engine/base/Random.h"
#include "engine/media/Audio.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "events/LocalClock.h"
#include "events/NativeBridge.h"
#include "events/PauseController.h"
#include "map/PrefsFileProbe.h"
#include "support/ScratchDir.h"

namespace {

using eventstest::Events;
using eventstest::JavaCalls;
using engine::AudioListener;
using engine::Time;
using QBEvents::PauseController;

class PauseTest : public eventstest::EventsTest {
 protected:
  // The events component started with its own AutoPause switch (no bootstrapper).
  Events* Start(bool autoPause, const std::string& settings = R"({"events": {"interstitial": {"showSeconds": 1}}})") {
    Settings(settings);
    Events* events = engine::Object::Create("Events")->AddComponent<Events>();
    // Must be set before the first frame, because the start runs in that frame and the pause is
    // wired there.
    events->AutoPause = autoPause;
    Frames(1);
    // Drops the start's own native calls, so that JavaCalls shows what the ad caused.
    engine::NativeRegistry::ClearCalls();
    return events;
  }
  // Shows the interstitial; the frame after delivers its "imp".
  void ShowAd() {
    QBEvents::Ad::Interstitial::Show();
    Frames(1);
  }
  void RunUntilClosed() {
    // 200 frames are about 3.3 s, just above the longest ad used here, 3 s or 180 frames. The
    // limit keeps an ad that does not close from hanging the test.
    for (int i = 0; i < 200 && engine::EventsPlugin::AdShowing(); ++i) Frames(1);
    Frames(1);  // the frame that delivers "closed"
  }
};

TEST_F(PauseTest, AnImpressionHoldsTimeAndAudioUntilTheCloseWithoutTouchingTheVolume) {
  Start(true);
  // A scale and a volume away from their defaults, so that a close restoring 1 instead of the
  // earlier value would show.
  Time::SetTimeScale(0.5);
  AudioListener::SetVolume(0.3f);
  Frames(1);
  ShowAd();
  EXPECT_EQ(Time::timeScale(), 0) << "the frame delivering the impression ends paused";
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(PauseController::needToPause);
  EXPECT_EQ(JavaCalls("pauseScene"), std::vector<std::string>{"pauseScene()"}) << "in that same frame";
  RunUntilClosed();
  EXPECT_EQ(Time::timeScale(), 0.5);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(PauseController::needToPause);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f) << "only the pause, never the volume";
  // Extra frames after the close, to show that neither native call is repeated once the scale has
  // settled.
  Frames(3);
  EXPECT_EQ(JavaCalls("pauseScene").size(), 1u);
  EXPECT_EQ(JavaCalls("resumeScene"), std::vector<std::string>{"resumeScene()"});
}

TEST_F(PauseTest, TheRememberedStatesAreTheFirstPausesAndANotPausedListener) {
  using Interstitial = QBEvents::Ad::Interstitial;
  struct Case {
    const char* name;
    bool audioPausedBefore;
    int impressions;  // raised before the one close
    double scaleAfter;
  };
  // In the first row the second impression finds the scale already at 0; remembering that would
  // leave the game stopped after the close, so the 0.5 from before the first impression has to
  // survive. The listener's earlier pause is not remembered at all. A close without an impression
  // has no stored scale and sets 1, although 0.5 was in force.
  const Case cases[] = {
      {"two impressions, one close: the first scale", false, 2, 0.5},
      {"audio paused before: unpaused after", true, 1, 0.5},
      {"a close alone: 1 and not paused", true, 0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row needs a fresh world and a freshly started component, since the remembered state
    // would otherwise leak from the row before.
    SetUp();
    Start(true);
    Time::SetTimeScale(0.5);
    AudioListener::SetPause(c.audioPausedBefore);
    // The events are raised by hand with no frame in between, so the checks see what the handlers
    // do themselves, not the work of a later frame.
    for (int i = 0; i < c.impressions; ++i) Interstitial::OnImpressionEvent();
    if (c.impressions > 0) {
      EXPECT_EQ(Time::timeScale(), 0);
    }
    Interstitial::OnClosedEvent();
    EXPECT_EQ(Time::timeScale(), c.scaleAfter);
    EXPECT_FALSE(AudioListener::pause());
  }
}

TEST_F(PauseTest, TheNewScenesResetOfTheScaleIsPausedAgainInItsLoadFrame) {
  engine::SceneManager::SetBuildOrder({
      {"First", [] {}},
      {"Second", [] { Time::SetTimeScale(1); }},  // a scene that starts its own clock
  });
  engine::SceneManager::LoadScene("First");
  // Three seconds keep the ad on screen through the load and the frames checked after it.
  Start(true, R"({"events": {"interstitial": {"showSeconds": 3}}})");
  ShowAd();
  ASSERT_EQ(Time::timeScale(), 0);
  engine::SceneManager::LoadScene("Second");
  Frames(1);  // the load happens at this frame's end
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Second");
  EXPECT_EQ(Time::timeScale(), 0) << "paused again inside the scene-loaded notice";
  EXPECT_TRUE(AudioListener::pause());
  // Stands for game code that changes the scale during the ad; the next frame has to bring it back
  // to 0.
  Time::SetTimeScale(2);  // later frames too, while the ad is up
  Frames(1);
  EXPECT_EQ(Time::timeScale(), 0);
  RunUntilClosed();
  EXPECT_GT(Time::timeScale(), 0);
  // If the per-frame hold outlived the ad, this value would be overwritten within the two frames.
  Time::SetTimeScale(0.25);
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 0.25) << "the routine ends with the close";
}

TEST_F(PauseTest, AnAutoPauseSwitchedOnAfterTheStartNeverPauses) {
  // With customCodeEnable set, the static cc switches override the component's own fields, so
  // AutoPause is false at the start despite Start(true).
  Events::customCodeEnable = true;
  Events::ccAutoPause = false;
  Events* events = Start(true);  // the override wins at the start
  Events::ccAutoPause = true;
  Frames(2);
  // The new value does reach the field while running, but the impression and close handlers are
  // not attached by that.
  EXPECT_TRUE(events->AutoPause) << "copied";
  ShowAd();
  EXPECT_EQ(Time::timeScale(), 1) << "the pause is wired only at the start";
  EXPECT_FALSE(AudioListener::pause());
}

// ---------------------------------------------------------------------------- sequencer

class StatusTest : public eventstest::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // The status lengths are random; a fixed seed makes each run draw the same ones.
    engine::Random::InitState(11);
    // Day 67 of a leap year: 31 + 29 + 7. The stored startup day is compared with this number.
    Today(2024, 3, 7);
    // Several tests call SetUp again and still expect one entry per announcement, so the base
    // SetUp has to drop the listeners added earlier.
    Events::ChangeStatus().Add([this](const std::string& status, float value) {
      changes.push_back({status, value, Time::time()});
    });
    Events::EndShowStatus().Add([this] { ends.push_back(Time::time()); });
  }
  void Today(int year, int month, int day) {
    // The date is captured by value because the clock is read long after Today has returned.
    QBEvents::LocalClock::SetForTests([=] { return QBEvents::LocalTime{year, month, day, 12, 0, 0}; });
  }
  // The default settings load no interstitial, so no loaded notice cuts a sequence short.
  Events* Started(const std::string& settings = R"({"events": {"interstitial": {"load": "never"}}})") {
    Settings(settings);
    Events* events = StartComponent();
    engine::NativeRegistry::ClearCalls();
    return events;
  }
  // How many 0.5 s steps a wait of `seconds` took: waits of a scaled half second each end
  // at the first frame at or past it, so at 1/60 s a step lasts 30 or 31 frames.
  static int Steps(double seconds) {
    // k steps last from k * 0.5 s up to k * (0.5 + 1/60) s: 7.6 s lies between 7.5 and 7.75 and
    // gives 15. Neighbouring ranges stay apart below 30 steps, where the accumulated k/60 would
    // reach half a second. A time between two ranges gives -1, which matches no expected count.
    for (int k = 0; k <= 40; ++k)
      if (seconds > k * 0.5 - 1e-9 && seconds < k * (0.5 + 1.0 / 60) + 1e-9) return k;
    return -1;
  }
  struct Change {
    std::string status;
    float value;
    // Game time, which stands still at time scale 0.
    double at;
  };
  std::vector<Change> changes;
  std::vector<double> ends;
};

TEST_F(StatusTest, ThreeStatusesWithoutALoadLastFiveToTenSecondsEachRoundedUpToHalves) {
  Events* events = Started();
  const double t0 = Time::time();
  events->SetStatusInside({"one", "two", "three"}, false);
  // Three statuses of at most 20 steps, each step up to 31 frames, need 31 s at most, so 32 s
  // cover the whole sequence.
  Frames(60 * 32);
  ASSERT_EQ(changes.size(), 2u) << "the first status is not announced";
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(changes[0].status, "two");
  EXPECT_EQ(changes[1].status, "three");
  // The first status has no announcement and so no value to check; its length is the time until
  // the second is announced, 5 to 10 s or 10 to 20 steps.
  const int first = Steps(changes[0].at - t0);
  EXPECT_GE(first, 10);
  EXPECT_LE(first, 20);
  // Each announced status ends at the next announcement, the last one at the end notice.
  const double next[] = {changes[1].at, ends[0]};
  for (int i = 0; i < 2; ++i) {
    // The value is 0.75 a / interval, a = 30 / 3.
    const double interval = 7.5 / changes[static_cast<size_t>(i)].value;
    // A value of 1.5 stands for 5 s and 0.75 for 10 s. The tolerance covers the value being a
    // float.
    EXPECT_GE(interval, 5 - 1e-4);
    EXPECT_LE(interval, 10 + 1e-4);
    // A wait is made of whole half seconds: 7.6 s is 15.2 halves and therefore takes 16 steps.
    EXPECT_EQ(Steps(next[i] - changes[static_cast<size_t>(i)].at), static_cast<int>(std::ceil(interval / 0.5)))
        << "status " << i + 1;
  }
  // Without a loaded interstitial the day is not stored and the popup is not settled, yet the
  // finished sequence sets firstShow, which makes the later query answer false.
  EXPECT_FALSE(engine::Prefs::HasKey(Events::NAME_LAST_STARTUP_DAY));
  EXPECT_FALSE(Events::shown);
  EXPECT_TRUE(Events::firstShow);
  EXPECT_EQ(JavaCalls(), std::vector<std::string>{"removeInterstitialListener()"});
  EXPECT_FALSE(Events::isShowStartPopup()) << "after a sequence";
}

TEST_F(StatusTest, ALoadInTheFirstWaitEndsTheSequenceOrSpeedsTheRestUp) {
  testsupport::ScratchDir dir;
  for (const bool isProcess : {false, true}) {
    SCOPED_TRACE(isProcess ? "in process" : "not in process");
    changes.clear();
    ends.clear();
    SetUp();
    const std::string prefs = dir / (isProcess ? "p.sqlite" : "n.sqlite");
    // A file of its own per case, so the second case cannot read the day saved by the first.
    engine::Prefs::Open(prefs);
    // Loaded after 2 s, well before the first status can end at 5 s.
    Events* events = Started(R"({"events": {"interstitial": {"readyAfter": 2}}})");
    // Has to come before the sequence: without the listener the load would not be reported to the
    // component.
    ASSERT_TRUE(Events::isShowStartPopup()) << "it registers the loaded notice's receiver";
    const double t0 = Time::time();
    events->SetStatusInside({"one", "two", "three"}, isProcess);
    Frames(60 * 20);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(log.Contains("QBEvents: interstitialLoadedEvent")) << "whatever DebugMode is";
    if (!isProcess) {
      EXPECT_TRUE(changes.empty());
      EXPECT_GE(ends[0] - t0, 2.0);
      // The notice is looked at between half-second steps, hence up to one step more, with two
      // frames for rounding.
      EXPECT_LE(ends[0] - t0, 2.0 + 0.5 + 2.0 / 60) << "within half a second of the load";
    } else {
      ASSERT_EQ(changes.size(), 2u);
      // 7.5 divided by the value gives the shortened interval: 2 s for 3.75 and 3 s for 2.5.
      for (const Change& c : changes) EXPECT_TRUE(c.value == 3.75f || c.value == 2.5f) << c.value;
      // Whole seconds times two: 3.75 gives 2 s and 4 steps, 2.5 gives 3 s and 6 steps.
      EXPECT_EQ(Steps(changes[1].at - changes[0].at), static_cast<int>(std::lround(7.5 / changes[0].value)) * 2);
      EXPECT_TRUE(Events::fastChange);
    }
    EXPECT_EQ(engine::Prefs::GetInt(Events::NAME_LAST_STARTUP_DAY, -1), 67);  // 7 March of a leap year
    // Read from the file itself while the game still runs, so a value held just in memory would
    // not pass.
    EXPECT_EQ(prefsprobe::SavedNumber(prefs, Events::NAME_LAST_STARTUP_DAY), 67.0) << "saved at once";
    EXPECT_TRUE(Events::shown);
    EXPECT_TRUE(Events::firstShow);
  }
}

TEST_F(StatusTest, AnEmptyListEndsAtOnceAndScaleZeroHoldsTheSequence) {
  Events* events = Started();
  events->SetStatusInside({}, false);
  // No frame has run since the call: with nothing to show, the end notice is raised inside
  // SetStatusInside.
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(Events::firstShow);

  ends.clear();
  SetUp();
  events = Started();
  events->SetStatusInside({"one", "two"}, false);
  Time::SetTimeScale(0);
  // 40 s of frames exceed the 31 s two statuses can take, yet the waits count scaled time and make
  // no progress.
  Frames(60 * 40);
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(ends.empty());
  Time::SetTimeScale(1);
  Frames(60 * 32);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(StatusTest, ANoticeBeforeTheSequenceAndASecondStartLeaveOneFullLengthWait) {
  Events* events = Started();
  events->onInterstitialLoaded("");  // an interstitial loaded before anything asked
  Frames(1);
  EXPECT_TRUE(Events::TokenCancel);
  // The token left set by the early notice must be cleared here, or the first status would take it
  // for a load during its own wait and end at once.
  events->SetStatusInside({"a", "b"}, true);
  Frames(60 * 2);
  EXPECT_TRUE(changes.empty()) << "the first status did not end at its first step";
  // The new start has to replace the waiting one. If both ran on, "b" would be announced as well
  // and the end notice would come twice.
  events->SetStatusInside({"one", "two"}, false);  // a second start while the first waits
  const double t1 = Time::time();
  Frames(60 * 32);
  ASSERT_EQ(changes.size(), 1u) << "one sequence announces its second status once";
  EXPECT_EQ(changes[0].status, "two");
  EXPECT_GE(changes[0].at - t1, 7.5) << "a = 15: the first status lasts half of it at least";
  ASSERT_EQ(ends.size(), 1u);
  // Two statuses share the 30 s, so a is 15 and 0.75 * 15 = 11.25 takes the place of 7.5 in the
  // interval.
  EXPECT_EQ(Steps(ends[0] - changes[0].at), static_cast<int>(std::ceil(11.25 / changes[0].value / 0.5)));
}

TEST_F(StatusTest, TheStartPopupIsOfferedOnceADayOnlineWithTheListener) {
  struct Case {
    const char* name;
    std::function<void()> before;
    bool answer;
    bool listenerAsked;
  };
  // Each row sets one condition. The first leaves the day before stored and gets the popup. Apart
  // from the row after a sequence, the listener is asked for even when the answer is false, since
  // the other refusals come later or depend on it.
  const Case cases[] = {
      {"another day", [] { engine::Prefs::SetInt(Events::NAME_LAST_STARTUP_DAY, 66); }, true, true},
      {"offline",
       [] { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); }, false, true},
      {"the listener refused",
       [] { engine::NativeRegistry::SetReturn(engine::EventsPlugin::kJavaClass, "setInterstitialListener", false); },
       false, true},
      {"after a sequence", [] { Events::firstShow = true; }, false, false},
      {"settled", [] { Events::shown = true; }, false, true},
      {"today", [] { engine::Prefs::SetInt(Events::NAME_LAST_STARTUP_DAY, 67); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Started();
    // Runs after the start, whose helper also clears the call list, so the count below belongs to
    // the query.
    c.before();
    EXPECT_EQ(Events::isShowStartPopup(), c.answer);
    EXPECT_EQ(JavaCalls("setInterstitialListener").size(), c.listenerAsked ? 1u : 0u);
    // The exit popup depends on the listener alone, not on the day or the finished sequence.
    EXPECT_EQ(Events::isShowExitPopup(), Events::ListenerReady);
  }

  // Today: settled for the run, also once the day has changed.
  SetUp();
  Started();
  engine::Prefs::SetInt(Events::NAME_LAST_STARTUP_DAY, 67);
  // Finding today's day stored also sets shown, and that flag keeps the answer false on day 68,
  // when the day comparison alone would allow the popup.
  EXPECT_FALSE(Events::isShowStartPopup());
  EXPECT_TRUE(Events::shown);
  Today(2024, 3, 8);
  EXPECT_FALSE(Events::isShowStartPopup());
}

TEST_F(StatusTest, TheDayOfTheYearAloneCountsAndAFailureAnswersFalse) {
  EXPECT_FALSE(Events::isShowStartPopup()) << "not started";
  EXPECT_TRUE(JavaCalls().empty());
  // 31 + 28 + 8 = 67, the same number as 7 March in a leap year.
  Today(2023, 3, 8);  // day 67 of a common year
  Events* events = Started(R"({"events": {"interstitial": {"readyAfter": 0.5}}})");
  ASSERT_TRUE(Events::isShowStartPopup());
  events->SetStatusInside({"one"}, false);
  // 1.5 s are enough for the load at 0.5 s and the half-second step that notices it; without a
  // load the single status would last 15 s at least.
  Frames(90);
  ASSERT_EQ(engine::Prefs::GetInt(Events::NAME_LAST_STARTUP_DAY, -1), 67);

  SetUp();
  engine::Prefs::SetInt(Events::NAME_LAST_STARTUP_DAY, 67);
  // The year is not part of the stored value, so the popup counts as already shown today.
  Today(2024, 3, 7);  // a year later, the same day of the year
  Started();
  EXPECT_FALSE(Events::isShowStartPopup());
  EXPECT_TRUE(Events::shown);

  SetUp();
  Started();
  // An exception from the clock must not leave the query: it becomes one error line with its
  // message and the answer false.
  QBEvents::LocalClock::SetForTests([]() -> QBEvents::LocalTime { throw std::runtime_error("no clock"); });
  log.Clear();
  EXPECT_FALSE(Events::isShowStartPopup());
  EXPECT_EQ(log.errors, std::vector<std::string>{"QBEvents: isShowStartPopup Error. Message: no clock"});
}

}  // namespace
