// The simulated events plug-in as the Java bridge reaches it: its "events" settings, the
// channels its messages go to, its method signatures, its record, the banner cross, an
// absent plug-in and the full-screen panel while an ad is up.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/Device.h"
#include "engine/device/EventsPlugin.h"
#include "engine/device/JavaBridge.h"
#include "engine/device/NativePlugins.h"
#include "engine/gui/GuiRecorder.h"
#include "engine/host/EventsNatives.h"
#include "engine/storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using engine::Device;
using engine::EventsPlugin;
using engine::JavaClass;
using engine::NativeMessages;

class EventsPluginTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterEventsNatives();
    log.Attach();
  }
  // Registers again after applying, so that the plug-in starts from the new settings. A failed
  // ASSERT_EQ leaves only this helper: the test itself goes on, marked as failed, with the earlier
  // registration.
  void Use(const std::string& settings) {
    ASSERT_EQ(Device::ApplySettingsJson(settings), "");
    engine::RegisterEventsNatives();
  }
  // What waits for the next frame, as "object.method text".
  static std::vector<std::string> Pending() {
    // The queue is copied and then cleared, so each call returns what was sent since the one
    // before. Tests also call this just to drop messages they do not want to see in a later check.
    std::vector<std::string> out;
    for (const auto& m : NativeMessages::Pending()) out.push_back(m.objectName + "." + m.methodName + " " + m.text);
    NativeMessages::Clear();
    return out;
  }
  // A handle made now: one made before a registration keeps the class it was made for.
  struct Plugin {
    template <class... A>
    auto CallStatic(A&&... a) { return JavaClass(EventsPlugin::kJavaClass).CallStatic(std::forward<A>(a)...); }
    template <class... A>
    auto CallStaticBool(A&&... a) { return JavaClass(EventsPlugin::kJavaClass).CallStaticBool(std::forward<A>(a)...); }
    template <class... A>
    auto CallStaticInt(A&&... a) { return JavaClass(EventsPlugin::kJavaClass).CallStaticInt(std::forward<A>(a)...); }
    template <class... A>
    auto CallStaticString(A&&... a) {
      return JavaClass(EventsPlugin::kJavaClass).CallStaticString(std::forward<A>(a)...);
    }
    // Takes the arguments ready made, so that a table of calls with differing counts and types can
    // run through one loop.
    auto CallStaticValue(const std::string& m, const engine::JavaArgs& args) {
      return JavaClass(EventsPlugin::kJavaClass).CallStaticValue(m, args);
    }
  } plugin;
  testsupport::LogCapture log;
};

