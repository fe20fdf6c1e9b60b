// The cross-promotion window as the app builds it (app/CrossPromoTemplate.h), opened and
// closed through the hub by the app's window controller on a 1280 x 720 headless screen,
// tapped where a user taps: its video, countdown, close cross with its three actions, links,
// corners and sound. Real time runs at 1/60 s a frame; each time is reached within a frame.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/CrossPromoManager.h"
#include "ads/CrossPromoSoundSettings.h"
#include "ads/CrossPromoTimer.h"
#include "ads/CrossPromoWindow.h"
#include "ads/ElementPosition.h"
#include "ads/KfgCrossPromoManager.h"
#include "ads/TimerManager.h"
#include "app/CrossPromoTemplate.h"
#include "app/InterstitialWindows.h"
#include "core/CustomResourcesManager.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/storage/Resources.h"
#include "support/UiTestSupport.h"

namespace {

using namespace adstest;
namespace CP = GameDev::InterstitialManager::Extensions;
using engine::Object;
using engine::Vector2;
using testsupport::Pointer;

// Fixture that drives the real window assets. A test changes the shared option objects or sends
// settings through Configure, calls Open, then taps and checks through the static helpers. Those
// helpers look below root, so Open must have run before any of them except Window.
class CrossPromoWindowTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    testsupport::OpenHeadlessUi(1280, 720);
    engine::World::RemoveSystem("host.render");  // taps need the event system, not the picture
    app::RegisterInterstitialAssets();
    app::MapScene scene;
    app::BuildInterstitialWindows(scene);
    Pointer::Step();
    // The window reads these same option objects, so a field changed here before Open decides how
    // the next opening behaves.
    timer = engine::Resources::LoadData<CP::TimerOptions>(app::kTimerOptionsPath);
    cross = engine::Resources::LoadData<CP::CrossOptions>(app::kCrossOptionsPath);
    video = engine::Resources::LoadData<CP::VideoOptions>(app::kVideoOptionsPath);
    data = engine::Resources::LoadData<IM::InterstitialData>(app::InterstitialDataPath(app::kCrossPromoId));
    // The cooldown checks after a close expect this interval, in seconds.
    data->SetInterval(45);
  }

  // The settings as the remote configuration would store them, read as the map scene does.
  void Configure(const std::string& crossPromoSettings) {
    // The argument becomes the value of "CrossPromoSettings" inside the stored offers document, so
    // it must itself be a JSON value, such as {"timer_options": {"interval": 5}}.
    engine::Prefs::SetString(CP::KfgCrossPromoManager::DEFAULT_STORAGE_CONFIGS,
                             R"({"offers": {"version": "t", "config": {"CrossPromoSettings": )" + crossPromoSettings + "}}}");
    // With initialisation marked as done, the reader reads the settings as it is activated. Left
    // false, it would wait for EndInit and the assets would still be unchanged when Configure
    // returns.
    CustomCode::CustomResourcesManager::isInit = true;
    Object* o = Object::Create("KfgCrossPromoManager");
    o->SetActive(false);  // created once its assets are set, as in a scene build
    auto* reader = o->AddComponent<CP::KfgCrossPromoManager>();
    reader->videoOptions = video;
    reader->timerOptions = timer;
    reader->crossOptions = cross;
    // The reading happens inside this call. An exception from an unknown name ends up in the log
    // and does not reach the caller, so Configure returns normally even for bad settings.
    o->SetActive(true);
  }
  // Runs one frame after the activation, so real time is already 1/60 s past the opening when this
  // returns. Activating the window directly also bypasses the scheduler, so a running cooldown
  // does not block it.
  void Open() {
    data->interstitialWindow->ActivateInterstitialWindow(true);
    root = Object::Find(app::kCrossPromoId);
    Pointer::Step();
  }
  void Close() {
    data->interstitialWindow->ActivateInterstitialWindow(false);
    Pointer::Step();
  }
  // The window while it is open; none once closed.
  static Object* Window() { return root && root->activeInTree() ? root.get() : nullptr; }
  // A part of the window, open or closed.
  static Object* Part(const char* name) { return testsupport::FindBelow(root.get(), name); }
  static void TapPart(const char* name) { Pointer::Tap(testsupport::CentreOf(*Part(name))); }
  static void TapCross() { TapPart(app::kCrossPromoCrossName); }
  static engine::CanvasGroup& CrossGroup() { return *Part(app::kCrossPromoCrossName)->GetComponent<engine::CanvasGroup>(); }
  static engine::CanvasGroup& CountdownGroup() { return *Part(app::kCrossPromoTimerName)->GetComponent<engine::CanvasGroup>(); }
  static CP::CrossPromoTimerManager& Countdown() {
    return *Part(app::kCrossPromoTimerName)->GetComponent<CP::CrossPromoTimerManager>();
  }
  static std::string Seconds() { return Countdown().timerText->text(); }
  static engine::VideoPlayer& Player() { return *Part(app::kCrossPromoVideoName)->GetComponent<engine::VideoPlayer>(); }
  static CP::CrossPromoVideoManager& Videos() { return *root->GetComponent<CP::CrossPromoVideoManager>(); }
  static double CoolDown() { return IM::InterstitialTimerManager::currentInterstitialCoolDown().RestOfTime(); }
  static const std::vector<std::string>& Opened() { return engine::Application::OpenedUrls(); }
  // Takes an absolute real time, not a duration, and may end up to one frame past it. The tiny
  // tolerance keeps rounding in the summed frame times from costing an extra frame.
  static void RunUntil(double realSeconds) {
    while (engine::Time::realTime() < realSeconds - 1e-9) Pointer::Step();
  }

  static inline engine::Ref<Object> root;  // the window made by the first opening
  std::shared_ptr<CP::TimerOptions> timer;
  std::shared_ptr<CP::CrossOptions> cross;
  std::shared_ptr<CP::VideoOptions> video;
  IM::InterstitialDataPtr data;
};

