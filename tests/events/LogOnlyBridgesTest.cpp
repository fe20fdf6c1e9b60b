// The log-only events bridges: every operation's line on each of the five platforms (its
// text, and whether it goes to the events logger or to the plain engine log), their fixed
// answers, silence with DebugMode off, and the mock's sample values.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EventsTestSupport.h"
#include "engine/device/Device.h"
#include "engine/device/NativePlugins.h"
#include "events/LogOnlyBridges.h"

namespace {

using QBEvents::INativeBridge;
using QBEvents::LogOnlyBridge;
using P = LogOnlyBridge::Platform;

// Checks the log-only bridges against one table of operations and one of platforms, crossing the
// two. A row calls its operation through the common interface, turns the answer into text with
// these Text overloads, and gives the line that most platforms write; a platform that differs has
// its whole line listed in the row. The tests make a fresh bridge per platform, run the rows
// through it and compare both answer and log. The mock's own answers are kept in a separate map,
// keyed by the row's operation name.
std::string Text(bool b) { return b ? "True" : "False"; }
std::string Text(int i) { return std::to_string(i); }
// Null and the empty string give different texts, null against a pair of quotes, so a bridge that
// answers the wrong one of the two fails.
std::string Text(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "null"; }

// Where a line goes: the events logger, the engine log, or nowhere.
enum class To { Logger, Engine, Nowhere };
// The text leaves out the events logger's "QBEvents: " prefix, which the test adds for To::Logger.
// A line for the engine log is compared as it stands.
struct Line {
  std::string text;  // the whole line after any prefix
  To to = To::Logger;
};

// One operation with what is expected of it. The text and to fields describe the common line,
// which gets the platform's head in front: "ShowInterstitial" becomes "Call tvOS.
// ShowInterstitial" on tvOS. An entry in differing replaces that line as a whole, head and
// destination included, and goes to the events logger unless it names another place. StartGDPR
// uses this the other way round: its common line goes to the engine log and the mock's entry sends
// it back to the logger.
struct Row {
  const char* operation;
  std::function<std::string(INativeBridge&)> call;  // its answer as text
  // Stays the same when the platform's line differs; a different answer from the mock comes from
  // kMockAnswers.
  std::string answer;
  std::string text;                     // after the platform head, on every platform not listed below
  std::map<P, Line> differing = {};     // whole lines where a platform differs
  To to = To::Logger;
};

// The expression is written in terms of b, the lambda's parameter. Commas inside the call's
// parentheses, as in the Share row with its braces, do not split the macro's argument.
#define OP(expr) [](INativeBridge& b) -> std::string { return expr; }
// For operations without a result: the empty text it returns matches the empty answer in the row.
#define VOID_OP(expr) [](INativeBridge& b) -> std::string { expr; return ""; }

// Built once, at the first call, and shared by both table tests. The answers are the common ones,
// so the mock's 540 for the banner width is not here; its log line needs no entry either, since it
// does not contain the number. The mock's interstitial delay does appear in its line and so has
// one.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"NewSceneEvent", VOID_OP(b.NewSceneEvent()), "", "NewSceneEvent", {{P::iOS, {"Call iOS. NewSceneEvent. Type: bool"}}}},
      {"PauseSceneEvent", VOID_OP(b.PauseSceneEvent()), "", "PauseSceneEvent"},
      {"ResumeSceneEvent", VOID_OP(b.ResumeSceneEvent()), "", "ResumeSceneEvent"},
      {"ApplicationInactiveEvent", VOID_OP(b.ApplicationInactiveEvent()), "", "ApplicationInactiveEvent"},
      {"OrientationChangeEvent", VOID_OP(b.OrientationChangeEvent()), "", "OrientationChangeEvent. orientation: Portrait"},
      {"AddAdListener", VOID_OP(b.AddAdListener("QBEvents", "video")), "",
       "AddAdListener. sceneObjectName: QBEvents; bannerType: video"},
      {"RemoveAdListener", VOID_OP(b.RemoveAdListener("QBEvents", "video")), "",
       "RemoveAdListener. sceneObjectName: QBEvents; bannerType: video"},
      {"EnableCross", VOID_OP(b.EnableCross("QBEvents")), "", "EnableCross. sceneObjectName: QBEvents"},
      {"SetBannerVisible", VOID_OP(b.SetBannerVisible(false)), "", "SetBannerVisible to False"},
      {"SetInterstitialListener", OP(Text(b.SetInterstitialListener("QBEvents"))), "False",
       "SetInterstitialListener. sceneObjectName: QBEvents",
       {{P::iOS, {"Call iOS. SetInterstitialListener. sceneObjectName: QBEvents; result: False"}}}},
      {"RemoveInterstitialListener", VOID_OP(b.RemoveInterstitialListener()), "", "RemoveInterstitialListener"},
      {"IsInterstitialReady", OP(Text(b.IsInterstitialReady())), "False", "IsInterstitialReady: False"},
      {"ShowInterstitial", VOID_OP(b.ShowInterstitial()), "", "ShowInterstitial"},
      {"setInterstitialDelay", OP(Text(b.setInterstitialDelay(30))), "False", "setInterstitialDelay: False",
       {{P::tvOS, {"Call tvOS. Bridge setInterstitialDelay: False"}},
        {P::iOS, {"Call iOS. Bridge setInterstitialDelay. result: False"}}}},
      {"getCurrentInterstitialDelay", OP(Text(b.getCurrentInterstitialDelay())), "0", "getCurrentInterstitialDelay: 0",
       {{P::Mock, {"Call Mock. getCurrentInterstitialDelay: 60"}}}},
      {"TimeAfterInterstitial", OP(Text(b.TimeAfterInterstitial())), "0", "TimeAfterInterstitial: 0"},
      {"ShowRewardedVideo", VOID_OP(b.ShowRewardedVideo()), "", "ShowRewardedVideo"},
      {"IsRewardedVideoReady", OP(Text(b.IsRewardedVideoReady())), "False", "IsRewardedVideoReady: False",
       {{P::tvOS, {"Call tvOS. Bridge IsRewardedVideoReady: False"}},
        {P::macOS, {"Call macOS. Bridge IsRewardedVideoReady: False"}},
        {P::iOS, {"Call iOS. Bridge IsRewardedVideoReady. result: False"}}}},
      {"IsCommercialReady", OP(Text(b.IsCommercialReady())), "False", "IsCommercialReady: False",
       {{P::macOS, {"Call macOS. Bridge IsCommercialReady: False"}}}},
      {"GetBannerWidth", OP(Text(b.GetBannerWidth())), "0", "GetBannerWidth",
       {{P::iOS, {"Call iOS. GetBannerWidth. result: 0"}}}},
      {"GetBannerHeight", OP(Text(b.GetBannerHeight())), "0", "GetBannerHeight",
       {{P::iOS, {"Call iOS. GetBannerHeight. result: 0"}}}},
      {"ShowPolicyContent", VOID_OP(b.ShowPolicyContent()), "", "ShowPolicyContent"},
      {"ShowRegisterPolicyContent", VOID_OP(b.ShowRegisterPolicyContent()), "", "ShowRegisterPolicyContent"},
      {"GetPrivacyUrl", OP(Text(b.GetPrivacyUrl())), "\"\"", "GetPrivacyUrl",
       {{P::UWP, {"Call UWP. GetPrivacyURL"}}, {P::macOS, {"Call macOS. GetPrivacyUrl: "}}}},
      {"GetEulaUrl", OP(Text(b.GetEulaUrl())), "\"\"", "GetEulaUrl", {{P::macOS, {"Call macOS. GetEulaUrl: "}}}},
      {"GetTosUrl", OP(Text(b.GetTosUrl())), "\"\"", "GetTosUrl", {{P::macOS, {"Call macOS. GetTosUrl: "}}}},
      {"GetRegisterText", OP(Text(b.GetRegisterText())), "\"\"", "GetRegisterText",
       {{P::macOS, {"Call macOS. GetRegisterText: "}}}},
      {"IsPolicyReady", OP(Text(b.IsPolicyReady())), "False", "IsPolicyReady: False"},
      {"StartGDPR", VOID_OP(b.StartGDPR()), "", "StartGDPR", {{P::Mock, {"Call Mock. StartGDPR", To::Logger}}},
       To::Engine},
      {"IsPolicyShown", OP(Text(b.IsPolicyShown())), "False", "IsPolicyShown",
       {{P::iOS, {"Call iOS. IsPolicyShown", To::Engine}}, {P::macOS, {"Call macOS. IsPolicyShown: False"}}}},
      {"IsBasePolicyRequired", OP(Text(b.IsBasePolicyRequired())), "False", "IsBasePolicyRequired",
       {{P::iOS, {"Call iOS. IsBasePolicyRequired", To::Engine}},
        {P::macOS, {"Call macOS. IsBasePolicyRequired: False"}}}},
      {"IsRegisterPolicyRequired", OP(Text(b.IsRegisterPolicyRequired())), "False", "IsRegisterPolicyRequired",
       {{P::iOS, {"Call iOS. IsRegisterPolicyRequired", To::Engine}},
        {P::macOS, {"Call macOS. IsRegisterPolicyRequired: False"}}}},
      {"IsBasePolicyAccepted", OP(Text(b.IsBasePolicyAccepted())), "False", "IsBasePolicyAccepted",
       {{P::iOS, {"Call iOS. IsBasePolicyAccepted", To::Engine}},
        {P::macOS, {"Call macOS. IsBasePolicyAccepted: False"}}}},
      {"IsRegisterPolicyAccepted", OP(Text(b.IsRegisterPolicyAccepted())), "False", "IsRegisterPolicyAccepted",
       {{P::iOS, {"Call iOS. IsRegisterPolicyAccepted", To::Engine}},
        {P::macOS, {"Call macOS. IsRegisterPolicyAccepted: False"}}}},
      {"IsRegisterPolicyRevoked", OP(Text(b.IsRegisterPolicyRevoked())), "False", "IsRegisterPolicyRevoked",
       {{P::iOS, {"Call iOS. IsRegisterPolicyRevoked", To::Engine}},
        {P::macOS, {"Call macOS. IsRegisterPolicyRevoked: False"}}}},
      {"GetPolicyError", OP(Text(b.GetPolicyError())), "\"\"", "GetPolicyError",
       {{P::iOS, {"Call iOS. GetPolicyError", To::Engine}}, {P::macOS, {"Call macOS. GetPolicyError: "}}}},
      {"CheckInternetAccess", VOID_OP(b.CheckInternetAccess("https://a.test")), "", "CheckInternetAccess",
       {{P::iOS, {"Call CheckInternetAccess"}}}},
      {"StartInternetChecking", VOID_OP(b.StartInternetChecking("https://a.test", 5)), "", "StartInternetChecking",
       {{P::iOS, {"Call StartInternetChecking"}}}},
      {"StopInternetChecking", VOID_OP(b.StopInternetChecking()), "", "StopInternetChecking",
       {{P::iOS, {"Call StopInternetChecking"}}}},
      {"GetSocialNetworks", OP(Text(b.GetSocialNetworks())), "\"\"", "GetSocialNetworks",
       {{P::Mock, {"", To::Nowhere}}}},
      {"Share", VOID_OP(b.Share("vk", {{"a", "b"}})), "", "Share"},
  };
  return rows;
}

