// The Android events bridge over the Java-bridge stand-in: every operation's Java method and
// arguments, its answer, its default when Java throws, its debug line and where that goes;
// the class handle made inside the first call's guard; Share's Java objects released on
// every path. Also the dispatcher's choice of bridge and its list of networks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EventsTestSupport.h"
#include "engine/device/JavaBridge.h"
#include "events/AndroidBridge.h"
#include "events/LogOnlyBridges.h"
#include "events/NativeBridge.h"

namespace {

using engine::JavaValue;
using engine::NativeRegistry;
using QBEvents::AndroidBridge;
using QBEvents::INativeBridge;
using QBEvents::NativeBridge;

// Scripted answers, throws and recorded calls are all looked up under this class name.
constexpr const char* kClass = "com.qzn.events.Event";

// These overloads let OP take whatever type an operation answers. The capitalised words match the
// debug lines and the logged arguments. A string literal passed here would pick this bool
// overload, because pointer to bool wins over the conversion to optional.
std::string Text(bool b) { return b ? "True" : "False"; }
std::string Text(int i) { return std::to_string(i); }
// The quotes keep an empty text ("\"\"") apart from no value at all ("null"); the text operations'
// fallbacks depend on that difference.
std::string Text(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "null"; }

// Where an operation's debug lines go: Logger lines carry the "QBEvents: " prefix, Engine lines
// are written bare.
enum class Channel { Logger, Engine };

// One operation with what it must do on success and after a throw. Rows are filled by position and
// the last two fields have defaults, so a row that needs failLine has to spell out its channel as
// well.
struct Row {
  const char* operation;
  std::function<std::string(INativeBridge&)> call;  // the operation; its answer as text ("" for none)
  const char* java;                                 // the Java method; "" for none
  std::string args;                                 // its arguments as the call log shows them
  // Left as {} it holds monostate, and the test then scripts no return for the method.
  JavaValue scripted;                               // what the plug-in answers
  std::string answer;                               // what the operation answers then
  // Not read for rows without a Java method, which end before the throwing pass; that is why
  // IsPolicyShown can leave it empty while its answer is "False".
  std::string fallback;                             // what it answers when Java throws
  std::vector<std::string> lines;                   // its debug lines, with the scripted answer
  Channel channel = Channel::Logger;
  // Empty means the lines are the same after a throw, as for GetBannerWidth, whose line does not
  // show the number.
  std::string failLine = "";  // its last debug line after a throw, where it shows the answer
};

// The expression must call the bridge by the name b, the lambda's parameter. Commas in it are fine
// only inside parentheses, as in b.Share("vk", {{"text", "hello"}}); braces alone would not stop
// the macro from splitting its argument there.
#define OP(expr) [](INativeBridge& b) -> std::string { return expr; }
// For operations that return nothing: the empty text matches the row's empty answer and fallback.
#define VOID_OP(expr) [](INativeBridge& b) -> std::string { expr; return ""; }

// Built on the first call and kept, so both tests that walk the table share one list.
const std::vector<Row>& Rows() {
  // Scripted answers differ from the defaults, so neither can pass for the other: true against
  // False, 7 against 0, "s" against the empty text. For IsInterstitialReady a scripted true
  // answers "True" and logs ": True"; a throw answers "False" and logs ": False".
  static const std::vector<Row> rows = {
      {"NewSceneEvent", VOID_OP(b.NewSceneEvent()), "newScene", "", {}, "", "",
       {"Call Android. NewScene. From: com.qzn.events.Event.newScene", "Type: bool"}},
      {"PauseSceneEvent", VOID_OP(b.PauseSceneEvent()), "pauseScene", "", {}, "", "", {"Call Android. PauseSceneEvent"}},
      {"ResumeSceneEvent", VOID_OP(b.ResumeSceneEvent()), "resumeScene", "", {}, "", "",
       {"Call Android. ResumeSceneEvent"}},
      {"ApplicationInactiveEvent", VOID_OP(b.ApplicationInactiveEvent()), "applicationInactive", "", {}, "", "",
       {"Call Android. ApplicationInactiveEvent"}},
      {"OrientationChangeEvent", VOID_OP(b.OrientationChangeEvent()), "", "", {}, "", "",
       {"Call Android. OrientationChangeEvent. orientation: Portrait"}},
      {"AddAdListener", VOID_OP(b.AddAdListener("QBEvents", "banner")), "addAdListener", "\"QBEvents\", \"banner\"",
       true, "", "", {"TRYING TO ADD LISTENER", "Call Android. AddAdListener. sceneObjectName: QBEvents; bannerType: banner"}},
      {"RemoveAdListener", VOID_OP(b.RemoveAdListener("QBEvents", "video")), "removeAdListener",
       "\"QBEvents\", \"video\"", true, "", "",
       {"Call Android. RemoveAdListener. sceneObjectName: QBEvents; bannerType: video"}},
      {"EnableCross", VOID_OP(b.EnableCross("QBEvents")), "enableCross", "\"QBEvents\", \"onCrossClicked\"", {}, "",
       "", {"Call Android. EnableCross. sceneObjectName: QBEvents"}},
      {"SetBannerVisible", VOID_OP(b.SetBannerVisible(true)), "setBannerVisible", "True", {}, "", "",
       {"Call Android. SetBannerVisible to True"}},
      {"SetInterstitialListener", OP(Text(b.SetInterstitialListener("QBEvents"))), "setInterstitialListener",
       "\"QBEvents\"", true, "True", "False", {"Call Android. SetInterstitialListener. sceneObjectName: QBEvents"}},
      {"RemoveInterstitialListener", VOID_OP(b.RemoveInterstitialListener()), "removeInterstitialListener", "", {}, "",
       "", {"Call Android. RemoveInterstitialListener"}},
      {"IsInterstitialReady", OP(Text(b.IsInterstitialReady())), "isInterstitialReady", "", true, "True", "False",
       {"Call Android. IsInterstitialReady: True"}, Channel::Logger, "Call Android. IsInterstitialReady: False"},
      {"ShowInterstitial", VOID_OP(b.ShowInterstitial()), "showInterstitial", "", {}, "", "",
       {"Call Android. ShowInterstitial"}},
      {"setInterstitialDelay", OP(Text(b.setInterstitialDelay(45))), "setInterstitialDelay", "45", true, "True",
       "False", {"Call Android. setInterstitialDelay: True"}, Channel::Logger, "Call Android. setInterstitialDelay: False"},
      {"getCurrentInterstitialDelay", OP(Text(b.getCurrentInterstitialDelay())), "getCurrentInterstitialDelay", "", 7,
       "7", "0", {"Call Android. getCurrentInterstitialDelay: 7"}, Channel::Logger,
       "Call Android. getCurrentInterstitialDelay: 0"},
      {"TimeAfterInterstitial", OP(Text(b.TimeAfterInterstitial())), "timeAfterInterstitial", "", 7, "7", "0",
       {"Call Android. TimeAfterInterstitial: 7"}, Channel::Logger, "Call Android. TimeAfterInterstitial: 0"},
      {"ShowRewardedVideo", VOID_OP(b.ShowRewardedVideo()), "showRewardedVideo", "", {}, "", "",
       {"Call Android. ShowRewardedVideo"}},
      {"IsRewardedVideoReady", OP(Text(b.IsRewardedVideoReady())), "isRewardedVideoReady", "", true, "True", "False",
       {"Call Android. IsRewardedVideoReady: True"}, Channel::Logger, "Call Android. IsRewardedVideoReady: False"},
      {"IsCommercialReady", OP(Text(b.IsCommercialReady())), "isCommercialInterstitialReady", "", true, "True",
       "False", {"Call Android. IS_COMMERCIAL_READY: True"}, Channel::Logger, "Call Android. IS_COMMERCIAL_READY: False"},
      {"GetBannerWidth", OP(Text(b.GetBannerWidth())), "getBannerWidth", "", 7, "7", "0",
       {"Call Android. GetBannerWidth"}},
      {"GetBannerHeight", OP(Text(b.GetBannerHeight())), "getBannerHeight", "", 7, "7", "0",
       {"Call Android. GetBannerHeight"}},
      {"ShowPolicyContent", VOID_OP(b.ShowPolicyContent()), "showPolicyContent", "", {}, "", "",
       {"Call Android. ShowPolicyContent"}},
      {"ShowRegisterPolicyContent", VOID_OP(b.ShowRegisterPolicyContent()), "showRegisterPolicyContent", "", {}, "",
       "", {"Call Android. ShowRegisterPolicyContent"}},
      {"GetPrivacyUrl", OP(Text(b.GetPrivacyUrl())), "getPrivacyUrl", "", std::string("s"), "\"s\"", "\"\"",
       {"Call Android. GetPrivacyUrl"}},
      {"GetEulaUrl", OP(Text(b.GetEulaUrl())), "getEulaUrl", "", std::string("s"), "\"s\"", "\"\"",
       {"Call Android. GetEulaUrl"}},
      {"GetTosUrl", OP(Text(b.GetTosUrl())), "getTosUrl", "", std::string("s"), "\"s\"", "\"\"",
       {"Call Android. GetTosUrl"}},
      {"GetRegisterText", OP(Text(b.GetRegisterText())), "getRegisterText", "", std::string("s"), "\"s\"", "\"\"",
       {"Call Android. GetRegisterText"}},
      {"IsPolicyReady", OP(Text(b.IsPolicyReady())), "isPolicyReady", "", true, "True", "False",
       {"Call Android. IsPolicyReady: True"}, Channel::Logger, "Call Android. IsPolicyReady: False"},
      {"StartGDPR", VOID_OP(b.StartGDPR()), "", "", {}, "", "", {"Call Android. StartGDPR"}, Channel::Engine},
      {"IsPolicyShown", OP(Text(b.IsPolicyShown())), "", "", {}, "False", "", {"Call Android. IsPolicyShown"},
       Channel::Engine},
      {"IsBasePolicyRequired", OP(Text(b.IsBasePolicyRequired())), "", "", {}, "False", "",
       {"Call Android. IsBasePolicyRequired"}, Channel::Engine},
      {"IsRegisterPolicyRequired", OP(Text(b.IsRegisterPolicyRequired())), "", "", {}, "False", "",
       {"Call Android. IsRegisterPolicyRequired"}, Channel::Engine},
      {"IsBasePolicyAccepted", OP(Text(b.IsBasePolicyAccepted())), "", "", {}, "False", "",
       {"Call Android. IsBasePolicyAccepted"}, Channel::Engine},
      {"IsRegisterPolicyAccepted", OP(Text(b.IsRegisterPolicyAccepted())), "", "", {}, "False", "",
       {"Call Android. IsRegisterPolicyAccepted"}, Channel::Engine},
      {"IsRegisterPolicyRevoked", OP(Text(b.IsRegisterPolicyRevoked())), "", "", {}, "False", "",
       {"Call Android. IsRegisterPolicyRevoked"}, Channel::Engine},
      {"GetPolicyError", OP(Text(b.GetPolicyError())), "", "", {}, "\"\"", "", {"Call Android. GetPolicyError"},
       Channel::Engine},
      {"CheckInternetAccess", VOID_OP(b.CheckInternetAccess("https://a.test")), "checkInternetAccess",
       "\"https://a.test\"", {}, "", "", {"Call Android. CheckInternetAccess"}},
      {"StartInternetChecking", VOID_OP(b.StartInternetChecking("https://a.test", 5)), "startInternetChecking",
       "\"https://a.test\", 5", {}, "", "", {"Call Android. StartInternetChecking"}},
      {"StopInternetChecking", VOID_OP(b.StopInternetChecking()), "stopInternetChecking", "", {}, "", "",
       {"Call Android. StopInternetChecking"}},
      {"GetSocialNetworks", OP(Text(b.GetSocialNetworks())), "getSocialNetworks", "", std::string("[\"vk\"]"),
       "\"[\"vk\"]\"", "\"\"", {"Call Android. GetSocialNetworks"}},
      {"Share", VOID_OP(b.Share("vk", {{"text", "hello"}})), "share", "\"vk\", <java.util.HashMap>", {}, "", "",
       {"Call Android. Share"}},
  };
  return rows;
}

class AndroidBridgeTest : public eventstest::EventsTest {
 protected:
  // The lines as the log shows them: the events logger's with its prefix.
  static std::vector<std::string> Shown(const Row& row, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(row.channel == Channel::Engine ? l : "QBEvents: " + l);
    return out;
  }
  // Picks the bridge's lines out of the whole log in their order and leaves exceptions out.
  // Unprefixed "Call Android." and "Type: " lines are kept too, so a line sent to the wrong
  // channel causes a mismatch and does not vanish from the comparison. rfind with position 0 is a
  // starts-with test.
  std::vector<std::string> OurLines() const {
    std::vector<std::string> out;
    for (const auto& l : log.all)
      if (l.rfind("QBEvents: ", 0) == 0 || l.rfind("Call Android.", 0) == 0 || l.rfind("Type: ", 0) == 0)
        out.push_back(l);
    return out;
  }
};

TEST_F(AndroidBridgeTest, EveryOperationCallsItsJavaMethodAndWritesItsLineAfterIt) {
  // A row added or removed has to change this number too.
  ASSERT_EQ(Rows().size(), 41u);
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.operation);
    // A new bridge for each row starts with debug off, so it is switched on; then calls and log
    // are emptied, leaving only this row's traces to compare.
    AndroidBridge bridge;
    bridge.SetDebugMode(true);
    NativeRegistry::ClearCalls();
    log.Clear();
    // Rows without a Java method or without an answer have nothing to script.
    if (*row.java && !std::holds_alternative<std::monostate>(row.scripted))
      NativeRegistry::SetReturn(kClass, row.java, row.scripted);
    EXPECT_EQ(row.call(bridge), row.answer);
    // The call as the log spells it, such as setInterstitialDelay(45). For a row without a Java
    // method the list is empty, which proves that the operation stays out of Java.
    const std::vector<std::string> expectedCalls =
        *row.java ? std::vector<std::string>{std::string(row.java) + "(" + row.args + ")"} : std::vector<std::string>{};
    EXPECT_EQ(eventstest::JavaCalls(), expectedCalls);
    std::vector<std::string> lines = row.lines;
    // Here the list of plain logs is compared whole, so one extra line would fail too.
    if (row.channel == Channel::Engine) {
      EXPECT_EQ(log.logs, lines) << "plain engine lines, no prefix";
    } else {
      EXPECT_EQ(OurLines(), Shown(row, lines));
    }
    // Nothing can throw where no Java method is called.
    if (!*row.java) continue;