// Five seconds of countdown, then the cross: its first click opens the promoted app's page,
// its second closes the window with the cross-promotion's cooldown; the same at scale 0.
TEST_F(CrossPromoWindowTest, MarketCountsDownFromFiveThenOpensTheLinkThenClosesWithTheCooldown) {
  Configure(R"({"timer_options": {"interval": 5}, "cross_options": {"position": "top_right", "type": "market"}})");
  // The second pass stops game time. The same results are expected because the countdown and the
  // cooldown both run on real time.
  for (double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    engine::Time::SetTimeScale(scale);
    // Links are still recorded in OpenedUrls with the desktop opener off, and the checks below
    // rely on that record.
    engine::Application::SetDesktopOpenerEnabled(false);
    Open();
    ASSERT_NE(Window(), nullptr);
    // Steps back over the frame that Open ran. If the window opened at 2.000 s, Open returns at
    // about 2.017 s, opened is 2.000 and the cross is due at 7.000.
    const double opened = engine::Time::realTime() - 1.0 / 60;  // the first tick was the frame of the open
    ASSERT_NE(Videos().CurrentBanner(), nullptr);
    EXPECT_TRUE(Player().isPlaying());
    EXPECT_EQ(Player().clip, Videos().CurrentBanner()->videoClip);
    std::vector<std::string> shown;
    // The last pass through the loop is at 299/60 = 4.983 s, so the cross is checked as hidden
    // right up to the frame before its deadline.
    while (engine::Time::realTime() < opened + 4.99) {
      if (shown.empty() || shown.back() != Seconds()) shown.push_back(Seconds());
      EXPECT_EQ(CrossGroup().alpha, 0);
      EXPECT_FALSE(CrossGroup().interactable);
      Pointer::Step();
    }
    // The label changes at ticks and not on every frame. The tick near 4 s writes "1" and none
    // follows before the deadline; rounding on every frame would show "0" during the last half
    // second.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    RunUntil(opened + 5.02);
    EXPECT_EQ(CrossGroup().alpha, 1) << "at 5 s";
    EXPECT_TRUE(CrossGroup().interactable);
    EXPECT_EQ(CountdownGroup().alpha, 0);
    EXPECT_EQ(Seconds(), "1") << "kept";
    // The list of opened links carries over from the first pass, so the click is measured against
    // the count just before it.
    const size_t links = Opened().size();
    TapCross();
    ASSERT_EQ(Opened().size(), links + 1);
    EXPECT_EQ(Opened().back(), Videos().CurrentBanner()->url);
    EXPECT_NE(Window(), nullptr) << "the first click only opens the page";
    TapCross();
    EXPECT_EQ(Window(), nullptr);
    // In the second pass the first pass's cooldown still has about 40 s to run. The new close
    // replaces that deadline and does not add to it, so 45 is expected again and not 85.
    EXPECT_NEAR(CoolDown(), 45, 0.05);
    EXPECT_FALSE(Player().isPlaying()) << "stopped with its window";
  }
  EXPECT_EQ(orders, (std::vector<std::string>{"open cross_promo", "close cross_promo", "open cross_promo", "close cross_promo"}));
}

