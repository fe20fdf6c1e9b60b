// The analytics library: what is held before the start and how it is replayed, the lines
// and back-end calls of every operation, the key rules, and the per-frame tracking.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "AnalyticsTestSupport.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

using EventTally::EmptyEventHandler;
using EventTally::EventManager;
using QBUtils::MakeStringDictionary;
using QBUtils::StringDictionaryPtr;
using Strings = std::vector<std::string>;

// Builds prefix0=v0, prefix1=v1 and so on. The numbering follows the insertion order, so a test
// can tell from the names which end a trim cut: Keys("d", 9) loses d0 and keeps d1 to d8.
StringDictionaryPtr Keys(const std::string& prefix, int count) {
  auto d = MakeStringDictionary();
  for (int i = 0; i < count; ++i) d->Add(prefix + std::to_string(i), "v" + std::to_string(i));
  return d;
}

// Swaps the platform back end for a recording one. Its "call" entries land in the same timeline as
// the log lines, warnings and exceptions, so one list shows the order between them.
class EventManagerTest : public analyticstest::AnalyticsTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, and the recording bridge is then installed over what it
    // prepared.
    AnalyticsTest::SetUp();
    UseRecordingBridge();
  }
  // What reached the back end and the library's log, without the scene tracking.
  Strings Traffic() const {
    Strings out;
    for (const auto& e : timeline.entries) {
      // The manager reports the current scene by itself from its first update. Those entries carry
      // the scene's name and are dropped before the prefix test, or they would turn up in every
      // expected list.
      if (e.find(kScene) != std::string::npos) continue;
      // rfind with position 0 can match at the start alone, so this is a starts-with test. Entries
      // with other prefixes are left out of the comparison.
      if (e.rfind("call ", 0) == 0 || e.rfind("log EventTally: ", 0) == 0 || e.rfind("error EventTally: ", 0) == 0 ||
          e.rfind("warn ", 0) == 0 || e.rfind("exception ", 0) == 0 || e.rfind("event ", 0) == 0)
        out.push_back(e);
    }
    return out;
  }
};

// Fills the queue before any manager exists, checks that nothing goes out, then starts one and
// compares the whole replay.
TEST_F(EventManagerTest, HeldEventsReplayInOrderWithTheirTrimsAndTheCustomDataLast) {
  // Ten keys, two over the limit of eight that the replay applies to held event data.
  auto a = Keys("a", 10);
  auto c = MakeStringDictionary({{"c", "before"}});
  EventManager::LogTimedEvent("A", a);
  EventManager::LogEvent("B");
  EventManager::EndTimedEvent("A");
  EventManager::LogEvent("C", c);
  c->Set("c", "after");  // the caller's own dictionary is held
  EventManager::SetCustomData(Keys("d", 9));  // trimmed at once, before it is held
  EventManager::SetCustomData(MakeStringDictionary());  // empty: the held one stays
  EventManager::SetCustomData(nullptr);
  // The reserved-key check runs at the call even before the start. The event is refused rather
  // than held, so R does not appear in the replay below.
  EXPECT_THROW(EventManager::LogEvent("R", MakeStringDictionary({{"end_timed_event", "x"}})), std::invalid_argument);
  // Nine keys, one too many, so one warning. The ten keys of A cause none yet, because held event
  // data is trimmed during the replay.
  EXPECT_EQ(Traffic(), Strings{"warn Был удален эвент: d0"}) << "nothing is sent before the start";
  ClearTimeline();

  ASSERT_TRUE(StartedManager());
  const std::string a8 = R"({"a2":"v2", "a3":"v3", "a4":"v4", "a5":"v5", "a6":"v6", "a7":"v7", "a8":"v8", "a9":"v9"})";
  const std::string d8 = R"({"d1":"v1", "d2":"v2", "d3":"v3", "d4":"v4", "d5":"v5", "d6":"v6", "d7":"v7", "d8":"v8"})";
  // The events keep their call order, and a timed event's end stays behind its start. Trim
  // warnings come right before the call they belong to. The custom data was set after C here, but
  // it goes last by rule, as the next test shows with the order turned round.
  EXPECT_EQ(Traffic(), (Strings{
                           "call StartApp()",
                           "warn Был удален эвент: a0",
                           "warn Был удален эвент: a1",
                           "call LogTimedEvent(A," + a8 + ")",
                           "log EventTally: LogTimedEvent, with name: A, data: " + a8,
                           "call LogEvent(B)",
                           "log EventTally: LogEvent, with name: B",
                           "call EndTimedEvent(A)",
                           "log EventTally: EndTimedEvent: A",
                           R"(call LogEvent(C,{"c":"after"}))",
                           R"(log EventTally: LogEvent, with name: C, data: {"c":"after"})",
                           "call SetCustomData(" + d8 + ")",
                           "log EventTally: SetCustomData  : " + d8,
                       }));
  // The queue holds the caller's dictionary and not a copy, which is also why C was sent with
  // "after".
  EXPECT_EQ(a->size(), 8u) << "the trim edits the caller's dictionary";
  ClearTimeline();
  // A second replay would show the old events again next to this one.
  EventManager::LogEvent("After");
  EXPECT_EQ(Traffic(), (Strings{"call LogEvent(After)", "log EventTally: LogEvent, with name: After"}))
      << "the queue is gone";
}

