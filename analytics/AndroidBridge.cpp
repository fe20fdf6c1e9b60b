/*
 * Turns each analytics operation into a static call on one Java class, and writes a debug line
 * after it. StartApp binds the class handle that all instances share, and until it succeeds the
 * other operations only write their debug lines. The operations themselves are thin: each passes a
 * Java method name, a function that builds the arguments, and a finished debug text to Send, which
 * holds the handle test and the exception guard. Operations without a Java counterpart pass a null
 * method name and so end as a debug line.
 */
#include "analytics/AndroidBridge.h"

#include <exception>

#include "analytics/EventManager.h"
#include "analytics/LogValues.h"
#include "core/JavaStringMap.h"
#include "engine/base/Statics.h"

namespace EventTally {

namespace {

// Empty means not bound, and Send tests exactly that before each call. Being a function-local
// static, it is built at the first use, whichever translation unit asks first.
std::optional<engine::JavaClass>& Handle() {
  static std::optional<engine::JavaClass> handle;
  return handle;
}
// After a reset, calls are skipped again until the next StartApp binds the class.
GL_STATIC_RESET([] { Handle().reset(); });

std::string Int(int value) { return std::to_string(value); }

}  // namespace

const std::optional<engine::JavaClass>& AndroidBridge::eventGenerator() { return Handle(); }

// The flag belongs to the instance while the handle is shared, so two bridges can differ in
// whether they write debug lines.
void AndroidBridge::Debug(const std::string& line) const {
  if (debugMode_) EventManager::qbLogger.Log(line);
}

// The arguments come as a function so that they are built only when a call will be made, and
// inside the guard. An exception while building them is therefore logged like one from the call
// itself, and the game code that reported the event never sees it. The function runs before Send
// returns, which is why the callers' lambdas may capture their parameters by reference.
void AndroidBridge::Send(const char* method, const std::function<engine::JavaArgs()>& values,
                         const std::string& debugLine) const {
  if (method && Handle()) {
    try {
      // The values (and any map among them) are released when this scope ends.
      const engine::JavaArgs args = values ? values() : engine::JavaArgs{};
      Handle()->CallStatic(method, args);
    } catch (const std::exception& e) {
      // Standard exceptions go to the logger as objects; the second handler passes anything else
      // on as an exception pointer.
      EventManager::qbLogger.LogException(e);
    } catch (...) {
      EventManager::qbLogger.LogException(std::current_exception());
    }
  }
  // Reached after a skipped, successful or failed call alike, because both handlers above end
  // normally.
  Debug(debugLine);
}

void AndroidBridge::StartApp() {
  try {
    // The new handle is fully constructed before the assignment, so a throwing constructor leaves
    // the old one untouched.
    Handle() = engine::JavaClass(kEventGeneratorClass);
  } catch (const std::exception& e) {
    EventManager::qbLogger.LogException(e);
  }
  Debug("Call Android. StartApp");
}

// A null method name makes Send skip the Java part even when the class is bound.
void AndroidBridge::PauseApp() { Send(nullptr, {}, "Call Android. PauseApp"); }

void AndroidBridge::StartScene(int sceneID, Text sceneName) {
  // The lambda's argument order and types must match the Java method, here an int followed by a
  // string. The debug text is joined before Send runs, so its cost is paid even with debug mode
  // off.
  Send("generateStartSceneEvent", [&] { return engine::MakeJavaArgs(sceneID, sceneName); },
       "Call Android. StartScene with ID: " + Int(sceneID) + " and name: " + sceneName);
}

void AndroidBridge::ButtonClick(Text buttonName) {
  Send("generateButtonClickEvent", [&] { return engine::MakeJavaArgs(buttonName); },
       "Call Android. ButtonClick with name: " + buttonName);
}

void AndroidBridge::GameOver(Text mode) {
  Send("generateGameOverEvent", [&] { return engine::MakeJavaArgs(mode); }, "Call Android. GameOver with mode: " + mode);
}

void AndroidBridge::LootAppend(Text name, int volume) {
  Send("generateLootAppendEvent", [&] { return engine::MakeJavaArgs(name, volume); },
       "Call Android. LootAppend. name: " + name + " volume: " + Int(volume));
}

void AndroidBridge::LootConsume(Text name, int volume, Text target) {
  // The plug-in takes the target before the volume.
  Send("generateLootConsumeEvent", [&] { return engine::MakeJavaArgs(name, target, volume); },
       "Call Android. LootConsume. name: " + name + " volume: " + Int(volume));
}

void AndroidBridge::StartLevel(Text name, Text mode) {
  Send("generateStartLevelEvent", [&] { return engine::MakeJavaArgs(name, mode); },
       "Call Android. StartLevel. name: " + name + " mode: " + mode);
}

void AndroidBridge::LevelWin(Text name, Text mode) {
  // Kept: the plug-in's method is named this way round.
  Send("generateWinLevelEvent", [&] { return engine::MakeJavaArgs(name, mode); },
       "Call Android. LevelWin. name: " + name + " mode: " + mode);
}

void AndroidBridge::LevelLose(Text name, Text mode) {
  Send("generateLevelLoseEvent", [&] { return engine::MakeJavaArgs(name, mode); },
       "Call Android. LevelLose. name: " + name + " mode: " + mode);
}

void AndroidBridge::InappShopButtonClick() {
  // The empty function makes Send call the method with an empty argument list.
  Send("generateInAppShopButtonClickEvent", {}, "Call Android. InappShopButtonClick");
}

void AndroidBridge::InappItemButtonClick(Text name, Text inappItemID) {
  Send("generateInAppItemButtonClickEvent", [&] { return engine::MakeJavaArgs(name, inappItemID); },
       "Call Android. InappItemButtonClick. name: " + name + " inappItemID: " + inappItemID);
}

void AndroidBridge::InappPurchaseCompleted(Text inappItemID) {
  Send("generateInAppPurchaseCompletedEvent", [&] { return engine::MakeJavaArgs(inappItemID); },
       "Call Android. InappPurchaseCompleted. inappItemID: " + inappItemID);
}

void AndroidBridge::InappPurchaseFailed(Text inappItemID) {
  Send("generateInAppPurchaseFailedEvent", [&] { return engine::MakeJavaArgs(inappItemID); },
       "Call Android. InappPurchaseFailed. inappItemID: " + inappItemID);
}

void AndroidBridge::InappPurchaseCancelled(Text inappItemID) {
  // Kept: the plug-in spells its method with one l.
  Send("generateInAppPurchaseCanceledEvent", [&] { return engine::MakeJavaArgs(inappItemID); },
       "Call Android. InappPurchaseCancelled. inappItemID: " + inappItemID);
}

void AndroidBridge::InappPurchaseRefunded(Text inappItemID) {
  Send("generateInAppPurchaseRefundedEvent", [&] { return engine::MakeJavaArgs(inappItemID); },
       "Call Android. InappPurchaseRefunded. inappItemID: " + inappItemID);
}

void AndroidBridge::InappPurchaseRestored(bool result) {
  // Java receives the bool itself; BoolText serves only the debug line.
  Send("generateInAppPurchaseRestoredEvent", [&] { return engine::MakeJavaArgs(result); },
       std::string("Call Android. InappPurchaseRestored. result: ") + BoolText(result));
}

void AndroidBridge::LogEvent(Text logEventName) {
  // Shares its Java method name with the form that takes data; the two calls differ in their
  // argument lists.
  Send("generateLogEvent", [&] { return engine::MakeJavaArgs(logEventName); },
       "Call Android. LogEvent. name: " + logEventName);
}

void AndroidBridge::LogEvent(Text logEventName, Data data) {
  // The map is built inside the lambda, so without a handle no Java object is made, and a failure
  // while filling it is caught in Send. The debug line ends in a constant text instead of the
  // entries.
  Send("generateLogEvent", [&] { return engine::MakeJavaArgs(logEventName, QBUtils::JavaStringMap(data)); },
       "Call Android. LogEvent. name: " + logEventName + " data: " + kDictionaryTypeText);
}

void AndroidBridge::LogTimedEvent(Text timedEventName) {
  Send("generateLogTimedEvent", [&] { return engine::MakeJavaArgs(timedEventName); },
       "Call Android. LogTimedEvent. name: " + timedEventName);
}

void AndroidBridge::LogTimedEvent(Text timedEventName, Data data) {
  // Same pattern as LogEvent with data: the map exists only for the length of the guarded call.
  Send("generateLogTimedEvent", [&] { return engine::MakeJavaArgs(timedEventName, QBUtils::JavaStringMap(data)); },
       "Call Android. LogTimedEvent. name: " + timedEventName + " data: " + kDictionaryTypeText);
}

void AndroidBridge::EndTimedEvent(Text timedEventName) {
  Send("generateEndTimedEvent", [&] { return engine::MakeJavaArgs(timedEventName); },
       "Call Android. EndTimedEvent. name: " + timedEventName);
}

void AndroidBridge::SetCustomData(Data data) {
  Send("generateSetCustomData", [&] { return engine::MakeJavaArgs(QBUtils::JavaStringMap(data)); },
       std::string("Call Android. SetCustomData. data: ") + kDictionaryTypeText);
}

// The parameters are unnamed because nothing is sent; the debug line shows only that the call
// arrived.
void AndroidBridge::ETlogRevenue(Text, float, int) { Send(nullptr, {}, "Call Android. ETlogRevenue"); }

// Neither the receipt nor the other values reach Java or the debug line.
void AndroidBridge::ETlogRevenueWithData(Text, float, int, Text, Text, Text) {
  Send(nullptr, {}, "Call Android. ETlogRevenueWithData");
}

void AndroidBridge::SetProperty(Text property, Text value) {
  // The debug line names the operation but leaves out the property and its value.
  Send("generateSetProperty", [&] { return engine::MakeJavaArgs(property, value); }, "Call Android. SetProperty");
}

// This and the next four operations have no Java call here, so their arguments are dropped.
void AndroidBridge::SetPropertyOnce(Text, Text) { Send(nullptr, {}, "Call Android. SetPropertyOnce"); }
void AndroidBridge::UnsetProperty(Text) { Send(nullptr, {}, "Call Android. UnsetProperty"); }
void AndroidBridge::AddValue(float, Text) { Send(nullptr, {}, "Call Android. AddValue"); }
void AndroidBridge::AppendProperty(Text, Text) { Send(nullptr, {}, "Call Android. AppendProperty"); }
void AndroidBridge::PrependProperty(Text, Text) { Send(nullptr, {}, "Call Android. PrependProperty"); }

void AndroidBridge::SetUserProperties(Text properties) {
  // The text goes to Java as one string, without being parsed or checked here.
  Send("generateSetUserProperties", [&] { return engine::MakeJavaArgs(properties); },
       "Call Android. SetUserProperties");
}

void AndroidBridge::ClearUserProperties() { Send(nullptr, {}, "Call Android. ClearUserProperties"); }

}  // namespace EventTally