// The reader: exact names or digits; anything else stops it where it stands, logged once.
TEST_F(CrossPromoWindowTest, TheSettingsReaderTakesExactNamesAndDigitsAndStopsAtAnyOtherName) {
  // One settings text and the complete state of the three assets after it is read, so a case also
  // shows which fields the reader left alone.
  struct Case {
    const char* settings;  // "CrossPromoSettings"; nullptr: no preference stored
    int time, crossTime;   // what the assets then hold
    CP::URLType link;
    CP::ObjectPosition timerAt, crossAt;
    CP::CrossAction action;
    bool thrown;
  };
  using P = CP::ObjectPosition;
  using A = CP::CrossAction;
  using U = CP::URLType;
  // The values 60 and 15 are the assets' own defaults and stay where a key is absent. Fractions
  // are cut towards zero: 30.9 gives 30 and -4.7 gives -4. The failing cases show the order within
  // a section: the timer's position is read before its interval, so a bad position leaves 15 and
  // not 7, while the video's time is read before its type, so 5 is kept.
  const Case cases[] = {
      {nullptr, 60, 15, U::standard, P::top_left, P::top_left, A::close, false},
      {"{}", 60, 15, U::standard, P::top_left, P::top_left, A::close, false},
      {R"({"video_options": {}, "timer_options": {}, "cross_options": {}})", 60, 15, U::standard, P::top_left,
       P::top_left, A::close, false},
      {R"({"video_options": {"time_next_video": 30.9, "type": "special"}, "timer_options": {"position": "bottom_left",
           "interval": -4.7}, "cross_options": {"position": "random", "type": "offer"}})",
       30, -4, U::special, P::bottom_left, P::random, A::offer, false},
      // Digits give that number, a member's or not (9 reads as close and top_left).
      {R"({"timer_options": {"position": "3"}, "cross_options": {"position": "9", "type": "9"}})", 60, 15, U::standard,
       P::bottom_right, static_cast<P>(9), static_cast<A>(9), false},
      // A number that is no JSON number is 0.
      {R"({"video_options": {"time_next_video": "45"}, "timer_options": {"interval": true}})", 0, 0, U::standard,
       P::top_left, P::top_left, A::close, false},
      // A capital letter: the position read before it stays, and the sections before it in
      // the reader's order (video, timer, cross), wherever the text puts them.
      {R"({"cross_options": {"position": "top_right", "type": "Market"}, "timer_options": {"interval": 5}})", 60, 5,
       U::standard, P::top_left, P::top_right, A::close, true},
      {R"({"timer_options": {"interval": 7, "position": 1}, "cross_options": {"type": "market"}})", 60, 15, U::standard,
       P::top_left, P::top_left, A::close, true},
      {R"({"video_options": {"type": "STANDARD", "time_next_video": 5}})", 5, 15, U::standard, P::top_left, P::top_left,
       A::close, true},
  };
  // The reader writes into the same three assets in every case, so they are reset to defaults
  // first. Assigning through the pointers keeps the objects themselves, which the window and the
  // readers share.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "(none)");
    *video = {};
    *timer = {};
    *cross = {};
    log.Clear();
    if (c.settings) Configure(c.settings);
    else {
      // Without a stored preference InitHvb is called directly, so an exception would escape into
      // the test instead of being logged. This reader is given no option assets; the case is about
      // a missing preference raising nothing.
      engine::Prefs::DeleteKey(CP::KfgCrossPromoManager::DEFAULT_STORAGE_CONFIGS);
      Object::Create("KfgCrossPromoManager")->AddComponent<CP::KfgCrossPromoManager>()->InitHvb();
    }
    EXPECT_EQ(video->timerForNextVideo, c.time);
    EXPECT_EQ(video->uRLType, c.link);
    EXPECT_EQ(timer->timerPosition, c.timerAt);
    EXPECT_EQ(timer->crossTime, c.crossTime);
    EXPECT_EQ(cross->crossPosition, c.crossAt);
    EXPECT_EQ(cross->crossAction, c.action);
    EXPECT_EQ(log.exceptions.size(), c.thrown ? 1u : 0u);
  }
}

