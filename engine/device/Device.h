// engine/device: the device and application facts (memory, system language, screen size
// and orientation, platform, version, reachability, permissions, opening an address, quit)
// and the phone's native side: the Java-bridge stand-in, the simulated native plug-ins, and
// the messages they send to named objects. It uses base/ only.
//
// Device: facts about the phone the app believes it runs on, and the application's own
// facts and requests (Application).
//
// Nothing here is read from the real machine: the facts start as a sensible phone
// (3072 MB, English, region "US", 1080 x 1920 portrait, Android, version "1.0", not the
// editor, on a local network) and change through a settings file (LoadSettings), the
// setters (the command line, the window host, tests) and the app's own requests
// (quality level, permissions, quit).
//
// - Valid: main thread, at any time; no world or frame needed.
// - Settings files are JSON objects of the keys listed at LoadSettings. A file is taken
//   whole or not at all: a bad value leaves every fact as it was and the error text is
//   returned to the caller. Unknown keys are ignored with one warning each.
// - OpenURL only records the address, unless the window host enables the desktop
//   opener, which then hands http and https addresses to "xdg-open" (no shell).
// - Statics::ResetAll puts every fact back to the default phone and disables the opener.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EventsPluginSettings;  // EventsPlugin.h

// ---- Kinds, with the names the app reads and writes -----------------------------------

enum class SystemLanguage {
  Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};
const char* SystemLanguageName(SystemLanguage language);  // "English", "ChineseSimplified", ...
// Exact, case-sensitive name; nullopt for a name of no language.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

enum class ScreenOrientation { Unknown = 0, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
const char* ScreenOrientationName(ScreenOrientation orientation);  // "Portrait", "LandscapeLeft", ...
std::optional<ScreenOrientation> ScreenOrientationFromName(std::string_view name);

enum class RuntimePlatform {
  OSXEditor = 0, OSXPlayer = 1, WindowsPlayer = 2, WindowsEditor = 7, IPhonePlayer = 8, Android = 11,
  LinuxPlayer = 13, LinuxEditor = 16, WebGLPlayer = 17, WSAPlayerX86 = 18, WSAPlayerX64 = 19,
  WSAPlayerARM = 20, PS4 = 25, XboxOne = 27, tvOS = 31, Switch = 32
};
const char* RuntimePlatformName(RuntimePlatform platform);  // "Android", "IPhonePlayer", ...
std::optional<RuntimePlatform> RuntimePlatformFromName(std::string_view name);

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
const char* NetworkReachabilityName(NetworkReachability reachability);
std::optional<NetworkReachability> NetworkReachabilityFromName(std::string_view name);

// How the simulated native analytics plug-in is set up on this device (AnalyticsNatives.h);
// the settings file's "analytics" object, e.g. {"record": "analytics-calls.jsonl"}.
struct AnalyticsPluginSettings {
  // "absent": true: the plug-in is not installed, so its Java class is missing.
  bool absent = false;
  // "record": the name of a file in the data folder that gets one JSON line per call of
  // the plug-in; a single file name ('/', "." and ".." are refused). "" records nothing.
  std::string record;
};

// ---- The device -----------------------------------------------------------------------

class Device {
 public:
  // ---- Hardware and identity
  static int SystemMemorySizeMB();                 // default 3072
  static void SetSystemMemorySizeMB(int megabytes);
  static const std::string& DeviceModel();         // default "Generic Android Phone"
  static void SetDeviceModel(const std::string& model);
  static const std::string& DeviceName();          // default "Phone"
  static void SetDeviceName(const std::string& name);
  static const std::string& Region();              // two-letter region code, default "US"
  static void SetRegion(const std::string& region);

  // ---- Screen (pixels); size and orientation are set independently, as a host reports them
  static constexpr long long kMaxScreenPixels = 8192LL * 8192;  // what a settings file may ask for
  static int ScreenWidth();                        // default 1080
  static int ScreenHeight();                       // default 1920
  static void SetScreenSize(int widthPixels, int heightPixels);
  static ScreenOrientation Orientation();          // default Portrait
  static void SetOrientation(ScreenOrientation orientation);

  // ---- Quality settings
  // Default names: "Very Low", "Low", "Medium", "High", "Very High", "Ultra"; level 2.
  static const std::vector<std::string>& QualityLevelNames();
  static void SetQualityLevelNames(const std::vector<std::string>& names);  // non-empty; clamps the level
  static int GetQualityLevel();
  // An index outside the names is bounded to them, with one warning.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static int MasterTextureLimit();                 // 0 = full size textures; default 0
  static void SetMasterTextureLimit(int limit);

