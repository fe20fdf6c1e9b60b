// The plug-in's messages turned into the facades' events: ad, consent, sharing, internet and
// cross-click texts, the unreadable ones included, with the lines each writes (debug lines
// only in the events component's debug mode, parse failures always); the banner-cross lock
// and the banner size's second ask.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventsTestSupport.h"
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

// Starts the component for each test and records the facades' events by name, in the order they
// are raised. The handlers are then called directly with a message text, so no test here has to
// advance a frame itself.
class MessageHandlersTest : public eventstest::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    events = StartComponent();
    // The handlers are called through this pointer, so it has to be the instance that won the
    // start. A fatal failure here makes gtest skip the test body.
    ASSERT_EQ(eventstest::Events::Instance(), events);
    eventstest::ListenToFacades([this](const std::string& name) { raised.push_back(name); });
    // The cross test compares log.all without clearing it first, so whatever the start wrote must
    // be gone by now.
    log.Clear();
  }
  // One message and its whole effect. Both lists are compared in full, so an empty one asserts
  // that nothing was raised or written.
  struct Case {
    std::string text;
    std::vector<std::string> raised;
    std::vector<std::string> lines;  // every log line, in order
    bool debug = true;
  };
  // Runs one table against one handler. The same component serves all rows, so state a handler
  // leaves behind would carry over to the next row; DebugMode keeps the last row's value after the
  // return.
  void Check(void (eventstest::Events::*handler)(const std::string&), const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      events->DebugMode = c.debug;
      raised.clear();
      log.Clear();
      (events->*handler)(c.text);
      // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
      // text tells which row it was.
      EXPECT_EQ(raised, c.raised) << c.text;
      EXPECT_EQ(log.all, c.lines) << c.text;
    }
  }

  eventstest::Events* events = nullptr;
  std::vector<std::string> raised;
};

// The received text follows unchanged, so an empty message gives the prefix alone, with its
// trailing space.
const std::string kParse = "QBEvents: Error Parse Event. json : ";

TEST_F(MessageHandlersTest, AdMessagesRaiseTheirChannelsEvents) {
  // An event the channel doesn't know raises that channel's Unknown and writes no line even in
  // debug mode: "commercialReady" is known to the interstitial but not to the rewarded video. A
  // missing, unlisted or unreadable bannerType gives Ad.Unknown. When just the event member is
  // unreadable, the banner type already read still counts, so the last row ends at
  // Interstitial.Unknown rather than Ad.Unknown.
  Check(&eventstest::Events::onAdEvent,
        {
            {R"({"bannerType":"interstitial","event":"imp"})", {"Interstitial.Impression"},
             {"QBEvents: Interstitial impression event handled"}},
            {R"({"bannerType":"interstitial","event":"imp"})", {"Interstitial.Impression"}, {}, false},
            {R"({"bannerType":"interstitial","event":"ready"})", {"Interstitial.Ready"},
             {"QBEvents: Interstitial ready event handled"}},
            {R"({"bannerType":"interstitial","event":"commercialReady"})", {"Interstitial.CommercialReady"},
             {"QBEvents: Interstitial commercial ready event handled"}},
            {R"({"bannerType":"interstitial","event":"closed"})", {"Interstitial.Closed"},
             {"QBEvents: Interstitial closed event handled"}},
            {R"({"bannerType":"interstitial"})", {"Interstitial.Unknown"}, {}},
            {R"({"bannerType":"interstitial","event":"failed","code":3})", {"Interstitial.Unknown"}, {}},
            {R"({"bannerType":"rewardedVideo","event":"ready"})", {"RewardedVideo.Ready"},
             {"QBEvents: Rewarded video ready event handled"}},
            {R"({"bannerType":"rewardedVideo","event":"imp"})", {"RewardedVideo.Impression"},
             {"QBEvents: Rewarded video impression event handled"}},
            {R"({"bannerType":"rewardedVideo","event":"closed"})", {"RewardedVideo.Closed"},
             {"QBEvents: Rewarded video closed event handled"}},
            {R"({"bannerType":"rewardedVideo","event":"commercialReady"})", {"RewardedVideo.Unknown"}, {}},
            {R"({"bannerType":"banner","event":"imp"})", {"Ad.Unknown"}, {}},
            {R"({"event":"imp"})", {"Ad.Unknown"}, {}},
            // Unreadable: one plain line, whatever the debug mode, and "none" from there on.
            {"oops", {"Ad.Unknown"}, {kParse + "oops"}, false},
            {"", {"Ad.Unknown"}, {kParse}},
            {"[1]", {"Ad.Unknown"}, {kParse + "[1]"}},
            {R"({"bannerType":5,"event":"imp"})", {"Ad.Unknown"}, {kParse + R"({"bannerType":5,"event":"imp"})"}},
            {R"({"bannerType":"interstitial","event":["imp"]})", {"Interstitial.Unknown"},
             {kParse + R"({"bannerType":"interstitial","event":["imp"]})"}, false},
        });
  // Check clears the log before each row, so what is left here comes from the last one: an
  // unreadable event member, whose line is in log.all and must not be in log.errors.
  EXPECT_TRUE(log.errors.empty()) << "parse failures are plain lines";
}