// The head is what the platform's common lines start with, its trailing space included, since the
// row's text is joined straight on. Calling make gives a new bridge owned by the caller, so no
// state passes from one test to the next.
struct PlatformCase {
  P platform;
  const char* head;
  std::function<std::unique_ptr<LogOnlyBridge>()> make;
};
const std::vector<PlatformCase>& Platforms() {
  static const std::vector<PlatformCase> platforms = {
      {P::iOS, "Call iOS. ", [] { return std::make_unique<QBEvents::iOSBridge>(); }},
      {P::tvOS, "Call tvOS. ", [] { return std::make_unique<QBEvents::tvOSBridge>(); }},
      {P::macOS, "Call macOS. ", [] { return std::make_unique<QBEvents::MacBridge>(); }},
      {P::UWP, "Call UWP. ", [] { return std::make_unique<QBEvents::UWPBridge>(); }},
      {P::Mock, "Call Mock. ", [] { return std::make_unique<QBEvents::MockBridge>(); }},
  };
  return platforms;
}

// The mock's sample answers, where they differ from the defaults (screen 1080 wide).
const std::map<std::string, std::string> kMockAnswers = {
    {"GetBannerWidth", "540"},
    {"GetBannerHeight", "168"},
    {"getCurrentInterstitialDelay", "60"},
    {"GetSocialNetworks", "\"[\"facebook\",\"vk\",\"twitter\"]\""},
};

