// Whole roads through the started events component and the simulated plug-in at 1/60 s, as
// the app sees them through the facades: an interstitial from ready to closed and ready
// again, a failed load, a rewarded video, consent, internet and sharing, an ad that a time
// scale of 0 does not hold; then the same requests over the mock bridge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EventsTestSupport.h"
#include "engine/time/Time.h"
#include "events/Ad.h"
#include "events/Internet.h"
#include "events/LogOnlyBridges.h"
#include "events/NativeBridge.h"
#include "events/Policy.h"
#include "events/Sharing.h"

namespace {

using QBEvents::Ad;
using QBEvents::Internet;
using QBEvents::Policy;
using QBEvents::Sharing;

class AdScenarioTest : public eventstest::EventsTest {
 protected:
  // Each event as "<frame> <name>", in the order raised.
  void ListenToAll() {
    eventstest::ListenToFacades([this](const std::string& name) {
      seen.push_back(std::to_string(engine::Time::frameCount()) + " " + name);
    });
  }
  // Starts the component under the settings and takes what its start brings.
  void Start(const std::string& settings) {
    Settings(settings);
    ListenToAll();
    StartComponent();
    Frames(1);
  }
  // Frames until the frame count is `frame`.
  void RunTo(long frame) {
    while (engine::Time::frameCount() < frame) Frames(1);
  }
  std::vector<std::string> Take() { return std::exchange(seen, {}); }

  std::vector<std::string> seen;
};

TEST_F(AdScenarioTest, AnInterstitialIsShownForFiveRealSecondsThenReadyAgain) {
  Start(R"({"events": {"policy": {"answer": "accepted"}, "interstitial": {"commercial": true}}})");
  // Registered in frame 1 (the reader's first run): ready the frame after.
  EXPECT_EQ(Take(), (std::vector<std::string>{"2 Interstitial.Ready", "2 Interstitial.CommercialReady",
                                              "2 RewardedVideo.Ready", "2 Policy.Ready"}));
  EXPECT_TRUE(Ad::Interstitial::IsReady());
  EXPECT_TRUE(Ad::Interstitial::IsCommercialReady());
  RunTo(10);
  Ad::Interstitial::Show();  // in frame 10's aftermath: its messages arrive at frame 11
  EXPECT_FALSE(Ad::Interstitial::IsReady()) << "not ready at once";
  EXPECT_FALSE(Ad::Interstitial::IsCommercialReady());
  ASSERT_TRUE(engine::EventsPlugin::AdShowing());
  EXPECT_EQ(engine::EventsPlugin::AdShowing()->kind, "Interstitial");
  RunTo(12);
  EXPECT_EQ(Take(), std::vector<std::string>{"11 Interstitial.Impression"});
  // Real time goes on at a time scale of 0: the pause does not hold the ad.
  engine::Time::SetTimeScale(0);
  RunTo(200);
  EXPECT_NEAR(engine::EventsPlugin::AdShowing()->secondsLeft, 5.0 - 190.0 / 60, 1e-9);
  RunTo(309);
  EXPECT_TRUE(Take().empty());
  // 5 s after the show is frame 310: "closed" goes then and arrives one frame later,
  // followed by the next load, which is ready at once.
  RunTo(311);
  EXPECT_EQ(Take(), (std::vector<std::string>{"311 Interstitial.Closed", "311 Interstitial.Ready",
                                              "311 Interstitial.CommercialReady"}));
  EXPECT_FALSE(engine::EventsPlugin::AdShowing());
  EXPECT_TRUE(Ad::Interstitial::IsReady());
  EXPECT_EQ(Ad::Interstitial::TimeAfterInterstitial(), 0);
}

TEST_F(AdScenarioTest, AFailedLoadReportsItsCodeAndAShowThenFails) {
  Start(R"({"events": {"interstitial": {"load": "failed", "readyAfter": 1, "failCode": 7}}})");
  Take();
  EXPECT_TRUE(QBEvents::NativeBridge::SetInterstitialListener("QBEvents"));
  Ad::Interstitial::Show();
  Frames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{"3 Interstitial.Unknown"}) << "a show while not ready: \"failed\"";
  EXPECT_EQ(eventstest::SentMessages().back().find(R"(\"event\":\"failed\",\"code\":7)") != std::string::npos, true);
  RunTo(70);
  // Registered at frame 1 (real time 1/60): the load ends 1 s later, at frame 61.
  EXPECT_EQ(Take(), std::vector<std::string>{"62 InterstitialFailed"});
  EXPECT_FALSE(Ad::Interstitial::IsReady());

  // A load that succeeds tells the interstitial listener too.
  Settings(R"({"events": {"interstitial": {"load": "ready", "readyAfter": 0.5}}})");  // a new plug-in state
  engine::NativeRegistry::ClearCalls();
  QBEvents::NativeBridge::SetInterstitialListener("QBEvents");
  QBEvents::NativeBridge::AddAdListener("QBEvents", "interstitial");
  RunTo(110);
  EXPECT_EQ(Take(), (std::vector<std::string>{"101 Interstitial.Ready", "101 InterstitialLoaded"}));
}

