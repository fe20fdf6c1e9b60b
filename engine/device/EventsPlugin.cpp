/*
 * Simulates the phone's native advertising, consent, connectivity and sharing plug-in, so the app
 * can talk to it as it would on a device. Read turns the "events" settings section into settings;
 * Register then clears the state and installs CallStatic as the Java class's entry point. Calls
 * from the app are recorded and run through the method table, and the answers go back as messages
 * to the object registered for a channel. Whatever takes time waits in the one State until Tick
 * finds it due, so Tick has to be called regularly after Register.
 */
#include "engine/device/EventsPlugin.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/device/NativePlugins.h"

namespace engine {

using ordered_json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------- settings

namespace {

// Thrown by SectionReader to leave the nested lambdas of Read in one step; Read catches it and
// returns the text, so it never reaches Read's caller.
struct SectionError {
  std::string text;
};

// Reads one object of the section; `path` names it in messages ("\"events\".\"policy\"").
class SectionReader {
 public:
  // Checks the shape at once, so Each can rely on having an object. Text that did not parse
  // arrives here as a discarded value, which is no object either, and so ends in the same error.
  SectionReader(std::string path, const nlohmann::json& object) : path_(std::move(path)), object_(object) {
    if (!object_.is_object()) Fail(path_ + " must be an object (got " + object_.dump() + ")");
  }
  // `apply` returns false for a key it does not know, which costs only a warning; a bad value
  // throws instead. The keys come in sorted order, not file order, so with two bad values the
  // alphabetically first is the one reported.
  template <class F>
  void Each(F&& apply) {
    for (const auto& [key, value] : object_.items())
      if (!apply(key, value)) Debug::LogWarning(path_ + ": unknown key \"" + key + "\" ignored");
  }
  std::string Key(const std::string& key) const { return path_ + ".\"" + key + "\""; }
  [[noreturn]] void Expect(const std::string& key, const std::string& wanted, const nlohmann::json& v) const {
    Fail(Key(key) + " must be " + wanted + " (got " + v.dump() + ")");
  }
  [[noreturn]] static void Fail(const std::string& text) { throw SectionError{text}; }

  bool Bool(const std::string& key, const nlohmann::json& v) const {
    if (!v.is_boolean()) Expect(key, "true or false", v);
    return v.get<bool>();
  }
  // The range is checked in 64 bits before the cast: 3000000000 is above 2147483647 and is refused
  // rather than cut down. A number written as 3.0 is refused too, because the parser makes it a
  // floating-point value.
  int Int(const std::string& key, const nlohmann::json& v, long long minimum) const {
    const std::string wanted = minimum == 0 ? "a whole number, 0 or more" : "a whole number";
    if (!v.is_number_integer()) Expect(key, wanted, v);
    const auto n = v.get<long long>();
    if (n < minimum || n < -2147483648LL || n > 2147483647LL) Expect(key, wanted, v);
    return static_cast<int>(n);
  }
  double Seconds(const std::string& key, const nlohmann::json& v) const {
    if (!v.is_number() || v.get<double>() < 0 || !std::isfinite(v.get<double>()))
      Expect(key, "a number of seconds, 0 or more", v);
    return v.get<double>();
  }
  std::string Text(const std::string& key, const nlohmann::json& v) const {
    if (!v.is_string()) Expect(key, "a text", v);
    return v.get<std::string>();
  }
  // The list of names grows while the search goes on and is used only when nothing matched. A
  // value that is not a text matches no name and gets the same message. Expect never returns, so
  // no return is needed after it.
  std::string OneOf(const std::string& key, const nlohmann::json& v, std::initializer_list<const char*> names) const {
    std::string list;
    for (const char* n : names) {
      if (v.is_string() && v.get<std::string>() == n) return n;
      list += (list.empty() ? "" : ", ") + std::string(n);
    }
    Expect(key, "one of " + list, v);
  }

