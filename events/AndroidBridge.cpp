/*
 * Carries out most operations as one static Java call inside Guarded, followed by a debug line. An
 * operation with an answer puts a default in a local, and the lambda overwrites it only once the
 * Java call has returned, so a failure leaves the default standing. TextCall holds that pattern
 * for the text answers, while the consent-state queries give fixed answers. The class handle, the
 * mark of a missing class and DebugMode are the state that the operations share.
 */
#include "events/AndroidBridge.h"

#include "core/JavaStringMap.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "events/QBEvents.h"

namespace QBEvents {

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// Runs the callback before returning, which is why the lambdas below may capture their caller's
// locals and parameters by reference. Most callers ignore the returned bool, because the default
// they prepared already covers a failure.
bool AndroidBridge::Guarded(const std::function<void(const engine::JavaClass&)>& call, const char* failureLine) {
  try {
    if (!javaClass_) {
      // A lookup that failed once is neither tried nor logged again, and the caller's failureLine
      // is skipped as well.
      if (classMissing_) return false;
      try {
        // If the constructor throws, the optional stays empty, so a filled javaClass_ means that
        // the class was made.
        javaClass_.emplace(kJavaClass);
      } catch (...) {
        classMissing_ = true;
        // Rethrowing passes the failure to the outer handler, which logs a failed lookup in the
        // same way as a failed call.
        throw;
      }
    }
    // An exception from here leaves javaClass_ and classMissing_ as they are: one failing method
    // does not stop later operations from reaching Java.
    call(*javaClass_);
    return true;
  } catch (const std::exception& e) {
    if (failureLine) QBEvents::qbLogger.Log(failureLine);
    QBEvents::qbLogger.LogException(e);
    return false;
  }
}

// Callers build the text before DebugMode is tested, so any call made inside the argument runs
// even when nothing is written.
void AndroidBridge::DebugLine(const std::string& line) const {
  if (DebugMode) QBEvents::qbLogger.Log(line);
}

void AndroidBridge::EngineDebugLine(const std::string& line) const {
  if (DebugMode) engine::Debug::Log(line);
}

// ---- Scene and application notices

void AndroidBridge::NewSceneEvent() {
  // A notice has no answer to give back, so a failure shows only in the log that Guarded writes.
  Guarded([](const engine::JavaClass& c) { c.CallStatic("newScene"); });
  DebugLine("Call Android. NewScene. From: com.qzn.events.Event.newScene");
  DebugLine("Type: bool");
}

void AndroidBridge::PauseSceneEvent() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("pauseScene"); });
  DebugLine("Call Android. PauseSceneEvent");
}

void AndroidBridge::ResumeSceneEvent() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("resumeScene"); });
  DebugLine("Call Android. ResumeSceneEvent");
}

void AndroidBridge::ApplicationInactiveEvent() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("applicationInactive"); });
  DebugLine("Call Android. ApplicationInactiveEvent");
}

void AndroidBridge::OrientationChangeEvent() {
  // Makes no Java call. The orientation is read from the device even with DebugMode off, as it is
  // part of the argument.
  DebugLine(std::string("Call Android. OrientationChangeEvent. orientation: ") +
            engine::ScreenOrientationName(engine::Device::Orientation()));
}

// ---- Listeners and the banner

void AndroidBridge::AddAdListener(const std::string& sceneObjectName, const std::string& bannerType) {
  QBEvents::qbLogger.Log("TRYING TO ADD LISTENER");
  // The answer is dropped, but the boolean form still matters: a JNI method signature includes the
  // return type.
  Guarded([&](const engine::JavaClass& c) { c.CallStaticBool("addAdListener", sceneObjectName, bannerType); },
          "EXCEPTION AT ADD LISTENER");
  DebugLine("Call Android. AddAdListener. sceneObjectName: " + sceneObjectName + "; bannerType: " + bannerType);
}

void AndroidBridge::RemoveAdListener(const std::string& sceneObjectName, const std::string& bannerType) {
  Guarded([&](const engine::JavaClass& c) { c.CallStaticBool("removeAdListener", sceneObjectName, bannerType); });
  DebugLine("Call Android. RemoveAdListener. sceneObjectName: " + sceneObjectName + "; bannerType: " + bannerType);
}

