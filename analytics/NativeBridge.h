// NativeBridge: the analytics library's static dispatcher, and NativeInfo, its static
// information holder.
//
// - The dispatcher holds one back end, made when its static state is first used: always
//   a new AndroidBridge (there is no platform selection). UseBackEndForTests swaps it.
// - Each forwarder hands its operation, with the same arguments, to the back end;
//   ResumeApp is the back end's StartApp (which binds the Android plug-in again).
// - Main thread only. Statics::ResetAll makes a new AndroidBridge on the next use and
//   empties NativeInfo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/INativeBridge.h"

namespace EventTally {

class NativeBridge {
 public:
  using Text = INativeBridge::Text;
  using Data = INativeBridge::Data;

  static INativeBridge& nativeBridge();
  // Tests only: the back end to use from now on (null: a new AndroidBridge).
  static void UseBackEndForTests(std::shared_ptr<INativeBridge> backEnd);

  static void SetDebugMode(bool debugMode);
  static void StartApp();
  static void PauseApp();
  static void ResumeApp();

  static void StartScene(int sceneID, Text sceneName);
  static void ButtonClick(Text buttonName);
  static void GameOver(Text mode);
  static void LootAppend(Text name, int volume);
  static void LootConsume(Text name, int volume, Text target);
  static void StartLevel(Text name, Text mode);
  static void LevelWin(Text name, Text mode);
  static void LevelLose(Text name, Text mode);
  static void InappShopButtonClick();
  static void InappItemButtonClick(Text name, Text inappItemID);
  static void InappPurchaseCompleted(Text inappItemID);
  static void InappPurchaseFailed(Text inappItemID);
  static void InappPurchaseCancelled(Text inappItemID);
  static void InappPurchaseRefunded(Text inappItemID);
  static void InappPurchaseRestored(bool result);
  static void LogEvent(Text logEventName);
  static void LogEvent(Text logEventName, Data data);
  static void LogTimedEvent(Text timedEventName);
  static void LogTimedEvent(Text timedEventName, Data data);
  static void EndTimedEvent(Text timedEventName);
  static void SetCustomData(Data data);
  static void ETlogRevenue(Text productID, float price, int quantity);
  static void ETlogRevenueWithData(Text productID, float price, int quantity, Text type, Text receipt, Text data);
  static void SetProperty(Text property, Text value);
  static void SetPropertyOnce(Text property, Text value);
  static void UnsetProperty(Text property);
  static void AddValue(float value, Text property);
  static void AppendProperty(Text property, Text value);
  static void PrependProperty(Text property, Text value);
  static void SetUserProperties(Text properties);
  static void ClearUserProperties();

  // NativeInfo's texts; nothing in the app asks for them.
  static std::string GetAppID();
  static std::string GetURL();
  static std::string GetDeviceInfo();
  static std::string GetGeoInfo();
  static std::string GetAppInfo();
};

class NativeInfo {
 public:
  static std::string appId, statUrl, deviceInfo, geoInfo, appInfo, payment;
  static std::vector<std::string> ALLOWED_TYPES_OF_PAYMENT;

  static void SetParams(const std::string& _appID, const std::string& _payment);
  static std::string GetAppID() { return appId; }
  static std::string GetURL() { return statUrl; }
  static std::string GetDeviceInfo() { return deviceInfo; }
  static std::string GetGeoInfo() { return geoInfo; }
  static std::string GetAppInfo() { return appInfo; }
};

}  // namespace EventTally