// Read at the end of start-up, an unknown name is logged there and stops nothing else.
TEST_F(CrossPromoWindowTest, AnUnknownNameAtTheEndOfStartUpIsLoggedAndTheLaterSubscribersRun) {
  using CRM = CustomCode::CustomResourcesManager;
  // Makes the reader created below wait for EndInit instead of reading at once, which also leaves
  // time to set its asset after it is added to an active object.
  CRM::isInit = false;
  engine::Prefs::SetString(CP::KfgCrossPromoManager::DEFAULT_STORAGE_CONFIGS,
                           R"({"offers": {"config": {"CrossPromoSettings": {"cross_options": {"type": "Close"}}}}})");
  auto* reader = Object::Create("KfgCrossPromoManager")->AddComponent<CP::KfgCrossPromoManager>();
  reader->crossOptions = cross;
  EXPECT_THROW(reader->InitHvb(), std::invalid_argument) << "InitHvb itself throws";
  log.Clear();
  bool later = false;
  // Added after the reader's own subscription, so it runs only if Raise carries on past the
  // reader's exception.
  CRM::EndInit().Add([&] { later = true; });
  CRM::EndInit().Raise();
  EXPECT_TRUE(later);
  EXPECT_EQ(log.exceptions.size(), 1u);
}

TEST_F(CrossPromoWindowTest, TheCountdownShowsTheNearestWholeSecondHalvesToEven) {
  // Chosen so that the expected fill is the rest divided by 10: 2.5 s left fills 0.25 of the ring.
  timer->crossTime = 10;
  Open();
  CP::CrossPromoTimerManager& countdown = Countdown();
  for (auto [rest, text] : std::vector<std::pair<double, const char*>>{{2.5, "2"}, {3.5, "4"}, {1.5, "2"}, {0.5, "0"}, {4.49, "4"},
                                                                      {9.51, "10"}}) {
    // currentTime is a deadline on the real clock. Setting it and calling Timer by hand with no
    // frame between them makes the rest exact, which the half-second cases need: 2.5 goes to 2,
    // but 3.5 goes to 4.
    countdown.crossTimer.currentTime = engine::Time::realTime() + rest;
    countdown.Timer();
    EXPECT_EQ(Seconds(), text) << rest;
    EXPECT_NEAR(countdown.timerFillerText->fillAmount(), rest / 10, 1e-4);
  }
}

TEST_F(CrossPromoWindowTest, WithNoCountdownTheCrossShowsAtOnce) {
  timer->crossTime = 0;
  Open();
  EXPECT_EQ(CountdownGroup().alpha, 0);
  EXPECT_EQ(CrossGroup().alpha, 1);
  EXPECT_TRUE(CrossGroup().interactable);
}

