// The network-interstitial window over the started events component and the simulated
// plug-in: with no ad ready it closes itself after 0.5 s of game time without a cooldown;
// with one it shows it once, holds the sound while it is up, closes with the cooldown its
// data was configured with, and the analytics front writes the ad's two reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/ExampleAdsWindow.h"
#include "ads/InterstitialWindowController.h"
#include "ads/KfgParsers.h"
#include "ads/TimerManager.h"
#include "analytics/AnalyticsDictionaryExtensions.h"
#include "analytics/OfferAnalytics.h"
#include "engine/media/Audio.h"
#include "events/EventsTestSupport.h"

namespace {

using namespace adstest;
using engine::Object;

class NetworkWindowTest : public AdsTest {
 protected:
  // The events component under these settings, a controller, the analytics front, and the
  // network window's assets (its data names its own window).
  void Start(const std::string& settings) {
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    ASSERT_EQ(engine::Device::ApplySettingsJson(settings), "");
    engine::RegisterEventsNatives();
    Object::Create("Events")->AddComponent<QBEvents::QBEvents>();
    Object::Create("OfferAnalytics")->AddComponent<StageDev::AnalyticsBridge::OfferAnalytics>();
    controller = Object::Create("Controller")->AddComponent<IM::InterstitialWindowController>();
    window = Window("network", {"network", [this](Object& root) {
                                  auto* ads = root.AddComponent<ExampleAdsWindow>();
                                  ads->interstitialData = data;
                                  ads->simulationWindow = Object::Create("Simulation", &root);
                                }});
    data = std::make_shared<IM::InterstitialData>("network", window);
    Frames(2);  // the barrier opens, the plug-in registers and loads
  }
  void TearDown() override {
    window.reset();
    data.reset();
    AdsTest::TearDown();
  }
  Object* Shown() const {
    return controller->currentInterstitialWindow ? controller->currentInterstitialWindow->interstitialWindow.get() : nullptr;
  }
  long Lines(const std::string& text) const { return std::count(log.all.begin(), log.all.end(), text); }

  IM::InterstitialWindowController* controller = nullptr;
  IM::InterstitialWindowPtr window;
  IM::InterstitialDataPtr data;
};

TEST_F(NetworkWindowTest, WithNoAdReadyItClosesAfterHalfASecondOfGameTimeWithoutACooldown) {
  Start(R"({"events": {"interstitial": {"load": "never"}}})");
  ASSERT_FALSE(QBEvents::Ad::Interstitial::IsReady());
  // At a time scale of 0 the fallback waits for time to run.
  engine::Time::SetTimeScale(0);
  window->ActivateInterstitialWindow(true);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_FALSE(Shown()->FindChild("Simulation")->activeOwn()) << "hidden as it opens";
  Seconds(3);
  EXPECT_NE(Shown(), nullptr);
  engine::Time::SetTimeScale(1);
  Seconds(0.45);
  EXPECT_NE(Shown(), nullptr);
  Seconds(0.1);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(orders, (std::vector<std::string>{"open network", "close network"}));
  EXPECT_TRUE(IM::InterstitialTimerManager::TimeIsOver());
  EXPECT_TRUE(eventstest::JavaCalls("showInterstitial").empty());
}

TEST_F(NetworkWindowTest, AShownAdHoldsTheSoundAndItsCloseClosesTheWindowWithTheConfiguredCooldown) {
  Start(R"({"events": {"policy": {"answer": "accepted"}, "interstitial": {"showSeconds": 2}}})");
  IM::KfgInterstitialParser::InitInterstitials({data}, engine::JsonNode::Parse(R"({"network": {"interval": 45}})"));
  ASSERT_TRUE(QBEvents::Ad::Interstitial::IsReady());
  window->ActivateInterstitialWindow(true);
  EXPECT_EQ(eventstest::JavaCalls("showInterstitial").size(), 1u);
  EXPECT_EQ(StageDev::AnalyticsBridge::AnalyticsDictionaryExtensions::GetAnalyticsWord("name"), "network");
  Frames(2);  // "imp" arrives
  EXPECT_TRUE(engine::AudioListener::pause());
  EXPECT_EQ(Lines("[<color=green>Analytics</color>]:ads_show_fs"), 1);
  EXPECT_NE(Shown(), nullptr);
  Seconds(1);
  EXPECT_NE(Shown(), nullptr) << "up while the ad is";
  Seconds(1.1);  // "closed"
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(Lines("[<color=green>Analytics</color>]:ads_close_fs"), 1);
  EXPECT_NEAR(IM::InterstitialTimerManager::currentInterstitialCoolDown().RestOfTime(), 45, 0.2) << "started as the ad closed";
  EXPECT_EQ(eventstest::JavaCalls("showInterstitial").size(), 1u);
  // Closed, it no longer listens: a later ad of someone else's leaves it alone.
  EXPECT_EQ(QBEvents::Ad::Interstitial::Closed().Count(), 1u) << "the analytics front only";
}

}  // namespace
