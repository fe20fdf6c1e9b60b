/*
 * Routes static calls to one bridge object shared by the whole process. Each operation goes
 * through Bridge(), which makes an AndroidBridge when none is held, so even a plain query can be
 * the call that creates it. State kept in a bridge, such as the debug mode of the log-only ones,
 * belongs to that object and is lost when it is replaced or reset. GetSocialNetworks is the one
 * operation that processes the answer instead of passing it through.
 */
#include "events/NativeBridge.h"

#include "engine/base/Statics.h"
#include "engine/format/JsonNode.h"
#include "events/AndroidBridge.h"
#include "events/QBEvents.h"

namespace QBEvents {

namespace {

// The owner sits in a function-local static, so it is constructed on first use and does not depend
// on the initialisation order of other source files.
std::unique_ptr<INativeBridge>& Held() {
  static std::unique_ptr<INativeBridge> held;
  return held;
}
// Destroys the held bridge, so a reference obtained earlier from Bridge() must not be used after a
// reset.
GL_STATIC_RESET([] { Held().reset(); });

}  // namespace

INativeBridge& NativeBridge::Bridge() {
  // Tested on every call, not just once, because a reset or a null passed to SetBridgeForTests can
  // empty the holder again.
  if (!Held()) Held() = std::make_unique<AndroidBridge>();
  return *Held();
}

// Takes ownership of the new bridge and destroys the one held before, which ends the life of
// references to it.
void NativeBridge::SetBridgeForTests(std::unique_ptr<INativeBridge> bridge) { Held() = std::move(bridge); }

bool NativeBridge::GetDebugMode() { return Bridge().GetDebugMode(); }
// The flag goes to the bridge held now; a bridge installed later starts with its own setting, so
// set the mode after installing it.
void NativeBridge::SetDebugMode(bool debugMode) { Bridge().SetDebugMode(debugMode); }

void NativeBridge::NewSceneEvent() { Bridge().NewSceneEvent(); }
void NativeBridge::PauseSceneEvent() { Bridge().PauseSceneEvent(); }
void NativeBridge::ResumeSceneEvent() { Bridge().ResumeSceneEvent(); }
void NativeBridge::ApplicationInactiveEvent() { Bridge().ApplicationInactiveEvent(); }
void NativeBridge::OrientationChangeEvent() { Bridge().OrientationChangeEvent(); }
void NativeBridge::AddAdListener(const std::string& sceneObjectName, const std::string& bannerType) {
  Bridge().AddAdListener(sceneObjectName, bannerType);
}
void NativeBridge::RemoveAdListener(const std::string& sceneObjectName, const std::string& bannerType) {
  Bridge().RemoveAdListener(sceneObjectName, bannerType);
}
void NativeBridge::EnableCross(const std::string& sceneObjectName) { Bridge().EnableCross(sceneObjectName); }
void NativeBridge::SetBannerVisible(bool value) { Bridge().SetBannerVisible(value); }
bool NativeBridge::SetInterstitialListener(const std::string& sceneObjectName) {
  return Bridge().SetInterstitialListener(sceneObjectName);
}
void NativeBridge::RemoveInterstitialListener() { Bridge().RemoveInterstitialListener(); }
bool NativeBridge::IsInterstitialReady() { return Bridge().IsInterstitialReady(); }
void NativeBridge::ShowInterstitial() { Bridge().ShowInterstitial(); }
bool NativeBridge::setInterstitialDelay(int Delay) { return Bridge().setInterstitialDelay(Delay); }
int NativeBridge::getCurrentInterstitialDelay() { return Bridge().getCurrentInterstitialDelay(); }
int NativeBridge::TimeAfterInterstitial() { return Bridge().TimeAfterInterstitial(); }
void NativeBridge::ShowRewardedVideo() { Bridge().ShowRewardedVideo(); }
bool NativeBridge::IsRewardedVideoReady() { return Bridge().IsRewardedVideoReady(); }
bool NativeBridge::IsCommercialReady() { return Bridge().IsCommercialReady(); }
int NativeBridge::GetBannerWidth() { return Bridge().GetBannerWidth(); }
int NativeBridge::GetBannerHeight() { return Bridge().GetBannerHeight(); }
void NativeBridge::ShowPolicyContent() { Bridge().ShowPolicyContent(); }
void NativeBridge::ShowRegisterPolicyContent() { Bridge().ShowRegisterPolicyContent(); }
// The optional is handed on unchanged, so callers can still tell an absent text from an empty one.
std::optional<std::string> NativeBridge::GetPrivacyUrl() { return Bridge().GetPrivacyUrl(); }
std::optional<std::string> NativeBridge::GetEulaUrl() { return Bridge().GetEulaUrl(); }
std::optional<std::string> NativeBridge::GetTosUrl() { return Bridge().GetTosUrl(); }
std::optional<std::string> NativeBridge::GetRegisterText() { return Bridge().GetRegisterText(); }
bool NativeBridge::IsPolicyReady() { return Bridge().IsPolicyReady(); }
void NativeBridge::StartGDPR() { Bridge().StartGDPR(); }
bool NativeBridge::IsPolicyShown() { return Bridge().IsPolicyShown(); }
bool NativeBridge::IsBasePolicyRequired() { return Bridge().IsBasePolicyRequired(); }
bool NativeBridge::IsRegisterPolicyRequired() { return Bridge().IsRegisterPolicyRequired(); }
bool NativeBridge::IsBasePolicyAccepted() { return Bridge().IsBasePolicyAccepted(); }
bool NativeBridge::IsRegisterPolicyAccepted() { return Bridge().IsRegisterPolicyAccepted(); }
bool NativeBridge::IsRegisterPolicyRevoked() { return Bridge().IsRegisterPolicyRevoked(); }
std::optional<std::string> NativeBridge::GetPolicyError() { return Bridge().GetPolicyError(); }
void NativeBridge::CheckInternetAccess(const std::string& url) { Bridge().CheckInternetAccess(url); }
void NativeBridge::StartInternetChecking(const std::string& url, int timeInterval) {
  Bridge().StartInternetChecking(url, timeInterval);
}
void NativeBridge::StopInternetChecking() { Bridge().StopInternetChecking(); }
void NativeBridge::Share(const std::string& networkName, const ShareParameters& parameters) {
  Bridge().Share(networkName, parameters);
}

// Turns a text such as ["facebook","vk"] into the two names facebook and vk. Both failure paths
// return an empty list, so a caller cannot distinguish them from a bridge that has no networks.
std::vector<std::string> NativeBridge::GetSocialNetworks() {
  const std::optional<std::string> text = Bridge().GetSocialNetworks();
  std::vector<std::string> names;
  // The test for absence must come first, since an empty optional may not be dereferenced.
  // Returning here also keeps an empty answer, normal for most log-only bridges, from causing the
  // warning below.
  if (!text || text->empty()) return names;
  const engine::JsonNode list = engine::JsonNode::Parse(*text);
  if (!list.IsArray()) {
    // The whole text is put into the warning, so the log shows what the bridge actually answered.
    QBEvents::qbLogger.LogWarning("GetSocialNetworks: not a JSON array of networks: " + *text);
    return names;
  }
  // Elements are taken as they come: duplicates stay, and no name is checked against a list of
  // known networks.
  for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list[i].Value());
  return names;
}

}  // namespace QBEvents