TEST_F(CrossPromoWindowTest, EachCrossActionClosesAsConfigured) {
  // With no countdown the cross can be tapped as soon as Open returns.
  timer->crossTime = 0;
  struct Case {
    CP::CrossAction action;
    bool offerWindow;
    std::vector<std::string> orders;
    const char* error;
  };
  const Case cases[] = {
      {CP::CrossAction::close, true, {"open cross_promo", "close cross_promo"}, nullptr},
      {static_cast<CP::CrossAction>(9), true, {"open cross_promo", "close cross_promo"}, nullptr},
      {CP::CrossAction::offer, true, {"open cross_promo", "close cross_promo", "open offer_photos"}, nullptr},
      {CP::CrossAction::offer, false, {"open cross_promo", "close cross_promo"}, "Нет окна для оффера попапа"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    // A fresh cooldown for each case, so the 45 s check below cannot pass on time left over from
    // the previous case.
    IM::InterstitialTimerManager::currentInterstitialCoolDown() = IM::TimerManager();
    orders.clear();
    log.Clear();
    cross->crossAction = c.action;
    Open();
    auto* manager = Part(app::kCrossPromoCrossName)->GetComponent<CP::CrossPromoCrossManager>();
    // The window's object lives on into the next case, so the offer window removed for the error
    // case is put back right after the tap.
    auto offers = manager->offerPopupWindow;
    if (!c.offerWindow) manager->offerPopupWindow = nullptr;
    TapCross();
    manager->offerPopupWindow = offers;
    // The order matters for an offer: the cross-promotion must be closed before the offer opens.
    // An unknown action such as 9 behaves like close.
    EXPECT_EQ(orders, c.orders);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_NEAR(CoolDown(), 45, 0.05) << "the cross-promotion's interval, also before an offer";
    EXPECT_EQ(log.errors, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    // An offer left open would carry into the next case. Closing it adds to orders, which is
    // cleared when that case starts.
    if (Object* offer = Object::Find(app::kOfferPhotosId); offer && offer->activeInTree())
      engine::Resources::LoadData<IM::InterstitialWindow>(app::InterstitialWindowPath(app::kOfferPhotosId))
          ->ActivateInterstitialWindow(false);
    Pointer::Step();
  }
}

TEST_F(CrossPromoWindowTest, MarketOpensTheLinkOnTheFirstClickOfEachOpening) {
  timer->crossTime = 0;
  cross->crossAction = CP::CrossAction::market;
  // The memory of the first click must be reset by each opening. Four taps over two openings give
  // two links: taps one and three open the page, taps two and four close the window.
  for (int opening = 1; opening <= 2; ++opening) {
    Open();
    TapCross();
    EXPECT_EQ(Opened().size(), static_cast<size_t>(opening));
    EXPECT_NE(Window(), nullptr);
    TapCross();
    EXPECT_EQ(Window(), nullptr);
  }
}

TEST_F(CrossPromoWindowTest, WithoutItsDataTheCrossLogsAndTheWindowStays) {
  timer->crossTime = 0;
  Open();
  // The cross takes the window to close and its interval from this data, so without it the click
  // can neither close nor start a cooldown.
  Window()->GetComponent<CP::CrossPromoManager>()->crossPromoInterstitialData = nullptr;
  TapCross();
  EXPECT_EQ(log.errors, std::vector<std::string>{"Нет InterstitialObject"});
  EXPECT_NE(Window(), nullptr);
  EXPECT_TRUE(IM::InterstitialTimerManager::TimeIsOver());
}

TEST_F(CrossPromoWindowTest, TheLinkFollowsTheOptionsAndAMissingOneOpensNothing) {
  Open();
  CP::CrossPromoVideoManager& videos = Videos();
  auto* window = Window()->GetComponent<CP::CrossPromoWindow>();
  // The copied list shares ownership of the banners, so the reference taken below stays valid when
  // the manager's list is replaced.
  const auto banners = videos.bannersInfo;
  const CP::BannerInfo& banner = *videos.CurrentBanner();
  auto tapVideo = [] { TapPart(app::kCrossPromoVideoName); };
  tapVideo();
  EXPECT_EQ(Opened().back(), banner.url) << "standard: url";
  // Changed while the window is open: the link is chosen at the click, not at the opening.
  video->uRLType = CP::URLType::special;
  tapVideo();
  EXPECT_EQ(Opened().back(), banner.storeURL);
  video->uRLType = static_cast<CP::URLType>(7);
  window->DownloadApplication();
  EXPECT_EQ(Opened().back(), banner.storeURL) << "any other value: storeURL";
  videos.videoOptions = nullptr;
  window->DownloadApplication();
  EXPECT_EQ(Opened().back(), banner.storeURL) << "no options: storeURL";
  EXPECT_EQ(Opened().size(), 4u);
  auto empty = std::make_shared<CP::BannerInfo>();
  videos.bannersInfo = {empty};
  // The opening may have picked banner 1, which would lie outside the new list of one.
  videos.currentBanner = 0;
  window->DownloadApplication();
  videos.bannersInfo.clear();
  window->DownloadApplication();
  EXPECT_EQ(Opened().size(), 4u) << "an empty link, no banner";
  // Without banners the window opens without a video.
  Close();
  Videos().bannersInfo.clear();
  Open();
  EXPECT_FALSE(Player().isPlaying());
  EXPECT_EQ(Videos().CurrentBanner(), nullptr);
}

TEST_F(CrossPromoWindowTest, EachOpeningPicksABannerAndCornersAgain) {
  // A fixed seed makes the 24 openings repeatable. With even draws, the chance that an element
  // misses one of the four corners is about 4 x 0.75^24, or 0.4 %, so another seed would rarely
  // fail either.
  engine::Random::InitState(7);
  timer->timerPosition = CP::ObjectPosition::random;
  cross->crossPosition = CP::ObjectPosition::random;
  std::set<int> banners;
  std::set<std::pair<float, float>> timerCorners, crossCorners;
  bool apart = false;
  for (int opening = 0; opening < 24; ++opening) {
    Open();
    banners.insert(Videos().currentBanner);
    // One frame is 0.0167 s. A video resumed from the previous opening would be further on than
    // that.
    EXPECT_LT(Player().time(), 0.02) << "from its start (one frame ago)";
    const engine::Vector3 t = engine::RectFrame::Of(*Part(app::kCrossPromoTimerName)).localPosition();
    const engine::Vector3 c = engine::RectFrame::Of(*Part(app::kCrossPromoCrossName)).localPosition();
    timerCorners.insert({t.x, t.y});
    crossCorners.insert({c.x, c.y});
    apart = apart || t.x != c.x || t.y != c.y;
    EXPECT_EQ(CrossGroup().alpha, 0) << "hidden again";
    Close();
  }
  EXPECT_EQ(banners, (std::set<int>{0, 1}));
  EXPECT_EQ(timerCorners.size(), 4u);
  EXPECT_EQ(crossCorners, timerCorners) << "the same four anchors";
  EXPECT_TRUE(apart) << "each element picks its own";

  // A named corner is its anchor; any other value is the top left.
  Object* videoArea = Part(app::kCrossPromoVideoName);
  auto anchor = [videoArea](const char* name) { return engine::RectFrame::Of(*videoArea->FindChild(name)).localPosition(); };
  // The settings reader can store a number that is no member, such as 9, so the placement needs a
  // defined result for it too.
  const std::pair<CP::ObjectPosition, const char*> corners[] = {{CP::ObjectPosition::top_left, "TopLeft"},
                                                                {CP::ObjectPosition::top_right, "TopRight"},
                                                                {CP::ObjectPosition::bottom_left, "BottomLeft"},
                                                                {CP::ObjectPosition::bottom_right, "BottomRight"},
                                                                {static_cast<CP::ObjectPosition>(9), "TopLeft"}};
  for (auto [position, name] : corners) {
    timer->timerPosition = position;
    Open();
    const engine::Vector3 at = engine::RectFrame::Of(*Part(app::kCrossPromoTimerName)).localPosition();
    EXPECT_EQ(at.x, anchor(name).x) << name;
    EXPECT_EQ(at.y, anchor(name).y) << name;
    Close();
  }
}

TEST_F(CrossPromoWindowTest, TheSoundSwitchMutesBothWaysAndLastsAcrossOpenings) {
  Open();
  auto* sound = Part(app::kCrossPromoSoundName)->GetComponentInChildren<CP::CrossPromoSoundSettings>();
  EXPECT_FALSE(Player().GetDirectAudioMute(0));
  EXPECT_EQ(sound->soundImage()->sprite, sound->soundOn);
  TapPart(app::kCrossPromoSoundName);
  EXPECT_TRUE(Player().GetDirectAudioMute(0));
  EXPECT_EQ(sound->soundImage()->sprite, sound->soundOff);
  // Each opening may pick another banner and so another clip, and the mute must hold through the
  // change.
  for (int opening = 0; opening < 3; ++opening) {
    Close();
    Open();
    EXPECT_TRUE(Player().GetDirectAudioMute(0)) << "the window's own state, whatever the clip";
  }
  TapPart(app::kCrossPromoSoundName);
  EXPECT_FALSE(Player().GetDirectAudioMute(0)) << "on again: the video plays its sound";
  EXPECT_EQ(sound->soundImage()->sprite, sound->soundOn);
}

TEST_F(CrossPromoWindowTest, ClosedItsTickersStop) {
  timer->crossTime = 5;
  Open();
  // With the frame run by Open this is 71 frames, about 1.18 s: past the tick at 1 s, which wrote
  // "4", and before the one at 2 s.
  Pointer::Step(70);
  EXPECT_EQ(Seconds(), "4");
  Close();
  // Five more seconds, longer than the 3.8 s that were left, so a ticker still running would have
  // changed the text and shown the cross.
  Pointer::Step(300);
  EXPECT_EQ(Seconds(), "4");
  EXPECT_EQ(CrossGroup().alpha, 0) << "no tick saw the deadline";
}

}  // namespace