TEST_F(EventsPluginTest, TheSettingsSectionIsCheckedWithTheRestOfTheFile) {
  ASSERT_EQ(Device::ApplySettingsJson(R"({"screenWidth": 800, "events": {
      "interstitial": {"load": "never", "readyAfter": 2.5, "showSeconds": 3, "failCode": -1, "commercial": true,
                       "delay": 30},
      "rewarded": {"reward": "12"}, "banner": {"width": 320, "height": 50},
      "policy": {"ready": false, "answer": "revoked", "tosUrl": "https://t.test"},
      "internet": "unreachable", "share": {"result": "canceled", "networks": []},
      "record": "logs/events.jsonl", "future": 1}})"),
            "");
  const engine::EventsPluginSettings& s = Device::EventsPlugin();
  EXPECT_EQ(s.interstitial.load, engine::EventsPluginSettings::Load::Never);
  EXPECT_DOUBLE_EQ(s.interstitial.readyAfterSeconds, 2.5);
  EXPECT_EQ(s.interstitial.failCode, -1);
  // The delay is written inside "interstitial" but read from the top level of the settings.
  EXPECT_EQ(s.delaySeconds, 30);
  // The reward is kept as JSON text: the text "12" keeps its quotes and so stays distinct from the
  // number 12.
  EXPECT_EQ(s.rewardJson, std::optional<std::string>("\"12\""));
  EXPECT_EQ(s.bannerWidth, 320);
  EXPECT_EQ(s.policyAnswer, "revoked");
  EXPECT_EQ(s.internet, engine::EventsPluginSettings::Internet::Unreachable);
  // An empty list is a valid choice and means no networks; it does not bring back the three that
  // are there without this setting.
  EXPECT_TRUE(s.networks.empty());
  EXPECT_EQ(s.record, "logs/events.jsonl");
  // An unknown key costs one warning and the rest of the file is still taken, unlike a bad value,
  // which the cases below show to be an error.
  EXPECT_EQ(log.warnings, std::vector<std::string>{"\"events\": unknown key \"future\" ignored"});

  struct Bad {
    const char* section;
    const char* error;
  };
  // Each section is pasted in as the value of "events". The error names the path to the bad value,
  // the rule it breaks and the value itself as compact JSON, so ["vk", 2] comes back without its
  // space.
  const std::vector<Bad> bad = {
      {R"("soon")", R"("events" must be an object (got "soon"))"},
      {R"({"interstitial": {"load": "maybe"}})",
       R"("events"."interstitial"."load" must be one of ready, never, failed (got "maybe"))"},
      {R"({"rewarded": {"readyAfter": -1}})",
       R"("events"."rewarded"."readyAfter" must be a number of seconds, 0 or more (got -1))"},
      {R"({"rewarded": {"reward": [1]}})", R"("events"."rewarded"."reward" must be a number, a text, true, false or null (got [1]))"},
      {R"({"banner": {"width": -5}})", R"("events"."banner"."width" must be a whole number, 0 or more (got -5))"},
      {R"({"policy": {"answer": "yes"}})",
       R"("events"."policy"."answer" must be one of user, accepted, revoked, error, none (got "yes"))"},
      {R"({"internet": true})", R"("events"."internet" must be one of device, reachable, unreachable (got true))"},
      {R"({"share": {"networks": ["vk", 2]}})", R"("events"."share"."networks" must be an array of texts (got ["vk",2]))"},
      {R"({"absent": "yes"})", R"("events"."absent" must be true or false (got "yes"))"},
      {R"({"record": "../outside.jsonl"})",
       R"("events"."record" must be a file name inside the data folder (relative, without "..") (got "../outside.jsonl"))"},
      {R"({"record": "/tmp/x.jsonl"})",
       R"("events"."record" must be a file name inside the data folder (relative, without "..") (got "/tmp/x.jsonl"))"},
  };
  for (const Bad& b : bad) {
    // The valid width of 1000 stands before the bad section, so code that applied values while
    // still reading would leave 1000 behind. The second argument, "s", comes back as the prefix of
    // the error.
    EXPECT_EQ(Device::ApplySettingsJson(std::string(R"({"screenWidth": 1000, "events": )") + b.section + "}", "s"),
              std::string("s: ") + b.error);
    EXPECT_EQ(Device::ScreenWidth(), 800) << "a bad section leaves the whole file untaken";
    EXPECT_EQ(Device::EventsPlugin().record, "logs/events.jsonl");
  }
}

TEST_F(EventsPluginTest, MessagesGoOnlyToTheNameRegisteredForTheirChannel) {
  // With a scripted answer the policy calls finish at once, without a consent screen or a frame in
  // between.
  Use(R"({"events": {"policy": {"answer": "accepted"}}})");
  plugin.CallStatic("showInterstitial");
  plugin.CallStatic("showPolicyContent");
  plugin.CallStatic("checkInternetAccess", "https://x.test");
  EXPECT_TRUE(Pending().empty()) << "nothing before registration";

  // Each channel gets a receiver name of its own, so a message sent over the wrong channel would
  // show in its object name.
  for (const char* channel : {"banner", "video", "interstitial", "rewardedVideo", "sharing", "internet", "policy"})
    EXPECT_TRUE(plugin.CallStaticBool("addAdListener", std::string("Rx.") + channel, channel));
  // Only "ready" messages are here, in the order of registration. What the three calls above had
  // to say was dropped, not kept until someone listened.
  EXPECT_EQ(Pending(), (std::vector<std::string>{"Rx.interstitial.onAdEvent {\"bannerType\":\"interstitial\",\"event\":\"ready\"}",
                                                 "Rx.rewardedVideo.onAdEvent {\"bannerType\":\"rewardedVideo\",\"event\":\"ready\"}",
                                                 "Rx.policy.onPolicyHandler {\"event\":\"ready\"}"}))
      << "the banner and video channels hear nothing";

  // Removal needs the name and the channel to match. The refused attempt must also leave the
  // registration in place, which the next call proves by still reaching Rx.internet.
  EXPECT_FALSE(plugin.CallStaticBool("removeAdListener", "Someone", "internet")) << "only its own receiver removes it";
  plugin.CallStatic("checkInternetAccess", "https://x.test");
  EXPECT_EQ(Pending(), std::vector<std::string>{"Rx.internet.onInternetConnection true"});
  EXPECT_TRUE(plugin.CallStaticBool("removeAdListener", "Rx.internet", "internet"));
  plugin.CallStatic("checkInternetAccess", "https://x.test");
  EXPECT_TRUE(Pending().empty()) << "nothing after removal";

  engine::JavaObject map("java.util.HashMap");
  // An empty map is enough for share, but the argument has to be a map object: the next test has a
  // text in its place refused.
  plugin.CallStatic("share", "vk", map);
  EXPECT_EQ(Pending(), std::vector<std::string>{R"(Rx.sharing.onShareHandler {"network":"vk","result":"complete"})"});
  // This call reports the type "register", where showPolicyContent reports "base". The "shown"
  // message carries no type, so a receiver can tell the two apart only by the answer.
  plugin.CallStatic("showRegisterPolicyContent");
  EXPECT_EQ(Pending(), (std::vector<std::string>{R"(Rx.policy.onPolicyHandler {"event":"shown"})",
                                                 R"(Rx.policy.onPolicyHandler {"event":"accepted","type":"register"})"}));
}