using LogOnlyBridgesTest = eventstest::EventsTest;

TEST_F(LogOnlyBridgesTest, EachPlatformWritesItsOwnLineAndAnswersItsFixedValue) {
  // Guards the table against a lost row. Adding an operation means adding its row and raising this
  // number.
  ASSERT_EQ(Rows().size(), 41u);
  for (const PlatformCase& platform : Platforms()) {
    auto bridge = platform.make();
    ASSERT_EQ(bridge->platform(), platform.platform);
    // Without this the bridges answer but write nothing, as the next test shows.
    bridge->SetDebugMode(true);
    for (const Row& row : Rows()) {
      SCOPED_TRACE(std::string(platform.head) + row.operation);
      Line expected{platform.head + row.text, row.to};
      // Replaces text and destination together. On iOS, CheckInternetAccess expects "Call
      // CheckInternetAccess" with no platform name, which the common head could not produce.
      if (auto it = row.differing.find(platform.platform); it != row.differing.end()) expected = it->second;
      std::string answer = row.answer;
      // The map is asked with count first because at throws for a missing key. The banner sizes in
      // it assume a screen 1080 wide, and this test sets no size itself, so it relies on the one
      // the fixture leaves.
      if (platform.platform == P::Mock && kMockAnswers.count(row.operation)) answer = kMockAnswers.at(row.operation);
      // Cleared before each call, so the comparison also fails if an operation writes a second
      // line.
      log.Clear();
      EXPECT_EQ(row.call(*bridge), answer);
      switch (expected.to) {
        // Compares the whole capture, so a stray line elsewhere in the log fails too.
        case To::Logger: EXPECT_EQ(log.all, std::vector<std::string>{"QBEvents: " + expected.text}); break;
        case To::Engine: EXPECT_EQ(log.logs, std::vector<std::string>{expected.text}); break;
        // The mock's GetSocialNetworks: it answers its sample list, checked above, and writes
        // nothing.
        case To::Nowhere: EXPECT_TRUE(log.all.empty()); break;
      }
    }
  }
  // Looks at the calls to any native class, gathered over all platforms and rows.
  EXPECT_TRUE(engine::NativeRegistry::Calls().empty()) << "nothing reaches native code";
}

