// The Android back end, read from the Java bridge's call log: the static method and values
// of every operation, its debug line, the maps and their references, and what happens when
// the plug-in is missing or a call fails.
#include <gtest/gtest.h>

#include <functional>

#include "AnalyticsTestSupport.h"
#include "analytics/AndroidBridge.h"

namespace {

using engine::JavaCall;
using engine::JavaCallKind;
using engine::NativeRegistry;
using EventTally::NativeBridge;
using QBUtils::StringDictionary;
using Strings = std::vector<std::string>;

// The Java name the plug-in is registered under. The tests filter the call log by it, unregister
// it to make the plug-in missing, and repeat it in the literal ClassNotFoundException texts below,
// so a rename has to reach those texts too.
constexpr const char* kClass = "com.qzn.analytics.EventGenerator";

// "method(arg, arg)" for each static call the plug-in got.
Strings PluginCalls() {
  Strings out;
  // Filtering by class leaves out the HashMap and String crossings that a dictionary causes, so an
  // operation with data still reads as one line.
  for (const JavaCall& c : NativeRegistry::CallsOf(kClass)) {
    std::string line = c.method + "(";
    // The separator goes before an argument from the second one on. Text arguments come out quoted
    // and numbers bare, as in generateLootConsumeEvent("gold", "shop", 5), so a number sent as
    // text would fail the comparison.
    for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + engine::JavaDebugString(c.args[i]);
    out.push_back(line + ")");
  }
  return out;
}

// Reads the timeline of the shared fixture by prefix. The entries keep their prefix, so expected
// values spell out the whole line.
class AndroidBridgeTest : public analyticstest::AnalyticsTest {
 protected:
  Strings Lines() const { return timeline.Starting("log EventTally: Call Android. "); }
  Strings Exceptions() const { return timeline.Starting("exception "); }
};

// Runs a table of operations against a bound plug-in with debug mode on. For every row it compares
// the complete list of plug-in calls and debug lines, so an extra call fails as surely as a
// missing one.
TEST_F(AndroidBridgeTest, EveryOperationMakesItsStaticCallThenItsDebugLine) {
  // Declared before the table because several rows capture it by reference.
  const StringDictionary data{{"k", "v"}};
  struct Row {
    std::function<void()> op;
    std::string call;  // "" when nothing is sent
    std::string line;  // after "EventTally: Call Android. "
  };
  using NB = NativeBridge;
  // A row with an empty call still has a line: those operations write their debug line on Android
  // but send nothing to the plug-in.
  const Row rows[] = {
      {[] { NB::PauseApp(); }, "", "PauseApp"},
      {[] { NB::StartScene(404, "TestScene"); }, R"(generateStartSceneEvent(404, "TestScene"))",
       "StartScene with ID: 404 and name: TestScene"},
      {[] { NB::ButtonClick("b"); }, R"(generateButtonClickEvent("b"))", "ButtonClick with name: b"},
      {[] { NB::GameOver("m"); }, R"(generateGameOverEvent("m"))", "GameOver with mode: m"},
      {[] { NB::LootAppend("gold", 7); }, R"(generateLootAppendEvent("gold", 7))", "LootAppend. name: gold volume: 7"},
      // The target goes before the volume, and the line never shows it.
      {[] { NB::LootConsume("gold", 5, "shop"); }, R"(generateLootConsumeEvent("gold", "shop", 5))",
       "LootConsume. name: gold volume: 5"},
      {[] { NB::StartLevel("l", "m"); }, R"(generateStartLevelEvent("l", "m"))", "StartLevel. name: l mode: m"},
      {[] { NB::LevelWin("l", "m"); }, R"(generateWinLevelEvent("l", "m"))", "LevelWin. name: l mode: m"},
      {[] { NB::LevelLose("l", "m"); }, R"(generateLevelLoseEvent("l", "m"))", "LevelLose. name: l mode: m"},
      {[] { NB::InappShopButtonClick(); }, "generateInAppShopButtonClickEvent()", "InappShopButtonClick"},
      {[] { NB::InappItemButtonClick("n", "id"); }, R"(generateInAppItemButtonClickEvent("n", "id"))",
       "InappItemButtonClick. name: n inappItemID: id"},
      {[] { NB::InappPurchaseCompleted("id"); }, R"(generateInAppPurchaseCompletedEvent("id"))",
       "InappPurchaseCompleted. inappItemID: id"},
      {[] { NB::InappPurchaseFailed("id"); }, R"(generateInAppPurchaseFailedEvent("id"))",
       "InappPurchaseFailed. inappItemID: id"},
      {[] { NB::InappPurchaseCancelled("id"); }, R"(generateInAppPurchaseCanceledEvent("id"))",
       "InappPurchaseCancelled. inappItemID: id"},
      {[] { NB::InappPurchaseRefunded("id"); }, R"(generateInAppPurchaseRefundedEvent("id"))",
       "InappPurchaseRefunded. inappItemID: id"},
      {[] { NB::InappPurchaseRestored(true); }, "generateInAppPurchaseRestoredEvent(True)",
       "InappPurchaseRestored. result: True"},
      {[] { NB::LogEvent("n"); }, R"(generateLogEvent("n"))", "LogEvent. name: n"},
      {[&] { NB::LogEvent("n", data); }, R"(generateLogEvent("n", <java.util.HashMap>))",
       "LogEvent. name: n data: QBUtils.StringDictionary"},
      {[] { NB::LogEvent("n", StringDictionary{}); }, R"(generateLogEvent("n", <java.util.HashMap>))",
       "LogEvent. name: n data: QBUtils.StringDictionary"},
      {[] { NB::LogTimedEvent("t"); }, R"(generateLogTimedEvent("t"))", "LogTimedEvent. name: t"},
      {[&] { NB::LogTimedEvent("t", data); }, R"(generateLogTimedEvent("t", <java.util.HashMap>))",
       "LogTimedEvent. name: t data: QBUtils.StringDictionary"},
      {[] { NB::EndTimedEvent("t"); }, R"(generateEndTimedEvent("t"))", "EndTimedEvent. name: t"},
      {[&] { NB::SetCustomData(data); }, "generateSetCustomData(<java.util.HashMap>)",
       "SetCustomData. data: QBUtils.StringDictionary"},
      {[] { NB::ETlogRevenue("p", 1.0f, 1); }, "", "ETlogRevenue"},
      {[] { NB::ETlogRevenueWithData("p", 1.0f, 1, "t", "r", "d"); }, "", "ETlogRevenueWithData"},
      {[] { NB::SetProperty("color", "red"); }, R"(generateSetProperty("color", "red"))", "SetProperty"},
      {[] { NB::SetPropertyOnce("p", "v"); }, "", "SetPropertyOnce"},
      {[] { NB::UnsetProperty("p"); }, "", "UnsetProperty"},
      {[] { NB::AddValue(2.0f, "p"); }, "", "AddValue"},
      {[] { NB::AppendProperty("p", "v"); }, "", "AppendProperty"},
      {[] { NB::PrependProperty("p", "v"); }, "", "PrependProperty"},
      {[] { NB::SetUserProperties("x=1"); }, R"(generateSetUserProperties("x=1"))", "SetUserProperties"},
      {[] { NB::ClearUserProperties(); }, "", "ClearUserProperties"},
  };
  NB::StartApp();  // bound, but no line yet: debug mode is off
  NB::SetDebugMode(true);
  // Covers both calls above: neither the binding with debug mode off nor the switch itself writes
  // a line with this prefix.
  EXPECT_EQ(Lines(), Strings{});
  for (const Row& row : rows) {
    // Both logs are emptied before the operation, so the exact comparisons below see this row
    // alone.
    NativeRegistry::ClearCalls();
    ClearTimeline();
    row.op();
    // An operation that sends nothing must give an empty list, which differs from a list holding
    // one empty string.
    EXPECT_EQ(PluginCalls(), row.call.empty() ? Strings{} : Strings{row.call}) << row.line;
    EXPECT_EQ(Lines(), Strings{"log EventTally: Call Android. " + row.line});
    EXPECT_EQ(Exceptions(), Strings{}) << row.line;
    // Matters most for the rows with data, which create Java objects for the map and its texts.
    // Checking per row names the operation that leaks.
    EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0) << row.line;
  }
}