void AndroidBridge::EnableCross(const std::string& sceneObjectName) {
  // Java is given both the object and the message name to report clicks to. The name must stay
  // equal to the message that leads to Ad::OnCrossClicked, or clicks would not arrive.
  Guarded([&](const engine::JavaClass& c) { c.CallStatic("enableCross", sceneObjectName, "onCrossClicked"); });
  DebugLine("Call Android. EnableCross. sceneObjectName: " + sceneObjectName);
}

void AndroidBridge::SetBannerVisible(bool value) {
  Guarded([&](const engine::JavaClass& c) { c.CallStatic("setBannerVisible", value); });
  DebugLine(std::string("Call Android. SetBannerVisible to ") + TrueFalse(value));
}

bool AndroidBridge::SetInterstitialListener(const std::string& sceneObjectName) {
  bool result = false;
  // False can mean that Java answered false or that the call failed; the caller cannot tell which,
  // and only a failure may leave a log line.
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticBool("setInterstitialListener", sceneObjectName); });
  DebugLine("Call Android. SetInterstitialListener. sceneObjectName: " + sceneObjectName);
  return result;
}

void AndroidBridge::RemoveInterstitialListener() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("removeInterstitialListener"); });
  DebugLine("Call Android. RemoveInterstitialListener");
}

// ---- Interstitial and rewarded video

bool AndroidBridge::IsInterstitialReady() {
  bool result = false;
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticBool("isInterstitialReady"); });
  DebugLine(std::string("Call Android. IsInterstitialReady: ") + TrueFalse(result));
  return result;
}

void AndroidBridge::ShowInterstitial() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("showInterstitial"); });
  DebugLine("Call Android. ShowInterstitial");
}

bool AndroidBridge::setInterstitialDelay(int Delay) {
  bool result = false;
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticBool("setInterstitialDelay", Delay); });
  // The line shows whether Java accepted the delay, not the delay itself.
  DebugLine(std::string("Call Android. setInterstitialDelay: ") + TrueFalse(result));
  return result;
}

int AndroidBridge::getCurrentInterstitialDelay() {
  // A failed call returns this 0, which looks the same as a real answer of 0.
  int result = 0;
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticInt("getCurrentInterstitialDelay"); });
  DebugLine("Call Android. getCurrentInterstitialDelay: " + std::to_string(result));
  return result;
}

int AndroidBridge::TimeAfterInterstitial() {
  int result = 0;
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticInt("timeAfterInterstitial"); });
  DebugLine("Call Android. TimeAfterInterstitial: " + std::to_string(result));
  return result;
}

void AndroidBridge::ShowRewardedVideo() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("showRewardedVideo"); });
  DebugLine("Call Android. ShowRewardedVideo");
}

bool AndroidBridge::IsRewardedVideoReady() {
  bool result = false;
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticBool("isRewardedVideoReady"); });
  DebugLine(std::string("Call Android. IsRewardedVideoReady: ") + TrueFalse(result));
  return result;
}

bool AndroidBridge::IsCommercialReady() {
  bool result = false;
  // The Java name is longer than this method's, so the string cannot be derived from the C++ name.
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticBool("isCommercialInterstitialReady"); });
  DebugLine(std::string("Call Android. IS_COMMERCIAL_READY: ") + TrueFalse(result));
  return result;
}

int AndroidBridge::GetBannerWidth() {
  // The 0 left by a failure is also the value on which Ad::Banner asks again, so a failing call
  // may be made, and logged, twice.
  int result = 0;
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticInt("getBannerWidth"); });
  DebugLine("Call Android. GetBannerWidth");
  return result;
}

int AndroidBridge::GetBannerHeight() {
  int result = 0;
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticInt("getBannerHeight"); });
  DebugLine("Call Android. GetBannerHeight");
  return result;
}

// ---- Consent

void AndroidBridge::ShowPolicyContent() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("showPolicyContent"); });
  DebugLine("Call Android. ShowPolicyContent");
}

void AndroidBridge::ShowRegisterPolicyContent() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("showRegisterPolicyContent"); });
  DebugLine("Call Android. ShowRegisterPolicyContent");
}

std::optional<std::string> AndroidBridge::TextCall(const char* method, const char* line) {
  // Starts as a present but empty text, not as an empty optional. A failed call therefore returns
  // "", and an empty optional can come only from CallStaticNullableString.
  std::optional<std::string> result = std::string();
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticNullableString(method); });
  DebugLine(line);
  return result;
}

