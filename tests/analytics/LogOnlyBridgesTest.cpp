// The log-only back ends: one table of every operation's line on each platform, their
// channels, and silence while debug mode is off.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "AnalyticsTestSupport.h"
#include "analytics/LogOnlyBridges.h"

namespace {

using EventTally::INativeBridge;
using QBUtils::StringDictionary;
using Strings = std::vector<std::string>;

// Runs a table of bridge calls against five log-only back ends and compares the line each one
// logs, channel prefix included. Rows() holds the calls with their expected texts and kPlatforms
// holds the factories; the two are joined by position, so text[p] belongs to kPlatforms[p].
// Results are read back from the timeline that the fixture inherits. The first test switches debug
// mode on and checks a row at a time, while the second leaves it off and expects the timeline to
// stay empty.
constexpr const char* kNone = "-";

// A factory rather than a shared bridge, so each test starts from a new object whose debug mode
// nobody has touched. The head ends in a space because the row's text is appended to it directly.
struct Platform {
  const char* head;
  std::function<std::unique_ptr<INativeBridge>()> make;
};
// The order is part of the table's meaning: moving an entry here means moving the matching column
// in every row of Rows(), and kMac too.
const std::array<Platform, 5> kPlatforms = {{
    {"Call iOS. ", [] { return std::make_unique<EventTally::iOSBridge>(); }},
    {"Call tvOS. ", [] { return std::make_unique<EventTally::tvOSBridge>(); }},
    {"Call macOS. ", [] { return std::make_unique<EventTally::MacBridge>(); }},
    {"Call UWP. ", [] { return std::make_unique<EventTally::UWPBridge>(); }},
    {"Call Mock. ", [] { return std::make_unique<EventTally::MockBridge>(); }},
}};
// Index of the MacBridge entry in kPlatforms; the channel choice in the first test depends on it.
constexpr size_t kMac = 2;

// One operation with its five expected texts. The call goes through INativeBridge, so the same
// lambda serves every platform.
struct Row {
  std::function<void(INativeBridge&)> op;
  std::array<std::string, 5> text;  // after the head, per platform in kPlatforms' order; "-": no line
  // Defaults to false so that ordinary rows can leave it out. It changes the expectation for macOS
  // alone; the other platforms use the same prefix either way.
  bool property = false;            // a property operation (the macOS logger channel)
};

// The same text on every platform.
std::array<std::string, 5> All(const std::string& text) { return {text, text, text, text, text}; }

// Builds the table anew on each call. Lambdas that pass the dictionary capture it by copy, because
// they run after this function's locals are gone.
std::vector<Row> Rows() {
  const StringDictionary data{{"k", "v"}};
  // The dictionary appears in two forms. The iOS column expects its content as JSON, as do the
  // tvOS and macOS columns for LogEvent with data.
  const std::string json = R"({"k":"v"})";
  // The UWP and Mock columns expect this type name where iOS has the JSON, so their lines don't
  // show the dictionary's content.
  const std::string type = "QBUtils.StringDictionary";
  return {
      {[](INativeBridge& b) { b.StartApp(); }, All("StartApp")},
      {[](INativeBridge& b) { b.PauseApp(); }, All("PauseApp")},
      {[](INativeBridge& b) { b.StartScene(404, "TestScene"); }, All("StartScene with ID: 404 and name: TestScene")},
      {[](INativeBridge& b) { b.ButtonClick("b"); }, All("ButtonClick with name: b")},
      {[](INativeBridge& b) { b.GameOver("m"); }, All("GameOver with mode: m")},
      {[](INativeBridge& b) { b.LootAppend("gold", 7); }, All("LootAppend. name: gold volume: 7")},
      {[](INativeBridge& b) { b.LootConsume("gold", 5, "shop"); }, All("LootConsume. name: gold volume: 5")},
      {[](INativeBridge& b) { b.StartLevel("l", "m"); }, All("StartLevel. name: l mode: m")},
      {[](INativeBridge& b) { b.LevelWin("l", "m"); }, All("LevelWin. name: l mode: m")},
      {[](INativeBridge& b) { b.LevelLose("l", "m"); }, All("LevelLose. name: l mode: m")},
      {[](INativeBridge& b) { b.InappShopButtonClick(); }, All("InappShopButtonClick")},
      {[](INativeBridge& b) { b.InappItemButtonClick("n", "id"); }, All("InappItemButtonClick. name: n inappItemID: id")},
      {[](INativeBridge& b) { b.InappPurchaseCompleted("id"); }, All("InappPurchaseCompleted. inappItemID: id")},
      {[](INativeBridge& b) { b.InappPurchaseFailed("id"); }, All("InappPurchaseFailed. inappItemID: id")},
      {[](INativeBridge& b) { b.InappPurchaseCancelled("id"); }, All("InappPurchaseCancelled. inappItemID: id")},
      {[](INativeBridge& b) { b.InappPurchaseRefunded("id"); }, All("InappPurchaseRefunded. inappItemID: id")},
      {[](INativeBridge& b) { b.InappPurchaseRestored(true); }, All("InappPurchaseRestored. result: True")},
      {[](INativeBridge& b) { b.LogEvent("n"); }, {"LogEvent. name: n", kNone, kNone, "LogEvent. name: n", "LogEvent. name: n"}},
      {[data](INativeBridge& b) { b.LogEvent("n", data); },
       {"LogEvent. name: n data: " + json, "_ETcustom. name: n data: " + json, "_ETcustom. name: n data: " + json,
        "LogEvent. name: n data: " + type, "LogEvent. name: n data: " + type}},
      {[](INativeBridge& b) { b.LogTimedEvent("t"); },
       {"LogTimedEvent. name: t", kNone, kNone, "LogTimedEvent. name: t", "LogTimedEvent. name: t"}},
      {[data](INativeBridge& b) { b.LogTimedEvent("t", data); },
       {"LogTimedEvent. name: t data: " + json, kNone, kNone, "LogTimedEvent. name: t data: " + type,
        "LogTimedEvent. name: t data: " + type}},
      {[](INativeBridge& b) { b.EndTimedEvent("t"); },
       {"EndTimedEvent. name: t", kNone, kNone, "EndTimedEvent. name: t", "EndTimedEvent. name: t"}},
      {[data](INativeBridge& b) { b.SetCustomData(data); },
       {"SetCustomData. data: " + json, kNone, kNone, "SetCustomData. data: " + type, "SetCustomData. data: " + type}},
      {[](INativeBridge& b) { b.ETlogRevenue("TestProductID", 1.0f, 1); },
       {"ETlogRevenue. ProductID:TestProductID price:1 quantity:1", "ETlogRevenue. ProductID:TestProductID price:1 quantity:1",
        "ETlogRevenue. ", "ETlogRevenue.", "ETlogRevenue."}},
      // The receipt never shows in the clear.
      {[](INativeBridge& b) { b.ETlogRevenueWithData("P", 0.99f, 2, "T", "TestReceipt", "D"); },
       {"ETlogRevenueWithData. ProductID:P price:0.99 quantity:2 type:T receipt:*** data;D",
        "ETlogRevenueWithData. ProductID:P price:0.99 quantity:2 type:T receipt:*** data;D", "ETlogRevenueWithData. ",
        "ETlogRevenueWithData.", "ETlogRevenueWithData."}},
      {[](INativeBridge& b) { b.SetProperty("color", "red"); },
       {"SetProperty. Property:color value:red", "SetProperty", "SetProperty", "SetProperty", "SetProperty"},
       true},
      {[](INativeBridge& b) { b.SetPropertyOnce("p", "v"); },
       {"SetPropertyOnce. Property:p value:v", "SetPropertyOnce", "SetPropertyOnce", "SetPropertyOnce", "SetPropertyOnce"},
       true},
      {[](INativeBridge& b) { b.UnsetProperty("p"); },
       {"UnsetProperty. Property:p", "UnsetProperty", "UnsetProperty", "UnsetProperty", "UnsetProperty"}, true},
      {[](INativeBridge& b) { b.AddValue(2.5f, "p"); },
       {"AddValue. Property:p value:2.5", "AddValue", "AddValue", "AddValue", "AddValue"}, true},
      {[](INativeBridge& b) { b.AppendProperty("p", "v"); },
       {"AppendProperty. Property:p value:v", "AppendProperty", "AppendProperty", "AppendProperty", "AppendProperty"},
       true},
      {[](INativeBridge& b) { b.PrependProperty("p", "v"); },
       {"PrependProperty. Property:p value:v", "PrependProperty", "PrependProperty", "PrependProperty",
        "PrependProperty"},
       true},
      {[](INativeBridge& b) { b.SetUserProperties("x=1"); },
       {"SetUserProperties. Properties:x=1", "SetUserProperties", "SetUserProperties", "SetUserProperties",
        "SetUserProperties"},
       true},
      {[](INativeBridge& b) { b.ClearUserProperties(); },
       {"ClearUserProperties.", "ClearUserProperties", "ClearUserProperties", "ClearUserProperties",
        "ClearUserProperties"},
       true},
  };
}

class LogOnlyBridgesTest : public analyticstest::AnalyticsTest {
 protected:
  // Keeps the bridge lines and drops whatever else the timeline recorded. Entries are kept whole,
  // so "log EventTally: Call iOS. StartApp" still carries its channel and a line on the wrong
  // channel fails the comparison.
  Strings Lines() const {
    Strings out;
    for (const auto& e : timeline.entries)
      if (e.find("Call ") != std::string::npos) out.push_back(e);
    return out;
  }
};

// Each platform uses one bridge for all rows; the timeline is emptied between rows, so a failure
// points at a single operation.
TEST_F(LogOnlyBridgesTest, EachPlatformWordsEveryOperationOnItsChannel) {
  for (size_t p = 0; p < kPlatforms.size(); ++p) {
    auto bridge = kPlatforms[p].make();
    // Debug mode has to start off; the second test relies on this, since it never sets the mode on
    // the bridges it makes.
    EXPECT_FALSE(bridge->DebugMode());
    bridge->SetDebugMode(true);
    for (const Row& row : Rows()) {
      // Cleared before the call so that Lines() holds what this operation wrote and nothing from
      // the row before.
      ClearTimeline();
      row.op(*bridge);
      Strings expected;
      // text[p] is a std::string, so this compares characters, not pointers. For "-" the expected
      // list stays empty, which makes any bridge line a failure.
      if (row.text[p] != kNone) {
        // For p = 0 and the first row this gives "Call iOS. StartApp", expected as "log
        // EventTally: Call iOS. StartApp". For p = 2 the same row expects "log Call macOS.
        // StartApp", whereas SetProperty there expects "log EventTally: Call macOS. SetProperty".
        const std::string line = kPlatforms[p].head + row.text[p];
        // macOS writes plain engine lines, but for the property operations.
        expected.push_back(p == kMac && !row.property ? "log " + line : "log EventTally: " + line);
      }
      // Comparing whole lists also catches an operation that logs its line twice.
      EXPECT_EQ(Lines(), expected) << kPlatforms[p].head << row.text[p];
    }
  }
}

// Nothing is cleared along the way, so a single check after the loop covers every operation on all
// five platforms.
TEST_F(LogOnlyBridgesTest, DebugModeOffWritesNothingAnywhere) {
  for (const Platform& platform : kPlatforms) {
    auto bridge = platform.make();
    for (const Row& row : Rows()) row.op(*bridge);
  }
  // ResumeApp, GetAppID and GetGeoInfo have no row in the table, so they are exercised here on
  // MockBridge itself.
  EventTally::MockBridge mock;
  mock.ResumeApp();
  EXPECT_EQ(mock.GetAppID(), "");
  // Looks at the raw entries instead of Lines(), so an entry without "Call " in it would fail as
  // well.
  EXPECT_EQ(timeline.entries, Strings{});

  // The timeline was just found empty, so the two lines expected below can come only from the
  // calls that follow. The getter still returns an empty string with debug mode on; the mode adds
  // the log line.
  mock.SetDebugMode(true);
  mock.ResumeApp();
  EXPECT_EQ(mock.GetGeoInfo(), "");
  EXPECT_EQ(Lines(), (Strings{"log EventTally: Call Mock. ResumeApp", "log EventTally: Call Mock. GetGeoInfo"}));
}

}  // namespace