// Follows one dictionary across the bridge: first the exact order of crossings, then the released
// references, then the content that arrived.
TEST_F(AndroidBridgeTest, AMapIsOneHashMapOfJavaStringsAllReleased) {
  NativeBridge::StartApp();
  // Drops what the binding itself put in the log, so the list below starts with the map.
  NativeRegistry::ClearCalls();
  NativeBridge::SetCustomData(StringDictionary{{"a", "1"}, {"b", "2"}, {"c", "3"}});
  Strings crossings;
  // Takes the log of all classes this time, since the order between map, strings and plug-in is
  // the point. A construction is written as "new".
  for (const JavaCall& c : NativeRegistry::Calls())
    crossings.push_back(c.className + " " + (c.kind == JavaCallKind::Construct ? "new" : c.method));
  // Eleven crossings for three entries: one map, then two strings and a put per entry (3 x 3 = 9),
  // then the static call. The call comes last, so the plug-in gets a filled map.
  EXPECT_EQ(crossings, (Strings{"java.util.HashMap new", "java.lang.String new", "java.lang.String new",
                                "java.util.HashMap put", "java.lang.String new", "java.lang.String new",
                                "java.util.HashMap put", "java.lang.String new", "java.lang.String new",
                                "java.util.HashMap put", std::string(kClass) + " generateSetCustomData"}));
  // One map and six strings were created, and no reference to them is left. The map itself can
  // still be read through the logged argument below.
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);
  // What the plug-in got: the three entries in the dictionary's order.
  const auto calls = NativeRegistry::CallsOf(kClass);
  // Fatal on failure, because the next line indexes the first call.
  ASSERT_EQ(calls.size(), 1u);
  // The cast gives null if the argument is some other Java object, which the next line catches.
  // The raw pointer owns nothing, so it is used while calls is still in scope.
  const auto* map = dynamic_cast<engine::JavaHashMap*>(std::get<engine::JavaObject>(calls[0].args[0]).Instance().get());
  ASSERT_TRUE(map);
  ASSERT_EQ(map->Entries().size(), 3u);
  EXPECT_EQ(map->GetText("a"), "1");
  EXPECT_EQ(map->GetText("c"), "3");
}