    // Java throws: the exception is logged, the default answered, and the line follows.
    NativeRegistry::SetThrow(kClass, row.java, "java.lang.IllegalStateException: plug-in down");
    // Drops the lines of the first pass, so that the lists below hold the failing call alone. The
    // same bridge is used again, with its class already looked up, so the exception comes from the
    // method itself.
    log.Clear();
    EXPECT_EQ(row.call(bridge), row.fallback);
    EXPECT_EQ(log.exceptions, std::vector<std::string>{"java.lang.IllegalStateException: plug-in down"});
    // Only the last line can show the answer; lines before it stay as they are.
    if (!row.failLine.empty()) lines.back() = row.failLine;
    std::vector<std::string> expected = Shown(row, lines);
    // This operation reports its failure with a line of its own, between "TRYING TO ADD LISTENER"
    // and the "Call Android" line, hence the insert at index 1.
    if (std::string(row.operation) == "AddAdListener")
      expected.insert(expected.begin() + 1, "QBEvents: EXCEPTION AT ADD LISTENER");
    EXPECT_EQ(OurLines(), expected);
    // Guards back() on the next line, which is undefined on an empty list.
    ASSERT_FALSE(log.all.empty());
    EXPECT_EQ(log.all.back(), expected.back()) << "the debug line comes after the failure";
    // Ends the scripted throw with its row.
    NativeRegistry::ClearScript(kClass, row.java);
  }
  // Covers both passes of every row, so a reference kept on the failing path would show here as
  // well.
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);
}

