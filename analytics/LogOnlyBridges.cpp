/*
 * Implements back ends that send nothing and only write a debug line for each operation. The
 * platform classes differ just in the dialect they hand to the shared base, whose operations build
 * a text, adjust it to the dialect's flags and pass it to Line. Line alone decides whether the
 * text is written and to which log, so the debug switch and the platform head are handled in one
 * place. The mock adds a few calls of its own on the same path.
 */
#include "analytics/LogOnlyBridges.h"

#include "analytics/EventManager.h"
#include "analytics/LogValues.h"
#include "engine/base/Log.h"

namespace EventTally {

// How one platform's back end words its lines.
struct LogOnlyDialect {
  // Values prints the arguments; the other two print just the operation's name, ending in a dot
  // and a blank or in a dot alone.
  enum class Revenue { Values, TrailingBlank, Dot };
  const char* head;        // the platform head every line begins with
  bool quietCustomEvents;  // no line for LogEvent without data, LogTimedEvent, EndTimedEvent,
                           // SetCustomData; LogEvent with data as "_ETcustom"
  bool dataAsJson;         // else a dictionary shows by its type alone
  Revenue revenue;         // what the two revenue lines show
  bool propertyValues;     // the property lines carry their values
  bool engineChannel;      // plain engine lines, except the property operations
};

namespace {

using Revenue = LogOnlyDialect::Revenue;

// head, quiet custom events, data as JSON, revenue, property values, engine channel
constexpr LogOnlyDialect kIOS{"Call iOS. ", false, true, Revenue::Values, true, false};
// With these flags a timed event leaves no line at all, while LogEvent with data appears as "Call
// tvOS. _ETcustom. name: ...".
constexpr LogOnlyDialect kTvOS{"Call tvOS. ", true, true, Revenue::Values, false, false};
// The one dialect that uses the engine log. Its property lines still go to the library's log, so a
// session's output is split between the two.
constexpr LogOnlyDialect kMacOS{"Call macOS. ", true, true, Revenue::TrailingBlank, false, true};
// Differs from the mock dialect only in its head.
constexpr LogOnlyDialect kUWP{"Call UWP. ", false, false, Revenue::Dot, false, false};
constexpr LogOnlyDialect kMock{"Call Mock. ", false, false, Revenue::Dot, false, false};

std::string Int(int value) { return std::to_string(value); }

}  // namespace

// The dialects are constants with static storage, so they outlive every bridge built from them.
iOSBridge::iOSBridge() : LogOnlyBridge(kIOS) {}
tvOSBridge::tvOSBridge() : LogOnlyBridge(kTvOS) {}
MacBridge::MacBridge() : LogOnlyBridge(kMacOS) {}
UWPBridge::UWPBridge() : LogOnlyBridge(kUWP) {}
MockBridge::MockBridge() : LogOnlyBridge(kMock) {}

// Every line of these back ends passes here. Callers build their text before the debug switch is
// tested, so arguments are formatted even while debug is off. Property operations pass true as the
// second argument to stay on the library's log.
void LogOnlyBridge::Line(const std::string& text, bool propertyOperation) const {
  if (!debugMode_) return;
  // The head already ends in a blank, so no separator is added: "Call iOS. " and "StartApp" give
  // "Call iOS. StartApp".
  const std::string line = dialect_.head + text;
  if (dialect_.engineChannel && !propertyOperation) engine::Debug::Log(line);
  else EventManager::qbLogger.Log(line);
}

// Without JSON the contents are not shown, so an empty dictionary and a full one produce the same
// text.
std::string LogOnlyBridge::DataText(Data data) const { return dialect_.dataAsJson ? DataJson(data) : kDictionaryTypeText; }

void LogOnlyBridge::StartApp() { Line("StartApp"); }
void LogOnlyBridge::PauseApp() { Line("PauseApp"); }
void LogOnlyBridge::StartScene(int sceneID, Text sceneName) {
  Line("StartScene with ID: " + Int(sceneID) + " and name: " + sceneName);
}
void LogOnlyBridge::ButtonClick(Text buttonName) { Line("ButtonClick with name: " + buttonName); }
void LogOnlyBridge::GameOver(Text mode) { Line("GameOver with mode: " + mode); }
void LogOnlyBridge::LootAppend(Text name, int volume) { Line("LootAppend. name: " + name + " volume: " + Int(volume)); }
// The target is left unnamed because the line does not show it; a test call with "waste_of_money"
// logs only the name and the volume 666.
void LogOnlyBridge::LootConsume(Text name, int volume, Text) {
  Line("LootConsume. name: " + name + " volume: " + Int(volume));
}
void LogOnlyBridge::StartLevel(Text name, Text mode) { Line("StartLevel. name: " + name + " mode: " + mode); }
void LogOnlyBridge::LevelWin(Text name, Text mode) { Line("LevelWin. name: " + name + " mode: " + mode); }
void LogOnlyBridge::LevelLose(Text name, Text mode) { Line("LevelLose. name: " + name + " mode: " + mode); }
void LogOnlyBridge::InappShopButtonClick() { Line("InappShopButtonClick"); }
void LogOnlyBridge::InappItemButtonClick(Text name, Text inappItemID) {
  Line("InappItemButtonClick. name: " + name + " inappItemID: " + inappItemID);
}
void LogOnlyBridge::InappPurchaseCompleted(Text inappItemID) {
  Line("InappPurchaseCompleted. inappItemID: " + inappItemID);
}
void LogOnlyBridge::InappPurchaseFailed(Text inappItemID) { Line("InappPurchaseFailed. inappItemID: " + inappItemID); }
void LogOnlyBridge::InappPurchaseCancelled(Text inappItemID) {
  Line("InappPurchaseCancelled. inappItemID: " + inappItemID);
}
void LogOnlyBridge::InappPurchaseRefunded(Text inappItemID) {
  Line("InappPurchaseRefunded. inappItemID: " + inappItemID);
}
void LogOnlyBridge::InappPurchaseRestored(bool result) {
  Line(std::string("InappPurchaseRestored. result: ") + BoolText(result));
}

void LogOnlyBridge::LogEvent(Text logEventName) {
  if (!dialect_.quietCustomEvents) Line("LogEvent. name: " + logEventName);
}
// The one custom event that a quiet dialect still reports. It calls DataJson directly, so the
// contents appear whatever dataAsJson says.
void LogOnlyBridge::LogEvent(Text logEventName, Data data) {
  if (dialect_.quietCustomEvents) Line("_ETcustom. name: " + logEventName + " data: " + DataJson(data));
  else Line("LogEvent. name: " + logEventName + " data: " + DataText(data));
}
void LogOnlyBridge::LogTimedEvent(Text timedEventName) {
  if (!dialect_.quietCustomEvents) Line("LogTimedEvent. name: " + timedEventName);
}
void LogOnlyBridge::LogTimedEvent(Text timedEventName, Data data) {
  if (!dialect_.quietCustomEvents) Line("LogTimedEvent. name: " + timedEventName + " data: " + DataText(data));
}
void LogOnlyBridge::EndTimedEvent(Text timedEventName) {
  if (!dialect_.quietCustomEvents) Line("EndTimedEvent. name: " + timedEventName);
}
// Follows the quiet flag like the timed events, so on tvOS and macOS new custom data leaves no
// trace in the log.
void LogOnlyBridge::SetCustomData(Data data) {
  if (!dialect_.quietCustomEvents) Line("SetCustomData. data: " + DataText(data));
}

// The price and quantity reach the log only in the Values dialect, which is iOS; elsewhere the
// line just shows that the call arrived.
void LogOnlyBridge::ETlogRevenue(Text productID, float price, int quantity) {
  switch (dialect_.revenue) {
    case Revenue::Values:
      Line("ETlogRevenue. ProductID:" + productID + " price:" + FloatText(price) + " quantity:" + Int(quantity));
      break;
    case Revenue::TrailingBlank: Line("ETlogRevenue. "); break;
    case Revenue::Dot: Line("ETlogRevenue."); break;
  }
}
void LogOnlyBridge::ETlogRevenueWithData(Text productID, float price, int quantity, Text type, Text receipt,
                                         Text data) {
  switch (dialect_.revenue) {
    case Revenue::Values:
      // The receipt goes through MaskedReceipt before it is logged, while type and data are
      // written as given. Keep that call when changing this line.
      Line("ETlogRevenueWithData. ProductID:" + productID + " price:" + FloatText(price) + " quantity:" +
           Int(quantity) + " type:" + type + " receipt:" + MaskedReceipt(receipt) + " data;" + data);
      break;
    case Revenue::TrailingBlank: Line("ETlogRevenueWithData. "); break;
    case Revenue::Dot: Line("ETlogRevenueWithData."); break;
  }
}

// Pattern of the property operations: the flag chooses between a line with values and the bare
// name, and the final true keeps macOS on the library's log. For iOS this gives "Call iOS.
// SetProperty. Property:TestProperty value:TestValue", for tvOS "Call tvOS. SetProperty".
void LogOnlyBridge::SetProperty(Text property, Text value) {
  Line(dialect_.propertyValues ? "SetProperty. Property:" + property + " value:" + value : "SetProperty", true);
}
void LogOnlyBridge::SetPropertyOnce(Text property, Text value) {
  Line(dialect_.propertyValues ? "SetPropertyOnce. Property:" + property + " value:" + value : "SetPropertyOnce",
       true);
}
void LogOnlyBridge::UnsetProperty(Text property) {
  Line(dialect_.propertyValues ? "UnsetProperty. Property:" + property : "UnsetProperty", true);
}
// The value is the first parameter, but the line names the property first, like its neighbours.
void LogOnlyBridge::AddValue(float value, Text property) {
  Line(dialect_.propertyValues ? "AddValue. Property:" + property + " value:" + FloatText(value) : "AddValue", true);
}
void LogOnlyBridge::AppendProperty(Text property, Text value) {
  Line(dialect_.propertyValues ? "AppendProperty. Property:" + property + " value:" + value : "AppendProperty",
       true);
}
void LogOnlyBridge::PrependProperty(Text property, Text value) {
  Line(dialect_.propertyValues ? "PrependProperty. Property:" + property + " value:" + value : "PrependProperty",
       true);
}
void LogOnlyBridge::SetUserProperties(Text properties) {
  Line(dialect_.propertyValues ? "SetUserProperties. Properties:" + properties : "SetUserProperties", true);
}
// There is nothing to show here, so the flag changes only the closing dot.
void LogOnlyBridge::ClearUserProperties() {
  Line(dialect_.propertyValues ? "ClearUserProperties." : "ClearUserProperties", true);
}

// Not part of INativeBridge, so it can be called only through the mock's own type, as can the
// getters below.
void MockBridge::ResumeApp() { Line("ResumeApp"); }
// This getter and those after it log their name while debug is on and return an empty string
// either way.
std::string MockBridge::GetAppID() {
  Line("GetAppID");
  return {};
}
std::string MockBridge::GetURL() {
  Line("GetURL");
  return {};
}
std::string MockBridge::GetDeviceInfo() {
  Line("GetDeviceInfo");
  return {};
}
std::string MockBridge::GetGeoInfo() {
  Line("GetGeoInfo");
  return {};
}
std::string MockBridge::GetAppInfo() {
  Line("GetAppInfo");
  return {};
}

}  // namespace EventTally