std::optional<std::string> AndroidBridge::GetPrivacyUrl() {
  return TextCall("getPrivacyUrl", "Call Android. GetPrivacyUrl");
}
std::optional<std::string> AndroidBridge::GetEulaUrl() { return TextCall("getEulaUrl", "Call Android. GetEulaUrl"); }
std::optional<std::string> AndroidBridge::GetTosUrl() { return TextCall("getTosUrl", "Call Android. GetTosUrl"); }
std::optional<std::string> AndroidBridge::GetRegisterText() {
  return TextCall("getRegisterText", "Call Android. GetRegisterText");
}

bool AndroidBridge::IsPolicyReady() {
  bool result = false;
  Guarded([&](const engine::JavaClass& c) { result = c.CallStaticBool("isPolicyReady"); });
  DebugLine(std::string("Call Android. IsPolicyReady: ") + TrueFalse(result));
  return result;
}

// The plug-in keeps its consent state to itself: these answer without asking it.
void AndroidBridge::StartGDPR() { EngineDebugLine("Call Android. StartGDPR"); }

bool AndroidBridge::ConsentQuery(const char* name) {
  // The name goes into the log line only; it selects nothing.
  EngineDebugLine(std::string("Call Android. ") + name);
  // The same false serves the required, accepted, shown and revoked queries, so it tells nothing
  // about what the user chose.
  return false;
}
bool AndroidBridge::IsPolicyShown() { return ConsentQuery("IsPolicyShown"); }
bool AndroidBridge::IsBasePolicyRequired() { return ConsentQuery("IsBasePolicyRequired"); }
bool AndroidBridge::IsRegisterPolicyRequired() { return ConsentQuery("IsRegisterPolicyRequired"); }
bool AndroidBridge::IsBasePolicyAccepted() { return ConsentQuery("IsBasePolicyAccepted"); }
bool AndroidBridge::IsRegisterPolicyAccepted() { return ConsentQuery("IsRegisterPolicyAccepted"); }
bool AndroidBridge::IsRegisterPolicyRevoked() { return ConsentQuery("IsRegisterPolicyRevoked"); }
std::optional<std::string> AndroidBridge::GetPolicyError() {
  EngineDebugLine("Call Android. GetPolicyError");
  // A present, empty text, the same value that TextCall gives after a failure; a caller testing
  // has_value() gets true.
  return std::string();
}

// ---- Internet and sharing

void AndroidBridge::CheckInternetAccess(const std::string& url) {
  Guarded([&](const engine::JavaClass& c) { c.CallStatic("checkInternetAccess", url); });
  DebugLine("Call Android. CheckInternetAccess");
}

void AndroidBridge::StartInternetChecking(const std::string& url, int timeInterval) {
  // Both values go to Java as given: neither the address nor the interval is checked here, so zero
  // and negative intervals pass through.
  Guarded([&](const engine::JavaClass& c) { c.CallStatic("startInternetChecking", url, timeInterval); });
  DebugLine("Call Android. StartInternetChecking");
}

void AndroidBridge::StopInternetChecking() {
  Guarded([](const engine::JavaClass& c) { c.CallStatic("stopInternetChecking"); });
  DebugLine("Call Android. StopInternetChecking");
}

std::optional<std::string> AndroidBridge::GetSocialNetworks() {
  // The networks come back as one string, unsplit; any parsing is left to the caller.
  return TextCall("getSocialNetworks", "Call Android. GetSocialNetworks");
}

void AndroidBridge::Share(const std::string& networkName, const ShareParameters& parameters) {
  // The map is filled inside the guard, so a failure while building it is logged like a failed
  // call and "share" is not called with a partial map.
  Guarded([&](const engine::JavaClass& c) {
    // A failure at any step leaves no Java object behind; entries put before it are not sent.
    engine::JavaObject map = QBUtils::JavaStringMap(parameters);
    c.CallStatic("share", networkName, map);
    // Reached only when "share" returned. If it throws, leaving the lambda destroys map during
    // unwinding, before Guarded's handler logs the exception.
    map.Dispose();
  });
  DebugLine("Call Android. Share");
}

}  // namespace QBEvents
