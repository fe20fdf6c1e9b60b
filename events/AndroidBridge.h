// AndroidBridge: the events bridge of the phone, over the engine's Java bridge to the
// plug-in's class "com.qzn.events.Event" (one static Java method per operation).
//
// - The class handle is made by the first operation that calls Java (whichever it is),
//   inside that call's guard. A class that cannot be found is one exception line for the
//   bridge's life: every later call skips Java and answers its default.
// - Every Java call is guarded: an exception is logged through the events logger
//   ("QBEvents: ") and the operation answers its default (false, 0, the empty text).
// - While DebugMode is on, each operation writes its debug line after the call, failed
//   or not, showing the answer it returns. AddAdListener writes "TRYING TO ADD LISTENER"
//   before every call, debug or not. The consent-state queries and StartGDPR make no Java
//   call; their lines go to the engine log without a prefix.
// - Share fills a java.util.HashMap through "put" and releases every Java object it made,
//   whether the call succeeds or fails.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/device/JavaBridge.h"
#include "events/INativeBridge.h"

namespace QBEvents {

class AndroidBridge : public INativeBridge {
 public:
  static constexpr const char* kJavaClass = "com.qzn.events.Event";

  bool GetDebugMode() const override { return DebugMode; }
  void SetDebugMode(bool debugMode) override { DebugMode = debugMode; }

  void NewSceneEvent() override;
  void PauseSceneEvent() override;
  void ResumeSceneEvent() override;
  void ApplicationInactiveEvent() override;
  void OrientationChangeEvent() override;
  void AddAdListener(const std::string& sceneObjectName, const std::string& bannerType) override;
  void RemoveAdListener(const std::string& sceneObjectName, const std::string& bannerType) override;
  void EnableCross(const std::string& sceneObjectName) override;
  void SetBannerVisible(bool value) override;
  bool SetInterstitialListener(const std::string& sceneObjectName) override;
  void RemoveInterstitialListener() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  bool setInterstitialDelay(int Delay) override;
  int getCurrentInterstitialDelay() override;
  int TimeAfterInterstitial() override;
  void ShowRewardedVideo() override;
  bool IsRewardedVideoReady() override;
  bool IsCommercialReady() override;
  int GetBannerWidth() override;
  int GetBannerHeight() override;
  void ShowPolicyContent() override;
  void ShowRegisterPolicyContent() override;
  std::optional<std::string> GetPrivacyUrl() override;
  std::optional<std::string> GetEulaUrl() override;
  std::optional<std::string> GetTosUrl() override;
  std::optional<std::string> GetRegisterText() override;
  bool IsPolicyReady() override;
  void StartGDPR() override;
  bool IsPolicyShown() override;
  bool IsBasePolicyRequired() override;
  bool IsRegisterPolicyRequired() override;
  bool IsBasePolicyAccepted() override;
  bool IsRegisterPolicyAccepted() override;
  bool IsRegisterPolicyRevoked() override;
  std::optional<std::string> GetPolicyError() override;
  void CheckInternetAccess(const std::string& url) override;
  void StartInternetChecking(const std::string& url, int timeInterval) override;
  void StopInternetChecking() override;
  std::optional<std::string> GetSocialNetworks() override;
  void Share(const std::string& networkName, const ShareParameters& parameters) override;

 private:
  // Runs `call` on the class inside the guard; false when it did not complete (no class,
  // or a failure, already logged, after `failureLine` when one is given).
  bool Guarded(const std::function<void(const engine::JavaClass&)>& call, const char* failureLine = nullptr);
  void DebugLine(const std::string& line) const;        // the events logger
  void EngineDebugLine(const std::string& line) const;  // the engine log, no prefix
  std::optional<std::string> TextCall(const char* method, const char* line);
  bool ConsentQuery(const char* name);

  bool DebugMode = false;
  std::optional<engine::JavaClass> javaClass_;
  bool classMissing_ = false;
};

}  // namespace QBEvents