TEST_F(EventsPluginTest, OnlyThePluginsOwnMethodsAndSignaturesAnswer) {
  struct Call {
    const char* method;
    engine::JavaArgs args;
  };
  // Arguments must fit in number and type, with no conversion: setBannerVisible takes a boolean,
  // so the text "true" is refused, and setInterstitialDelay takes an int, so true is refused.
  const std::vector<Call> refused = {
      {"showBanner", {}},
      {"addAdListener", {std::string("QBEvents")}},
      {"addAdListener", {std::string("QBEvents"), 3}},
      {"setBannerVisible", {std::string("true")}},
      {"setInterstitialDelay", {true}},
      {"startInternetChecking", {std::string("u")}},
      {"share", {std::string("vk"), std::string("{}")}},
      {"isInterstitialReady", {1}},
  };
  for (const Call& c : refused) {
    try {
      plugin.CallStaticValue(c.method, c.args);
      ADD_FAILURE() << c.method << " answered";
    } catch (const engine::JavaException& e) {
      // A search that may start only at position 0 is a prefix test; the text after the prefix is
      // left free.
      EXPECT_EQ(std::string(e.what()).rfind("java.lang.NoSuchMethodError: ", 0), 0u) << e.what();
    }
  }
  EXPECT_THROW(plugin.CallStatic("share", "vk", engine::JavaObject()), engine::JavaException) << "a null map";
  EXPECT_EQ(plugin.CallStaticInt("getBannerWidth"), 540);
  // The division gives 168.75. The fraction is cut off, as rounding would give 169.
  EXPECT_EQ(plugin.CallStaticInt("getBannerHeight"), 168);  // 1080 x 50 / 320, in whole pixels
  // 60 is the delay when the settings name none. The setter replaces it at once, without a new
  // registration.
  EXPECT_EQ(plugin.CallStaticInt("getCurrentInterstitialDelay"), 60);
  EXPECT_TRUE(plugin.CallStaticBool("setInterstitialDelay", 45));
  EXPECT_EQ(plugin.CallStaticInt("getCurrentInterstitialDelay"), 45);
  EXPECT_EQ(plugin.CallStaticString("getSocialNetworks"), R"(["facebook","vk","twitter"])");
  EXPECT_FALSE(plugin.CallStaticBool("isInterstitialReady")) << "nothing loads before its channel is registered";
  // The banner flag can be set although this test registers no channel at all.
  plugin.CallStatic("setBannerVisible", true);
  EXPECT_TRUE(EventsPlugin::IsBannerVisible());
}

TEST_F(EventsPluginTest, EveryCallAndMessageIsRecordedAndWrittenToTheRecordFile) {
  testsupport::ScratchDir dir;
  // The record's name is relative to the data folder, so the root has to be set before the first
  // call that is to be written.
  ASSERT_TRUE(engine::DataFolder::SetRoot(dir / "data"));
  Use(R"({"events": {"record": "events.jsonl"}})");
  // Two frames of 1/60 s put the clock at 0.0333 s, so the entries show a real frame number and
  // time instead of zeros.
  Frames(2);
  plugin.CallStatic("enableCross", "QBEvents", "onCrossClicked");
  EventsPlugin::ClickCross();
  plugin.CallStatic("newScene");
  // Two calls and one message make three entries. ClickCross is not a call over the bridge, so it
  // leaves no entry of its own, only the message it causes.
  ASSERT_EQ(EventsPlugin::Record().size(), 3u);
  EXPECT_EQ(EventsPlugin::Record()[1].kind, "message");
  // The file is read while the plug-in is still in use, so every entry must have reached the disk
  // by the time its call returned. Lines are compared as exact text, which fixes the order of the
  // keys too.
  std::ifstream in(dir / "data/events.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"frame":2,"time":0.03333333333333333,"call":"enableCross","args":["QBEvents","onCrossClicked"]})",
                       R"({"frame":2,"time":0.03333333333333333,"message":"onCrossClicked","to":"QBEvents","text":""})",
                       R"({"frame":2,"time":0.03333333333333333,"call":"newScene","args":[]})"}));
  // The message goes to the object and method given to enableCross, with no channel registered.
  // Its text is empty, so the entry ends with the separating space.
  EXPECT_EQ(Pending(), std::vector<std::string>{"QBEvents.onCrossClicked "});
}