TEST_F(AndroidBridgeTest, WithDebugOffOnlyTheListenerLineAndFailuresAreWritten) {
  AndroidBridge bridge;
  log.Clear();
  // The answers are ignored; only what gets written matters. The whole log is compared next, so an
  // exception or a warning from any row would fail as well.
  for (const Row& row : Rows()) row.call(bridge);
  EXPECT_EQ(log.all, std::vector<std::string>{"QBEvents: TRYING TO ADD LISTENER"});

  NativeRegistry::SetThrow(kClass, "isInterstitialReady", "java.lang.RuntimeException: no");
  log.Clear();
  EXPECT_FALSE(bridge.IsInterstitialReady());
  // The exception is written although debug is off, and no "Call Android" line follows it.
  EXPECT_EQ(log.all, std::vector<std::string>{"java.lang.RuntimeException: no"});
}

TEST_F(AndroidBridgeTest, AMissingClassIsOneExceptionForTheRunAndEveryCallAnswersItsDefault) {
  // Must come before the bridge's first call, because the outcome of that lookup is kept.
  NativeRegistry::Unregister(kClass);
  AndroidBridge bridge;
  bridge.SetDebugMode(true);
  log.Clear();
  // The first call of the run looks the class up, whichever it is: Share too.
  bridge.Share("vk", {{"a", "b"}});
  EXPECT_EQ(log.exceptions, std::vector<std::string>{"java.lang.ClassNotFoundException: com.qzn.events.Event"});
  EXPECT_TRUE(NativeRegistry::CallsOf("java.util.HashMap").empty()) << "no map before the class";
  // Even with no class to call, the debug line is still written, and last.
  EXPECT_EQ(log.all.back(), "QBEvents: Call Android. Share");

  engine::EventsPlugin::Register({});  // the class comes back: this bridge keeps its verdict
  // Emptied so that a second ClassNotFoundException from the calls below would be seen.
  log.Clear();
  EXPECT_FALSE(bridge.IsInterstitialReady());
  EXPECT_EQ(bridge.getCurrentInterstitialDelay(), 0);
  // The default is a present but empty text, not a missing value.
  EXPECT_EQ(bridge.GetTosUrl(), std::optional<std::string>(""));
  bridge.AddAdListener("QBEvents", "banner");
  EXPECT_TRUE(log.exceptions.empty());
  // The class is registered again, yet no call reaches it: the failed lookup is not repeated.
  EXPECT_TRUE(eventstest::JavaCalls().empty());
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);
}