 private:
  std::string path_;
  // Only a reference: the parsed document has to outlive the reader, as `root` does in Read.
  const nlohmann::json& object_;
};

// False when `key` is not one of an ad unit.
bool ReadAdUnit(SectionReader& r, const std::string& key, const nlohmann::json& v,
                EventsPluginSettings::AdUnit& unit) {
  using Load = EventsPluginSettings::Load;
  if (key == "load") {
    const std::string load = r.OneOf(key, v, {"ready", "never", "failed"});
    unit.load = load == "ready" ? Load::Ready : load == "never" ? Load::Never : Load::Failed;
  } else if (key == "readyAfter") {
    unit.readyAfterSeconds = r.Seconds(key, v);
  } else if (key == "showSeconds") {
    unit.showSeconds = r.Seconds(key, v);
  } else if (key == "failCode") {
    unit.failCode = r.Int(key, v, -2147483648LL);
  } else {
    // Tells the caller to try the keys that only its own kind of ad has, such as "commercial" or
    // "reward".
    return false;
  }
  return true;
}

// A record file is a name inside the data folder.
bool IsDataFileName(const std::string& name) {
  // A leading '/' would make the path absolute, a trailing one would name a folder, and a NUL
  // would end the name early in any C file call.
  if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\0') != std::string::npos) return false;
  size_t start = 0;
  // Walks the parts between slashes. For "a/../b" the parts are "a", ".." and "b", so the second
  // one refuses it; "a..b" is a single part and passes. After the last part `end` is the size, so
  // `start` becomes size + 1 and the loop ends.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

// Values go into `s` as they are read, so after an error `s` may already hold some of the section.
// A caller that wants all or nothing has to pass a copy and keep it only when the answer is empty.
std::string EventsPluginSettings::Read(const std::string& sectionJson, EventsPluginSettings& s) {
  const nlohmann::json root = nlohmann::json::parse(sectionJson, nullptr, false);
  try {
    SectionReader events("\"events\"", root);
    events.Each([&](const std::string& key, const nlohmann::json& v) {
      if (key == "interstitial") {
        SectionReader r(events.Key(key), v);
        r.Each([&](const std::string& k, const nlohmann::json& value) {
          if (ReadAdUnit(r, k, value, s.interstitial)) return true;
          if (k == "commercial") s.commercial = r.Bool(k, value);
          else if (k == "delay") s.delaySeconds = r.Int(k, value, 0);
          else return false;
          return true;
        });
      } else if (key == "rewarded") {
        SectionReader r(events.Key(key), v);
        r.Each([&](const std::string& k, const nlohmann::json& value) {
          if (ReadAdUnit(r, k, value, s.rewarded)) return true;
          if (k == "reward") {
            // Null means that no reward is given, and Close then leaves out the "success" message.
            // Other values are kept as JSON text, so the number 5 and the text "5" stay different
            // until Close parses them again.
            if (value.is_null()) s.rewardJson.reset();
            else if (value.is_number() || value.is_string() || value.is_boolean()) s.rewardJson = value.dump();
            else r.Expect(k, "a number, a text, true, false or null", value);
          } else {
            return false;
          }
          return true;
        });
      } else if (key == "banner") {
        SectionReader r(events.Key(key), v);
        r.Each([&](const std::string& k, const nlohmann::json& value) {
          if (k == "width") s.bannerWidth = r.Int(k, value, 0);
          else if (k == "height") s.bannerHeight = r.Int(k, value, 0);
          else return false;
          return true;
        });
      } else if (key == "policy") {
        SectionReader r(events.Key(key), v);
        r.Each([&](const std::string& k, const nlohmann::json& value) {
          if (k == "ready") s.policyReady = r.Bool(k, value);
          else if (k == "answer") s.policyAnswer = r.OneOf(k, value, {"user", "accepted", "revoked", "error", "none"});
          else if (k == "privacyUrl") s.privacyUrl = r.Text(k, value);
          else if (k == "tosUrl") s.tosUrl = r.Text(k, value);
          else if (k == "eulaUrl") s.eulaUrl = r.Text(k, value);
          else if (k == "registerText") s.registerText = r.Text(k, value);
          else return false;
          return true;
        });
      } else if (key == "internet") {
        const std::string internet = events.OneOf(key, v, {"device", "reachable", "unreachable"});
        s.internet = internet == "device"      ? Internet::Device
                     : internet == "reachable" ? Internet::Reachable
                                               : Internet::Unreachable;
      } else if (key == "share") {
        SectionReader r(events.Key(key), v);
        r.Each([&](const std::string& k, const nlohmann::json& value) {
          if (k == "result") {
            s.shareResult = r.Text(k, value);
          } else if (k == "errorText") {
            if (value.is_null()) s.shareErrorText.reset();
            else s.shareErrorText = r.Text(k, value);
          } else if (k == "networks") {
            if (!value.is_array()) r.Expect(k, "an array of texts", value);
            // Collected aside and moved in at the end, so a bad element leaves the former networks
            // in place.
            std::vector<std::string> names;
            for (const auto& e : value) {
              if (!e.is_string()) r.Expect(k, "an array of texts", value);
              names.push_back(e.get<std::string>());
            }
            s.networks = std::move(names);
          } else {
            return false;
          }
          return true;
        });
      } else if (key == "absent") {
        s.absent = events.Bool(key, v);
      } else if (key == "record") {
        const std::string name = events.Text(key, v);
        if (!IsDataFileName(name))
          events.Expect(key, "a file name inside the data folder (relative, without \"..\")", v);
        s.record = name;
      } else {
        return false;
      }
      return true;
    });
  } catch (const SectionError& e) {
    return e.text;
  }
  return {};
}

// ---------------------------------------------------------------------------- state

namespace {

using Settings = EventsPluginSettings;

constexpr double kDueSlack = 1e-6;  // real-time sums of fixed steps land a hair short

// An ad leaves Idle when its channel first gets a listener, then goes from Loading to Ready or
// Failed. Showing follows Ready, and closing starts the next Loading. Nothing leads out of Failed
// except a fresh State.
enum class Phase { Idle, Loading, Ready, Failed, Showing };

struct AdState {
  Phase phase = Phase::Idle;
  double dueAt = 0;  // Loading: when the load ends; Showing: when the ad closes
};

// Everything that changes during a run is held here, so assigning a new State is a complete reset.
// A new field needs an initial value that is right for the start of a run.
struct State {
  EventsPlugin::Run run;
  std::map<std::string, std::string> listeners;  // channel -> receiving object
  std::string interstitialListener;
  std::string crossObject, crossMethod;
  AdState interstitial, rewarded;
  // Set by setInterstitialDelay and kept apart from the settings; being optional, a delay of 0 set
  // by the app still wins over the configured one.
  std::optional<int> delayOverride;
  std::optional<double> lastInterstitialClose;
  bool bannerVisible = false;
  bool checking = false;
  double checkInterval = 0, nextCheck = 0;
  bool policyWaiting = false;
  std::string policyWaitingType;
  long consentScreenFrom = 0;   // the frame the screen comes up
  bool consentScreenUp = false;
  std::vector<EventsPlugin::RecordEntry> record;
};

// Built at first use, so it exists even if a static initialiser elsewhere gets here first.
State& S() {
  static State s;
  return s;
}
GL_STATIC_RESET([] { S() = State(); });

// Asked for at each use and not copied into State, so the two stay separate: resetting the state
// does not touch the settings.
const Settings& Config() { return Device::EventsPlugin(); }
// The callbacks are empty before Register and after a reset; frame and time then read as 0.
long Frame() { return S().run.frame ? S().run.frame() : 0; }
double Now() { return S().run.realSeconds ? S().run.realSeconds() : 0.0; }

// Builds one record line, for example {"frame":12,"time":0.5,"call":"newScene","args":[]}. The
// ordered JSON type keeps the fields in this order. The line goes to the callback before the entry
// is moved into the list, since the move would empty it.
void Note(const std::string& kind, const std::string& name, ordered_json detail) {
  ordered_json line;
  line["frame"] = Frame();
  line["time"] = Now();
  line[kind] = name;
  for (auto& [k, v] : detail.items()) line[k] = v;
  EventsPlugin::RecordEntry entry{Frame(), Now(), kind, name, line.dump()};
  if (S().run.record) S().run.record(entry.line);
  S().record.push_back(std::move(entry));
}

// A HashMap becomes an object with its keys and values as debug text, so two keys with equal text
// end up as one entry. A null object fails the cast and is written as its debug text.
ordered_json ArgJson(const JavaArg& arg) {
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  if (const auto* b = std::get_if<bool>(&arg)) return *b;
  if (const auto* i = std::get_if<int>(&arg)) return *i;
  const JavaObject& o = std::get<JavaObject>(arg);
  if (auto* map = dynamic_cast<JavaHashMap*>(o.Instance().get())) {
    ordered_json entries = ordered_json::object();
    for (const auto& [k, v] : map->Entries()) entries[JavaDebugString(k)] = JavaDebugString(v);
    return entries;
  }
  return JavaDebugString(arg);
}

// Sends to an object and method, and records it.
void Post(const std::string& object, const std::string& method, const std::string& text) {
  // An empty name means that no receiver was set; nothing is sent and nothing is recorded.
  if (object.empty() || method.empty()) return;
  NativeMessages::Send(object, method, text);
  Note("message", method, {{"to", object}, {"text", text}});
}

// Sends to a channel's receiver, when it has one.
void PostToChannel(const std::string& channel, const std::string& method, const std::string& text) {
  auto it = S().listeners.find(channel);
  if (it != S().listeners.end()) Post(it->second, method, text);
}

// Gives, for example, {"bannerType":"interstitial","event":"ready"}.
std::string AdMessage(const char* bannerType, const char* event) {
  ordered_json m;
  m["bannerType"] = bannerType;
  m["event"] = event;
  return m.dump();
}

// ---- Ads

struct AdKind {
  // State and settings are reached through functions, so the constants below hold no pointer into
  // data that a reset replaces. The two kinds are told apart by address, so pass the constants
  // themselves by reference; a copy would count as neither.
  AdState& (*state)();
  const Settings::AdUnit& (*unit)();
  const char* bannerType;  // in the messages, and the channel that receives them
  const char* shown;       // on the panel
};
const AdKind kInterstitial{[]() -> AdState& { return S().interstitial; },
                           []() -> const Settings::AdUnit& { return Config().interstitial; }, "interstitial",
                           "Interstitial"};
const AdKind kRewarded{[]() -> AdState& { return S().rewarded; },
                       []() -> const Settings::AdUnit& { return Config().rewarded; }, "rewardedVideo",
                       "Rewarded video"};

// With an end at 2.0 and a clock at 1.9999999, the slack of 0.000001 makes it due now instead of
// one frame later.
bool IsDue(double at) { return Now() + kDueSlack >= at; }

// The phase changes before any message goes out, so an app that reacts by asking whether the ad is
// ready gets the matching answer. A failed rewarded load is silent; a failed interstitial load is
// told only to the interstitial listener, not to the channel.
void FinishLoad(const AdKind& kind) {
  AdState& ad = kind.state();
  const Settings::AdUnit& unit = kind.unit();
  const bool interstitial = &kind == &kInterstitial;
  // The phase stays Loading with its time already past, so TickAd comes back here at each tick and
  // the setting is looked at again.
  if (unit.load == Settings::Load::Never) return;  // stays loading for good
  if (unit.load == Settings::Load::Failed) {
    ad.phase = Phase::Failed;
    if (interstitial) Post(S().interstitialListener, "onInterstitialFailed", std::to_string(unit.failCode));
    return;
  }
  ad.phase = Phase::Ready;
  PostToChannel(kind.bannerType, "onAdEvent", AdMessage(kind.bannerType, "ready"));
  if (interstitial) {
    if (Config().commercial) PostToChannel(kind.bannerType, "onAdEvent", AdMessage(kind.bannerType, "commercialReady"));
    Post(S().interstitialListener, "onInterstitialLoaded", "");
  }
}

// A load time of 0 finishes inside this call, without waiting for a tick. To hear
// "onInterstitialLoaded" for such a first load, the app must set its interstitial listener before
// it adds the channel listener.
void StartLoad(const AdKind& kind) {
  AdState& ad = kind.state();
  ad.phase = Phase::Loading;
  ad.dueAt = Now() + kind.unit().readyAfterSeconds;
  if (IsDue(ad.dueAt)) FinishLoad(kind);
}

void Show(const AdKind& kind) {
  AdState& ad = kind.state();
  // Covers an ad that is still loading, has failed or is already on screen. The phase is left
  // alone, so a running load or show goes on undisturbed. The delay between interstitials is not
  // enforced here; the app can only ask for it.
  if (ad.phase != Phase::Ready) {
    ordered_json m;
    m["bannerType"] = kind.bannerType;
    m["event"] = "failed";
    m["code"] = kind.unit().failCode;
    PostToChannel(kind.bannerType, "onAdEvent", m.dump());
    return;
  }
  ad.phase = Phase::Showing;
  ad.dueAt = Now() + kind.unit().showSeconds;
  PostToChannel(kind.bannerType, "onAdEvent", AdMessage(kind.bannerType, "imp"));
}

// The order matters to the app: the reward comes first, then "closed", and only then the next
// load, which may report "ready" at once. A reward of 5 is sent as
// {"bannerType":"rewardedVideo","event":"success","data":{"reward":5}}.
void Close(const AdKind& kind) {
  if (&kind == &kRewarded && Config().rewardJson) {
    ordered_json m;
    m["bannerType"] = kind.bannerType;
    m["event"] = "success";
    m["data"]["reward"] = ordered_json::parse(*Config().rewardJson);
    PostToChannel(kind.bannerType, "onAdEvent", m.dump());
  }
  PostToChannel(kind.bannerType, "onAdEvent", AdMessage(kind.bannerType, "closed"));
  if (&kind == &kInterstitial) S().lastInterstitialClose = Now();
  StartLoad(kind);
}

// Times count from the tick that acts, not from the moment that was due. An ad due to close at
// 15.0 and closed by the tick at 15.02 starts its load at 15.02, so a 2-second load is due at
// 17.02.
void TickAd(const AdKind& kind) {
  AdState& ad = kind.state();
  if (ad.phase == Phase::Loading && IsDue(ad.dueAt)) FinishLoad(kind);
  else if (ad.phase == Phase::Showing && IsDue(ad.dueAt)) Close(kind);
}

// ---- Consent, internet

void PostPolicy(const std::string& event, const std::string& type) {
  // The type is left out when empty, as for "ready" and "shown", which belong to no particular
  // consent.
  ordered_json m;
  m["event"] = event;
  if (!type.empty()) m["type"] = type;
  PostToChannel("policy", "onPolicyHandler", m.dump());
}

// The consent types accepted on this device, from the plug-in's own file.
std::vector<std::string> StoredConsent() {
  // A missing file is the normal first run and gives no warning; a file that exists but has the
  // wrong shape does. The expected form is {"accepted":["base"]}.
  if (!S().run.readFile) return {};
  const std::optional<std::string> bytes = S().run.readFile(EventsPlugin::kConsentFile);
  if (!bytes) return {};
  const nlohmann::json file = nlohmann::json::parse(*bytes, nullptr, false);
  // The key has to be checked first: indexing a const JSON object by a key it lacks is undefined.
  const nlohmann::json* accepted = file.is_object() && file.contains("accepted") ? &file["accepted"] : nullptr;
  std::vector<std::string> types;
  bool readable = accepted && accepted->is_array();
  if (readable)
    for (const auto& t : *accepted) {
      // One entry that is not a text makes the whole list unreadable, so a damaged file never
      // counts as partial consent.
      if (!t.is_string()) readable = false;
      else types.push_back(t.get<std::string>());
    }
  if (!readable) {
    Debug::LogWarning(std::string("EventsPlugin: the consent file ") + EventsPlugin::kConsentFile +
                      " cannot be read; the consent is asked for again");
    return {};
  }
  return types;
}

bool IsStored(const std::string& type) {
  const std::vector<std::string> types = StoredConsent();
  return std::find(types.begin(), types.end(), type) != types.end();
}

// With "user" a stored consent is answered at once, without "shown"; otherwise the request waits
// for a person. The other settings answer within the call and store nothing, and "none" sends
// "shown" and leaves the app without an answer.
void ShowPolicy(const std::string& type) {
  const std::string& answer = Config().policyAnswer;
  if (answer == "user") {
    if (IsStored(type)) {
      PostPolicy("accepted", type);
      return;
    }
    S().policyWaiting = true;
    // There is a single waiting request: a second one replaces the type. A screen that is already
    // up stays up and sends no second "shown".
    S().policyWaitingType = type;
    if (!S().consentScreenUp) S().consentScreenFrom = Frame() + 1;
    return;
  }
  PostPolicy("shown", "");
  if (answer != "none") PostPolicy(answer, type);
}

// The screen comes up at the tick of the frame after its show.
void TickConsentScreen() {
  // A show in frame 10 sets the start to 11, so a tick later in frame 10 does nothing. If the
  // request is answered before that, the screen never comes up and "shown" is not sent.
  if (!S().policyWaiting || S().consentScreenUp || Frame() < S().consentScreenFrom) return;
  S().consentScreenUp = true;
  PostPolicy("shown", "");
}

bool IsReachable() {
  switch (Config().internet) {
    case Settings::Internet::Reachable: return true;
    case Settings::Internet::Unreachable: return false;
    case Settings::Internet::Device: break;
  }
  return Application::InternetReachability() != NetworkReachability::NotReachable;
}

void PostInternet() { PostToChannel("internet", "onInternetConnection", IsReachable() ? "true" : "false"); }

// ---- The Java methods

enum class T { S, Z, I, Map };  // String, boolean, int, java.util.HashMap

// `params` is the contract for `run`: Matches checks the arguments against it first, so the
// lambdas may use std::get and indexes without checks. Change both together.
struct Method {
  const char* name;
  std::vector<T> params;
  std::function<JavaValue(const JavaArgs&)> run;
};

const std::string& Str(const JavaArgs& a, size_t i) { return std::get<std::string>(a[i]); }

// The lambdas capture nothing and look up state and settings when called, so the table built once
// stays valid across resets. Without configured sizes the banner is half the screen width and
// 50/320 of it high: 1080 pixels give 540 by 168, as the integer division drops the rest.
const std::vector<Method>& Methods() {
  static const std::vector<Method> methods = {
      {"newScene", {}, [](const JavaArgs&) -> JavaValue { return {}; }},
      {"pauseScene", {}, [](const JavaArgs&) -> JavaValue { return {}; }},
      {"resumeScene", {}, [](const JavaArgs&) -> JavaValue { return {}; }},
      {"applicationInactive", {}, [](const JavaArgs&) -> JavaValue { return {}; }},
      {"addAdListener", {T::S, T::S},
       [](const JavaArgs& a) -> JavaValue {
         const std::string& channel = Str(a, 1);
         // Stored before the load starts, because a load that takes no time sends "ready" straight
         // away to this receiver. A channel has one receiver; a later object replaces the earlier
         // one.
         S().listeners[channel] = Str(a, 0);
         // Only an idle ad starts loading, so adding the listener again neither restarts a load
         // nor repeats a "ready" already sent.
         if (channel == "interstitial" && S().interstitial.phase == Phase::Idle) StartLoad(kInterstitial);
         if (channel == "rewardedVideo" && S().rewarded.phase == Phase::Idle) StartLoad(kRewarded);
         if (channel == "policy" && Config().policyReady) PostPolicy("ready", "");
         return true;
       }},
      {"removeAdListener", {T::S, T::S},
       [](const JavaArgs& a) -> JavaValue {
         auto it = S().listeners.find(Str(a, 1));
         // The object must still be the channel's receiver, so one that has been replaced cannot
         // remove its successor.
         const bool removed = it != S().listeners.end() && it->second == Str(a, 0);
         if (removed) S().listeners.erase(it);
         return removed;
       }},
      {"enableCross", {T::S, T::S},
       [](const JavaArgs& a) -> JavaValue {
         S().crossObject = Str(a, 0);
         S().crossMethod = Str(a, 1);
         return {};
       }},
      {"setBannerVisible", {T::Z},
       [](const JavaArgs& a) -> JavaValue {
         S().bannerVisible = std::get<bool>(a[0]);
         return {};
       }},
      {"setInterstitialListener", {T::S},
       [](const JavaArgs& a) -> JavaValue {
         S().interstitialListener = Str(a, 0);
         return true;
       }},
      {"removeInterstitialListener", {},
       [](const JavaArgs&) -> JavaValue {
         S().interstitialListener.clear();
         return {};
       }},
      {"isInterstitialReady", {}, [](const JavaArgs&) -> JavaValue { return S().interstitial.phase == Phase::Ready; }},
      {"showInterstitial", {},
       [](const JavaArgs&) -> JavaValue {
         Show(kInterstitial);
         return {};
       }},
      {"setInterstitialDelay", {T::I},
       [](const JavaArgs& a) -> JavaValue {
         S().delayOverride = std::get<int>(a[0]);
         return true;
       }},
      {"getCurrentInterstitialDelay", {},
       [](const JavaArgs&) -> JavaValue { return S().delayOverride.value_or(Config().delaySeconds); }},
      {"timeAfterInterstitial", {},
       [](const JavaArgs&) -> JavaValue {
         // Before the first close this counts from the clock's zero. With a close at 12.0 and the
         // clock at 19.9 the answer is 7. The clamp comes before the cast, since converting a
         // double outside the range of int is undefined.
         const double since = Now() - S().lastInterstitialClose.value_or(0.0);
         return static_cast<int>(std::clamp(std::floor(since), 0.0, 2147483647.0));
       }},
      {"showRewardedVideo", {},
       [](const JavaArgs&) -> JavaValue {
         Show(kRewarded);
         return {};
       }},
      {"isRewardedVideoReady", {}, [](const JavaArgs&) -> JavaValue { return S().rewarded.phase == Phase::Ready; }},
      {"isCommercialInterstitialReady", {},
       [](const JavaArgs&) -> JavaValue { return Config().commercial && S().interstitial.phase == Phase::Ready; }},
      {"getBannerWidth", {},
       [](const JavaArgs&) -> JavaValue { return Config().bannerWidth.value_or(Device::ScreenWidth() / 2); }},
      {"getBannerHeight", {},
       [](const JavaArgs&) -> JavaValue { return Config().bannerHeight.value_or(Device::ScreenWidth() * 50 / 320); }},
      {"showPolicyContent", {},
       [](const JavaArgs&) -> JavaValue {
         ShowPolicy("base");
         return {};
       }},
      {"showRegisterPolicyContent", {},
       [](const JavaArgs&) -> JavaValue {
         ShowPolicy("register");
         return {};
       }},
      {"getPrivacyUrl", {}, [](const JavaArgs&) -> JavaValue { return Config().privacyUrl; }},
      {"getEulaUrl", {}, [](const JavaArgs&) -> JavaValue { return Config().eulaUrl; }},
      {"getTosUrl", {}, [](const JavaArgs&) -> JavaValue { return Config().tosUrl; }},
      {"getRegisterText", {}, [](const JavaArgs&) -> JavaValue { return Config().registerText; }},
      {"isPolicyReady", {}, [](const JavaArgs&) -> JavaValue { return Config().policyReady; }},
      {"checkInternetAccess", {T::S},
       [](const JavaArgs&) -> JavaValue {
         // The address argument is only recorded; the answer comes from the settings.
         PostInternet();
         return {};
       }},
      {"startInternetChecking", {T::S, T::I},
       [](const JavaArgs& a) -> JavaValue {
         PostInternet();
         // A zero or negative interval answers once: a check every frame helps nobody.
         S().checking = std::get<int>(a[1]) > 0;
         S().checkInterval = std::get<int>(a[1]);
         // The first answer has just been sent, so the next is a full interval away: started at
         // 100 with an interval of 5, it is due at 105.
         S().nextCheck = Now() + S().checkInterval;
         return {};
       }},
      {"stopInternetChecking", {},
       [](const JavaArgs&) -> JavaValue {
         S().checking = false;
         return {};
       }},
      {"getSocialNetworks", {},
       [](const JavaArgs&) -> JavaValue { return ordered_json(Config().networks).dump(); }},
      {"share", {T::S, T::Map},
       [](const JavaArgs& a) -> JavaValue {
         // Matches lets a null map through so that the call fails here, inside the method, as it
         // would in Java. By then the call has been recorded.
         if (std::get<JavaObject>(a[1]).IsNull()) throw JavaException("java.lang.NullPointerException: parameters");
         ordered_json m;
         m["network"] = Str(a, 0);
         m["result"] = Config().shareResult;
         if (Config().shareResult == "error" && Config().shareErrorText) m["errorText"] = *Config().shareErrorText;
         PostToChannel("sharing", "onShareHandler", m.dump());
         return {};
       }},
  };
  return methods;
}

// Types must match exactly, without conversions: an int does not pass for a boolean. The count is
// compared first, which keeps the index into `params` in range.
bool Matches(const Method& m, const JavaArgs& args) {
  if (args.size() != m.params.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const JavaArg& a = args[i];
    switch (m.params[i]) {
      case T::S:
        if (!std::holds_alternative<std::string>(a)) return false;
        break;
      case T::Z:
        if (!std::holds_alternative<bool>(a)) return false;
        break;
      case T::I:
        if (!std::holds_alternative<int>(a)) return false;
        break;
      case T::Map: {
        // Java's null passes for a HashMap parameter too; the method then fails inside.
        const JavaObject* o = std::get_if<JavaObject>(&a);
        if (!o || (!o->IsNull() && !dynamic_cast<JavaHashMap*>(o->Instance().get()))) return false;
        break;
      }
    }
  }
  return true;
}

JavaValue CallStatic(const std::string& method, const JavaArgs& args) {
  for (const Method& m : Methods()) {
    // A mismatch moves on to the next entry, so the table may hold several methods of one name
    // with different parameters.
    if (method != m.name || !Matches(m, args)) continue;
    ordered_json list = ordered_json::array();
    for (const JavaArg& a : args) list.push_back(ArgJson(a));
    // Recorded before the method runs, so the messages it causes follow the call in the record,
    // and a call that throws is still there. A call that matches no method is not recorded.
    Note("call", method, {{"args", list}});
    return m.run(args);
  }
  throw JavaException("java.lang.NoSuchMethodError: no static method " + std::string(EventsPlugin::kJavaClass) + "." +
                      method + " for these arguments");
}

}  // namespace

// ---------------------------------------------------------------------------- EventsPlugin

void EventsPlugin::Register(Run run) {
  // Cleared before the callbacks are set, as they live in the same State; the other order would
  // lose them. Listeners, ads and the record of an earlier run go too.
  S() = State();
  S().run = std::move(run);
  if (Config().absent) {
    // An earlier Register may have installed the class, so being absent takes an explicit removal.
    // The setting is looked at only here; a later change needs another Register.
    NativeRegistry::Unregister(kJavaClass);
    return;
  }
  NativeClass cls;
  cls.callStatic = CallStatic;
  NativeRegistry::Register(kJavaClass, std::move(cls));
}

void EventsPlugin::Tick() {
  TickConsentScreen();
  TickAd(kInterstitial);
  TickAd(kRewarded);
  if (S().checking && IsDue(S().nextCheck)) {
    PostInternet();
    // Advances from the planned time, not the current one, so late ticks do not add up: a check
    // due at 105 and sent at 105.02 is followed by one at 110. After a long pause each tick sends
    // one check until the schedule has caught up.
    S().nextCheck += S().checkInterval;
  }
}

void EventsPlugin::ClickCross() { Post(S().crossObject, S().crossMethod, ""); }

// Works whether or not the screen has come up yet, and stores nothing; only AcceptOnScreen writes
// the consent file. False means that nothing was waiting or the event is not an answer.
bool EventsPlugin::AnswerPolicy(const std::string& event) {
  if (!S().policyWaiting || (event != "accepted" && event != "revoked" && event != "error")) return false;
  // Cleared before the message goes out, so a new request made in response to it is not wiped.
  S().policyWaiting = false;
  S().consentScreenUp = false;
  PostPolicy(event, S().policyWaitingType);
  return true;
}

bool EventsPlugin::IsPolicyAwaitingPerson() { return S().policyWaiting; }

bool EventsPlugin::IsConsentScreenShowing() { return S().consentScreenUp; }

bool EventsPlugin::AcceptOnScreen() {
  if (!S().consentScreenUp) return false;
  const std::string type = S().policyWaitingType;
  // The stored types are read again and added to, so accepting "register" after "base" writes
  // {"accepted":["base","register"]}. A type already in the file is not added twice.
  std::vector<std::string> types = StoredConsent();
  if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  ordered_json file;
  file["accepted"] = types;
  // Stored before the app hears of it: an app that acts on "accepted" finds it kept.
  if (!S().run.writeFile || !S().run.writeFile(kConsentFile, file.dump() + "\n"))
    Debug::LogError(std::string("EventsPlugin: the consent could not be stored in ") + kConsentFile +
                    "; it is asked for again at the next run");
  // Answered even when storing failed, so the app can go on in this run.
  return AnswerPolicy("accepted");
}

std::string EventsPlugin::PrivacyUrl() { return Config().privacyUrl; }
std::string EventsPlugin::TosUrl() { return Config().tosUrl; }

std::optional<EventsPlugin::AdOnScreen> EventsPlugin::AdShowing() {
  for (const AdKind* kind : {&kInterstitial, &kRewarded}) {
    const AdState& ad = kind->state();
    // An ad can be past its end until the next tick closes it; the time left is then 0, not
    // negative.
    if (ad.phase == Phase::Showing) return AdOnScreen{kind->shown, std::max(0.0, ad.dueAt - Now())};
  }
  return std::nullopt;
}

bool EventsPlugin::IsBannerVisible() { return S().bannerVisible; }

// This is the live list: it grows with each call and message, and Register or a reset empties it,
// so copy the entries that have to last.
const std::vector<EventsPlugin::RecordEntry>& EventsPlugin::Record() { return S().record; }

}  // namespace engine