TEST_F(EventsPluginTest, AnAbsentPluginIsNoClassAtAll) {
  Use(R"({"events": {"absent": true}})");
  // SetUp had already registered the class, so registering with "absent" set has to take it away
  // again, not just skip adding it.
  EXPECT_FALSE(engine::NativeRegistry::IsRegistered(EventsPlugin::kJavaClass));
  EXPECT_THROW(JavaClass(EventsPlugin::kJavaClass), engine::JavaException);
}

TEST_F(EventsPluginTest, AnAdOnScreenCoversTheWholeScreenWithItsKindAndTimeLeft) {
  engine::GuiRecorder rec({1080, 1920});
  engine::Gui::Install(rec);
  Use(R"({"events": {"rewarded": {"showSeconds": 2}}})");
  // Registering the channel is what makes the ad ready, so it has to come before the call that
  // shows it.
  plugin.CallStaticBool("addAdListener", "QBEvents", "rewardedVideo");
  Frames(1);
  EXPECT_TRUE(rec.Find(engine::GuiControlKind::Box).empty());
  plugin.CallStatic("showRewardedVideo");
  Frames(1);
  const auto boxes = rec.Find(engine::GuiControlKind::Box);
  // This must be an ASSERT: back() on an empty vector is undefined, so the test may not go on
  // without a box.
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back()->content.text, "Rewarded video ad\n2 s");
  EXPECT_EQ(boxes.back()->rect, engine::Rect(0, 0, 1080, 1920));
  EXPECT_TRUE(engine::Gui::Covers({540, 960}));
  // 120 frames at 60 a second are the 2 seconds of showSeconds, so the ad has run out by the end
  // of them.
  Frames(120);
  EXPECT_TRUE(rec.Find(engine::GuiControlKind::Box).empty()) << "gone once the ad closes";
  EXPECT_FALSE(engine::Gui::Covers({540, 960}));
}

