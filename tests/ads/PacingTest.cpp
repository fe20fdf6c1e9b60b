// The pacing of the network's interstitials against the suggestion popup, the start-up
// countdown, the pause while an ad is up and the banner's handlers, over the started events
// component, the analytics library and the simulated plug-ins, with the app's window kit
// (its popup, settings and no-internet templates) at a fixed step of 1/60 s. Times are
// seconds of the frame clock since the test began; each is reached within a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/AbstractBottomCrossHandler.h"
#include "ads/BottomBannerManager.h"
#include "ads/ExampleAdsWindow.h"
#include "ads/InterstitialWindowController.h"
#include "ads/Kotik.h"
#include "ads/PauseManager.h"
#include "ads/StartAd.h"
#include "analytics/EventManager.h"
#include "app/AdPacing.h"
#include "app/WindowKit.h"
#include "engine/device/AnalyticsNatives.h"
#include "engine/host/Host.h"
#include "engine/media/Audio.h"
#include "engine/ui/Canvas.h"
#include "events/EventsTestSupport.h"
#include "events/NoInternetScreen.h"
#include "map/InappLoader.h"
#include "map/SettingsPanel.h"
#include "support/Pacing.h"

namespace {

using namespace adstest;
using engine::Object;
using engine::Time;
using testsupport::PopupDue;
using eventstest::JavaCalls;

// A bare JSON member without outer braces, as Build pastes it into the "events" object. An ad
// shown under it closes after 5 seconds, and the times in the tests below are worked out from
// that.
const char* const kReadyAd = R"("interstitial": {"load": "ready", "showSeconds": 5})";
const std::string kNoClick = "EventTally: LogEvent, with name: Remove Ads suggestion popup, data: {\"Result\":\"Cross click\"}";
const std::string kProReturn =
    "EventTally: LogEvent, with name: Remove Ads suggestion popup, data: {\"Result\":\"Came back after clicking on 'Pro' button\"}";

class PacingTest : public AdsTest {
 protected:
  // The plug-ins under these "events" members (the consent accepted), the analytics library,
  // the events component (its pause switch), the window kit with the app's templates, a pause
  // manager and, unless `startAd` is false, the start-up countdown with its text; nothing has
  // run yet. Start builds and runs two frames (the countdown's first run is the first).
  void Build(const std::string& events = kReadyAd, bool startAd = true, bool autoPause = false) {
    // Read from the member and not fixed here, so that a test can point `resources` at a folder
    // with its own localization before it calls Build.
    engine::Resources::SetRoot(resources);
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    // An empty answer means that the settings were accepted. ASSERT returns from Build alone, not
    // from the calling test, so after a failure here the members set further down stay as they
    // were.
    ASSERT_EQ(engine::Device::ApplySettingsJson(R"({"events": {"policy": {"answer": "accepted"}, )" + events + "}}"), "");
    engine::RegisterEventsNatives();
    engine::RegisterAnalyticsNatives();
    if (startAd) {
      countdown = Object::Create("StartAd")->AddComponent<StartAd>();
      countdownText = Object::Create("Timer")->AddComponent<engine::Text>();
      countdown->timerText = countdownText;
    }
    Object::Create("Events")->AddComponent<QBEvents::QBEvents>()->AutoPause = autoPause;
    Object::Create("EventTally")->AddComponent<EventTally::EventManager>();
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    app::BuildWindowKit(*canvas);
    pause = Object::Create("PauseManager")->AddComponent<PauseManager>();
    // A test that goes through NewRun calls Build again on the same fixture. The noted states and
    // the log position must then start over, because the log does too.
    states.clear();
    seen = 0;
    Kotik::StateChange().Add(this, this, [this](bool state) { states.push_back(state); });
  }
  void Start(const std::string& events = kReadyAd, bool startAd = true, bool autoPause = false) {
    Build(events, startAd, autoPause);
    Frames(2);
  }
  // Frames until the frame clock reaches `seconds`.
  void Until(double seconds) {
    while (Time::frameTime() < seconds - 1e-9) Frames(1);
  }
  // What the pacing wrote since the last call.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    // Starts where the last call stopped, so each log line is looked at once. Tests call Lines()
    // without using the result to throw away what was written before the step they check.
    for (size_t i = seen; i < log.all.size(); ++i) {
      const std::string& line = log.all[i];
      if (testsupport::IsPacingLine(line)) out.push_back(line);
    }
    // Moves past lines that are not about pacing as well, so they are not filtered a second time.
    seen = log.all.size();
    return out;
  }
  // Counts the show requests that reached the plug-in since it was set up, whoever made them. A
  // direct Interstitial::Show counts as much as one that came through Kotik::Show.
  static size_t AdsAsked() { return JavaCalls("showInterstitial").size(); }
  // Dereferences the instance without a test, so the popup must be on screen when this or PressPro
  // is called.
  static void PressNo() { Kotik::Instance()->GetComponentInChildren<KotikButton_No>()->OnClick(); }
  static void PressPro() { Kotik::Instance()->GetComponentInChildren<KotikButton_Pro>()->OnClick(); }