TEST_F(MessageHandlersTest, ARewardIsRoundedHalfToEvenAndAnUnreadableOneCountsZero) {
  struct Reward {
    std::string data;  // the "data" member's JSON, or "" for none
    int reward;
    // True when the reward could not be read. Unlike an unreadable message, this goes to the error
    // log, and the success event is still raised, with 0.
    bool errorLine;
  };
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. A string must hold a
  // whole number, spaces around it allowed, so " -4 " counts and "12.5" does not. Null and a
  // missing reward member are a plain 0 without an error, while missing data is an error. 3e9 does
  // not fit a 32-bit int.
  const std::vector<Reward> rewards = {
      {R"({"reward":2.5})", 2, false},   {R"({"reward":3.5})", 4, false},  {R"({"reward":-2.5})", -2, false},
      {R"({"reward":2.6})", 3, false},   {R"({"reward":7})", 7, false},    {R"({"reward":"12"})", 12, false},
      {R"({"reward":" -4 "})", -4, false}, {R"({"reward":true})", 1, false}, {R"({"reward":null})", 0, false},
      {R"({})", 0, false},               {R"({"reward":3e9})", 0, true},   {R"({"reward":"12.5"})", 0, true},
      {R"({"reward":"many"})", 0, true}, {R"({"reward":[1]})", 0, true},   {R"("x")", 0, true},
      {"", 0, true},
  };
  events->DebugMode = true;
  for (const Reward& r : rewards) {
    // With data {"reward":7} the text ends in "success","data":{"reward":7}}; with empty data the
    // member is left out altogether.
    const std::string text = R"({"bannerType":"rewardedVideo","event":"success")" +
                             (r.data.empty() ? std::string() : ",\"data\":" + r.data) + "}";
    raised.clear();
    log.Clear();
    events->onAdEvent(text);
    EXPECT_EQ(raised, std::vector<std::string>{"RewardedVideo.Success(" + std::to_string(r.reward) + ")"}) << text;
    // Fatal on purpose: the next check indexes errors[0].
    ASSERT_EQ(log.errors.size(), r.errorLine ? 1u : 0u) << text;
    if (r.errorLine) {
      // rfind from position 0 is a starts-with test. The line must begin with the prefix, the
      // whole message and a line break; what follows the break is not compared.
      EXPECT_EQ(log.errors[0].rfind(kParse + text + "\n", 0), 0u) << log.errors[0];
    }
    // The debug line comes last, after any error line, and shows the value the listeners received.
    EXPECT_EQ(log.all.back(), "QBEvents: Rewarded video success event handled with value: " + std::to_string(r.reward));
  }
}

TEST_F(MessageHandlersTest, ConsentMessagesPassTheirType) {
  // This handler writes no space before the colon, unlike the ad handler, so kParse cannot be
  // reused.
  const std::string parse = "QBEvents: Error Parse Event. json: ";
  // The event and the type are read separately. In the last row the type is a number, so the parse
  // line is written, the type becomes "none" and the accepted event is raised all the same.
  Check(&eventstest::Events::onPolicyHandler,
        {
            {R"({"event":"accepted","type":"t"})", {"Policy.Accepted(t)"}, {"QBEvents: Policy accepted event handled: t"}},
            {R"({"event":"revoked","type":"register"})", {"Policy.Revoked(register)"},
             {"QBEvents: Policy revoked event handled: register"}},
            {R"({"event":"error","type":"base"})", {"Policy.Error(base)"}, {}, false},
            {R"({"event":"ready"})", {"Policy.Ready"}, {"QBEvents: Policy ready event handled"}},
            {R"({"event":"shown"})", {"Policy.Shown"}, {"QBEvents: Policy shown event handled"}},
            {R"({"event":"later"})", {"Policy.Unknown"}, {}},
            {"oops", {"Policy.Unknown"}, {parse + "oops"}, false},
            {R"({"event":"accepted","type":3})", {"Policy.Accepted(none)"},
             {parse + R"({"event":"accepted","type":3})", "QBEvents: Policy accepted event handled: none"}},
        });
}