TEST_F(EventsPluginTest, AConsentLeftToAPersonShowsItsScreenFromTheNextFrameUntilAccepted) {
  testsupport::ScratchDir dir;
  // A new, empty folder guarantees that no consent stored earlier can answer in place of the
  // person.
  ASSERT_TRUE(engine::DataFolder::SetRoot(dir / "data"));
  engine::GuiRecorder rec({1280, 720});
  engine::Gui::Install(rec);
  // No "answer" is given, which leaves the decision to the consent screen.
  Use(R"({"events": {"policy": {"privacyUrl": "https://example.org/privacy", "tosUrl": "https://example.org/terms"}}})");
  plugin.CallStaticBool("addAdListener", "QBEvents", "policy");
  // Drops the "ready" message that registering the channel sends, so the checks below see only
  // what the request for consent causes.
  Pending();
  plugin.CallStatic("showPolicyContent");
  EXPECT_TRUE(Pending().empty()) << "\"shown\" comes when the screen does";
  EXPECT_FALSE(EventsPlugin::IsConsentScreenShowing());
  Frames(1);
  EXPECT_TRUE(EventsPlugin::IsConsentScreenShowing());
  EXPECT_EQ(Pending(), std::vector<std::string>{R"(QBEvents.onPolicyHandler {"event":"shown"})"});
  ASSERT_TRUE(rec.FindFirst(engine::GuiControlKind::Window));
  EXPECT_EQ(rec.FindFirst(engine::GuiControlKind::Window)->rect, engine::Rect(0, 0, 1280, 720));
  EXPECT_TRUE(engine::Gui::Covers({10, 10})) << "the whole screen, corners too";

  // A press takes effect while the next frame runs, so each one is followed by a frame before its
  // result is checked or another button is pressed.
  rec.Press("Privacy Policy");
  Frames(1);
  rec.Press("Terms of Use");
  Frames(1);
  EXPECT_EQ(engine::Application::OpenedUrls(),
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
  EXPECT_TRUE(Pending().empty()) << "a link answers nothing";
  // Opening the links must not count as consent, so nothing may be stored before Accept.
  EXPECT_FALSE(engine::DataFolder::Exists(EventsPlugin::kConsentFile));

  rec.Press("Accept");
  Frames(1);
  EXPECT_FALSE(EventsPlugin::IsConsentScreenShowing());
  EXPECT_EQ(Pending(), std::vector<std::string>{R"(QBEvents.onPolicyHandler {"event":"accepted","type":"base"})"});
  const auto stored = engine::DataFolder::Read(EventsPlugin::kConsentFile);
  ASSERT_TRUE(stored);
  // The file lists the accepted types in an array, which is what lets "base" be accepted while
  // "register" is still open.
  EXPECT_EQ(std::string(stored->begin(), stored->end()), "{\"accepted\":[\"base\"]}\n");
  Frames(1);
  EXPECT_FALSE(rec.FindFirst(engine::GuiControlKind::Window)) << "gone";

  // The next run of the plug-in over the same folder: no screen, "accepted" at once.
  engine::RegisterEventsNatives();
  plugin.CallStaticBool("addAdListener", "QBEvents", "policy");
  Pending();
  plugin.CallStatic("showPolicyContent");
  // With a stored consent the answer is queued inside the call, and "shown" is left out because no
  // screen comes up.
  EXPECT_EQ(Pending(), std::vector<std::string>{R"(QBEvents.onPolicyHandler {"event":"accepted","type":"base"})"});
  // The screen would appear with the first frame after the call, so frames are run before checking
  // that it stays away.
  Frames(2);
  EXPECT_FALSE(EventsPlugin::IsConsentScreenShowing());
  plugin.CallStatic("showRegisterPolicyContent");
  Frames(1);
  EXPECT_TRUE(EventsPlugin::IsConsentScreenShowing()) << "another type was never accepted";
}

TEST_F(EventsPluginTest, OnlyTheScreensAcceptStoresAndAnUnreadableFileIsNoConsent) {
  testsupport::ScratchDir dir;
  ASSERT_TRUE(engine::DataFolder::SetRoot(dir / "data"));
  plugin.CallStaticBool("addAdListener", "QBEvents", "policy");
  plugin.CallStatic("showPolicyContent");
  Frames(1);
  // AnswerPolicy closes the screen just as the button does. The difference lies in the file: only
  // the Accept path writes it.
  EXPECT_TRUE(EventsPlugin::AnswerPolicy("accepted"));
  EXPECT_FALSE(EventsPlugin::IsConsentScreenShowing());
  EXPECT_FALSE(engine::DataFolder::Exists(EventsPlugin::kConsentFile)) << "an answer for a person stores nothing";
  EXPECT_FALSE(EventsPlugin::AcceptOnScreen()) << "no screen up";

  // The first text is not JSON at all. The others parse but have the wrong shape: a text in place
  // of the array, a number in place of a type name, and an array in place of the object.
  for (const char* unreadable : {"not json", R"({"accepted": "base"})", R"({"accepted": [1]})", "[]"}) {
    SCOPED_TRACE(unreadable);
    ASSERT_TRUE(engine::DataFolder::Write(EventsPlugin::kConsentFile, std::string_view(unreadable)));
    // Registering after the write makes the plug-in meet the file as a new run would.
    engine::RegisterEventsNatives();
    plugin.CallStaticBool("addAdListener", "QBEvents", "policy");
    Pending();
    // Cleared right before the request, so the single warning counted below belongs to this round
    // and not to the registration.
    log.Clear();
    plugin.CallStatic("showPolicyContent");
    Frames(1);
    EXPECT_TRUE(EventsPlugin::IsConsentScreenShowing());
    EXPECT_EQ(Pending(), std::vector<std::string>{R"(QBEvents.onPolicyHandler {"event":"shown"})"});
    EXPECT_EQ(log.warnings.size(), 1u);
  }
  // The screen of the last round is still up after the loop, so there is something to accept. The
  // unreadable file is replaced whole, with nothing of it carried over.
  EXPECT_TRUE(EventsPlugin::AcceptOnScreen());
  const auto stored = engine::DataFolder::Read(EventsPlugin::kConsentFile);
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::string(stored->begin(), stored->end()), "{\"accepted\":[\"base\"]}\n") << "written anew";
}

}  // namespace