// The queue shares dictionaries with its callers, so data that was valid at the call can be
// invalid at the replay. Such a record must be logged and skipped without stopping the rest.
TEST_F(EventManagerTest, APoisonedHeldRecordCostsOnlyItself) {
  auto poisoned = MakeStringDictionary({{"k", "v"}});
  auto custom = MakeStringDictionary({{"level", "3"}});
  EventManager::LogEvent("D", poisoned);
  EventManager::LogEvent("E");
  EventManager::SetCustomData(custom);
  poisoned->Add("custom_event_name", "x");  // too late for the check at the call
  ASSERT_TRUE(StartedManager());
  // D fails in its turn and leaves an exception line that names it, then E and the custom data go
  // out as usual. The exception does not reach the code that starts the manager.
  EXPECT_EQ(Traffic(),
            (Strings{"call StartApp()",
                     "exception The held event D was not sent: Нельзя использовать custom_event_name в "
                     "качестве ключа кастомного события!",
                     "call LogEvent(E)", "log EventTally: LogEvent, with name: E", R"(call SetCustomData({"level":"3"}))",
                     R"(log EventTally: SetCustomData  : {"level":"3"})"}));

  // Held custom data poisoned the same way is logged too, after the events it follows.
  Restart();
  // The recording bridge is installed again after each restart, before a manager starts.
  UseRecordingBridge();
  auto late = MakeStringDictionary({{"k", "v"}});
  // Set before F on purpose: the replay still sends F first and comes to the custom data
  // afterwards.
  EventManager::SetCustomData(late);
  EventManager::LogEvent("F");
  late->Add("end_timed_event", "x");
  ClearTimeline();
  ASSERT_TRUE(StartedManager());
  EXPECT_EQ(Traffic(), (Strings{"call StartApp()", "call LogEvent(F)", "log EventTally: LogEvent, with name: F",
                                "exception The held custom data was not sent: Нельзя использовать "
                                "end_timed_event в качестве ключа кастомного события!"}));
}

