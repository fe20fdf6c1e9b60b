/*
 * Keeps the simulated facts of the device and the application in one process-wide Facts object,
 * which the static methods of Device and Application read and write without a lock. JSON settings
 * are applied to a copy by SettingsReader, and the copy replaces the live object only when every
 * key and the final checks have passed. Enum names for settings and callers come from shared
 * tables. Opening an address and quitting are recorded as facts too; only an opened address can
 * also start a desktop program.
 */
#include "engine/base/AsciiText.h"
#include "engine/device/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/EventsPlugin.h"

// The environment handed to xdg-open. POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace engine {

namespace {

// ---- Names --------------------------------------------------------------------------------

template <class E>
struct NamedValue {
  // Value and name are paired in one entry, so the lookups in both directions cannot drift apart.
  E value;
  const char* name;
};

// The size must equal the number of entries. A larger one would leave entries with a null name at
// the end, which ValueIn would then compare with a text.
constexpr std::array<NamedValue<SystemLanguage>, 44> kLanguages{{
    {SystemLanguage::Afrikaans, "Afrikaans"},   {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},         {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},   {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},       {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},         {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},       {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},       {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},         {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},           {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},   {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"}, {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},     {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},       {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},   {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"}, {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},       {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},         {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},       {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},             {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},   {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Hindi, "Hindi"},           {SystemLanguage::Unknown, "Unknown"},
}};

// "Unknown" is an entry here, so settings may name it, as they may for languages.
constexpr std::array<NamedValue<ScreenOrientation>, 6> kOrientations{{
    {ScreenOrientation::Unknown, "Unknown"},
    {ScreenOrientation::Portrait, "Portrait"},
    {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
    {ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
    {ScreenOrientation::LandscapeRight, "LandscapeRight"},
    {ScreenOrientation::AutoRotation, "AutoRotation"},
}};

// No "Unknown" entry: NameIn still answers "Unknown" for an unlisted platform, but ValueIn does
// not accept that name back.
constexpr std::array<NamedValue<RuntimePlatform>, 16> kPlatforms{{
    {RuntimePlatform::OSXEditor, "OSXEditor"},       {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"}, {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"}, {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},   {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},   {RuntimePlatform::WSAPlayerX86, "WSAPlayerX86"},
    {RuntimePlatform::WSAPlayerX64, "WSAPlayerX64"}, {RuntimePlatform::WSAPlayerARM, "WSAPlayerARM"},
    {RuntimePlatform::PS4, "PS4"},                   {RuntimePlatform::XboxOne, "XboxOne"},
    {RuntimePlatform::tvOS, "tvOS"},                 {RuntimePlatform::Switch, "Switch"},
}};

constexpr std::array<NamedValue<NetworkReachability>, 3> kReachabilities{{
    {NetworkReachability::NotReachable, "NotReachable"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
}};

// Returns a pointer to a string literal, valid for the life of the program.
template <class E, size_t N>
const char* NameIn(const std::array<NamedValue<E>, N>& table, E value) {
  for (const auto& entry : table)
    if (entry.value == value) return entry.name;
  return "Unknown";
}

// Names match exactly, case included: "english" finds nothing where "English" does.
template <class E, size_t N>
std::optional<E> ValueIn(const std::array<NamedValue<E>, N>& table, std::string_view name) {
  for (const auto& entry : table)
    if (name == entry.name) return entry.value;
  return std::nullopt;
}

// ---- State ----------------------------------------------------------------------------------

struct Facts {
  // These initialisers are the defaults. Both resets assign a fresh Facts{}, so a new field needs
  // its start value here and no reset code of its own.
  int memoryMB = 3072;
  std::string deviceModel = "Generic Android Phone";
  std::string deviceName = "Phone";
  std::string region = "US";
  int screenWidth = 1080;
  int screenHeight = 1920;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  std::vector<std::string> qualityNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  // Index into qualityNames, at first "Medium". SetQualityLevelNames, SetQualityLevel and the
  // settings check each keep it within that list.
  int qualityLevel = 2;
  int masterTextureLimit = 0;
  // An absent permission and one stored as false both read as not granted.
  std::map<std::string, bool> permissions;
  // The answer RequestUserPermission gives to each request.
  bool permissionRequestAnswer = true;
  // Requests in the order made, repeats and refused ones included.
  std::vector<std::string> permissionRequests;

  RuntimePlatform platform = RuntimePlatform::Android;
  bool isEditor = false;
  bool isDevelopmentBuild = false;
  std::string version = "1.0";
  SystemLanguage language = SystemLanguage::English;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Settings take -1 or more; SetTargetFrameRate stores its number unchecked.
  int targetFrameRate = -1;

  // std::less<> lets ServiceHost look up a string_view without building a string.
  std::map<std::string, std::string, std::less<>> serviceHosts;
  AnalyticsPluginSettings analytics;

  // Filled by OpenURL whether or not the desktop opener is enabled.
  std::vector<std::string> openedUrls;
  // Off at the start and after a reset, so OpenURL then only records the address and starts no
  // program.
  bool desktopOpener = false;
  bool quitRequested = false;
  int quitExitCode = 0;

  EventsPluginSettings events;
};

// A local static is made on the first call, so code that runs while other statics are being set up
// can already use it.
Facts& State() {
  static Facts facts;
  return facts;
}

// Registered with Statics, so ResetAll brings back the defaults and also forgets the recorded
// requests, addresses and quit.
GL_STATIC_RESET([] { State() = Facts{}; });

// Moves the index to the nearest valid level: with 6 levels, 9 becomes 5 and -1 becomes 0. The
// count must be at least 1, as std::clamp is undefined when the upper bound is below the lower.
int BoundedQualityLevel(int index, size_t count) {
  return std::clamp(index, 0, static_cast<int>(count) - 1);
}

// ---- Settings parsing -------------------------------------------------------------------------

// One failed key: the message names the source, the key and what was expected.
struct SettingsError {
  // Complete message, source included. Thrown by Fail and caught in ApplySettingsJson, which
  // returns it as the result.
  std::string text;
};

class SettingsReader {
 public:
  // Holds references to both arguments, so they must outlive the reader.
  SettingsReader(const std::string& source, Facts& facts) : source_(source), facts_(facts) {}

  // Applies one settings object onto facts_. A throw can leave facts_ half changed, so the caller
  // must pass a copy it can drop.
  void Apply(const nlohmann::json& root) {
    if (!root.is_object()) Fail("the settings must be one JSON object");
    // This JSON type keeps its members sorted by name, not in file order: "qualityLevel" comes
    // before "qualityLevels". Checks that span two keys therefore have to wait until the loop is
    // done.
    for (const auto& [key, value] : root.items()) ApplyKey(key, value);
    // The screen sizes the headless picture, so its area is bounded, not only its sides;
    // checked once the whole file is read, as either side may keep its earlier value.
    const long long pixels = static_cast<long long>(facts_.screenWidth) * facts_.screenHeight;
    // Each side may be up to 1000000000, so the product can reach 10^18, which fits long long but
    // not int. A screen of exactly the largest area passes.
    if (pixels > Device::kMaxScreenPixels)
      Fail("the screen " + std::to_string(facts_.screenWidth) + " x " + std::to_string(facts_.screenHeight) + " has " +
           std::to_string(pixels) + " pixels, more than the largest screen of " +
           std::to_string(Device::kMaxScreenPixels) + " (8192 x 8192)");
    // The level is checked against the names as they stand once the whole file is read.
    if (facts_.qualityLevel < 0 || facts_.qualityLevel >= static_cast<int>(facts_.qualityNames.size()))
      Fail("\"qualityLevel\" " + std::to_string(facts_.qualityLevel) + " is not an index into the " +
           std::to_string(facts_.qualityNames.size()) + " quality levels");
  }

 private:
  // Leaves by exception from any depth of the parsing, so the readers below need no error results.
  [[noreturn]] void Fail(const std::string& what) const { throw SettingsError{source_ + ": " + what}; }
  // Quotes the offending value as JSON. The parser has already refused malformed UTF-8, so dump()
  // does not throw on it.
  [[noreturn]] void Expect(const std::string& key, const std::string& wanted, const nlohmann::json& v) const {
    Fail("\"" + key + "\" must be " + wanted + " (got " + v.dump() + ")");
  }

  // Accepts whole numbers only: 3.0 is a float to the parser and is refused. The range is checked
  // in long long before narrowing, so 3000000000 gives an error instead of wrapping to another
  // int.
  int Int(const std::string& key, const nlohmann::json& v, int minimum) const {
    constexpr long long kMaximum = 1000000000LL;
    const std::string wanted = "a whole number from " + std::to_string(minimum) + " to " + std::to_string(kMaximum);
    if (!v.is_number_integer()) Expect(key, wanted, v);
    const auto n = v.get<long long>();
    if (n < minimum || n > kMaximum) Expect(key, wanted, v);
    return static_cast<int>(n);
  }
  bool Bool(const std::string& key, const nlohmann::json& v) const {
    if (!v.is_boolean()) Expect(key, "true or false", v);
    return v.get<bool>();
  }
  std::string Text(const std::string& key, const nlohmann::json& v) const {
    if (!v.is_string()) Expect(key, "a text", v);
    return v.get<std::string>();
  }
  // One element that is not a text fails the whole list. nonEmpty is set for the quality names,
  // because a level must have at least one name to point at.
  std::vector<std::string> TextList(const std::string& key, const nlohmann::json& v, bool nonEmpty) const {
    const std::string wanted = nonEmpty ? "a non-empty array of texts" : "an array of texts";
    if (!v.is_array() || (nonEmpty && v.empty())) Expect(key, wanted, v);
    std::vector<std::string> out;
    for (const auto& e : v) {
      if (!e.is_string()) Expect(key, wanted, v);
      out.push_back(e.get<std::string>());
    }
    return out;
  }
  template <class E, size_t N>
  E Named(const std::string& key, const nlohmann::json& v, const std::array<NamedValue<E>, N>& table,
          const char* what) const {
    // A value that is no text and a text that is not in the table both fall through to Expect.
    // That never returns, so no path ends without a value.
    if (v.is_string())
      if (auto e = ValueIn(table, v.get<std::string>())) return *e;
    Expect(key, std::string("the name of ") + what, v);
  }

  void ApplyKey(const std::string& key, const nlohmann::json& v) {
    Facts& f = facts_;
    // Each known key replaces its own fact, and keys that are not given keep the value they had.
    // An unknown key logs a warning but does not fail the settings.
    if (key == "memoryMB") f.memoryMB = Int(key, v, 1);
    else if (key == "systemLanguage") f.language = Named(key, v, kLanguages, "a system language");
    else if (key == "region") f.region = Text(key, v);
    else if (key == "screenWidth") f.screenWidth = Int(key, v, 1);
    else if (key == "screenHeight") f.screenHeight = Int(key, v, 1);
    else if (key == "orientation") f.orientation = Named(key, v, kOrientations, "a screen orientation");
    else if (key == "platform") f.platform = Named(key, v, kPlatforms, "a runtime platform");
    else if (key == "version") f.version = Text(key, v);
    else if (key == "isEditor") f.isEditor = Bool(key, v);
    else if (key == "isDevelopmentBuild") f.isDevelopmentBuild = Bool(key, v);
    else if (key == "reachability") f.reachability = Named(key, v, kReachabilities, "a network reachability");
    else if (key == "qualityLevels") f.qualityNames = TextList(key, v, true);
    else if (key == "qualityLevel") f.qualityLevel = Int(key, v, 0);
    else if (key == "masterTextureLimit") f.masterTextureLimit = Int(key, v, 0);
    else if (key == "targetFrameRate") f.targetFrameRate = Int(key, v, -1);
    else if (key == "deviceModel") f.deviceModel = Text(key, v);
    else if (key == "deviceName") f.deviceName = Text(key, v);
    else if (key == "grantedPermissions") {
      // Adds grants to those already present; leaving a permission out of the list does not revoke
      // it.
      for (const std::string& p : TextList(key, v, false)) f.permissions[p] = true;
    } else if (key == "permissionRequestAnswer") f.permissionRequestAnswer = Bool(key, v);
    else if (key == "hosts") {
      const std::string wanted = "an object of service names to hosts (name or address, optional :port)";
      if (!v.is_object()) Expect(key, wanted, v);
      // Entries are merged into the hosts already set, replacing those with the same service name.
      for (const auto& [service, host] : v.items()) {
        // The type is tested before get<std::string>(), which would throw the library's own
        // exception on another type, and ApplySettingsJson catches only SettingsError.
        if (service.empty() || !host.is_string() || !Application::IsServiceHost(host.get<std::string>()))
          Expect(key, wanted, v);
        f.serviceHosts[service] = host.get<std::string>();
      }
    } else if (key == "analytics") {
      ApplyAnalytics(key, v);
    }
    else if (key == "events") {
      // The value goes back to JSON text because Read takes text. A non-empty result is its error
      // message, which Fail prefixes with the source.
      if (std::string error = EventsPluginSettings::Read(v.dump(), f.events); !error.empty()) Fail(error);
    }
    else Debug::LogWarning(source_ + ": unknown key \"" + key + "\" ignored");
  }

  // Changes only the members given, and names them in messages with their parent, as in
  // "analytics.record".
  void ApplyAnalytics(const std::string& key, const nlohmann::json& v) {
    if (!v.is_object()) Expect(key, "an object with \"absent\" (true or false) and \"record\" (a file name)", v);
    for (const auto& [member, value] : v.items()) {
      const std::string name = key + "." + member;
      if (member == "absent") facts_.analytics.absent = Bool(name, value);
      else if (member == "record") {
        const std::string file = Text(name, value);
        // One name inside the data folder: the file is written there and nowhere else.
        if (file == "." || file == ".." || file.find_first_of(std::string("/\0", 2)) != std::string::npos)
          Expect(name, "a file name in the data folder (no '/', not \".\" or \"..\")", value);
        facts_.analytics.record = file;
      } else Debug::LogWarning(source_ + ": unknown key \"" + name + "\" ignored");
    }
  }

  // A reference to the caller's string, used as the prefix of each error and warning.
  const std::string& source_;
  // The copy being built, not the live state.
  Facts& facts_;
};

}  // namespace

// ---- Names ------------------------------------------------------------------------------------

const char* SystemLanguageName(SystemLanguage language) { return NameIn(kLanguages, language); }
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) { return ValueIn(kLanguages, name); }
const char* ScreenOrientationName(ScreenOrientation o) { return NameIn(kOrientations, o); }
std::optional<ScreenOrientation> ScreenOrientationFromName(std::string_view name) {
  return ValueIn(kOrientations, name);
}
const char* RuntimePlatformName(RuntimePlatform p) { return NameIn(kPlatforms, p); }
std::optional<RuntimePlatform> RuntimePlatformFromName(std::string_view name) { return ValueIn(kPlatforms, name); }
const char* NetworkReachabilityName(NetworkReachability r) { return NameIn(kReachabilities, r); }
std::optional<NetworkReachability> NetworkReachabilityFromName(std::string_view name) {
  return ValueIn(kReachabilities, name);
}

// ---- Device -------------------------------------------------------------------------------------

int Device::SystemMemorySizeMB() { return State().memoryMB; }
void Device::SetSystemMemorySizeMB(int megabytes) { State().memoryMB = megabytes; }
// This reference, like those of the other getters, is to the live object: a later setter, settings
// load or reset changes what it shows. Copy the value to keep it.
const std::string& Device::DeviceModel() { return State().deviceModel; }
void Device::SetDeviceModel(const std::string& model) { State().deviceModel = model; }
const std::string& Device::DeviceName() { return State().deviceName; }
void Device::SetDeviceName(const std::string& name) { State().deviceName = name; }
const std::string& Device::Region() { return State().region; }
void Device::SetRegion(const std::string& region) { State().region = region; }

int Device::ScreenWidth() { return State().screenWidth; }
int Device::ScreenHeight() { return State().screenHeight; }
// Stored as given; the size limits in SettingsReader apply to settings JSON.
void Device::SetScreenSize(int widthPixels, int heightPixels) {
  State().screenWidth = widthPixels;
  State().screenHeight = heightPixels;
}
ScreenOrientation Device::Orientation() { return State().orientation; }
void Device::SetOrientation(ScreenOrientation orientation) { State().orientation = orientation; }

const std::vector<std::string>& Device::QualityLevelNames() { return State().qualityNames; }

void Device::SetQualityLevelNames(const std::vector<std::string>& names) {
  // An empty list would leave no valid level and give BoundedQualityLevel an empty range, so it
  // ends the program here.
  if (names.empty()) {
    Debug::LogAssertion("Device::SetQualityLevelNames: at least one quality level is needed");
    std::abort();
  }
  Facts& f = State();
  f.qualityNames = names;
  // The level stays when it still fits and otherwise drops to the last one: going from 6 names to
  // 2 turns level 2 into 1.
  f.qualityLevel = BoundedQualityLevel(f.qualityLevel, names.size());
}

int Device::GetQualityLevel() { return State().qualityLevel; }

void Device::SetQualityLevel(int index, bool applyExpensiveChanges) {
  static_cast<void>(applyExpensiveChanges);  // nothing here is expensive to switch
  Facts& f = State();
  const int bounded = BoundedQualityLevel(index, f.qualityNames.size());
  // An index outside the list is corrected with a warning here, whereas in settings the same
  // mistake is an error that changes nothing.
  if (bounded != index)
    Debug::LogWarning("SetQualityLevel: level " + std::to_string(index) + " is out of range, using " +
                      std::to_string(bounded));
  f.qualityLevel = bounded;
}

int Device::MasterTextureLimit() { return State().masterTextureLimit; }
void Device::SetMasterTextureLimit(int limit) { State().masterTextureLimit = limit; }

bool Device::HasUserAuthorizedPermission(const std::string& permission) {
  const auto& permissions = State().permissions;
  // find() rather than operator[], so asking about a permission does not add an entry for it.
  auto it = permissions.find(permission);
  return it != permissions.end() && it->second;
}

// The answer takes effect before the call returns. A refusal changes no stored grant, so a
// permission granted earlier stays granted.
void Device::RequestUserPermission(const std::string& permission) {
  Facts& f = State();
  f.permissionRequests.push_back(permission);
  if (f.permissionRequestAnswer) f.permissions[permission] = true;
}

// Sets the grant directly, without adding to the request list; false revokes it.
void Device::SetPermissionGranted(const std::string& permission, bool granted) {
  State().permissions[permission] = granted;
}
void Device::SetPermissionRequestAnswer(bool grant) { State().permissionRequestAnswer = grant; }
const std::vector<std::string>& Device::PermissionRequests() { return State().permissionRequests; }

const AnalyticsPluginSettings& Device::AnalyticsPlugin() { return State().analytics; }
void Device::SetAnalyticsPlugin(const AnalyticsPluginSettings& settings) { State().analytics = settings; }

// Returns an empty string on success and otherwise a message that starts with the source.
std::string Device::LoadSettings(const std::string& path) {
  const std::string source = "device settings \"" + path + "\"";
  std::ifstream in(path, std::ios::binary);
  if (!in) return source + ": cannot be opened";
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, not on `in`, so it passes the read check and is
  // then reported as not valid JSON.
  text << in.rdbuf();
  if (in.bad()) return source + ": cannot be read";
  return ApplySettingsJson(text.str(), source);
}

// All or nothing: on an error the live state stays as it was and the message is returned; an empty
// string means success.
std::string Device::ApplySettingsJson(const std::string& json, const std::string& source) {
  // The parser would take a NUL byte for the end of the text.
  nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  // With exceptions turned off, a parse error comes back as a discarded value.
  if (root.is_discarded() || json.find('\0') != std::string::npos) return source + ": not valid JSON";
  // Starts from the present state, not from the defaults, so several settings can be applied one
  // after another, each changing only its own keys.
  Facts staged = State();
  try {
    SettingsReader(source, staged).Apply(root);
  } catch (const SettingsError& e) {
    return e.text;
  }
  State() = std::move(staged);
  return {};
}

// Also clears what was recorded, such as opened addresses, permission requests and a requested
// quit.
void Device::ResetToDefaults() { State() = Facts{}; }

const EventsPluginSettings& Device::EventsPlugin() { return State().events; }

// ---- Application --------------------------------------------------------------------------------

std::optional<std::string> Application::ServiceHost(std::string_view serviceName) {
  // The result is a copy, so it stays valid after the host is changed; an unset service gives
  // nullopt.
  const auto& hosts = State().serviceHosts;
  auto it = hosts.find(serviceName);
  if (it == hosts.end()) return std::nullopt;
  return it->second;
}

void Application::SetServiceHost(const std::string& serviceName, const std::string& host) {
  // A bad host from code ends the program, while the same host in settings JSON is returned as an
  // error.
  if (serviceName.empty() || !IsServiceHost(host)) {
    Debug::LogAssertion("Application::SetServiceHost: \"" + host + "\" is not a bare host for \"" + serviceName + "\"");
    std::abort();
  }
  State().serviceHosts[serviceName] = host;
}

bool Application::IsServiceHost(std::string_view host) {
  if (host.empty()) return false;
  for (char c : host) {
    const auto u = static_cast<unsigned char>(c);
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                         c == '-' || c == '_' || c == ':' || c == '[' || c == ']' || u >= 0x80;
    if (!allowed) return false;
  }
  return true;
}

RuntimePlatform Application::Platform() { return State().platform; }
void Application::SetPlatform(RuntimePlatform platform) { State().platform = platform; }
bool Application::IsEditor() { return State().isEditor; }
void Application::SetIsEditor(bool isEditor) { State().isEditor = isEditor; }
bool Application::IsDevelopmentBuild() { return State().isDevelopmentBuild; }
void Application::SetIsDevelopmentBuild(bool isDevelopmentBuild) { State().isDevelopmentBuild = isDevelopmentBuild; }
const std::string& Application::Version() { return State().version; }
void Application::SetVersion(const std::string& version) { State().version = version; }
SystemLanguage Application::GetSystemLanguage() { return State().language; }
void Application::SetSystemLanguage(SystemLanguage language) { State().language = language; }
NetworkReachability Application::InternetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { State().reachability = reachability; }
int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

void Application::OpenURL(const std::string& url) {
  // Recorded first, so the list also holds addresses that the opener then refuses or fails to
  // start. The opener's result is not passed on.
  State().openedUrls.push_back(url);
  if (State().desktopOpener) OpenWithDesktopOpener(url);
}

const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }
void Application::SetDesktopOpenerEnabled(bool enabled) { State().desktopOpener = enabled; }
bool Application::IsDesktopOpenerEnabled() { return State().desktopOpener; }

// Accepts http and https in either letter case, with at least one character after the scheme.
bool Application::IsDesktopOpenableUrl(std::string_view url) {
  auto startsWithNoCase = [&url](std::string_view prefix) { return StartsWithAsciiNoCase(url, prefix); };
  size_t schemeLength = 0;
  if (startsWithNoCase("http://")) schemeLength = 7;
  else if (startsWithNoCase("https://")) schemeLength = 8;
  else return false;
  if (url.size() == schemeLength) return false;
  for (char c : url) {
    // The cast to unsigned keeps bytes from 0x80 up out of the control range; as a signed char
    // they would be negative and be refused.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool Application::OpenWithDesktopOpener(const std::string& url) {
  // Checked here as well as offered to callers, so no other scheme gets through. It also means the
  // argument starts with "http" and cannot be taken for an option of xdg-open.
  if (!IsDesktopOpenableUrl(url)) {
    Debug::LogWarning("OpenURL: not opening \"" + url + "\": only http and https addresses go to the desktop");
    return false;
  }
  // argv needs writable char pointers, hence the local copies, which live past the spawn call. The
  // address travels as one argument, so its characters are not split or expanded on the way to the
  // program.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The p variant looks the program up in PATH. It returns the error number itself, which is why
  // strerror gets rc and not errno.
  const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Debug::LogError(std::string("OpenURL: could not start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // Reap the opener so it leaves no zombie; it usually exits at once.
  std::thread([pid] {
    // waitpid blocks until the opener ends, so it runs on a detached thread and not on the
    // caller's. The pid is captured by value because this function returns first. A wait broken by
    // a signal (EINTR) is tried again.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  // True means that the opener was started, not that the page was shown.
  return true;
}

// Records the request and returns; the process goes on, and ending it is up to whoever reads
// IsQuitRequested. A second call replaces the exit code.
void Application::Quit(int exitCode) {
  State().quitRequested = true;
  State().quitExitCode = exitCode;
}
bool Application::IsQuitRequested() { return State().quitRequested; }
// Reads 0 until a quit is requested, so ask IsQuitRequested to tell that from Quit(0).
int Application::QuitExitCode() { return State().quitExitCode; }

}  // namespace engine