  std::string resources = std::string(GL_ASSETS_DIR) + "/Resources";
  StartAd* countdown = nullptr;
  engine::Text* countdownText = nullptr;
  PauseManager* pause = nullptr;
  std::vector<bool> states;  // Kotik::StateChange, in order
  size_t seen = 0;
};

TEST_F(PacingTest, ArmedByTheCountdownAnAdAndThePopupTakeTurnsSixtySecondsApart) {
  Start();
  using L = std::vector<std::string>;
  struct Step {
    double at;
    L lines;
    size_t adsAsked;  // since the start
    bool popup;       // on screen after the call
  };
  // The countdown arms at 13, so the first cooldown ends at 13 + 60 = 73 and the call at 80 may
  // show an ad. That ad restarts the cooldown to 80 + 60 = 140, which blocks the calls at 100 and
  // one frame before 140. At 141 it is the popup's turn.
  const Step steps[] = {
      {5, {"Kotik Show"}, 0, false},  // not armed yet
      {40, {"Kotik Show"}, 0, false},  // armed at 13, the cooldown runs to 73
      {80, {"Kotik Show", "SHOW ADS", "Kotik: updating cooldown!"}, 1, false},
      {100, {"Kotik Show"}, 1, false},
      {140 - 1.0 / 60, {"Kotik Show"}, 1, false},  // the last frame of the cooldown
      {141, {"Kotik Show", "SHOW KOTIK"}, 1, true},
      {150, {}, 2, true},  // the popup up: an ad at once, no test, no line
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    Until(step.at);
    if (step.at == 80) {
      EXPECT_TRUE(Kotik::readyToPlay);
      EXPECT_NEAR(Kotik::readyTime, 73 + 1.0 / 60, 0.02) << "armed at 13 s of the countdown";
    }
    // Throws away what was written on the way to this step, such as the countdown's own cooldown
    // line at 13, so that the comparison sees the lines of this one call.
    Lines();
    Kotik::Show();
    EXPECT_EQ(Lines(), step.lines);
    EXPECT_EQ(AdsAsked(), step.adsAsked);
    EXPECT_EQ(Kotik::Instance() != nullptr, step.popup);
  }
  EXPECT_EQ(states, std::vector<bool>{true});
  // Still 80 + 60, although the popup opened at 141 and another ad was asked for at 150. Neither
  // of them moves the cooldown; closing the popup does.
  EXPECT_NEAR(Kotik::readyTime, 140, 0.02) << "the popup restarts no cooldown";

  // No at 160: the event, the popup and the busy overlay gone, the cooldown from 160.
  Until(159);
  // Turned on so that the No press has an overlay to remove. Without this line the check that it
  // is gone would prove nothing.
  InappLoader::Switch(true);
  Until(160);
  PressNo();
  EXPECT_EQ(Lines(), (L{kNoClick, "Kotik: updating cooldown!"}));
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  EXPECT_EQ(Kotik::Instance(), nullptr) << "none at once";
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_NEAR(Kotik::readyTime, 220, 0.02);

  // At 221 the ad asked at 218 is still up, so none is ready: nothing, and an ad stays next.
  Until(218);
  // Goes straight to the events component and past the pacing, so it leaves the cooldown at 220.
  // The ad stays up until 218 + 5 = 223: at 221 the cooldown is over but the plug-in is busy, and
  // at 224 both conditions hold.
  QBEvents::Ad::Interstitial::Show();
  Until(221);
  Lines();
  Kotik::Show();
  EXPECT_EQ(Lines(), L{"Kotik Show"});
  EXPECT_TRUE(Kotik::showAdsNext);
  Until(224);
  Kotik::Show();
  EXPECT_EQ(Lines(), (L{"Kotik Show", "SHOW ADS", "Kotik: updating cooldown!"}));
}

