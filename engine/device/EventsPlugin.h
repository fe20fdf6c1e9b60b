// EventsPlugin: the simulated native events plug-in, the Java class "com.qzn.events.Event"
// (ads, consent, sharing, internet status) as the phone would run it.
//
// The app reaches it only through the Java bridge (JavaBridge.h) and hears from it only by
// text messages to named scene objects (NativeMessages). This file holds the Java side:
// its static methods, its state and its timers. It knows no clock and no screen of its
// own: RegisterEventsNatives (engine/host/EventsNatives.h) registers it with the run's real
// clock and frame count, ticks it once a frame, shows the ad panel and writes the record.
//
// What it does (settings: EventsPluginSettings, the "events" section of the device settings):
// - Listener channels: addAdListener(name, channel) gives a channel its receiver; messages
//   of the channels "interstitial" and "rewardedVideo" (method "onAdEvent"), "policy"
//   ("onPolicyHandler"), "sharing" ("onShareHandler") and "internet"
//   ("onInternetConnection") go to it; "banner" and "video" get none. A channel without a
//   receiver (never added, or removed) gets nothing. The interstitial's loaded and failed
//   notices ("onInterstitialLoaded", "onInterstitialFailed") go to the name given to
//   setInterstitialListener; cross clicks to the name and method given to enableCross.
// - Messages are sent in the frame of their cause (a call, or the tick that sees a timer
//   due) and arrive at the start of the next frame.
// - Ads: registering a channel starts its load; "readyAfter" real seconds later (0: at once)
//   it is ready ("ready", with "commercial" also "commercialReady", and the interstitial's
//   "onInterstitialLoaded") or, with "failed", the interstitial reports
//   "onInterstitialFailed" with the code. A show while ready: not ready at once, "imp"
//   sent at once, and at the first tick "showSeconds" real seconds after the show the
//   rewarded video's "success" (unless its reward is null) then "closed"; the next load
//   starts there. A show while not ready sends {"bannerType":…,"event":"failed","code":C}.
//   Real time: a time scale of 0 holds no ad on screen.
// - Consent: the "policy" channel gets "ready" on registration while "ready" is on; a show
//   sends "shown", then the answer with the type "base" (showPolicyContent) or "register"
//   (showRegisterPolicyContent). The answer "user" leaves it to a person: when the show's
//   type was accepted on this device before, "accepted" is sent at once and nothing shows;
//   otherwise the consent screen is up from the next frame ("shown" is sent then) until it
//   is answered. Its Accept (AcceptOnScreen) first writes the type to the plug-in's own
//   file "events-consent.json" of the data folder (atomically; never the app's
//   preferences), then hides the screen and sends "accepted". Only that press stores:
//   AnswerPolicy answers for a person without storing. A file that cannot be read counts
//   as no consent, with one warning.
// - Internet: "true" or "false" once per checkInternetAccess and, while checking, at once
//   and then every timeInterval real seconds.
// - Sharing: one "onShareHandler" per share, with the network and the result.
// - Scene calls (newScene, pauseScene, resumeScene, applicationInactive) are recorded only.
// - Every call and every message sent is recorded (frame, real time): Record().
// - A Java method of another name or other argument types throws
//   java.lang.NoSuchMethodError, as on the phone.
//
// Main thread only. Statics::ResetAll forgets all state; the class is registered again by
// RegisterEventsNatives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the simulated plug-in does, from the "events" section of the device settings.
struct EventsPluginSettings {
  enum class Load { Ready, Never, Failed };
  struct AdUnit {
    Load load = Load::Ready;
    double readyAfterSeconds = 0;  // real seconds after registration and after each close
    double showSeconds = 5;        // real seconds an ad stays on screen
    int failCode = 3;              // in a failed load's notice and a refused show's message
  };
  enum class Internet { Device, Reachable, Unreachable };

  AdUnit interstitial;
  bool commercial = false;      // a ready interstitial is also a commercial one
  int delaySeconds = 60;        // getCurrentInterstitialDelay until setInterstitialDelay
  AdUnit rewarded;
  // The reward in the "success" message, as JSON text (a number or a text); none: no
  // "success" at all.
  std::optional<std::string> rewardJson = std::string("1");
  std::optional<int> bannerWidth;   // unset: half the screen width
  std::optional<int> bannerHeight;  // unset: 50/320 of the screen width
  bool policyReady = true;
  std::string policyAnswer = "user";  // "user", "accepted", "revoked", "error" or "none"
  std::string privacyUrl, tosUrl, eulaUrl, registerText;
  Internet internet = Internet::Device;  // Device follows Application::InternetReachability
  std::string shareResult = "complete";
  std::optional<std::string> shareErrorText;  // unset: the message has no "errorText"
  std::vector<std::string> networks{"facebook", "vk", "twitter"};
  bool absent = false;  // the class is not on the device at all
  std::string record;   // a file of the data folder that gets one JSON line per entry

  // Reads the "events" section (its JSON text) over `settings`. Answers "" when it is
  // taken, else what is wrong, naming the key ("\"events\".\"policy\".\"answer\" must
  // be ..."); `settings` may then be half changed, so callers read into a copy. Unknown
  // keys are ignored with one warning each.
  static std::string Read(const std::string& sectionJson, EventsPluginSettings& settings);
};

class EventsPlugin {
 public:
  static constexpr const char* kJavaClass = "com.qzn.events.Event";

  // ---- The run it is part of (RegisterEventsNatives)
  struct Run {
    std::function<long()> frame;                       // frames begun so far
    std::function<double()> realSeconds;               // real time since start-up
    std::function<void(const std::string&)> record;    // one JSON line of the record
    // The plug-in's own files in the data folder: a file's bytes (none when missing), and
    // an atomic write (false when it failed).
    std::function<std::optional<std::string>(const std::string& name)> readFile;
    std::function<bool(const std::string& name, const std::string& bytes)> writeFile;
  };
  static constexpr const char* kConsentFile = "events-consent.json";
  // Registers the Java class with the registry (NativePlugins.h) for this run; with
  // "absent" the class is taken away instead. Forgets earlier state.
  static void Register(Run run);
  // Once a frame: timers that are due act (loads, closes, internet checks).
  static void Tick();

  // ---- What a person does on the phone
  // A tap on the banner's close cross: the cross message, when enableCross named one.
  static void ClickCross();
  // The consent screen's answer while one waits for a person ("user"): "accepted",
  // "revoked" or "error" with the waiting show's type. False when none waits.
  static bool AnswerPolicy(const std::string& event);
  static bool IsPolicyAwaitingPerson();
  // The consent screen is up (from the frame after the show until its answer).
  static bool IsConsentScreenShowing();
  // The screen's Accept: stores the waiting show's type, hides the screen, sends
  // "accepted". False when no screen is up.
  static bool AcceptOnScreen();
  static std::string PrivacyUrl();  // the addresses the screen links to (the settings')
  static std::string TosUrl();

  // ---- State, for the ad panel and tests
  struct AdOnScreen {
    std::string kind;  // "Interstitial" or "Rewarded video"
    double secondsLeft = 0;
  };
  static std::optional<AdOnScreen> AdShowing();
  static bool IsBannerVisible();

  struct RecordEntry {
    long frame = 0;
    double time = 0;       // real seconds
    std::string kind;      // "call" or "message"
    std::string name;      // the Java method, or the message's method
    std::string line;      // the whole JSON line
  };
  static const std::vector<RecordEntry>& Record();
};

}  // namespace engine
