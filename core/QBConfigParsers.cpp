// The parsers of the three local configuration files (declared in QBParseJsonConfig.h).
//
// Required keys stop the parser with their message and a quit request. Optional keys never
// stop it: a missing key takes its default silently, a present value of the wrong kind
// takes the default with a warning line. Numbers are read independently of the locale.
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "core/QBParseJsonConfig.h"
#include "engine/base/AsciiText.h"
#include "engine/device/Device.h"
#include "engine/format/JsonNode.h"
#include "engine/base/Log.h"

namespace QBConfigsParser {

namespace {

using engine::JsonKind;
using engine::JsonNode;

const QBLogging::QBLogger& Logger() { return QBParseJsonConfig::qbLogger; }

void Trace(const std::string& line) {
  if (QBParseJsonConfig::printDebug) Logger().Log(line);
}
void TraceEngine(const std::string& line) {
  if (QBParseJsonConfig::printDebug) engine::Debug::Log(line);
}

// The end of a file's parsing: its message, then a quit request.
void Fail(const std::string& message) {
  Logger().LogError(message);
  engine::Application::Quit(QBParseJsonConfig::kConfigErrorExitCode);
}
void FailEngine(const std::string& message) {
  engine::Debug::LogError(message);
  engine::Application::Quit(QBParseJsonConfig::kConfigErrorExitCode);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// An empty text (a failed read of a packed file) is no JSON value at all and gets the
// file's own message; any other text that is not JSON is a structural error.
JsonNode Decode(const std::string& text) {
  if (IsBlank(text)) return JsonNode();
  return JsonNode::ParseOrThrow(text);
}

bool Absent(const JsonNode& n) { return n.Kind() == JsonKind::Missing || n.Kind() == JsonKind::Null; }

// A required text of qb_project.txt or qb_builds.txt: nullopt when absent; any other
// JSON type is an error of the file.
std::optional<std::string> RequiredText(const JsonNode& n, const std::string& where) {
  if (Absent(n)) return std::nullopt;
  if (!n.IsString()) throw std::runtime_error(where + " holds a " + n.KindName() + " where a text is required");
  return n.Value();
}

// A text of app_config.json: a number or boolean counts as its text.
std::optional<std::string> AppConfigText(const JsonNode& n) {
  if (Absent(n)) return std::nullopt;
  return n.Value();
}

std::vector<std::string> Texts(const JsonNode& array, const std::string& traceHead, const char* traceMid,
                               bool engineTrace = false) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < array.Count(); ++i) {
    out.push_back(array.At(i).Value());
    const std::string line = traceHead + std::to_string(i) + traceMid + out.back();
    engineTrace ? TraceEngine(line) : Trace(line);
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::optional<int> WholeNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> DecimalNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return static_cast<float>(value);
}

// ---- Optional values of qb_project.txt ----------------------------------------------

class OptionalReader {
 public:
  explicit OptionalReader(std::string where) : where_(std::move(where)) {}

  void Warn(const std::string& key, const JsonNode& n, const std::string& wanted, const std::string& fallback) const {
    Logger().LogWarning(where_ + key + " should be " + wanted + ", not " + Describe(n) + "; " + fallback +
                        " is used");
  }

  bool Bool(const JsonNode& parent, const char* key, bool fallback) const {
    const JsonNode n = parent[key];
    if (n.IsMissing()) return fallback;
    if (n.IsBool()) return n.AsBool();
    Warn(key, n, "a boolean", fallback ? "true" : "false");
    return fallback;
  }

  int Int(const JsonNode& parent, const char* key, int fallback) const {
    const JsonNode n = parent[key];
    if (n.IsMissing()) return fallback;
    if (n.IsNumber() || n.IsString())
      if (auto v = WholeNumber(n.Value())) return *v;
    Warn(key, n, "a whole number", std::to_string(fallback));
    return fallback;
  }

  float Decimal(const JsonNode& parent, const char* key, float fallback, const char* fallbackText) const {
    const JsonNode n = parent[key];
    if (n.IsMissing()) return fallback;
    if (n.IsNumber() || n.IsString())
      if (auto v = DecimalNumber(n.Value())) return *v;
    Warn(key, n, "a decimal number", fallbackText);
    return fallback;
  }

  // A setting kept as text and read as a boolean later: a JSON boolean, or the text "true"
  // or "false" in any letter case. Anything else is not taken.
  std::optional<bool> BoolText(const JsonNode& parent, const char* key) const {
    const JsonNode n = parent[key];
    if (n.IsMissing()) return std::nullopt;
    if (n.IsBool()) return n.AsBool();
    if (n.IsString()) {
      const std::string lower = engine::AsciiLower(n.Value());
      if (lower == "true") return true;
      if (lower == "false") return false;
    }
    Warn(key, n, "true or false", "no value");
    return std::nullopt;
  }