// A java.util.HashMap whose second "put" throws.
class FailingMap : public engine::JavaInstance {
 public:
  engine::JavaValue Call(const std::string& method, const engine::JavaArgs&) override {
    // The counter moves for put alone, and the comparison is with exactly two: the first put
    // works, the second throws, and a third would work again. A caller that carried on after the
    // failure would therefore show up as a third put.
    if (method == "put" && ++puts == 2) throw engine::JavaException("java.lang.OutOfMemoryError: put");
    return {};
  }
  // Kept per instance. The factory below makes a new map for each construction, so the count
  // starts at zero for each dictionary.
  int puts = 0;
};

// Breaks an operation at two places, first while its map is being filled and then in the static
// call itself. In both cases the caller sees no exception, one exception line is logged, and the
// debug line is still written.
TEST_F(AndroidBridgeTest, AFailedMapSendsNothingLogsOnceAndReleasesEverything) {
  NativeBridge::StartApp();
  NativeBridge::SetDebugMode(true);
  engine::NativeClass failing;
  failing.newInstance = [](const engine::JavaArgs&) { return std::make_shared<FailingMap>(); };
  // Takes the place of the fixture's ordinary HashMap, so the bridge builds the failing one
  // without knowing it.
  NativeRegistry::Register("java.util.HashMap", failing);
  NativeRegistry::ClearCalls();
  ClearTimeline();
  NativeBridge::LogEvent("n", StringDictionary{{"a", "1"}, {"b", "2"}, {"c", "3"}});
  EXPECT_EQ(PluginCalls(), Strings{}) << "the static method is not called";
  // Entry a goes in, entry b throws, and entry c is never tried. The failing put counts too, since
  // the log records a call that throws.
  EXPECT_EQ(NativeRegistry::CallsOf("java.util.HashMap", "put").size(), 2u) << "the operation ends at the failure";
  EXPECT_EQ(Exceptions(), Strings{"exception java.lang.OutOfMemoryError: put"});
  EXPECT_EQ(Lines(), Strings{"log EventTally: Call Android. LogEvent. name: n data: QBUtils.StringDictionary"});
  // At the failure the map and the four strings of a and b had been created, so this proves the
  // release on the error path as well.
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);

  // A failing static call is logged and absorbed the same way.
  NativeRegistry::SetThrow(kClass, "generateButtonClickEvent", "java.lang.IllegalStateException: not ready");
  ClearTimeline();
  NativeBridge::ButtonClick("b");
  EXPECT_EQ(Exceptions(), Strings{"exception java.lang.IllegalStateException: not ready"});
  EXPECT_EQ(Lines(), Strings{"log EventTally: Call Android. ButtonClick with name: b"});
}