  // ---- Android runtime permissions
  // False until granted (by a settings file, SetPermissionGranted, or a request the
  // simulated user answers yes to).
  static bool HasUserAuthorizedPermission(const std::string& permission);
  // Recorded; the simulated user's answer (SetPermissionRequestAnswer, default yes)
  // takes effect at once, as if the dialog had been answered. Nothing is awaited.
  static void RequestUserPermission(const std::string& permission);
  static void SetPermissionGranted(const std::string& permission, bool granted);
  static void SetPermissionRequestAnswer(bool grant);
  static const std::vector<std::string>& PermissionRequests();  // in request order

  // ---- The simulated native plug-ins
  static const AnalyticsPluginSettings& AnalyticsPlugin();
  static void SetAnalyticsPlugin(const AnalyticsPluginSettings& settings);

  // ---- Settings
  // Reads a JSON settings file. Keys (all optional): "memoryMB" (int > 0),
  // "systemLanguage" (language name), "region" (text), "screenWidth", "screenHeight"
  // (int > 0, the two together at most kMaxScreenPixels), "orientation" (orientation name), "platform" (platform name), "version"
  // (text), "isEditor", "isDevelopmentBuild" (bool), "reachability" (reachability name),
  // "qualityLevels" (non-empty array of texts), "qualityLevel" (index into them),
  // "masterTextureLimit" (int >= 0), "targetFrameRate" (int), "deviceModel",
  // "deviceName" (text), "grantedPermissions" (array of texts),
  // "permissionRequestAnswer" (bool), "hosts" (object of service name -> host, see
  // Application::ServiceHost), "analytics" (object, see AnalyticsPluginSettings),
  // "events" (object: the simulated events plug-in, see EventsPluginSettings in
  // EventsPlugin.h).
  // Answers the empty text when applied, else the error (nothing applied).
  [[nodiscard]] static std::string LoadSettings(const std::string& path);
  // The same from JSON text; `source` names it in messages.
  [[nodiscard]] static std::string ApplySettingsJson(const std::string& json, const std::string& source = "settings");
  // Back to the default phone (also what Statics::ResetAll does).
  static void ResetToDefaults();

  // ---- The simulated native plug-ins' settings (their sections of the settings file)
  static const EventsPluginSettings& EventsPlugin();
};

// ---- The application ------------------------------------------------------------------

class Application {
 public:
  // ---- Facts
  static RuntimePlatform Platform();               // default Android
  static void SetPlatform(RuntimePlatform platform);
  static bool IsEditor();                          // default false; independent of Platform
  static void SetIsEditor(bool isEditor);
  static bool IsDevelopmentBuild();                // default false
  static void SetIsDevelopmentBuild(bool isDevelopmentBuild);
  static const std::string& Version();             // default "1.0"
  static void SetVersion(const std::string& version);
  static SystemLanguage GetSystemLanguage();       // default English
  static void SetSystemLanguage(SystemLanguage language);
  static NetworkReachability InternetReachability();  // default ReachableViaLocalAreaNetwork
  static void SetInternetReachability(NetworkReachability reachability);
  static int TargetFrameRate();                    // -1 = the platform's default rate
  static void SetTargetFrameRate(int framesPerSecond);

  // ---- Service hosts
  // The hosts of the network services the app talks to, by the app's own service names
  // ("worldClock", ...). The app ships a default for each; a settings file's "hosts"
  // object (or SetServiceHost) overrides it. Unset names answer nullopt.
  // A host is a name or address with an optional ":port" and nothing else (no scheme,
  // path, query or user part), so the app's scheme and path stay what it chose.
  static std::optional<std::string> ServiceHost(std::string_view serviceName);
  // Refused with an assert when the host is not a bare host (IsServiceHost).
  static void SetServiceHost(const std::string& serviceName, const std::string& host);
  static bool IsServiceHost(std::string_view host);

  // ---- Opening addresses
  // Records the address; with the desktop opener enabled, also hands it to it.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedUrls();  // in call order
  // The window host enables the desktop opener; tests and headless runs never do.
  static void SetDesktopOpenerEnabled(bool enabled);
  static bool IsDesktopOpenerEnabled();
  // What the desktop opener accepts: an http:// or https:// address (scheme in any
  // case) with something after the "//" and no blanks or control characters.
  static bool IsDesktopOpenableUrl(std::string_view url);
  // Starts "xdg-open <url>" (one argument, no shell) when the address is openable;
  // answers whether it was started. A refused address logs one warning.
  static bool OpenWithDesktopOpener(const std::string& url);

  // ---- Quitting
  // Asks the host to end the run after the current frame; the last code asked wins.
  static void Quit(int exitCode = 0);
  static bool IsQuitRequested();
  static int QuitExitCode();
};

}  // namespace engine
