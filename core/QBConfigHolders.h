// The holders of the three local configuration files and their read-only snapshots.
//
// - A holder is a static class: the key names of its file as text constants, the values
//   read (empty, false or 0 until its file is parsed) and `_loaded`. The reader
//   (QBParseJsonConfig) fills them once per run; nothing resets them during the run.
// - A snapshot is a plain copy made on request: later changes of the holder do not reach
//   it, except `autoInterstitialScenes`, whose list is shared with the holder.
// - Main thread only. Statics::ResetAll empties every holder.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QBConfigsParser {

// ---- "qb_project.txt" ----------------------------------------------------------------
struct QBProjectInfoInside {
  static constexpr const char* QB_PROJECT_FILE_NAME = "qb_project.txt";
  static constexpr const char* PROJECT_INFO_KEY = "project_info";
  static constexpr const char* AVAILABLE_LANGUAGES_KEY = "available_languages";
  static constexpr const char* QUALITY_SETTINGS_KEY = "quality_settings";
  static constexpr const char* RAM_KEY = "ram";
  static constexpr const char* QUALITY_LEVEL_KEY = "quality_level";
  static constexpr const char* MASTER_TEXTURE_LIMIT_KEY = "master_texture_limit";
  static constexpr const char* BANNER_METHOD_KEY = "banner_method";
  static constexpr const char* BANNER_POSITION_KEY = "banner_position";
  static constexpr const char* ORIENTATION_KEY = "orientation";
  static constexpr const char* RESOLUTION_KEY = "resolutions";
  static constexpr const char* DISABLE_AUTO_INTERSTITIAL_KEY = "disable_auto_interstitial";
  static constexpr const char* CROSS_AD_KEY = "cross_ad";
  static constexpr const char* APP_ID = "app_id";
  static constexpr const char* BALANCER_APP_ID = "balancer_app_id";
  static constexpr const char* OFFERS_APP_ID = "offers_app_id";
  static constexpr const char* AD_AT_THE_START_KEY = "advertising_at_the_start";
  static constexpr const char* START_SCREEN_OPACITY_KEY = "start_screen_opacity";
  static constexpr const char* ENABLE_QBLOGGER_CONSOLE_KEY = "enable_qblogger_console";
  static constexpr const char* QBLOGGER_CONSOLE_PASSWORD_KEY = "qblogger_console_password";
  // The access password of the log console when the file names none.
  static constexpr const char* DEFAULT_QBLOGGER_CONSOLE_PASSWORD = "pkfoxne5@93";
  // The console's password field takes at most this many UTF-16 code units.
  static constexpr int QBLOGGER_CONSOLE_PASSWORD_MAX_LENGTH = 25;
  static constexpr const char* CUSTOM_CODE_DEBUG_KEY = "custom_code_debug";
  static constexpr const char* DEBUG_MODE_FOR_PLUGINS_KEY = "debug_mode_for_plugins";
  static constexpr const char* INTERSTITIAL_DELAY_KEY = "interstitial_delay";
  static constexpr const char* AUTO_INTERSTITIAL_SCENES_KEY = "auto_interstitial_scenes";
  static constexpr const char* EVENT_CONSOLE = "event-console";

  struct banPos {
    std::string x;
    std::string y;
  };
  struct CustomQualitySetting {
    int ram = 0;
    int qualityLevel = 0;
    int masterTextureLimit = 0;
  };

  static std::vector<std::string> availableLanguages;
  static std::vector<std::string> resolutions;
  static std::string bannerMethod;
  static banPos bannerPosition;
  static std::string orientation;
  static std::vector<CustomQualitySetting> customQualitySettings;
  static bool disableAutoInterstitial;
  static bool crossAd;
  static bool advertisingAtTheStart;
  static float startScreenOpacity;
  // A text read as a boolean later: "true" or "false" (a JSON boolean, or either word in
  // any letter case); no value when the key is absent or holds anything else.
  static std::optional<std::string> enableQBLoggerConsole;
  // The log console's access password: the default until the file names a usable one (a
  // text of 1 to 25 UTF-16 code units). Never logged, never stored in the preferences,
  // and not part of the snapshot.
  static std::string qbLoggerConsolePassword;
  static std::string customCodeDebug;  // "True", "False" or empty
  static std::vector<std::string> debugModeForPlugins;
  static int interstitialDelay;
  // No list when the file names none; an empty list differs from no list.
  static std::shared_ptr<std::vector<std::string>> autoInterstitialScenes;
  static bool eventConsole;
  static int app_id;
  static int balancer_app_id;
  static int offers_app_id;
  static bool _loaded;
};