TEST_F(PacingTest, AnAdHoldsTheGameButNotTheCooldownSoTheSettingsGoAfterItAndThePopupComesOnTime) {
  // The long ad keeps game time at 0 from 80 to 110 while the frame clock runs on. The settings'
  // removal counts game time and the cooldown counts frame time, and the test tells the two apart.
  Start(R"("interstitial": {"load": "ready", "showSeconds": 30})");
  Until(79);
  SettingsPanel::Open();
  Until(80);
  SettingsPanel::Close();  // Kotik::Show: an ad, up until 110
  EXPECT_EQ(AdsAsked(), 1u);
  // Gives the impression time to arrive from the plug-in, since it is the impression and not the
  // request that pauses the game.
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  Until(110);
  EXPECT_NE(SettingsPanel::Instance(), nullptr) << "its 1 s of game time is held";
  Until(110.9);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_NE(SettingsPanel::Instance(), nullptr);
  // The close at 80 started one second of game time, but nearly all of it is spent after the ad
  // ends at 110, so the panel goes at about 111.
  Until(111.1);
  EXPECT_EQ(SettingsPanel::Instance(), nullptr) << "gone a second of game time after the close";
  // The ad at 80 set the cooldown to 140 on the frame clock. Had the 30 held seconds been added,
  // it would end at 170 and this close would open no popup.
  Until(141);
  SettingsPanel::Open();
  Frames(1);
  SettingsPanel::Close();
  EXPECT_NE(Kotik::Instance(), nullptr) << "the cooldown ran on at scale 0";
}

TEST_F(PacingTest, TheNoInternetCloseArmsTheCooldownWithoutAReport) {
  // Built without the countdown, so the cooldown line below can come from the window's close
  // alone.
  Start(kReadyAd, false);
  Until(3);
  InappLoader::Switch(true);
  NoInternetScreen::Open();
  NoInternetScreen::Close();
  EXPECT_EQ(Lines(), std::vector<std::string>{"Kotik: updating cooldown!"}) << "no popup: no event";
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_TRUE(states.empty());
  // Armed at 3, the cooldown ends at 63. Arming at the countdown's 13 would have ended it at 73
  // and this call would ask for no ad.
  Until(63.1);
  Kotik::Show();
  EXPECT_EQ(AdsAsked(), 1u) << "armed at 3, not at a countdown's end";
}

TEST_F(PacingTest, ProOpensThePaidPageAndTheReturnToTheAppClosesThePopup) {
  Start(kReadyAd, false);
  PopupDue();
  Kotik::Show();
  ASSERT_NE(Kotik::Instance(), nullptr);
  Lines();
  PressPro();
  EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{app::kPaidUrl});
  EXPECT_EQ(Lines(), std::vector<std::string>{std::string("Kotik: Opening url '") + app::kPaidUrl + "'"});
  // Losing the focus alone closes nothing. The Pro press has set adsOnFocus, and the gain below
  // acts on it.
  engine::World::SendFocus(false);
  Frames(30);
  EXPECT_NE(Kotik::Instance(), nullptr) << "up while the user is away";
  engine::World::SendFocus(true);
  // Checked without a frame in between: the popup stops being the instance inside the focus call
  // itself.
  EXPECT_EQ(Kotik::Instance(), nullptr);
  EXPECT_FALSE(Kotik::adsOnFocus);
  EXPECT_EQ(Lines(), (std::vector<std::string>{kProReturn, "Kotik: updating cooldown!"}));
}