TEST_F(AdScenarioTest, ARewardedVideoGrantsItsRewardBeforeItCloses) {
  Start(R"({"events": {"rewarded": {"reward": 2, "showSeconds": 1}}})");
  Take();
  ASSERT_TRUE(Ad::RewardedVideo::IsReady());
  Ad::RewardedVideo::Show();
  RunTo(70);
  EXPECT_EQ(Take(), (std::vector<std::string>{"3 RewardedVideo.Impression", "63 RewardedVideo.Success(2)",
                                              "63 RewardedVideo.Closed", "63 RewardedVideo.Ready"}));

  Settings(R"({"events": {"rewarded": {"reward": null, "showSeconds": 0}}})");
  QBEvents::NativeBridge::AddAdListener("QBEvents", "rewardedVideo");
  Frames(1);
  Take();
  Ad::RewardedVideo::Show();
  Frames(3);
  const std::vector<std::string> after = Take();
  ASSERT_EQ(after.size(), 3u) << "no reward: no success";
  EXPECT_NE(after[1].find("RewardedVideo.Closed"), std::string::npos);
}

TEST_F(AdScenarioTest, ConsentInternetAndSharingAnswerAsSet) {
  Start(R"({"events": {"policy": {"answer": "accepted", "privacyUrl": "https://example.org/privacy"},
                       "share": {"result": "error", "errorText": "no app", "networks": ["vk"]}}})");
  Take();
  EXPECT_TRUE(Policy::IsReady());
  EXPECT_EQ(Policy::GetPrivacyUrl(), std::optional<std::string>("https://example.org/privacy"));
  Policy::ShowPolicyContent();
  Policy::ShowRegisterPolicyContent();
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"3 Policy.Shown", "3 Policy.Accepted(base)", "3 Policy.Shown",
                                              "3 Policy.Accepted(register)"}));

  Internet::CheckInternetAccess("https://example.org");
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Internet::CheckInternetAccess("https://example.org");
  Frames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"4 Internet.Succeeded", "4 Internet.NotEstablished"}));
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  Internet::StartInternetChecking("https://example.org", 2);
  RunTo(250);
  Internet::StopInternetChecking();
  RunTo(400);
  EXPECT_EQ(Take(), (std::vector<std::string>{"5 Internet.Succeeded", "125 Internet.Succeeded",
                                              "245 Internet.Succeeded"}));

  EXPECT_EQ(Sharing::GetSocialNetworks(), std::vector<std::string>{"vk"});
  Sharing::Share("vk", {{"text", "12 of 198"}});
  Frames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{"401 Sharing.Error(\"no app\")"});
}

TEST_F(AdScenarioTest, AConsentLeftToThePersonWaitsForTheirAnswer) {
  Start(R"({"events": {}})");
  Take();
  Policy::ShowRegisterPolicyContent();
  Frames(5);
  // "shown" when the screen comes up, the frame after the show.
  EXPECT_EQ(Take(), std::vector<std::string>{"4 Policy.Shown"}) << "nothing follows until the person answers";
  EXPECT_TRUE(engine::EventsPlugin::IsPolicyAwaitingPerson());
  EXPECT_TRUE(engine::EventsPlugin::AnswerPolicy("revoked"));
  EXPECT_FALSE(engine::EventsPlugin::AnswerPolicy("accepted")) << "one answer per show";
  Frames(1);
  EXPECT_EQ(Take(), std::vector<std::string>{"8 Policy.Revoked(register)"});
}

TEST_F(AdScenarioTest, OverTheMockTheRequestsAnswerItsSamplesAndNothingArrives) {
  Start(R"({"events": {"policy": {"answer": "accepted"}}})");
  Take();
  QBEvents::NativeBridge::SetBridgeForTests(std::make_unique<QBEvents::MockBridge>());
  engine::NativeRegistry::ClearCalls();
  EXPECT_FALSE(Ad::Interstitial::IsReady());
  Ad::Interstitial::Show();
  Ad::RewardedVideo::Show();
  Policy::ShowPolicyContent();
  Internet::CheckInternetAccess("https://example.org");
  Sharing::Share("vk", {});
  RunTo(400);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(engine::NativeRegistry::Calls().empty());
  EXPECT_EQ(Ad::Banner::GetBannerWidth(), 540);
  EXPECT_EQ(Ad::Banner::GetBannerHeight(), 168);
  EXPECT_EQ(Ad::Interstitial::getCurrentInterstitialDelay(), 60);
  EXPECT_EQ(Sharing::GetSocialNetworks(), (std::vector<std::string>{"facebook", "vk", "twitter"}));
}

}  // namespace