// ---- "qb_builds.txt" -----------------------------------------------------------------
struct QBBuildParamsInside {
  static constexpr const char* QB_BUILDS_FILE_NAME = "qb_builds.txt";
  static constexpr const char* BUILD_PARAMS_KEY = "build_params";
  static constexpr const char* BUNDLE_KEY = "bundle";
  static constexpr const char* INNER_ID_KEY = "innerID";
  static constexpr const char* PLATFORM_KEY = "platform";
  static constexpr const char* LANGUAGE_KEY = "language";
  static constexpr const char* PAYMENT_KEY = "payment";
  static constexpr const char* HAS_BANNER_KEY = "has_banner";
  static constexpr const char* BUILD_TYPE_KEY = "build_type";

  static std::string bundle;
  static std::string innerID;
  static std::string platform;
  static std::vector<std::string> language;
  static std::string payment;
  static bool hasBanner;
  static std::string build_type;
  static bool _loaded;
};

// ---- "app_config.json" ---------------------------------------------------------------
struct QBAppConfigInside {
  static constexpr const char* QB_APP_FILE_NAME = "app_config.json";
  static constexpr const char* KFG_KEY = "kfg";
  static constexpr const char* MAIN_KFG_DOMAIN_KEY = "main_kfg_domain";
  static constexpr const char* RESERVE_KFG_DOMAIN_KEY = "reserve_kfg_domain";
  static constexpr const char* OPTIONS_KEY = "options";
  static constexpr const char* PROVIDER_KEY = "provider";
  static constexpr const char* META_KEY = "meta";
  static constexpr const char* CONFIG_GROUP_ID_KEY = "config_group_id";
  static constexpr const char* BUILD_PARAMS_KEY = "build_params";
  static constexpr const char* BUILD_TYPE_KEY = "build_type";
  static constexpr const char* INNER_ID_KEY = "inner_id";  // not "innerID" as in qb_builds.txt
  static constexpr const char* AVAILABLE_LANGUAGES_KEY = "available_languages";

  static std::string main_kfg_domain;
  static std::string reserve_kfg_domain;
  static std::string build_type;
  static std::string inner_id;
  static std::vector<std::string> availableLanguages;
  static bool _loaded;
};

// ---- Snapshots -----------------------------------------------------------------------
// Each is built from its holder's current values (whether or not the file is loaded).
class QBProjectInfo {
 public:
  using banPos = QBProjectInfoInside::banPos;
  using CustomQualitySetting = QBProjectInfoInside::CustomQualitySetting;

  QBProjectInfo();

  std::vector<std::string> availableLanguages;
  std::vector<std::string> resolutions;
  std::string bannerMethod;
  banPos bannerPosition;
  std::string orientation;
  std::vector<CustomQualitySetting> customQualitySettings;
  bool disableAutoInterstitial = false;
  bool crossAd = false;
  bool advertisingAtTheStart = false;
  float startScreenOpacity = 0.0f;
  std::optional<std::string> enableQBLoggerConsole;
  std::string customCodeDebug;
  std::vector<std::string> debugModeForPlugins;
  int interstitialDelay = 0;
  std::shared_ptr<std::vector<std::string>> autoInterstitialScenes;  // the holder's list itself
  bool eventConsole = false;
  bool _loaded = false;
};

class QBBuildParams {
 public:
  QBBuildParams();

  std::string bundle;
  std::string innerID;
  std::string platform;
  std::vector<std::string> language;
  std::string payment;
  bool hasBanner = false;
  std::string build_type;
  bool _loaded = false;
};

class QBAppConfig {
 public:
  QBAppConfig();

  std::string buildType;
  std::string innerID;
  std::vector<std::string> availableLanguages;
  bool _loaded = false;
};

}  // namespace QBConfigsParser
