/*
 * Answers the events operations without native code: each one hands its own name, and the values
 * to show, to Line and then returns a default where it has a result. Line finds the name in one
 * static table, applies the platform's difference to the row's text, channel and head, fills in
 * the values and writes the line. The names in the methods and in the table must match exactly,
 * because a name without a row writes nothing. DebugMode affects only the lines, not the answers.
 */
#include "events/LogOnlyBridges.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "events/QBEvents.h"

namespace QBEvents {

namespace {

using Platform = LogOnlyBridge::Platform;

// Where a line goes: Logger is qbLogger, Engine is the engine's debug log, and None drops the
// line.
enum class Channel { Logger, Engine, None };

// Where a platform differs from the row: its own text (null: the row's), channel, and
// whether the line goes without the platform head.
struct Difference {
  // One entry can serve several platforms, as {tvOS, macOS} does for IsRewardedVideoReady.
  std::vector<Platform> platforms;
  const char* text;
  // Replaces the row's channel even when the entry names none, in which case Logger applies. An
  // entry added to a row on Engine must therefore name Engine to stay there.
  Channel channel = Channel::Logger;
  // Used where the text brings its own opening, such as "Call CheckInternetAccess" on iOS, which
  // shows no platform name.
  bool bare = false;
};

struct Row {
  // The search key, compared by exact spelling and case with the name the operation passes to
  // Line.
  const char* operation;
  const char* text;  // after the head "Call <platform>. "
  Channel channel = Channel::Logger;
  std::vector<Difference> differences = {};
};

constexpr Platform iOS = Platform::iOS, tvOS = Platform::tvOS, macOS = Platform::macOS, UWP = Platform::UWP,
                   Mock = Platform::Mock;

// Every operation's line, in the interface's order. {0} and {1} are the values shown.
const std::vector<Row>& Table() {
  // Built once, on the first call, and constant from then on. The texts are string literals, so
  // the pointers held in the rows stay valid for the whole run.
  static const std::vector<Row> rows = {
      {"NewSceneEvent", "NewSceneEvent", Channel::Logger, {{{iOS}, "NewSceneEvent. Type: bool"}}},
      {"PauseSceneEvent", "PauseSceneEvent"},
      {"ResumeSceneEvent", "ResumeSceneEvent"},
      {"ApplicationInactiveEvent", "ApplicationInactiveEvent"},
      {"OrientationChangeEvent", "OrientationChangeEvent. orientation: {0}"},
      {"AddAdListener", "AddAdListener. sceneObjectName: {0}; bannerType: {1}"},
      {"RemoveAdListener", "RemoveAdListener. sceneObjectName: {0}; bannerType: {1}"},
      {"EnableCross", "EnableCross. sceneObjectName: {0}"},
      {"SetBannerVisible", "SetBannerVisible to {0}"},
      {"SetInterstitialListener", "SetInterstitialListener. sceneObjectName: {0}", Channel::Logger,
       {{{iOS}, "SetInterstitialListener. sceneObjectName: {0}; result: False"}}},
      {"RemoveInterstitialListener", "RemoveInterstitialListener"},
      {"IsInterstitialReady", "IsInterstitialReady: False"},
      {"ShowInterstitial", "ShowInterstitial"},
      {"setInterstitialDelay", "setInterstitialDelay: False", Channel::Logger,
       {{{tvOS}, "Bridge setInterstitialDelay: False"}, {{iOS}, "Bridge setInterstitialDelay. result: False"}}},
      {"getCurrentInterstitialDelay", "getCurrentInterstitialDelay: {0}"},
      {"TimeAfterInterstitial", "TimeAfterInterstitial: 0"},
      {"ShowRewardedVideo", "ShowRewardedVideo"},
      {"IsRewardedVideoReady", "IsRewardedVideoReady: False", Channel::Logger,
       {{{tvOS, macOS}, "Bridge IsRewardedVideoReady: False"}, {{iOS}, "Bridge IsRewardedVideoReady. result: False"}}},
      {"IsCommercialReady", "IsCommercialReady: False", Channel::Logger,
       {{{macOS}, "Bridge IsCommercialReady: False"}}},
      {"GetBannerWidth", "GetBannerWidth", Channel::Logger, {{{iOS}, "GetBannerWidth. result: 0"}}},
      {"GetBannerHeight", "GetBannerHeight", Channel::Logger, {{{iOS}, "GetBannerHeight. result: 0"}}},
      {"ShowPolicyContent", "ShowPolicyContent"},
      {"ShowRegisterPolicyContent", "ShowRegisterPolicyContent"},
      {"GetPrivacyUrl", "GetPrivacyUrl", Channel::Logger, {{{UWP}, "GetPrivacyURL"}, {{macOS}, "GetPrivacyUrl: "}}},
      {"GetEulaUrl", "GetEulaUrl", Channel::Logger, {{{macOS}, "GetEulaUrl: "}}},
      {"GetTosUrl", "GetTosUrl", Channel::Logger, {{{macOS}, "GetTosUrl: "}}},
      {"GetRegisterText", "GetRegisterText", Channel::Logger, {{{macOS}, "GetRegisterText: "}}},
      {"IsPolicyReady", "IsPolicyReady: False"},
      {"StartGDPR", "StartGDPR", Channel::Engine, {{{Mock}, nullptr, Channel::Logger}}},
      {"IsPolicyShown", "IsPolicyShown", Channel::Logger,
       {{{iOS}, nullptr, Channel::Engine}, {{macOS}, "IsPolicyShown: False"}}},
      {"IsBasePolicyRequired", "IsBasePolicyRequired", Channel::Logger,
       {{{iOS}, nullptr, Channel::Engine}, {{macOS}, "IsBasePolicyRequired: False"}}},
      {"IsRegisterPolicyRequired", "IsRegisterPolicyRequired", Channel::Logger,
       {{{iOS}, nullptr, Channel::Engine}, {{macOS}, "IsRegisterPolicyRequired: False"}}},
      {"IsBasePolicyAccepted", "IsBasePolicyAccepted", Channel::Logger,
       {{{iOS}, nullptr, Channel::Engine}, {{macOS}, "IsBasePolicyAccepted: False"}}},
      {"IsRegisterPolicyAccepted", "IsRegisterPolicyAccepted", Channel::Logger,
       {{{iOS}, nullptr, Channel::Engine}, {{macOS}, "IsRegisterPolicyAccepted: False"}}},
      {"IsRegisterPolicyRevoked", "IsRegisterPolicyRevoked", Channel::Logger,
       {{{iOS}, nullptr, Channel::Engine}, {{macOS}, "IsRegisterPolicyRevoked: False"}}},
      {"GetPolicyError", "GetPolicyError", Channel::Logger,
       {{{iOS}, nullptr, Channel::Engine}, {{macOS}, "GetPolicyError: "}}},
      {"CheckInternetAccess", "CheckInternetAccess", Channel::Logger,
       {{{iOS}, "Call CheckInternetAccess", Channel::Logger, true}}},
      {"StartInternetChecking", "StartInternetChecking", Channel::Logger,
       {{{iOS}, "Call StartInternetChecking", Channel::Logger, true}}},
      {"StopInternetChecking", "StopInternetChecking", Channel::Logger,
       {{{iOS}, "Call StopInternetChecking", Channel::Logger, true}}},
      {"GetSocialNetworks", "GetSocialNetworks", Channel::Logger, {{{Mock}, nullptr, Channel::None}}},
      {"Share", "Share"},
  };
  return rows;
}

// Gives the opening of a line, with its trailing space, so that the row's text can follow
// directly. The switch has no default; the empty text after it serves a value outside the
// enumerators.
const char* Head(Platform p) {
  switch (p) {
    case Platform::iOS: return "Call iOS. ";
    case Platform::tvOS: return "Call tvOS. ";
    case Platform::macOS: return "Call macOS. ";
    case Platform::UWP: return "Call UWP. ";
    case Platform::Mock: return "Call Mock. ";
  }
  return "";
}

// Copies the text and puts values[n] in place of each {n}, where n is a single digit, so at most
// ten values can be shown. "SetBannerVisible to {0}" with the value "True" gives "SetBannerVisible
// to True".
std::string Fill(const char* text, const std::vector<std::string>& values) {
  std::string out;
  for (const char* c = text; *c; ++c) {
    // The tests stop at the first mismatch, so a text that ends in '{' or in "{0" is not read
    // beyond its terminating zero.
    if (c[0] == '{' && c[1] >= '0' && c[1] <= '9' && c[2] == '}') {
      const size_t i = static_cast<size_t>(c[1] - '0');
      // A placeholder without a value disappears from the output. Inserted values are not scanned
      // again, so a scene object name containing "{1}" is shown unchanged.
      if (i < values.size()) out += values[i];
      // Moves to the closing brace; the loop's own increment then steps past it.
      c += 2;
    } else {
      out += *c;
    }
  }
  return out;
}

// Capitalised to match the "False" written out in the table's texts.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// Starts from the row's settings and lets the platform's difference override them. For StartGDPR,
// iOS has no entry and writes "Call iOS. StartGDPR" to the engine log; Mock has an entry with a
// null text, so it keeps the row's text but writes "Call Mock. StartGDPR" to qbLogger.
void LogOnlyBridge::Line(const char* operation, const std::vector<std::string>& values) const {
  // Tested first, so neither the search nor the building of the line happens while DebugMode is
  // off.
  if (!DebugMode) return;
  for (const Row& row : Table()) {
    if (std::strcmp(row.operation, operation) != 0) continue;
    const char* text = row.text;
    Channel channel = row.channel;
    bool bare = false;
    for (const Difference& d : row.differences) {
      for (Platform p : d.platforms) {
        if (p != platform_) continue;
        // Only the text can be inherited from the row; channel and bare are taken from the entry
        // as they stand. If a platform were listed in two entries of one row, the later one would
        // win.
        if (d.text) text = d.text;
        channel = d.channel;
        bare = d.bare;
      }
    }
    const std::string line = (bare ? std::string() : std::string(Head(platform_))) + Fill(text, values);
    // Channel::None matches neither branch, which is how the mock's GetSocialNetworks stays
    // silent.
    if (channel == Channel::Logger) QBEvents::qbLogger.Log(line);
    else if (channel == Channel::Engine) engine::Debug::Log(line);
    // The first row with the name ends the search, so a second row for the same operation would
    // have no effect.
    return;
  }
}

void LogOnlyBridge::NewSceneEvent() { Line("NewSceneEvent"); }
void LogOnlyBridge::PauseSceneEvent() { Line("PauseSceneEvent"); }
void LogOnlyBridge::ResumeSceneEvent() { Line("ResumeSceneEvent"); }
void LogOnlyBridge::ApplicationInactiveEvent() { Line("ApplicationInactiveEvent"); }
void LogOnlyBridge::OrientationChangeEvent() {
  // The orientation is read from the device at the moment of the call, and also while DebugMode is
  // off, because the argument is evaluated before Line tests the flag.
  Line("OrientationChangeEvent", {engine::ScreenOrientationName(engine::Device::Orientation())});
}
void LogOnlyBridge::AddAdListener(const std::string& sceneObjectName, const std::string& bannerType) {
  Line("AddAdListener", {sceneObjectName, bannerType});
}
void LogOnlyBridge::RemoveAdListener(const std::string& sceneObjectName, const std::string& bannerType) {
  Line("RemoveAdListener", {sceneObjectName, bannerType});
}
void LogOnlyBridge::EnableCross(const std::string& sceneObjectName) { Line("EnableCross", {sceneObjectName}); }
void LogOnlyBridge::SetBannerVisible(bool value) { Line("SetBannerVisible", {TrueFalse(value)}); }
bool LogOnlyBridge::SetInterstitialListener(const std::string& sceneObjectName) {
  Line("SetInterstitialListener", {sceneObjectName});
  return false;
}
void LogOnlyBridge::RemoveInterstitialListener() { Line("RemoveInterstitialListener"); }
bool LogOnlyBridge::IsInterstitialReady() {
  Line("IsInterstitialReady");
  return false;
}
void LogOnlyBridge::ShowInterstitial() { Line("ShowInterstitial"); }
// The requested delay is neither kept nor logged, so getCurrentInterstitialDelay answers the same
// before and after this call.
bool LogOnlyBridge::setInterstitialDelay(int) {
  Line("setInterstitialDelay");
  return false;
}
int LogOnlyBridge::getCurrentInterstitialDelay() {
  // Worked out before the line is written because the line shows the same number that is returned.
  const int delay = platform_ == Platform::Mock ? 60 : 0;
  Line("getCurrentInterstitialDelay", {std::to_string(delay)});
  return delay;
}
int LogOnlyBridge::TimeAfterInterstitial() {
  Line("TimeAfterInterstitial");
  return 0;
}
void LogOnlyBridge::ShowRewardedVideo() { Line("ShowRewardedVideo"); }
bool LogOnlyBridge::IsRewardedVideoReady() {
  Line("IsRewardedVideoReady");
  return false;
}
bool LogOnlyBridge::IsCommercialReady() {
  Line("IsCommercialReady");
  return false;
}
int LogOnlyBridge::GetBannerWidth() {
  Line("GetBannerWidth");
  // Integer division drops the remainder: a screen 1081 wide gives 540. The value is returned but
  // does not appear in the log line.
  return platform_ == Platform::Mock ? engine::Device::ScreenWidth() / 2 : 0;
}
int LogOnlyBridge::GetBannerHeight() {
  Line("GetBannerHeight");
  // The multiplication must come first: a width of 1080 gives 54000 / 320 = 168, whereas 50 / 320
  // on its own would be 0 in integer arithmetic.
  return platform_ == Platform::Mock ? engine::Device::ScreenWidth() * 50 / 320 : 0;
}
void LogOnlyBridge::ShowPolicyContent() { Line("ShowPolicyContent"); }
void LogOnlyBridge::ShowRegisterPolicyContent() { Line("ShowRegisterPolicyContent"); }
std::optional<std::string> LogOnlyBridge::GetPrivacyUrl() {
  Line("GetPrivacyUrl");
  // An empty text, not nullopt, so a caller sees an answer that is present but empty. The other
  // text queries that answer empty do the same.
  return std::string();
}
std::optional<std::string> LogOnlyBridge::GetEulaUrl() {
  Line("GetEulaUrl");
  return std::string();
}
std::optional<std::string> LogOnlyBridge::GetTosUrl() {
  Line("GetTosUrl");
  return std::string();
}
std::optional<std::string> LogOnlyBridge::GetRegisterText() {
  Line("GetRegisterText");
  return std::string();
}
bool LogOnlyBridge::IsPolicyReady() {
  Line("IsPolicyReady");
  return false;
}
void LogOnlyBridge::StartGDPR() { Line("StartGDPR"); }
bool LogOnlyBridge::IsPolicyShown() {
  Line("IsPolicyShown");
  return false;
}
bool LogOnlyBridge::IsBasePolicyRequired() {
  Line("IsBasePolicyRequired");
  return false;
}
bool LogOnlyBridge::IsRegisterPolicyRequired() {
  Line("IsRegisterPolicyRequired");
  return false;
}
bool LogOnlyBridge::IsBasePolicyAccepted() {
  Line("IsBasePolicyAccepted");
  return false;
}
bool LogOnlyBridge::IsRegisterPolicyAccepted() {
  Line("IsRegisterPolicyAccepted");
  return false;
}
bool LogOnlyBridge::IsRegisterPolicyRevoked() {
  Line("IsRegisterPolicyRevoked");
  return false;
}
std::optional<std::string> LogOnlyBridge::GetPolicyError() {
  Line("GetPolicyError");
  return std::string();
}
void LogOnlyBridge::CheckInternetAccess(const std::string&) { Line("CheckInternetAccess"); }
// The address and the interval are ignored and nothing is scheduled, so no Succeeded or
// NotEstablished event results from this call.
void LogOnlyBridge::StartInternetChecking(const std::string&, int) { Line("StartInternetChecking"); }
void LogOnlyBridge::StopInternetChecking() { Line("StopInternetChecking"); }
std::optional<std::string> LogOnlyBridge::GetSocialNetworks() {
  Line("GetSocialNetworks");
  // The mock's text is a JSON array that NativeBridge::GetSocialNetworks turns into three names;
  // the empty text of the other platforms becomes an empty list there, without a warning.
  return platform_ == Platform::Mock ? std::string("[\"facebook\",\"vk\",\"twitter\"]") : std::string();
}
// Neither the network name nor the parameters reach the log; the line reads the same for every
// share.
void LogOnlyBridge::Share(const std::string&, const ShareParameters&) { Line("Share"); }

}  // namespace QBEvents