// Runs every table row on a started manager and checks the order back end, log line, event. Code
// that listens to an event can therefore count on the call having been made.
TEST_F(EventManagerTest, EveryOperationCallsTheBackEndThenLogsThenAnnounces) {
  using Op = std::function<void()>;
  struct Row {
    Op op;
    std::string call;  // "" when nothing reaches the back end
    std::string line;  // with the level
    // A pointer to the event member, so one loop can subscribe to a different event per row. Null
    // marks a row for which no event is expected.
    EmptyEventHandler EventManager::*event;
  };
  using EM = EventManager;
  // A function rather than a shared dictionary: each use gets a new one, so a row cannot pass on
  // changes to the next.
  auto data = [] { return MakeStringDictionary({{"k", "v"}}); };
  const Row rows[] = {
      {[] { EM::StartScene(404, "TestScene"); }, "StartScene(404,TestScene)",
       "log EventTally: StartScene, sceneName=TestScene, sceneID=404", &EM::StartSceneEvent},
      {[] { EM::ButtonClick("b"); }, "ButtonClick(b)", "log EventTally: ButtonClick, nameButton=b", &EM::ButtonClickEvent},
      {[] { EM::GameOver("m"); }, "GameOver(m)", "log EventTally: GameOver, mode=m", &EM::GameOverEvent},
      {[] { EM::LootAppend("gold", 7); }, "LootAppend(gold,7)", "log EventTally: LootAppend, name=gold, volume=7",
       &EM::LootAppendEvent},
      {[] { EM::LootConsume("gold", 5, "shop"); }, "LootConsume(gold,5,shop)",
       "log EventTally: LootConsume, name=gold, volume=5, target=shop", &EM::LootConsumeEvent},
      {[] { EM::StartLevel("l", "m"); }, "StartLevel(l,m)", "log EventTally: StartLevel, nameLevel=l, mode=m",
       &EM::StartLevelEvent},
      {[] { EM::LevelWin("l", "m"); }, "LevelWin(l,m)", "log EventTally: LevelWin, nameLevel=l, mode=m", &EM::LevelWinEvent},
      {[] { EM::LevelLose("l", "m"); }, "LevelLose(l,m)", "log EventTally: LevelLose, nameLevel=l, mode=m",
       &EM::LevelLoseEvent},
      {[] { EM::InappShopButtonClick(); }, "InappShopButtonClick()", "log EventTally: InappShopButtonClick, ",
       &EM::InappShopButtonClickEvent},
      {[] { EM::InappItemButtonClick("n", "id"); }, "InappItemButtonClick(n,id)",
       "log EventTally: InappItemButtonClick, name=n, inappItemID=id", &EM::InappItemButtonClickEvent},
      {[] { EM::InappPurchaseCompleted("id"); }, "InappPurchaseCompleted(id)",
       "log EventTally: InappPurchaseCompleted, inappItemID=id", &EM::InappPurchaseCompletedEvent},
      {[] { EM::InappPurchaseFailed("id"); }, "InappPurchaseFailed(id)", "log EventTally: InappPurchaseFailed, inappItemID=id",
       &EM::InappPurchaseFailedEvent},
      {[] { EM::InappPurchaseCancelled("id"); }, "InappPurchaseCancelled(id)",
       "log EventTally: InappPurchaseCancelled, inappItemID=id", &EM::InappPurchaseCancelledEvent},
      {[] { EM::InappPurchaseRefunded("id"); }, "InappPurchaseRefunded(id)",
       "log EventTally: InappPurchaseRefunded, inappItemID=id", &EM::InappPurchaseRefundedEvent},
      {[] { EM::InappPurchaseRestored(true); }, "InappPurchaseRestored(True)",
       "log EventTally: InappPurchaseRestored, result=True", &EM::InappPurchaseRestoredEvent},
      {[] { EM::ETlogRevenue("p", 2.5f, 3); }, "ETlogRevenue(p,2.5,3)",
       "log EventTally: ETlogRevenue, productID=p, price=2.5, quantity=3", &EM::RevenueLogEvent},
      // The back end gets the receipt; the line never shows it.
      {[] { EM::ETlogRevenueWithData("p", 1.0f, 1, "t", "TestReceipt", "d"); },
       "ETlogRevenueWithData(p,1,1,t,TestReceipt,d)",
       "log EventTally: ETlogRevenueWithData, productID=p, price=1, quantity=1, type=t, receipt=***, data=d",
       &EM::RevenueLogWithDataEvent},
      {[] { EM::ETlogRevenueWithData("p", 1.0f, 1, "t", "", "d"); }, "ETlogRevenueWithData(p,1,1,t,,d)",
       "log EventTally: ETlogRevenueWithData, productID=p, price=1, quantity=1, type=t, receipt=, data=d",
       &EM::RevenueLogWithDataEvent},
      {[] { EM::SetProperty("color", "red"); }, "SetProperty(color,red)", "log EventTally: SetProperty, property=color, value=red",
       &EM::SetPropertyEvent},
      {[] { EM::SetPropertyOnce("p", "v"); }, "SetPropertyOnce(p,v)", "log EventTally: SetPropertyOnce, property=p, value=v",
       &EM::SetPropertyOnceEvent},
      {[] { EM::UnsetProperty("p"); }, "UnsetProperty(p)", "log EventTally: UnsetProperty, property=p", &EM::UnsetPropertyEvent},
      {[] { EM::AddValue(0.5f, "p"); }, "AddValue(0.5,p)", "log EventTally: AddValue, value=0.5, property=p", &EM::AddValueEvent},
      {[] { EM::AppendProperty("p", "v"); }, "AppendProperty(p,v)", "log EventTally: AppendProperty, property=p, value=v",
       &EM::AppendPropertyEvent},
      {[] { EM::PrependProperty("p", "v"); }, "PrependProperty(p,v)", "log EventTally: PrependProperty, property=p, value=v",
       &EM::PrependPropertyEvent},
      {[] { EM::SetUserProperties("x=1"); }, "SetUserProperties(x=1)", "log EventTally: SetUserProperties, properties=x=1",
       &EM::SetUserPropertiesEvent},
      {[] { EM::ClearUserProperties(); }, "ClearUserProperties()", "log EventTally: ClearUserProperties",
       &EM::ClearUserPropertiesEvent},
      {[] { EM::LogEvent("n"); }, "LogEvent(n)", "log EventTally: LogEvent, with name: n", &EM::LogEventEvent},
      {[data] { EM::LogEvent("n", data()); }, R"(LogEvent(n,{"k":"v"}))",
       R"(log EventTally: LogEvent, with name: n, data: {"k":"v"})", &EM::LogEventEvent},
      {[] { EM::LogTimedEvent("t"); }, "LogTimedEvent(t)", "log EventTally: LogTimedEvent, with name: t",
       &EM::LogTimedEventEvent},
      {[data] { EM::LogTimedEvent("t", data()); }, R"(LogTimedEvent(t,{"k":"v"}))",
       R"(log EventTally: LogTimedEvent, with name: t, data: {"k":"v"})", &EM::LogTimedEventEvent},
      {[] { EM::EndTimedEvent("t"); }, "EndTimedEvent(t)", "log EventTally: EndTimedEvent: t", &EM::EndTimedEventEvent},
      {[data] { EM::SetCustomData(data()); }, R"(SetCustomData({"k":"v"}))", R"(log EventTally: SetCustomData  : {"k":"v"})",
       nullptr},
      // Refusals: a line beginning "ERROR", nothing sent, no event.
      {[] { EM::LogEvent(""); }, "", "error EventTally: ERROR Empty logEventName; LogEvent", nullptr},
      {[data] { EM::LogEvent("", data()); }, "", "error EventTally: ERROR Empty logEventName at LogEvent", nullptr},
      {[] { EM::LogEvent("n", nullptr); }, "", "error EventTally: ERROR Data is null at LogEvent", nullptr},
      {[] { EM::LogTimedEvent(""); }, "", "error EventTally: ERROR Empty timedEventName at LogTimedEvent", nullptr},
      {[data] { EM::LogTimedEvent("", data()); }, "", "error EventTally: ERROR Empty timedEventName at LogTimedEvent", nullptr},
      {[] { EM::LogTimedEvent("t", nullptr); }, "", "error EventTally: ERROR Data is null at LogTimedEvent", nullptr},
      {[] { EM::EndTimedEvent(""); }, "", "error EventTally: ERROR Empty timedEventName at EndTimedEvent", nullptr},
  };
  EventManager* started = StartedManager();
  // The static operations in the table work on the current instance, while the handlers are added
  // to started, so the two must be the same object.
  ASSERT_EQ(EventManager::Instance(), started);
  for (const Row& row : rows) {
    // Writes the event into the timeline itself, so its position after the log line is checked
    // along with the fact that it was raised.
    if (row.event) (started->*row.event).Add(this, this, [this] { timeline.Add("event raised"); });
    ClearTimeline();
    row.op();
    // Put together in the required order. A refused operation leaves just its error line here.
    Strings expected;
    if (!row.call.empty()) expected.push_back("call " + row.call);
    expected.push_back(row.line);
    if (row.event) expected.push_back("event raised");
    EXPECT_EQ(Traffic(), expected) << row.line;
    // Several rows share an event, such as the two forms of LogEvent. A handler left behind would
    // write "event raised" twice in the later row.
    if (row.event) (started->*row.event).Remove(this, this);
  }
}

