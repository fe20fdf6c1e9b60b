// NativeBridge: the static dispatcher of the native events plug-in. It holds one
// INativeBridge, made on first use: always the Android bridge, whatever the platform (the
// log-only bridges exist for the platforms this app is not built for, and for tests).
// Every operation passes the call to the held bridge and answers what it answers, except
// GetSocialNetworks, which turns the bridge's JSON text into the list of names.
//
// Main thread only. Statics::ResetAll drops the held bridge (the next use makes a new one).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/INativeBridge.h"

namespace QBEvents {

class NativeBridge {
 public:
  static bool GetDebugMode();
  static void SetDebugMode(bool debugMode);

  static void NewSceneEvent();
  static void PauseSceneEvent();
  static void ResumeSceneEvent();
  static void ApplicationInactiveEvent();
  static void OrientationChangeEvent();
  static void AddAdListener(const std::string& sceneObjectName, const std::string& bannerType);
  static void RemoveAdListener(const std::string& sceneObjectName, const std::string& bannerType);
  static void EnableCross(const std::string& sceneObjectName);
  static void SetBannerVisible(bool value);
  static bool SetInterstitialListener(const std::string& sceneObjectName);
  static void RemoveInterstitialListener();
  static bool IsInterstitialReady();
  static void ShowInterstitial();
  static bool setInterstitialDelay(int Delay);
  static int getCurrentInterstitialDelay();
  static int TimeAfterInterstitial();
  static void ShowRewardedVideo();
  static bool IsRewardedVideoReady();
  static bool IsCommercialReady();
  static int GetBannerWidth();
  static int GetBannerHeight();
  static void ShowPolicyContent();
  static void ShowRegisterPolicyContent();
  static std::optional<std::string> GetPrivacyUrl();
  static std::optional<std::string> GetEulaUrl();
  static std::optional<std::string> GetTosUrl();
  static std::optional<std::string> GetRegisterText();
  static bool IsPolicyReady();
  static void StartGDPR();
  static bool IsPolicyShown();
  static bool IsBasePolicyRequired();
  static bool IsRegisterPolicyRequired();
  static bool IsBasePolicyAccepted();
  static bool IsRegisterPolicyAccepted();
  static bool IsRegisterPolicyRevoked();
  static std::optional<std::string> GetPolicyError();
  static void CheckInternetAccess(const std::string& url);
  static void StartInternetChecking(const std::string& url, int timeInterval);
  static void StopInternetChecking();
  // The names of the bridge's JSON array, in order (a text element without its quotes, a
  // number as its text). An empty or absent text gives none; a text that is not a JSON
  // array gives none and one warning.
  static std::vector<std::string> GetSocialNetworks();
  static void Share(const std::string& networkName, const ShareParameters& parameters);

  // Tests only: the bridge to hold from now on (null: the Android one, made at next use).
  static void SetBridgeForTests(std::unique_ptr<INativeBridge> bridge);
  // The held bridge (made now when there is none).
  static INativeBridge& Bridge();
};

}  // namespace QBEvents