// A Pro press that opens nothing keeps the focus, so its flag outlives the popup that No
// closes: the next popup goes at its first focus gain, with the Pro reason.
TEST_F(PacingTest, AProWithoutAnAddressLeavesItsFlagForTheNextPopup) {
  Start(kReadyAd, false);
  PopupDue();
  Kotik::Show();
  // Emptied after the popup is up and before the press, so the press finds no address, warns and
  // opens nothing, but still sets adsOnFocus.
  Kotik::Instance()->paidURL.clear();
  PressPro();
  EXPECT_TRUE(log.Contains(log.warnings, "Kotik: Paid URL not set!"));
  EXPECT_TRUE(engine::Application::OpenedUrls().empty());
  Lines();
  PressNo();
  EXPECT_EQ(Lines(), (std::vector<std::string>{kNoClick, "Kotik: updating cooldown!"}));
  // The flag is static and belongs to no single popup. The No press does not clear it, so it is
  // still set when the next popup opens.
  EXPECT_TRUE(Kotik::adsOnFocus);
  PopupDue();
  Kotik::Show();
  ASSERT_NE(Kotik::Instance(), nullptr);
  Lines();
  // A focus gain with no loss before it and no Pro press on this popup. The flag left by the first
  // popup is enough to close it and to report the Pro reason.
  engine::World::SendFocus(true);
  EXPECT_EQ(Kotik::Instance(), nullptr);
  EXPECT_EQ(Lines(), (std::vector<std::string>{kProReturn, "Kotik: updating cooldown!"}));
}

TEST_F(PacingTest, InsideTheEditorTheCooldownIsTenSecondsAndNoReadyAdIsNeeded) {
  Start(R"("interstitial": {"load": "never"})", false);
  engine::Application::SetIsEditor(true);
  // The length is chosen when the cooldown is reset, so the editor flag has to be set first. The
  // end then lies 10 seconds ahead and not 60.
  Kotik::Reset();
  EXPECT_NEAR(Kotik::readyTime, Time::frameTime() + 10, 1e-6);
  Until(Time::frameTime() + 10.1);
  Lines();
  Kotik::Show();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Kotik Show", "SHOW ADS", "Kotik: updating cooldown!"}));
}

TEST_F(PacingTest, WithoutTheWindowKitThePopupOnlyWarnsAndStaysNext) {
  Start(kReadyAd, false);
  Object::Destroy(Object::Find("WindowManager"));
  // The frame lets the destruction take effect, so that the popup really finds no window manager.
  Frames(1);
  PopupDue();
  Lines();
  const size_t warnings = log.warnings.size();
  Kotik::Show();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Kotik Show", "Kotik: cannot open: no WindowManager in the scene"}));
  ASSERT_EQ(log.warnings.size(), warnings + 1);
  EXPECT_EQ(log.warnings.back(), "Kotik: cannot open: no WindowManager in the scene");
  EXPECT_TRUE(states.empty());
  // The turn passes to an ad only when the popup has opened. After a failed opening it is still
  // the popup's turn, so the next allowed call tries it again.
  EXPECT_FALSE(Kotik::showAdsNext);
}

// ---- The start-up countdown

// (time, text) at each change of the countdown's text, and when the pacing armed.
struct Timeline {
  std::vector<std::pair<double, std::string>> texts;
  // Stays -1 when the pacing was not armed during the run, which no expected time below comes
  // near.
  double armedAt = -1;
};

class StartAdTest : public PacingTest {
 protected:
  // Runs until `seconds`, noting the countdown's texts and the arming.
  Timeline Run(double seconds) {
    // Looks before each frame, so a change is noted at the first check after the frame that made
    // it. The first entry carries the time at which Run was called, not the time at which its text
    // was set.
    Timeline line;
    while (Time::frameTime() < seconds) {
      const std::string& text = countdown->timerText->text();
      // Adds an entry when the text differs from the last one. The number 10 stands for two steps
      // of the countdown but gives a single entry.
      if (line.texts.empty() || line.texts.back().second != text) line.texts.emplace_back(Time::frameTime(), text);
      if (line.armedAt < 0 && Kotik::readyToPlay) line.armedAt = Time::frameTime();
      Frames(1);
    }
    return line;
  }
  static std::vector<std::string> Words(const Timeline& line) {
    std::vector<std::string> out;
    for (const auto& [at, word] : line.texts) out.push_back(word);
    return out;
  }
};