TEST_F(AndroidBridgeTest, ShareHandsTheParametersInOrderAndReleasesEveryObject) {
  AndroidBridge bridge;
  // The first call of the run is the share: it makes the handle and reaches the plug-in.
  bridge.Share("facebook", {{"title", "My map"}, {"text", "12 of 198"}});
  // This copy of the recorded calls keeps the map argument within reach after the bridge has
  // released its own references.
  const auto shares = NativeRegistry::CallsOf(kClass, "share");
  ASSERT_EQ(shares.size(), 1u);
  auto* map = dynamic_cast<engine::JavaHashMap*>(std::get<engine::JavaObject>(shares[0].args[1]).Instance().get());
  ASSERT_NE(map, nullptr);
  // Has to hold before Entries()[0] is read below.
  ASSERT_EQ(map->Entries().size(), 2u);
  // Keys travel as Java string objects, not as plain text values.
  EXPECT_EQ(engine::JavaDebugString(map->Entries()[0].first), "<java.lang.String>");
  EXPECT_EQ(map->GetText("title"), "My map");
  EXPECT_EQ(map->GetText("text"), "12 of 198");
  // One put for each parameter.
  EXPECT_EQ(NativeRegistry::CallsOf("java.util.HashMap", "put").size(), 2u);
  // Counted while the bridge is still alive, so no release is left to its destructor.
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);
}

