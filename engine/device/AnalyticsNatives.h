// AnalyticsNatives: the simulated native analytics plug-in, the Java class
// "com.qzn.analytics.EventGenerator" reached through the Java bridge (JavaBridge.h).
//
// The real plug-in lies outside the app and never calls back; what the app fixes of it is
// its class name, its static methods and their parameter lists. The simulation answers
// exactly those and nothing else:
//   generateStartSceneEvent(int, String)
//   generateButtonClickEvent, generateGameOverEvent, generateInAppPurchaseCompletedEvent,
//     generateInAppPurchaseFailedEvent, generateInAppPurchaseCanceledEvent,
//     generateInAppPurchaseRefundedEvent, generateEndTimedEvent,
//     generateSetUserProperties(String)
//   generateLogEvent, generateLogTimedEvent(String) and (String, java.util.HashMap)
//   generateLootAppendEvent(String, int)
//   generateLootConsumeEvent(String, String, int)
//   generateStartLevelEvent, generateWinLevelEvent, generateLevelLoseEvent,
//     generateInAppItemButtonClickEvent, generateSetProperty(String, String)
//   generateInAppShopButtonClickEvent()
//   generateInAppPurchaseRestoredEvent(boolean)
//   generateSetCustomData(java.util.HashMap)
// Every one answers void and sends no message. Any other method, or other arguments,
// throws java.lang.NoSuchMethodError, as the JVM would. The registry's call log already
// holds every crossing (NativePlugins.h); a test makes the plug-in fail with
// NativeRegistry::SetThrow, or go missing with NativeRegistry::Unregister.
//
// - Valid: main thread only. Register again after Statics::ResetAll, like every
//   simulation (the hosts do it in HostServices::Install, test fixtures after each reset).
#pragma once

#include <string>

namespace engine {

inline constexpr const char* kAnalyticsJavaClass = "com.qzn.analytics.EventGenerator";

// Registers (or replaces) the simulated plug-in. With a `recordFile` path, each call that
// the plug-in accepts is also appended to that file as one JSON line,
// {"method": "generateLogEvent", "args": ["name", {"key": "value"}]} (maps as objects),
// so a run can be looked at afterwards; a file that cannot be written logs one warning
// per call and changes nothing else.
void RegisterAnalyticsNatives(const std::string& recordFile = {});

}  // namespace engine