// The countdown first runs in the first frame, 1/60 s after the test began.
TEST_F(StartAdTest, TenTwiceThenNineToOneAndTheCountdownArmsAtThirteenSeconds) {
  Start();
  Until(0.99);
  EXPECT_EQ(countdownText->text(), "10");
  const Timeline line = Run(14);
  // After a first second the countdown moves on every 1.2 seconds: 9 comes at 1 + 1.2 = 2.2 and 1
  // at 1 + 9 * 1.2 = 11.8. The end follows at 1 + 10 * 1.2 = 13, when the pacing is armed.
  const std::vector<std::pair<double, std::string>> expected = {{0.99, "10"}, {2.2, "9"}, {3.4, "8"}, {4.6, "7"},
                                                                {5.8, "6"},  {7, "5"},   {8.2, "4"}, {9.4, "3"},
                                                                {10.6, "2"}, {11.8, "1"}};
  ASSERT_EQ(line.texts.size(), expected.size());
  // Starts at 1 because the time of entry 0 is the start of Run and no change of the text.
  for (size_t i = 1; i < line.texts.size(); ++i) {
    EXPECT_EQ(line.texts[i].second, expected[i].second);
    EXPECT_NEAR(line.texts[i].first, expected[i].first + 1.0 / 60, 0.02) << line.texts[i].second;
  }
  EXPECT_NEAR(line.armedAt, 13 + 1.0 / 60, 0.02);
  EXPECT_EQ(std::count(log.all.begin(), log.all.end(), "Kotik: updating cooldown!"), 1);
}

TEST_F(StartAdTest, TheCountdownWaitsOnGameTime) {
  Start();
  Until(5);
  // The countdown waits on game time, so the frame-clock seconds from 5 to 15 do not count, and
  // the arming moves from 13 to 23.
  Time::SetTimeScale(0);
  Until(15);
  EXPECT_FALSE(Kotik::readyToPlay);
  Time::SetTimeScale(1);
  EXPECT_NEAR(Run(24).armedAt, 23, 0.04) << "ten seconds held";
}

TEST_F(StartAdTest, FromZeroItShowsZeroOnceAndArmsAfterTheDelay) {
  Build();
  // Has to come between Build and the first frame, in which the countdown starts from this number.
  // Start would already have run that frame.
  countdown->startFrom = 0;
  Frames(2);
  const Timeline line = Run(3);
  EXPECT_EQ(Words(line), std::vector<std::string>{"0"});
  // From 0 there are no 1.2 second steps, so the opening second is all that passes before the
  // arming.
  EXPECT_NEAR(line.armedAt, 1 + 1.0 / 60, 0.02);
}

TEST_F(StartAdTest, ASecondScreenCountsDownWithoutASecondReset) {
  Start();
  Until(14);
  ASSERT_TRUE(StartAd::started);
  // Destroys the countdown's object but not its text, which lives on an object of its own and
  // serves the second countdown. `started` is static and outlives the component, which is why the
  // second one resets nothing.
  Object::Destroy(&countdown->gameObject());
  countdown = Object::Create("StartAd 2")->AddComponent<StartAd>();
  countdown->timerText = countdownText;
  // The second countdown starts at about 14 and needs 13 seconds, so it is over at about 27,
  // inside this run.
  const Timeline line = Run(28);
  EXPECT_EQ(Words(line).back(), "1") << "its countdown ran";
  EXPECT_EQ(std::count(log.all.begin(), log.all.end(), "Kotik: updating cooldown!"), 1);
}

TEST_F(StartAdTest, EveryPlaceholderOfTheWordTakesTheNumberAndAStrayBraceStays) {
  testsupport::ScratchDir words;
  words.Put("Localization/EN.txt", "{0} { {0}\n");
  // Set before Start, because Build hands the folder to the resources and the countdown looks up
  // its word there.
  resources = words.path().string();
  Start();
  const Timeline line = Run(14);
  EXPECT_EQ(Words(line).front(), "10 { 10");
  EXPECT_EQ(Words(line).back(), "1 { 1");
  // If the stray brace had broken the formatting, the routine would have ended at its first text
  // and the pacing would not have been armed.
  EXPECT_NEAR(line.armedAt, 13 + 1.0 / 60, 0.02) << "the routine lived on";
}