// Here the class is gone before the first binding, so there never is a handle to call through.
TEST_F(AndroidBridgeTest, AMissingPlugInIsLoggedAtTheBindingThenSkippedSilently) {
  NativeRegistry::Unregister(kClass);
  // Switched on before the binding, unlike in the table test, so that StartApp's own debug line
  // can be checked.
  NativeBridge::SetDebugMode(true);
  NativeBridge::StartApp();
  EXPECT_EQ(Exceptions(), Strings{"exception java.lang.ClassNotFoundException: com.qzn.analytics.EventGenerator"});
  EXPECT_EQ(Lines(), Strings{"log EventTally: Call Android. StartApp"});
  ClearTimeline();
  NativeBridge::StartScene(7, "Level");
  EXPECT_EQ(Lines(), Strings{"log EventTally: Call Android. StartScene with ID: 7 and name: Level"});
  // The failed binding was reported once. Later operations find no handle and skip the call, so
  // they do not repeat the exception.
  EXPECT_EQ(Exceptions(), Strings{});
  // The call log is not cleared in this test, so the zero also covers the failed binding.
  EXPECT_EQ(NativeRegistry::Calls().size(), 0u);
}

// Walks the handle through three states: unbound, bound by a resume without any StartApp, and kept
// although a later binding fails.
TEST_F(AndroidBridgeTest, AResumeBindsAgainAlsoBeforeTheLibraryStarts) {
  // Not bound yet: the library's direct operations are logged but not delivered.
  EventTally::EventManager::StartScene(1, "SceneData");
  EXPECT_EQ(PluginCalls(), Strings{});
  // The library writes its own line whether or not the bridge could deliver the operation.
  EXPECT_EQ(timeline.Starting("log EventTally: StartScene"), Strings{"log EventTally: StartScene, sceneName=SceneData, sceneID=1"});

  NativeBridge::SetDebugMode(true);
  NativeBridge::ResumeApp();
  // The line names StartApp although ResumeApp was called: a resume goes through the same binding
  // as a start.
  EXPECT_EQ(Lines(), Strings{"log EventTally: Call Android. StartApp"});
  ASSERT_TRUE(EventTally::AndroidBridge::eventGenerator());
  EventTally::EventManager::StartScene(1, "SceneData");
  EXPECT_EQ(PluginCalls(), Strings{R"(generateStartSceneEvent(1, "SceneData"))"});

  // A resume whose binding fails keeps the handle it had.
  NativeRegistry::Unregister(kClass);
  // This binding throws inside the bridge because the class is no longer registered. The exception
  // is logged and the earlier handle is not cleared.
  NativeBridge::ResumeApp();
  EXPECT_EQ(Exceptions(), Strings{"exception java.lang.ClassNotFoundException: com.qzn.analytics.EventGenerator"});
  NativeRegistry::ClearCalls();
  NativeBridge::GameOver("m");
  // The call still arrives through the old handle, although the class can no longer be looked up
  // by name.
  EXPECT_EQ(PluginCalls(), Strings{R"(generateGameOverEvent("m"))"});
}

}  // namespace