// A map whose second "put" fails, in place of the built-in one.
struct SecondPutFails : engine::JavaHashMap {
  // Counts for one map only; each map built by the factory starts again at 0.
  int puts = 0;
  engine::JavaValue Call(const std::string& method, const engine::JavaArgs& args) override {
    // The && order matters: the counter moves only for "put", so other calls do not bring the
    // failure forward. With a, b and c, the put of a succeeds and that of b throws.
    if (method == "put" && ++puts == 2) throw engine::JavaException("java.lang.OutOfMemoryError: put");
    return JavaHashMap::Call(method, args);
  }
};

TEST_F(AndroidBridgeTest, AFailingPutEndsTheShareWithNothingSentAndNothingHeld) {
  // Takes the place of the class Share builds its parameters in. The explicit
  // shared_ptr<JavaInstance> makes the lambda return the base pointer, not one to SecondPutFails.
  NativeRegistry::Register("java.util.HashMap", engine::NativeClass{{}, [](const engine::JavaArgs&) {
                                                  return std::shared_ptr<engine::JavaInstance>(
                                                      std::make_shared<SecondPutFails>());
                                                }});
  AndroidBridge bridge;
  bridge.Share("vk", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  // The map was half filled when the put failed; a share carrying only "a" must not go out.
  EXPECT_TRUE(NativeRegistry::CallsOf(kClass, "share").empty());
  EXPECT_EQ(log.exceptions, std::vector<std::string>{"java.lang.OutOfMemoryError: put"});
  // Whatever was created before the exception has to be released while it unwinds.
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);
}