TEST_F(StartAdTest, TheNoInternetCloseArmsAtOnceWithoutAnAdOrAfterTheAdItShows) {
  for (bool ready : {false, true}) {
    SCOPED_TRACE(ready ? "an ad ready" : "none ready");
    NewRun();
    Start(ready ? kReadyAd : R"("interstitial": {"load": "never"})");
    Until(2);
    // With an ad ready, the close at 2 shows it for 5 seconds, so the arming comes at about 7.
    // That is why the checks stand at 6.9 and 7.1. With none ready, the close arms at once.
    NoInternetScreen::Open();
    NoInternetScreen::Close();
    if (!ready) {
      EXPECT_TRUE(StartAd::started);
      EXPECT_EQ(AdsAsked(), 0u);
      continue;
    }
    EXPECT_EQ(AdsAsked(), 1u);
    EXPECT_FALSE(StartAd::started) << "until the ad closes";
    Until(6.9);
    EXPECT_FALSE(StartAd::started);
    Until(7.1);
    EXPECT_TRUE(StartAd::started);
    const auto resets = std::count(log.all.begin(), log.all.end(), "Kotik: updating cooldown!");
    // Runs past 13, where the countdown ends. It finds `started` already set and leaves the
    // cooldown alone, so the count of resets stays the same.
    Until(14);
    EXPECT_EQ(std::count(log.all.begin(), log.all.end(), "Kotik: updating cooldown!"), resets) << "the countdown's end arms no more";
  }
}

// ---- The pause while an ad is up