// Formatting must not follow the user's locale: with a decimal comma, 0.99 would read "0,99" and
// run into the commas between the fields.
TEST_F(EventManagerTest, ValuesReadTheSameInEveryLocaleAndDataKeepsItsLetters) {
  coretest::CommaLocaleScope comma;
  // Without such a locale the test could not show any difference, so it is skipped instead of
  // passing for nothing.
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  ASSERT_TRUE(StartedManager());
  ClearTimeline();
  EventManager::ETlogRevenue("p", 1.0f, 1);
  EventManager::ETlogRevenue("p", 0.99f, 1);
  // Floats are written with seven significant digits, so 1234567.8 rounds to 1234568. The two
  // values before it show that 1.0 loses its fraction and 0.99 stays short.
  EventManager::ETlogRevenue("p", 1234567.8f, 1);
  // Quotes, backslashes and control characters are escaped in keys and values alike, while the
  // accented letter and the slash pass through unchanged.
  EventManager::LogEvent("E", MakeStringDictionary({{"k\"", "\b\t\n\f\r\"\\ é/"}}));
  EXPECT_EQ(timeline.Starting("log EventTally: "),
            (Strings{"log EventTally: ETlogRevenue, productID=p, price=1, quantity=1",
                     "log EventTally: ETlogRevenue, productID=p, price=0.99, quantity=1",
                     "log EventTally: ETlogRevenue, productID=p, price=1234568, quantity=1",
                     R"(log EventTally: LogEvent, with name: E, data: {"k\"":"\b\t\n\f\r\"\\ é/"})"}));
}

// Two separate rules: the limit of eight keys, which depends on the operation, and the reserved
// keys, which are refused in all forms that take data.
TEST_F(EventManagerTest, KeyRules) {
  ASSERT_TRUE(StartedManager());
  ClearTimeline();
  // Plain event data is never trimmed.
  EventManager::LogEvent("Wide", Keys("k", 20));
  // Twenty keys go out in one call without a warning. The same data held before the start would
  // have been cut to eight during the replay.
  ASSERT_EQ(timeline.Starting("call ").size(), 1u);
  EXPECT_EQ(timeline.Starting("warn ").size(), 0u);
  // Custom data is trimmed at once, to its last 8 keys.
  auto custom = Keys("c", 9);
  EventManager::SetCustomData(custom);
  EXPECT_EQ(timeline.Starting("warn "), Strings{"warn Был удален эвент: c0"});
  // The oldest key is the one removed, and from the caller's own dictionary: c0 is gone and c1 is
  // now first.
  EXPECT_EQ(custom->Keys().front(), "c1");

  // The reserved keys throw to the caller in every form, and nothing is sent or logged.
  struct Case {
    const char* key;
    const char* message;
  };
  const Case cases[] = {
      {"custom_event_name", "Нельзя использовать custom_event_name в качестве ключа кастомного события!"},
      {"end_timed_event", "Нельзя использовать end_timed_event в качестве ключа кастомного события!"},
  };
  for (const Case& c : cases) {
    // The three operations that accept a dictionary, wrapped in one signature so that each
    // reserved key is tried on each of them.
    const std::function<void(const StringDictionaryPtr&)> forms[] = {
        [](const StringDictionaryPtr& d) { EventManager::LogEvent("X", d); },
        [](const StringDictionaryPtr& d) { EventManager::LogTimedEvent("X", d); },
        [](const StringDictionaryPtr& d) { EventManager::SetCustomData(d); },
    };
    for (const auto& form : forms) {
      ClearTimeline();
      try {
        // The reserved key stands second, behind a harmless one, so a check of the first key alone
        // would not pass.
        form(MakeStringDictionary({{"a", "1"}, {c.key, "2"}}));
        // Reached when nothing was thrown. It records the failure and lets the loop go on to the
        // remaining forms.
        ADD_FAILURE() << c.key << " was taken";
      } catch (const std::invalid_argument& e) {
        // Compares the whole text, because the message has to name the key that was refused.
        EXPECT_STREQ(e.what(), c.message);
      }
      EXPECT_EQ(Traffic(), Strings{}) << c.key;
    }
  }
}

// Tries the sources of the debug setting, then changes the setting after the start. The back end
// hears of it once, right after StartApp, and not at all when it is off.
TEST_F(EventManagerTest, TheDebugModeIsSwitchedOnlyAtTheGateAfterTheBinding) {
  struct Case {
    const char* name;
    // customCodeEnable picks the source: when true, ccDebugMode decides, otherwise the component's
    // own switch does. In the second case the result is off although the component says on.
    bool customCodeEnable, ccDebugMode, ownDebugMode;
    bool switchedOn;
  };
  const Case cases[] = {
      {"bootstrapper says on", true, true, false, true},
      {"bootstrapper says off, the component's own switch is ignored", true, false, true, false},
      {"no bootstrapper: the component's own switch", false, false, true, true},
      {"nothing on", false, false, false, false},
  };
  for (const Case& c : cases) {
    // A manager that has already started would not pass the gate again, so each case begins
    // afresh.
    Restart();
    UseRecordingBridge();
    ClearTimeline();
    // These are static and belong to no component, so they can be set before the manager is
    // created. The manager reads them during the frame below.
    EventManager::customCodeEnable = c.customCodeEnable;
    EventManager::ccDebugMode = c.ccDebugMode;
    AddManager()->DebugMode = c.ownDebugMode;
    Frames(1);
    Strings expected{"call StartApp()"};
    // Off is never sent as SetDebugMode(False); the call is simply left out.
    if (c.switchedOn) expected.push_back("call SetDebugMode(True)");
    EXPECT_EQ(Traffic(), expected) << c.name;
  }
  // Switched on only after the start, the component follows but the back end does not.
  ClearTimeline();
  // The manager of the last case is still running, started with everything off.
  EventManager::customCodeEnable = true;
  EventManager::ccDebugMode = true;
  Frames(1);
  // The component copies the outside setting into its own field while running, but the call to the
  // back end belongs to the start alone.
  EXPECT_TRUE(EventManager::Instance()->DebugMode);
  EXPECT_EQ(timeline.Starting("call SetDebugMode"), Strings{});
}

// Scene and time-scale tracking works per component and does not wait for the start. Two copies
// that never start must therefore both report.
TEST_F(EventManagerTest, EveryLiveCopyTracksScenesAndTheTimeScale) {
  // The barrier never opens (a file is missing), so neither copy starts and both live.
  assets.RemoveStreaming("qb_project.txt");
  EventManager* one = AddManager();
  EventManager* two = AddManager("EventTally(Clone)");
  int pauses = 0, resumes = 0;
  // Only the first copy is counted, so the totals below are per copy.
  one->PauseEvent.Add(this, this, [&] { ++pauses; });
  one->ResumeEvent.Add(this, this, [&] { ++resumes; });
  Frames(1);
  // Parentheses, not braces: this builds a list of two equal entries, one per copy.
  EXPECT_EQ(timeline.Starting("call StartScene"), Strings(2, "call StartScene(0,TrackedScene)"));
  Frames(2);
  EXPECT_EQ(timeline.Starting("call StartScene").size(), 2u) << "only a change is reported";
  one->NewSceneEvent.Add(this, this, [this] { timeline.Add("event new scene"); });
  // Both objects have to outlive the load below, or no copy would be left to report the new scene.
  engine::Object::KeepAcrossLoads(&one->gameObject());
  engine::Object::KeepAcrossLoads(&two->gameObject());
  engine::SceneManager::LoadScene(1);
  Frames(2);
  // Two reports from the first scene plus two from the new one. The second frame after the load
  // adds none.
  EXPECT_EQ(timeline.Starting("call StartScene").size(), 4u);
  // The handler is on the first copy alone, so one entry for two scene reports shows that the
  // event is not shared.
  EXPECT_EQ(timeline.Starting("event "), Strings{"event new scene"}) << "each copy raises its own";
  engine::Time::SetTimeScale(0);
  Frames(3);
  // PauseEvent comes in every frame while the time scale is zero, so three frames give three. A
  // handler must cope with being called repeatedly.
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(resumes, 0);
  engine::Time::SetTimeScale(1);
  Frames(2);
  // ResumeEvent marks the change back instead: two frames at normal speed raise it once.
  EXPECT_EQ(resumes, 1);
  // The second copy keeps its own record of the time scale and has followed it too.
  EXPECT_EQ(two->currentTimescale, 1.0f);

  // Pause and resume: each copy logs, then calls the back end (a resume binds again).
  ClearTimeline();
  engine::World::SendPause(true);
  engine::World::SendPause(false);
  // The first copy finishes its log line and its call before the second begins. The resume shows
  // as StartApp because that is the call that binds the back end again.
  EXPECT_EQ(Traffic(), (Strings{"log EventTally: Pause", "call PauseApp()", "log EventTally: Pause", "call PauseApp()",
                                "log EventTally: Resume", "call StartApp()", "log EventTally: Resume", "call StartApp()"}));
}

// Covers the life of the single instance: the first copy wins and survives scene loads, a second
// removes itself, and after destruction the library holds events again as it did before the start.
TEST_F(EventManagerTest, OneCopyStartsAndADestroyedInstanceQueuesAgain) {
  EventManager* first = AddManager();
  AddManager("EventTally(Clone)");
  Frames(1);
  EXPECT_EQ(EventManager::Instance(), first);
  EXPECT_TRUE(first->gameObject().SurvivesSceneLoads());
  EXPECT_FALSE(engine::Object::Find("EventTally(Clone)")) << "the second copy destroys its own object";
  // Compare the test above, where two live copies give two reports in the first frame.
  EXPECT_EQ(timeline.Starting("call StartScene").size(), 1u) << "the clone dies before its first update";

  engine::Object::Destroy(&first->gameObject());
  // No frame has run since the destruction, so the instance counts as gone at once and not at the
  // end of the frame.
  EXPECT_FALSE(EventManager::Instance());
  ClearTimeline();
  EventManager::LogEvent("Later");
  // With no instance the event is neither sent nor refused; it waits for the next manager.
  EXPECT_EQ(Traffic(), Strings{}) << "held again";
  AddManager();
  Frames(1);
  // The new manager replays what was held between the two lives, so an event logged in that gap is
  // not lost.
  EXPECT_EQ(timeline.Starting("call LogEvent"), Strings{"call LogEvent(Later)"});
}

}  // namespace
