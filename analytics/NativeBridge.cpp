/*
 * Routes the static analytics calls to one current back end and keeps a few static texts beside
 * it. A forwarder asks nativeBridge() for the back end on every call, so a swap or a reset takes
 * effect with the very next operation. The Get queries take another path: they read NativeInfo and
 * do not touch the back end. The shared state is therefore one pointer and NativeInfo's fields,
 * and the static reset empties both.
 */
#include "analytics/NativeBridge.h"

#include "analytics/AndroidBridge.h"
#include "engine/base/Statics.h"

namespace EventTally {

std::string NativeInfo::appId, NativeInfo::statUrl, NativeInfo::deviceInfo, NativeInfo::geoInfo,
    NativeInfo::appInfo, NativeInfo::payment;
std::vector<std::string> NativeInfo::ALLOWED_TYPES_OF_PAYMENT;

namespace {

// Answers a reference so that the reset and the test hook can empty or replace the pointer itself.
// The null test runs on every call, not just the first, because a reset leaves the pointer empty
// and the next operation must still find a bridge.
std::shared_ptr<INativeBridge>& BackEnd() {
  static std::shared_ptr<INativeBridge> backEnd;
  if (!backEnd) backEnd = std::make_shared<AndroidBridge>();
  return backEnd;
}

// Resetting the pointer drops only the dispatcher's share, so a bridge that a test still holds
// lives on. If nothing has used the dispatcher yet, BackEnd() first makes an AndroidBridge, which
// is let go at once.
GL_STATIC_RESET([] {
  BackEnd().reset();
  NativeInfo::appId.clear();
  NativeInfo::statUrl.clear();
  NativeInfo::deviceInfo.clear();
  NativeInfo::geoInfo.clear();
  NativeInfo::appInfo.clear();
  NativeInfo::payment.clear();
  NativeInfo::ALLOWED_TYPES_OF_PAYMENT.clear();
});

}  // namespace

// The reference holds until the next swap or reset, which may destroy the bridge, so fetch it anew
// instead of storing it.
INativeBridge& NativeBridge::nativeBridge() { return *BackEnd(); }

void NativeBridge::UseBackEndForTests(std::shared_ptr<INativeBridge> backEnd) {
  BackEnd() = backEnd ? std::move(backEnd) : std::make_shared<AndroidBridge>();
}

// The dispatcher keeps no copy of the flag: a bridge put in place later starts with its own
// setting and needs this call again.
void NativeBridge::SetDebugMode(bool debugMode) { nativeBridge().SetDebugMode(debugMode); }
void NativeBridge::StartApp() { nativeBridge().StartApp(); }
void NativeBridge::PauseApp() { nativeBridge().PauseApp(); }
// A back end cannot tell a resume from a start: a tvOSBridge in DebugMode writes "Call tvOS.
// StartApp" for both.
void NativeBridge::ResumeApp() { nativeBridge().StartApp(); }

void NativeBridge::StartScene(int sceneID, Text sceneName) { nativeBridge().StartScene(sceneID, sceneName); }
void NativeBridge::ButtonClick(Text buttonName) { nativeBridge().ButtonClick(buttonName); }
void NativeBridge::GameOver(Text mode) { nativeBridge().GameOver(mode); }
void NativeBridge::LootAppend(Text name, int volume) { nativeBridge().LootAppend(name, volume); }
void NativeBridge::LootConsume(Text name, int volume, Text target) { nativeBridge().LootConsume(name, volume, target); }
void NativeBridge::StartLevel(Text name, Text mode) { nativeBridge().StartLevel(name, mode); }
void NativeBridge::LevelWin(Text name, Text mode) { nativeBridge().LevelWin(name, mode); }
void NativeBridge::LevelLose(Text name, Text mode) { nativeBridge().LevelLose(name, mode); }
void NativeBridge::InappShopButtonClick() { nativeBridge().InappShopButtonClick(); }
void NativeBridge::InappItemButtonClick(Text name, Text inappItemID) {
  nativeBridge().InappItemButtonClick(name, inappItemID);
}
void NativeBridge::InappPurchaseCompleted(Text inappItemID) { nativeBridge().InappPurchaseCompleted(inappItemID); }
void NativeBridge::InappPurchaseFailed(Text inappItemID) { nativeBridge().InappPurchaseFailed(inappItemID); }
void NativeBridge::InappPurchaseCancelled(Text inappItemID) { nativeBridge().InappPurchaseCancelled(inappItemID); }
void NativeBridge::InappPurchaseRefunded(Text inappItemID) { nativeBridge().InappPurchaseRefunded(inappItemID); }
void NativeBridge::InappPurchaseRestored(bool result) { nativeBridge().InappPurchaseRestored(result); }
void NativeBridge::LogEvent(Text logEventName) { nativeBridge().LogEvent(logEventName); }
void NativeBridge::LogEvent(Text logEventName, Data data) { nativeBridge().LogEvent(logEventName, data); }
void NativeBridge::LogTimedEvent(Text timedEventName) { nativeBridge().LogTimedEvent(timedEventName); }
void NativeBridge::LogTimedEvent(Text timedEventName, Data data) { nativeBridge().LogTimedEvent(timedEventName, data); }
void NativeBridge::EndTimedEvent(Text timedEventName) { nativeBridge().EndTimedEvent(timedEventName); }
void NativeBridge::SetCustomData(Data data) { nativeBridge().SetCustomData(data); }
void NativeBridge::ETlogRevenue(Text productID, float price, int quantity) {
  nativeBridge().ETlogRevenue(productID, price, quantity);
}
void NativeBridge::ETlogRevenueWithData(Text productID, float price, int quantity, Text type, Text receipt,
                                        Text data) {
  nativeBridge().ETlogRevenueWithData(productID, price, quantity, type, receipt, data);
}
void NativeBridge::SetProperty(Text property, Text value) { nativeBridge().SetProperty(property, value); }
void NativeBridge::SetPropertyOnce(Text property, Text value) { nativeBridge().SetPropertyOnce(property, value); }
void NativeBridge::UnsetProperty(Text property) { nativeBridge().UnsetProperty(property); }
void NativeBridge::AddValue(float value, Text property) { nativeBridge().AddValue(value, property); }
void NativeBridge::AppendProperty(Text property, Text value) { nativeBridge().AppendProperty(property, value); }
void NativeBridge::PrependProperty(Text property, Text value) { nativeBridge().PrependProperty(property, value); }
void NativeBridge::SetUserProperties(Text properties) { nativeBridge().SetUserProperties(properties); }
void NativeBridge::ClearUserProperties() { nativeBridge().ClearUserProperties(); }

// Answers a copy of NativeInfo's text, so a MockBridge's own GetAppID is not reached from here.
std::string NativeBridge::GetAppID() { return NativeInfo::appId; }
std::string NativeBridge::GetURL() { return NativeInfo::statUrl; }
std::string NativeBridge::GetDeviceInfo() { return NativeInfo::deviceInfo; }
std::string NativeBridge::GetGeoInfo() { return NativeInfo::geoInfo; }
std::string NativeBridge::GetAppInfo() { return NativeInfo::appInfo; }

// Replaces just these two texts; the other fields keep what they hold.
void NativeInfo::SetParams(const std::string& _appID, const std::string& _payment) {
  appId = _appID;
  payment = _payment;
}

}  // namespace EventTally