  std::optional<std::vector<std::string>> TextArray(const JsonNode& parent, const char* key,
                                                    const std::string& fallback) const {
    const JsonNode n = parent[key];
    if (n.IsMissing()) return std::nullopt;
    if (n.IsArray()) {
      std::vector<std::string> out;
      for (std::size_t i = 0; i < n.Count(); ++i) out.push_back(n.At(i).Value());
      return out;
    }
    Warn(key, n, "an array", fallback);
    return std::nullopt;
  }

 private:
  static std::string Describe(const JsonNode& n) {
    if (n.IsString()) return "the text " + n.ToString();
    if (n.IsNumber() || n.IsBool()) return n.ToString();
    return "a " + n.KindName();
  }
  std::string where_;
};

// The log console's password: a text the console's field can take (1 to 25 UTF-16 code
// units), else the default. The warning never shows the value.
std::string ConsolePassword(const JsonNode& root) {
  using H = QBProjectInfoInside;
  const JsonNode n = root[H::QBLOGGER_CONSOLE_PASSWORD_KEY];
  if (n.IsMissing()) return H::DEFAULT_QBLOGGER_CONSOLE_PASSWORD;
  std::string problem;
  if (!n.IsString()) {
    problem = "not a " + n.KindName();
  } else if (n.Value().empty()) {
    problem = "not an empty text (the console would open without a password)";
  } else {
    std::size_t units = 0;
    for (unsigned char c : n.Value()) {
      if ((c & 0xC0) != 0x80) ++units;  // a code point starts here
      if ((c & 0xF8) == 0xF0) ++units;  // four bytes: a surrogate pair
    }
    if (units > static_cast<std::size_t>(H::QBLOGGER_CONSOLE_PASSWORD_MAX_LENGTH))
      problem = "not a longer one (the console's field takes 25 characters)";
  }
  if (problem.empty()) return n.Value();
  Logger().LogWarning(std::string("qb_project.txt: ") + H::QBLOGGER_CONSOLE_PASSWORD_KEY +
                      " should be a text of 1 to 25 characters, " + problem + "; the default password is used");
  return H::DEFAULT_QBLOGGER_CONSOLE_PASSWORD;
}

// ---- Required allowed-value texts of qb_project.txt ---------------------------------

// Reads a required text from `node[key]` checked against `list`; logs `head` + the
// message's tail and answers nullopt when it fails.
std::optional<std::string> AllowedText(const JsonNode& parent, const char* key, const std::string& head,
                                       const std::vector<std::string>& list) {
  auto value = RequiredText(parent[key], head + key);
  if (!value) {
    Fail(head + key + " field parsing failed!");
    return std::nullopt;
  }
  if (value->empty()) {
    Fail(head + key + " field is empty!");
    return std::nullopt;
  }
  if (!QBParseJsonConfig::IsValid(*value, list)) {
    Fail(head + key + " field has invalid value!");
    return std::nullopt;
  }
  return value;
}

// A required non-empty text of qb_builds.txt.
std::optional<std::string> NonEmptyText(const JsonNode& parent, const char* key, const std::string& head) {
  auto value = RequiredText(parent[key], head + key);
  if (!value) {
    Fail(head + key + " field parsing failed!");
    return std::nullopt;
  }
  if (value->empty()) {
    Fail(head + key + " field is empty!");
    return std::nullopt;
  }
  return value;
}

}  // namespace

// -------------------------------------------------------------------- qb_project.txt

void QBParseJsonConfig::parseProjectInfo(const std::string& text) {
  using H = QBProjectInfoInside;
  Trace("qb_project.txt parse:");

  const JsonNode root = Decode(text);
  if (!root.IsObject()) return Fail("qb_project.txt field parsing failed!");
  const JsonNode info = root[H::PROJECT_INFO_KEY];
  if (!info.IsObject()) return Fail("qb_project.txt: project_info field parsing failed!");
  const std::string head = "qb_project.txt: project_info: ";

  const JsonNode languages = info[H::AVAILABLE_LANGUAGES_KEY];
  if (!languages.IsArray()) return Fail(head + "available_languages field parsing failed!");
  H::availableLanguages = Texts(languages, "QBProjectInfo.availableLanguages[", "] = ");

  const OptionalReader optionalInfo(head);
  const JsonNode quality = info[H::QUALITY_SETTINGS_KEY];
  if (quality.IsArray()) {
    H::customQualitySettings.clear();
    const OptionalReader tier(head + "quality_settings: ");
    for (std::size_t i = 0; i < quality.Count(); ++i) {
      const JsonNode e = quality.At(i);
      H::CustomQualitySetting s;
      if (e.IsObject()) {
        s.ram = tier.Int(e, H::RAM_KEY, 0);
        s.qualityLevel = tier.Int(e, H::QUALITY_LEVEL_KEY, 0);
        s.masterTextureLimit = tier.Int(e, H::MASTER_TEXTURE_LIMIT_KEY, 0);
      } else {
        tier.Warn("element " + std::to_string(i), e, "an object", "a tier of 0, 0, 0");
      }
      H::customQualitySettings.push_back(s);
    }
  } else if (!quality.IsMissing()) {
    optionalInfo.Warn(H::QUALITY_SETTINGS_KEY, quality, "an array", "no quality tier");
  }

  auto bannerMethod = AllowedText(info, H::BANNER_METHOD_KEY, head, validValuesBannerMethod);
  if (!bannerMethod) return;
  H::bannerMethod = *bannerMethod;
  Trace("QBProjectInfo.bannerMethod = " + H::bannerMethod);

  const JsonNode position = info[H::BANNER_POSITION_KEY];
  if (!position.IsObject()) return Fail(head + "banner_position field parsing failed!");
  auto x = AllowedText(position, "x", head + "banner_position: ", validValuesBannerPositionX);
  if (!x) return;
  auto y = AllowedText(position, "y", head + "banner_position: ", validValuesBannerPositionY);
  if (!y) return;
  H::bannerPosition = {*x, *y};

  auto orientation = AllowedText(info, H::ORIENTATION_KEY, head, validValuesOrientation);
  if (!orientation) return;
  H::orientation = *orientation;
  Trace("QBProjectInfo.orientation = " + H::orientation);

  const JsonNode resolutions = info[H::RESOLUTION_KEY];
  if (!resolutions.IsArray()) return Fail(head + "resolutions field parsing failed!");
  H::resolutions = Texts(resolutions, "QBProjectInfo.resolutions[", "] = ");

  // The ad settings, ids and switches stand at the top level, beside "project_info".
  const OptionalReader top("qb_project.txt: ");
  H::disableAutoInterstitial = top.Bool(root, H::DISABLE_AUTO_INTERSTITIAL_KEY, false);
  H::crossAd = top.Bool(root, H::CROSS_AD_KEY, false);
  H::app_id = top.Int(root, H::APP_ID, 0);
  H::balancer_app_id = top.Int(root, H::BALANCER_APP_ID, 0);
  H::offers_app_id = top.Int(root, H::OFFERS_APP_ID, 0);
  H::advertisingAtTheStart = top.Bool(root, H::AD_AT_THE_START_KEY, true);
  H::startScreenOpacity = top.Decimal(root, H::START_SCREEN_OPACITY_KEY, 0.95f, "0.95");
  if (auto on = top.BoolText(root, H::ENABLE_QBLOGGER_CONSOLE_KEY)) H::enableQBLoggerConsole = *on ? "true" : "false";
  else H::enableQBLoggerConsole.reset();
  H::qbLoggerConsolePassword = ConsolePassword(root);
  if (auto on = top.BoolText(root, H::CUSTOM_CODE_DEBUG_KEY)) H::customCodeDebug = *on ? "True" : "False";
  else H::customCodeDebug.clear();
  H::debugModeForPlugins = top.TextArray(root, H::DEBUG_MODE_FOR_PLUGINS_KEY, "no plug-in").value_or(std::vector<std::string>{});
  H::interstitialDelay = top.Int(root, H::INTERSTITIAL_DELAY_KEY, 60);
  if (auto scenes = top.TextArray(root, H::AUTO_INTERSTITIAL_SCENES_KEY, "no scene list"))
    H::autoInterstitialScenes = std::make_shared<std::vector<std::string>>(std::move(*scenes));
  else H::autoInterstitialScenes.reset();
  H::eventConsole = top.Bool(root, H::EVENT_CONSOLE, false);

  H::_loaded = true;
  Trace("qb_project.txt was parsed successfully!");
}

// --------------------------------------------------------------------- qb_builds.txt

void QBParseJsonConfig::parseBuildParams(const std::string& text) {
  using H = QBBuildParamsInside;
  Trace("qb_builds.txt parse:");

  const JsonNode root = Decode(text);
  if (!root.IsObject()) return Fail("qb_builds.txt parsing failed!");
  const JsonNode list = root[H::BUILD_PARAMS_KEY];
  if (!list.IsArray()) return Fail("qb_builds.txt: build_params field parsing failed!");
  if (list.Count() == 0) throw std::runtime_error("qb_builds.txt: build_params holds no element");
  const JsonNode params = list.At(0);
  if (!params.IsObject())
    throw std::runtime_error("qb_builds.txt: build_params[0] is a " + params.KindName() + ", not an object");
  const std::string head = "qb_builds.txt: build_params: ";

  auto bundle = NonEmptyText(params, H::BUNDLE_KEY, head);
  if (!bundle) return;
  H::bundle = *bundle;
  Trace("QBBuildParams.bundle = " + H::bundle);

  auto innerID = NonEmptyText(params, H::INNER_ID_KEY, head);
  if (!innerID) return;
  H::innerID = *innerID;
  Trace("QBBuildParams.innerID = " + H::innerID);

  auto platform = NonEmptyText(params, H::PLATFORM_KEY, head);
  if (!platform) return;
  H::platform = *platform;
  Trace("QBBuildParams.platform = " + H::platform);

  const JsonNode language = params[H::LANGUAGE_KEY];
  if (!language.IsArray()) return Fail(head + "language field parsing failed!");
  H::language = Texts(language, "QBBuildParams.language[", "] = ");

  auto payment = NonEmptyText(params, H::PAYMENT_KEY, head);
  if (!payment) return;
  H::payment = *payment;
  Trace("QBBuildParams.payment = " + H::payment);

  const JsonNode hasBanner = params[H::HAS_BANNER_KEY];
  if (!hasBanner.IsBool())
    throw std::runtime_error(head + "has_banner is " +
                             (hasBanner.IsMissing() ? std::string("missing") : "a " + hasBanner.KindName()) +
                             ", not a boolean");
  H::hasBanner = hasBanner.AsBool();
  Trace(std::string("QBBuildParams.hasBanner = ") + (H::hasBanner ? "True" : "False"));

  auto buildType = RequiredText(params[H::BUILD_TYPE_KEY], head + H::BUILD_TYPE_KEY);
  if (!buildType) return Fail(head + "build_type field parsing failed!");
  if (buildType->empty()) return Fail(head + "build_type field is empty!");
  if (!IsValid(*buildType, validValuesBuildType)) return Fail(head + "build_type field has invalid value!");
  H::build_type = *buildType;
  Trace("QBBuildParams.buildType = " + H::build_type);

  H::_loaded = true;
  Trace("qb_builds.txt was parsed successfully!");
}

// ------------------------------------------------------------------- app_config.json

void QBParseJsonConfig::parseAppConfig(const std::string& text) {
  using H = QBAppConfigInside;
  // This file's messages go straight to the engine log, without the reader's prefix.
  {
    const JsonNode root = Decode(text);
    const JsonNode kfg = root[H::KFG_KEY];
    const JsonNode build = root[H::BUILD_PARAMS_KEY];

    auto mainDomain = AppConfigText(kfg[H::MAIN_KFG_DOMAIN_KEY]);
    if (!mainDomain) return FailEngine("In file app_config.json, key missing main_kfg_domain");
    if (mainDomain->empty()) return FailEngine("In file app_config.json, key main_kfg_domain empty");
    H::main_kfg_domain = *mainDomain;
    TraceEngine("Main KFG Domain: " + H::main_kfg_domain);

    auto reserveDomain = AppConfigText(kfg[H::RESERVE_KFG_DOMAIN_KEY]);
    if (!reserveDomain) return FailEngine("In file app_config.json, key missing reserve_kfg_domain");
    if (reserveDomain->empty()) return FailEngine("In file app_config.json, key reserve_kfg_domain empty");
    H::reserve_kfg_domain = *reserveDomain;
    TraceEngine("Reserve KFG Domain: " + H::reserve_kfg_domain);

    // Kept: "missingbuild_type" has no blank, as the file's readers have always logged it.
    auto buildType = AppConfigText(build[H::BUILD_TYPE_KEY]);
    if (!buildType) return FailEngine("In file app_config.json, key missingbuild_type");
    if (buildType->empty()) return FailEngine("In file app_config.json, key build_type empty!");
    H::build_type = *buildType;
    TraceEngine("Build Type: " + H::build_type);

    auto innerId = AppConfigText(build[H::INNER_ID_KEY]);
    if (!innerId) return FailEngine("In file app_config.json, key missing inner_id");
    if (innerId->empty()) return FailEngine("In file app_config.json, key inner_id empty!");
    H::inner_id = *innerId;
    TraceEngine("InnerID: " + H::inner_id);
  }

  const JsonNode root = Decode(text);
  if (!root.IsObject()) return FailEngine("No file app_config.json");
  const JsonNode build = root[H::BUILD_PARAMS_KEY];
  if (!build.IsObject()) return FailEngine("In file app_config.json, key missing build_params");
  const JsonNode languages = build[H::AVAILABLE_LANGUAGES_KEY];
  if (!languages.IsArray()) return FailEngine("In file app_config.json, key missing available_languages");
  H::availableLanguages = Texts(languages, "Available Languages[", "]: ", true);

  H::_loaded = true;
}

}  // namespace QBConfigsParser