TEST_F(MessageHandlersTest, SharingResultsAreComparedAsJsonTexts) {
  // The error text reaches the listener in its JSON form, with quotes and escapes kept, and a
  // missing one arrives as null. The result must match in case too, so "Complete" raises nothing.
  // Unreadable texts are silent here: no event and no line, even in debug mode.
  Check(&eventstest::Events::onShareHandler,
        {
            {R"({"network":"vk","result":"complete"})", {"Sharing.Completed"}, {}},
            {R"({"network":"vk","result":"canceled"})", {"Sharing.Canceled"}, {}},
            {R"({"result":"error","errorText":"no app"})", {"Sharing.Error(\"no app\")"}, {}},
            {R"({"result":"error","errorText":"say \"hi\""})", {R"(Sharing.Error("say \"hi\""))"}, {}},
            {R"({"result":"error"})", {"Sharing.Error(null)"}, {}},
            {R"({"result":"done"})", {}, {}},
            {R"({"result":"Complete"})", {}, {}},
            {"oops", {}, {}},
            {"[\"complete\"]", {}, {}},
        });
  // Six letters and spaces plus the two quotes make 8: the quotes are part of what a listener
  // gets.
  EXPECT_EQ(std::string("\"no app\"").size(), 8u);
}

TEST_F(MessageHandlersTest, OnlyTheExactTextTrueIsAConnection) {
  Check(&eventstest::Events::onInternetConnection, {{"true", {"Internet.Succeeded"}, {}},
                                                     {"True", {"Internet.NotEstablished"}, {}},
                                                     {"false", {"Internet.NotEstablished"}, {}},
                                                     {"", {"Internet.NotEstablished"}, {}}});
}

TEST_F(MessageHandlersTest, ALockedCrossPassesOneClickUntilUnlocked) {
  events->DebugMode = true;
  // The argument is the lock, not an on/off switch: the native call is made either way, and true
  // lets a single click through until UnlockCross.
  Ad::EnableCross(true);
  EXPECT_EQ(eventstest::JavaCalls("enableCross"), std::vector<std::string>{R"(enableCross("QBEvents", "onCrossClicked"))"})
      << "the component has started: the call is made at once";
  events->onCrossClicked("");
  events->onCrossClicked("ignored");
  // The second click is swallowed whole, without an event or a line. The text passed along plays
  // no part.
  EXPECT_EQ(raised, std::vector<std::string>{"Ad.CrossClicked"});
  EXPECT_EQ(log.all, std::vector<std::string>{"QBEvents: Cross clicked event handled"});
  Ad::UnlockCross();
  events->onCrossClicked("");
  // raised is not cleared in this test, so the counts add up: one locked click, one after the
  // unlock, then two unlocked ones make 4.
  EXPECT_EQ(raised.size(), 2u);

  Ad::EnableCross(false);
  events->DebugMode = false;
  log.Clear();
  events->onCrossClicked("");
  events->onCrossClicked("");
  EXPECT_EQ(raised.size(), 4u) << "without the lock every click passes";
  EXPECT_TRUE(log.all.empty());
}

TEST_F(MessageHandlersTest, ABannerSizeOfZeroIsAskedForOnceMore) {
  struct LateBanner : QBEvents::MockBridge {
    // Answers are handed out from the front. 0 is the answer that makes the facade ask again, 320
    // is the second answer, and 999 stays in the queue unless a third question is asked. front()
    // needs a non-empty vector, so the bridge can answer three times at most.
    std::vector<int> widths{0, 320, 999};
    int GetBannerWidth() override {
      const int w = widths.front();
      widths.erase(widths.begin());
      return w;
    }
  };
  auto bridge = std::make_unique<LateBanner>();
  // Ownership moves to NativeBridge in the next line; this raw pointer is kept to look at the
  // remaining answers while the bridge is installed.
  LateBanner* late = bridge.get();
  QBEvents::NativeBridge::SetBridgeForTests(std::move(bridge));
  EXPECT_EQ(Ad::Banner::GetBannerWidth(), 320);
  EXPECT_EQ(late->widths, std::vector<int>{999}) << "asked twice, no more";
  EXPECT_EQ(Ad::Banner::GetBannerWidth(), 999) << "a first answer that is not 0 stands";
  // The height is not overridden, so it comes from MockBridge and does not use up the queue.
  EXPECT_EQ(Ad::Banner::GetBannerHeight(), 168);
}

}  // namespace
