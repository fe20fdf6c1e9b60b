// LogOnlyBridges: the analytics back ends of the platforms without a native analytics
// plug-in: iOSBridge, tvOSBridge, MacBridge (macOS), UWPBridge (the Windows store) and
// MockBridge (a stand-in for tests). They send, store and answer nothing: while DebugMode
// is on each operation writes at most one line, beginning "Call <platform>. " ("Call
// tvOS. StartApp"); with DebugMode off they write nothing at all.
//
// The five differ only in their dialect, one row each of the table in LogOnlyBridges.cpp:
// - tvOS and macOS write no line for LogEvent without data, both LogTimedEvent forms,
//   EndTimedEvent and SetCustomData, and show LogEvent with data as "_ETcustom. ...".
// - Data shows as JSON on iOS, tvOS and macOS, by its type alone on Mock and UWP.
// - The revenue lines carry their values on tvOS and iOS only (a receipt as "***");
//   the property lines on iOS only.
// - Channel: the library's logger ("EventTally: " first) for every line, except macOS,
//   which writes plain engine lines but for the seven property operations.
// - LootConsume never shows its target.
// Main thread only.
#pragma once

#include <string>

#include "analytics/INativeBridge.h"

namespace EventTally {

struct LogOnlyDialect;

class LogOnlyBridge : public INativeBridge {
 public:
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

 protected:
  explicit LogOnlyBridge(const LogOnlyDialect& dialect) : dialect_(dialect) {}
  // One line after the platform head, on the dialect's channel for ordinary lines or for
  // the property operations.
  void Line(const std::string& text, bool propertyOperation = false) const;

 private:
  std::string DataText(Data data) const;

  const LogOnlyDialect& dialect_;
  bool debugMode_ = false;
};

class iOSBridge : public LogOnlyBridge {
 public:
  iOSBridge();
};
class tvOSBridge : public LogOnlyBridge {
 public:
  tvOSBridge();
};
class MacBridge : public LogOnlyBridge {
 public:
  MacBridge();
};
class UWPBridge : public LogOnlyBridge {
 public:
  UWPBridge();
};

class MockBridge : public LogOnlyBridge {
 public:
  MockBridge();
  // Outside the interface: each writes "Call Mock. " and its own name while DebugMode is
  // on; the queries answer the empty text.
  void ResumeApp();
  std::string GetAppID();
  std::string GetURL();
  std::string GetDeviceInfo();
  std::string GetGeoInfo();
  std::string GetAppInfo();
};

}  // namespace EventTally