TEST_F(PacingTest, TwoImpressionsPauseOnceAndTheCloseResumesAtFixedValues) {
  Start(kReadyAd, false);
  std::vector<bool> pauses;
  PauseManager::StateChange().Add(this, this, [&pauses](bool state) { pauses.push_back(state); });
  // Must change nothing: the manager is not paused yet, so the list of pauses has to begin with
  // true and not with false.
  QBEvents::Ad::Interstitial::OnClosedEvent();  // a close without an impression
  // Values other than 1 for time scale and volume, to show that the close sets both to 1 and does
  // not bring back what was there before the ad.
  Time::SetTimeScale(0.5);
  engine::AudioListener::SetVolume(0.4f);
  InappLoader::Switch(true);
  QBEvents::Ad::Interstitial::OnImpressionEvent();
  QBEvents::Ad::Interstitial::OnImpressionEvent();
  EXPECT_EQ(pauses, std::vector<bool>{true});
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  QBEvents::Ad::Interstitial::OnClosedEvent();
  // The pause is a state and not a counter: the second impression and the second close are
  // ignored, so one close ends a pause that two impressions reported.
  QBEvents::Ad::Interstitial::OnClosedEvent();
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(Time::timeScale(), 1) << "not the 0.5 before";
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_FALSE(InappLoader::IsEnabled());
  // Disabled in the middle of an ad, it hears no close.
  QBEvents::Ad::Interstitial::OnImpressionEvent();
  pause->SetEnabled(false);
  QBEvents::Ad::Interstitial::OnClosedEvent();
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(PacingTest, WithTheEventsPauseAndTheNetworkWindowTooTheCloseRestoresEverything) {
  Start(kReadyAd, false, true);
  auto* controller = Object::Create("Controller")->AddComponent<IM::InterstitialWindowController>();
  // Declared before the window because the two need each other: the data is built from the window,
  // and the window's builder puts the data into its content. The builder holds a reference and
  // must not run before `data` is filled, which is why activation comes last.
  IM::InterstitialDataPtr data;
  auto window = Window("network", {"network", [&data](Object& root) {
                                     root.AddComponent<ExampleAdsWindow>()->interstitialData = data;
                                   }});
  data = std::make_shared<IM::InterstitialData>("network", window);
  window->ActivateInterstitialWindow(true);
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  EXPECT_TRUE(engine::AudioListener::pause());
  // Longer than the ad's 5 seconds, so its close has arrived and each of the pausing parts has had
  // its turn to resume.
  Seconds(5.2);
  EXPECT_FALSE(controller->currentInterstitialWindow) << "the ad closed";
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_FALSE(engine::AudioListener::pause());
}

// ---- The banner and its cross

std::vector<std::string> BannerCalls() {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
  // Other calls are left out and the order is kept.
  for (const std::string& call : JavaCalls())
    if (call.rfind("setBannerVisible", 0) == 0 || call.rfind("enableCross", 0) == 0) out.push_back(call);
  return out;
}

// A screen's banner manager, enabled when its object is.
IM::BottomBannerManager* Screen(const std::string& name, IM::BottomBannerOnEnable wanted) {
  Object* screen = Object::Create(name);
  // The manager applies its wanted state when it is enabled. The object is inactive while the
  // state is set, so the default value is not applied first.
  screen->SetActive(false);
  screen->AddComponent<IM::BottomBannerManager>()->bottomBannerOnEnable = wanted;
  screen->SetActive(true);
  return screen->GetComponent<IM::BottomBannerManager>();
}

const char* const kCross = "enableCross(\"QBEvents\", \"onCrossClicked\")";

TEST_F(PacingTest, StackedScreensRestoreTheBannerInReverseOrder) {
  Start(kReadyAd, false);
  // Start may have made banner calls of its own, and the whole list is compared below.
  engine::NativeRegistry::ClearCalls();
  Screen("A", IM::BottomBannerOnEnable::Show);
  auto* b = Screen("B", IM::BottomBannerOnEnable::Hide);
  // Disabling B brings back what A had asked for. Showing takes two calls, the banner and then its
  // cross, while hiding takes one, so the five calls read show, hide, show.
  b->gameObject().SetActive(false);
  EXPECT_EQ(BannerCalls(), (std::vector<std::string>{"setBannerVisible(True)", kCross, "setBannerVisible(False)",
                                                     "setBannerVisible(True)", kCross}));
  EXPECT_TRUE(IM::BottomBannerManager::currentActivity);
}

TEST_F(PacingTest, SettingsClosingIntoThePopupLeaveTheBannerVisible) {
  Start(kReadyAd, false);
  Screen("MapScreen", IM::BottomBannerOnEnable::Show);
  SettingsPanel::Open();
  EXPECT_FALSE(IM::BottomBannerManager::currentActivity);
  PopupDue();
  // The popup is due, so this close opens it while the panel still has its last second to live.
  // The banner comes back when the panel goes, and the open popup must not prevent that.
  SettingsPanel::Close();
  ASSERT_NE(Kotik::Instance(), nullptr);
  Seconds(1.1);
  EXPECT_EQ(SettingsPanel::Instance(), nullptr);
  ASSERT_NE(Kotik::Instance(), nullptr) << "it outlives the settings";
  EXPECT_TRUE(IM::BottomBannerManager::currentActivity);
  const std::vector<std::string> calls = BannerCalls();
  // Guards the index size() - 2. The list is not cleared in this test, so just its last two calls
  // are compared.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "setBannerVisible(True)");
  EXPECT_EQ(calls.back(), kCross);
}

TEST_F(PacingTest, CrossHandlersActOnEveryClickFromTheirFirstRunToTheirDestruction) {
  Start(kReadyAd, false);
  auto offers = Window("offer_share");
  auto* offer = Object::Create("Offer")->AddComponent<CrossClickedOffer>();
  offer->interstitialWindow = offers;
  auto* custom = Object::Create("Custom")->AddComponent<CustomBottomCrossHandler>();
  int customs = 0;
  custom->CustomEvent.Add(this, this, [&customs] { ++customs; });
  ASSERT_EQ(engine::Application::TargetFrameRate(), -1);
  EXPECT_EQ(engine::Host::PacedFrameRate(), 60) << "the host's own rate while the application asks for none";
  Object::Create("EnableCross")->AddComponent<EnableCross>();
  QBEvents::Ad::EnableCross(false);  // so the plug-in already has the cross's receiver
  auto click = [this] {
    engine::EventsPlugin::ClickCross();
    Frames(1);
  };
  // The click is sent before the frame in which the handlers first run and subscribe, so it
  // reaches neither of them. The same frame also gives EnableCross its first run, which sets the
  // frame rate to 45.
  click();  // before their first run: heard by none
  EXPECT_EQ(customs, 0);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 45);
  EXPECT_EQ(engine::Host::PacedFrameRate(), 45) << "the window host paces to it";
  custom->SetEnabled(false);  // being disabled changes nothing
  click();
  click();
  // Both clicks after the disabling were counted, so the handler stays subscribed from its first
  // run until it is destroyed, whether it is enabled or not.
  EXPECT_EQ(customs, 2);
  EXPECT_EQ(opened, (std::vector<std::string>{"offer_share", "offer_share"}));
  Object::Destroy(&custom->gameObject());
  Object::Destroy(&offer->gameObject());
  // Destroying the objects has removed the handlers, so this click adds nothing to the counter or
  // to the opened windows.
  click();
  EXPECT_EQ(customs, 2);
  EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