TEST_F(AndroidBridgeTest, TheDispatcherMakesTheAndroidBridgeAndReadsTheNetworkList) {
  // No bridge has been set here, so the dispatcher makes its own; the cast shows which kind it
  // chose.
  EXPECT_NE(dynamic_cast<AndroidBridge*>(&NativeBridge::Bridge()), nullptr);
  // Set through the dispatcher on the bridge it now holds; the last check of this test relies on
  // that.
  NativeBridge::SetDebugMode(true);
  EXPECT_TRUE(NativeBridge::GetDebugMode());

  struct Case {
    JavaValue answer;
    std::vector<std::string> names;
    // Whether reading the answer must write a warning; an empty list alone does not tell a bad
    // answer from no networks.
    bool warned;
  };
  // An array gives its elements as text, so 1 becomes "1" and true becomes "true". Empty text and
  // null mean no networks and pass quietly. An object or a bare word is not a list: the result is
  // empty too, but with a warning.
  const std::vector<Case> cases = {
      {std::string("[\"facebook\",\"vk\",\"twitter\"]"), {"facebook", "vk", "twitter"}, false},
      {std::string("[1, \"a b\", true]"), {"1", "a b", "true"}, false},
      {std::string(""), {}, false},
      {JavaValue{}, {}, false},  // Java's null
      {std::string("{\"vk\":1}"), {}, true},
      {std::string("facebook"), {}, true},
  };
  for (const Case& c : cases) {
    NativeRegistry::SetReturn(kClass, "getSocialNetworks", c.answer);
    // Without this, a warning from an earlier case would count for the next one.
    log.Clear();
    EXPECT_EQ(NativeBridge::GetSocialNetworks(), c.names) << engine::JavaDebugString(c.answer);
    EXPECT_EQ(!log.warnings.empty(), c.warned) << engine::JavaDebugString(c.answer);
  }

  // The list now comes from the mock's own samples, not from the answer last scripted for Java.
  NativeBridge::SetBridgeForTests(std::make_unique<QBEvents::MockBridge>());
  EXPECT_EQ(NativeBridge::GetSocialNetworks(), (std::vector<std::string>{"facebook", "vk", "twitter"}));
  // Null takes the mock out, and the next use of the dispatcher makes an Android bridge again. The
  // debug mode switched on earlier belonged to the first bridge and is gone with it.
  NativeBridge::SetBridgeForTests(nullptr);
  EXPECT_NE(dynamic_cast<AndroidBridge*>(&NativeBridge::Bridge()), nullptr);
  EXPECT_FALSE(NativeBridge::GetDebugMode()) << "a new bridge starts quiet";
}

}  // namespace
