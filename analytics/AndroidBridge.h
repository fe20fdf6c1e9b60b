// AndroidBridge: the analytics library's Android back end: each operation becomes one
// static call on the native plug-in's Java class "com.qzn.analytics.EventGenerator"
// (engine/device/AnalyticsNatives.h), which never calls back.
//
// - Binding: StartApp makes the class handle (the library's start, and every application
//   resume through NativeBridge::ResumeApp), replacing an earlier one; a failure is logged
//   through the library's logger (LogException) and keeps the earlier handle (none at first).
// - Every other operation: without a handle it sends nothing, silently; with one it makes
//   its static call, guarded (a failure is logged with LogException and goes no further);
//   then, while DebugMode is on, it writes its debug line ("Call Android. ...", after the
//   library's prefix "EventTally: ") whether or not anything was sent.
// - Data goes as a new java.util.HashMap filled through "put" with one java.lang.String
//   per key and per value, in the dictionary's order; every object made is released, also
//   when a step fails (then the static call is not made), so no reference outlives a call.
// - The handle is shared by every instance (static); Statics::ResetAll drops it.
// - Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "analytics/INativeBridge.h"
#include "engine/device/JavaBridge.h"

namespace EventTally {

class AndroidBridge : public INativeBridge {
 public:
  static constexpr const char* kEventGeneratorClass = "com.qzn.analytics.EventGenerator";

  // The handle on the plug-in's class; none until a StartApp binds it.
  static const std::optional<engine::JavaClass>& eventGenerator();

  bool DebugMode() const override { return debugMode_; }
  void SetDebugMode(bool value) override { debugMode_ = value; }

  void StartApp() override;
  void PauseApp() override;
  void StartScene(int sceneID, Text sceneName) override;
  void ButtonClick(Text buttonName) override;
  void GameOver(Text mode) override;
  void LootAppend(Text name, int volume) override;
  void LootConsume(Text name, int volume, Text target) override;
  void StartLevel(Text name, Text mode) override;
  void LevelWin(Text name, Text mode) override;
  void LevelLose(Text name, Text mode) override;
  void InappShopButtonClick() override;
  void InappItemButtonClick(Text name, Text inappItemID) override;
  void InappPurchaseCompleted(Text inappItemID) override;
  void InappPurchaseFailed(Text inappItemID) override;
  void InappPurchaseCancelled(Text inappItemID) override;
  void InappPurchaseRefunded(Text inappItemID) override;
  void InappPurchaseRestored(bool result) override;
  void LogEvent(Text logEventName) override;
  void LogEvent(Text logEventName, Data data) override;
  void LogTimedEvent(Text timedEventName) override;
  void LogTimedEvent(Text timedEventName, Data data) override;
  void EndTimedEvent(Text timedEventName) override;
  void SetCustomData(Data data) override;
  void ETlogRevenue(Text productID, float price, int quantity) override;
  void ETlogRevenueWithData(Text productID, float price, int quantity, Text type, Text receipt,
                            Text data) override;
  void SetProperty(Text property, Text value) override;
  void SetPropertyOnce(Text property, Text value) override;
  void UnsetProperty(Text property) override;
  void AddValue(float value, Text property) override;
  void AppendProperty(Text property, Text value) override;
  void PrependProperty(Text property, Text value) override;
  void SetUserProperties(Text properties) override;
  void ClearUserProperties() override;

 private:
  // One operation: the guarded static call (skipped without a handle or a method), then
  // the debug line.
  void Send(const char* method, const std::function<engine::JavaArgs()>& values, const std::string& debugLine) const;
  void Debug(const std::string& line) const;

  bool debugMode_ = false;
};

}  // namespace EventTally
