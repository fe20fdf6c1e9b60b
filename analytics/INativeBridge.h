// analytics/: the analytics bridge: the analytics library (EventTally: the manager
// component with its static reporting API, the dispatcher and its platform back ends, the
// test menu and event generator) and the app-level analytics front
// (StageDev::AnalyticsBridge: designer-placed senders, the shared analytics words, the
// run's start and end reports). It uses core/ and engine/ only; the app wires it in
// app/Scenes.cpp and app/DataScene.cpp.
//
// INativeBridge: what one platform back end of the analytics library answers. The
// library never talks to a platform itself: it calls the dispatcher NativeBridge, which
// hands every operation to one back end: the Android one over the native plug-in
// (AndroidBridge.h), or one of the log-only ones (LogOnlyBridges.h).
//
// - Every operation answers nothing and never throws: failures stay inside the back end.
// - Data dictionaries are the caller's own (the library has checked them); a back end
//   reads them during the call and keeps nothing.
// - Main thread only.
#pragma once

#include <string>

#include "core/StringDictionary.h"

namespace EventTally {

class INativeBridge {
 public:
  using Text = const std::string&;
  using Data = const QBUtils::StringDictionary&;

  virtual ~INativeBridge() = default;

  // ---- Debug lines: written only while on; false when made
  virtual bool DebugMode() const = 0;
  virtual void SetDebugMode(bool value) = 0;

  // ---- The run
  virtual void StartApp() = 0;
  virtual void PauseApp() = 0;

  // ---- Operations, in the order of the library's reporting API
  virtual void StartScene(int sceneID, Text sceneName) = 0;
  virtual void ButtonClick(Text buttonName) = 0;
  virtual void GameOver(Text mode) = 0;
  virtual void LootAppend(Text name, int volume) = 0;
  virtual void LootConsume(Text name, int volume, Text target) = 0;
  virtual void StartLevel(Text name, Text mode) = 0;
  virtual void LevelWin(Text name, Text mode) = 0;
  virtual void LevelLose(Text name, Text mode) = 0;
  virtual void InappShopButtonClick() = 0;
  virtual void InappItemButtonClick(Text name, Text inappItemID) = 0;
  virtual void InappPurchaseCompleted(Text inappItemID) = 0;
  virtual void InappPurchaseFailed(Text inappItemID) = 0;
  virtual void InappPurchaseCancelled(Text inappItemID) = 0;
  virtual void InappPurchaseRefunded(Text inappItemID) = 0;
  virtual void InappPurchaseRestored(bool result) = 0;
  virtual void LogEvent(Text logEventName) = 0;
  virtual void LogEvent(Text logEventName, Data data) = 0;
  virtual void LogTimedEvent(Text timedEventName) = 0;
  virtual void LogTimedEvent(Text timedEventName, Data data) = 0;
  virtual void EndTimedEvent(Text timedEventName) = 0;
  virtual void SetCustomData(Data data) = 0;
  virtual void ETlogRevenue(Text productID, float price, int quantity) = 0;
  virtual void ETlogRevenueWithData(Text productID, float price, int quantity, Text type, Text receipt,
                                    Text data) = 0;
  virtual void SetProperty(Text property, Text value) = 0;
  virtual void SetPropertyOnce(Text property, Text value) = 0;
  virtual void UnsetProperty(Text property) = 0;
  virtual void AddValue(float value, Text property) = 0;
  virtual void AppendProperty(Text property, Text value) = 0;
  virtual void PrependProperty(Text property, Text value) = 0;
  virtual void SetUserProperties(Text properties) = 0;
  virtual void ClearUserProperties() = 0;
};

}  // namespace EventTally
