// LogOnlyBridges: the events bridges of the platforms on which no native events plug-in is
// reached: iOSBridge, tvOSBridge, MacBridge (macOS), UWPBridge (the Windows store) and
// MockBridge (a stand-in for tests). Nothing reaches native code and nothing fails.
//
// - Every query answers a fixed default (false, 0, the empty text), whether DebugMode is
//   on or off. The mock answers sample values instead: a banner half the screen wide and
//   50/320 of the screen width high (engine::Device::ScreenWidth, integer arithmetic), an
//   interstitial delay of 60, and the networks ["facebook","vk","twitter"].
// - While DebugMode is on, an operation writes at most one line, "Call <platform>. "
//   followed by what it does, to the events logger ("QBEvents: ") or, for some, to the
//   engine log without a prefix; one table (LogOnlyBridges.cpp) holds every line and
//   every platform's difference. Nothing is written with DebugMode off.
// - Only the dispatcher's test setter installs one (NativeBridge::SetBridgeForTests): the
//   dispatcher always makes the Android bridge.
#pragma once

#include <string>
#include <vector>

#include "events/INativeBridge.h"

namespace QBEvents {

class LogOnlyBridge : public INativeBridge {
 public:
  enum class Platform { iOS, tvOS, macOS, UWP, Mock };
  explicit LogOnlyBridge(Platform platform) : platform_(platform) {}

  Platform platform() const { return platform_; }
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
  // Writes the table's line of `operation` for this platform, its {0}, {1} replaced.
  void Line(const char* operation, const std::vector<std::string>& values = {}) const;
  bool DebugMode = false;
  Platform platform_;
};

class iOSBridge : public LogOnlyBridge {
 public:
  iOSBridge() : LogOnlyBridge(Platform::iOS) {}
};
class tvOSBridge : public LogOnlyBridge {
 public:
  tvOSBridge() : LogOnlyBridge(Platform::tvOS) {}
};
class MacBridge : public LogOnlyBridge {
 public:
  MacBridge() : LogOnlyBridge(Platform::macOS) {}
};
class UWPBridge : public LogOnlyBridge {
 public:
  UWPBridge() : LogOnlyBridge(Platform::UWP) {}
};
class MockBridge : public LogOnlyBridge {
 public:
  MockBridge() : LogOnlyBridge(Platform::Mock) {}
};

}  // namespace QBEvents