TEST_F(LogOnlyBridgesTest, WithDebugOffNothingIsWrittenAndTheAnswersStay) {
  for (const PlatformCase& platform : Platforms()) {
    // SetDebugMode is not called here: a new bridge has to start silent by itself.
    auto bridge = platform.make();
    log.Clear();
    for (const Row& row : Rows()) {
      std::string answer = row.answer;
      if (platform.platform == P::Mock && kMockAnswers.count(row.operation)) answer = kMockAnswers.at(row.operation);
      EXPECT_EQ(row.call(*bridge), answer) << platform.head << row.operation;
    }
    // Checked once per platform, after its rows, since a single line from any of them is a
    // failure.
    EXPECT_TRUE(log.all.empty()) << platform.head;
  }
}

TEST_F(LogOnlyBridgesTest, TheMockBannerFollowsTheScreenWidthInWholePixels) {
  QBEvents::MockBridge mock;
  // The width is half the screen's, cut down: 321 / 2 = 160. The heights fit 50/320 of the screen
  // width, also cut down: 1080 * 50 / 320 = 168.75 gives 168, 1920 gives exactly 300, and 321
  // gives 50.
  for (auto [width, bannerWidth, bannerHeight] : {std::tuple{1080, 540, 168}, std::tuple{1920, 960, 300},
                                                 std::tuple{321, 160, 50}}) {
    // The screen height stays at 700 throughout, so the changes in the banner come from the width
    // alone. The size is set after the mock is made, which shows that the mock reads it at each
    // request.
    engine::Device::SetScreenSize(width, 700);
    EXPECT_EQ(mock.GetBannerWidth(), bannerWidth) << width;
    EXPECT_EQ(mock.GetBannerHeight(), bannerHeight) << width;
  }
}

}  // namespace
