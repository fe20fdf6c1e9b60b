// events/: the native events bridge: the events component (QBEvents.h), the facades of ads,
// consent, internet and sharing, the dispatcher and its platform bridges, and the social
// profile records. It uses core/ and engine/; the app reaches it through these names.
//
// INativeBridge: every call from the app into the native events plug-in, one operation
// per plug-in call, in the plug-in's own order. One implementation per platform: the
// Android one talks to the plug-in (AndroidBridge.h); the others only log (LogOnlyBridges.h).
// sceneObjectName is the scene object that receives the plug-in's messages ("QBEvents").
// A text answer is absent (nullopt) where the plug-in answered Java's null.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QBEvents {

// A share's parameters, in the order they are handed to the plug-in.
using ShareParameters = std::vector<std::pair<std::string, std::string>>;

class INativeBridge {
 public:
  virtual ~INativeBridge() = default;

  // ---- The DebugMode property: the bridge's debug lines
  virtual bool GetDebugMode() const = 0;
  virtual void SetDebugMode(bool debugMode) = 0;

  // ---- Operations
  virtual void NewSceneEvent() = 0;
  virtual void PauseSceneEvent() = 0;
  virtual void ResumeSceneEvent() = 0;
  virtual void ApplicationInactiveEvent() = 0;
  virtual void OrientationChangeEvent() = 0;
  virtual void AddAdListener(const std::string& sceneObjectName, const std::string& bannerType) = 0;
  virtual void RemoveAdListener(const std::string& sceneObjectName, const std::string& bannerType) = 0;
  virtual void EnableCross(const std::string& sceneObjectName) = 0;
  virtual void SetBannerVisible(bool value) = 0;
  virtual bool SetInterstitialListener(const std::string& sceneObjectName) = 0;
  virtual void RemoveInterstitialListener() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool setInterstitialDelay(int Delay) = 0;
  virtual int getCurrentInterstitialDelay() = 0;
  virtual int TimeAfterInterstitial() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual bool IsRewardedVideoReady() = 0;
  virtual bool IsCommercialReady() = 0;
  virtual int GetBannerWidth() = 0;
  virtual int GetBannerHeight() = 0;
  virtual void ShowPolicyContent() = 0;
  virtual void ShowRegisterPolicyContent() = 0;
  virtual std::optional<std::string> GetPrivacyUrl() = 0;
  virtual std::optional<std::string> GetEulaUrl() = 0;
  virtual std::optional<std::string> GetTosUrl() = 0;
  virtual std::optional<std::string> GetRegisterText() = 0;
  virtual bool IsPolicyReady() = 0;
  virtual void StartGDPR() = 0;
  virtual bool IsPolicyShown() = 0;
  virtual bool IsBasePolicyRequired() = 0;
  virtual bool IsRegisterPolicyRequired() = 0;
  virtual bool IsBasePolicyAccepted() = 0;
  virtual bool IsRegisterPolicyAccepted() = 0;
  virtual bool IsRegisterPolicyRevoked() = 0;
  virtual std::optional<std::string> GetPolicyError() = 0;
  virtual void CheckInternetAccess(const std::string& url) = 0;
  virtual void StartInternetChecking(const std::string& url, int timeInterval) = 0;
  virtual void StopInternetChecking() = 0;
  // A JSON array text of network names.
  virtual std::optional<std::string> GetSocialNetworks() = 0;
  virtual void Share(const std::string& networkName, const ShareParameters& parameters) = 0;
};

}  // namespace QBEvents
