/*
 * Fetches the providers' configuration once a run, falls back to the stored or shipped copy, and
 * answers parameter lookups from the result. HVBConfigs drives it: it settles the app version,
 * lets GetConfigs read the app settings and post the request, picks a text, saves it, parses it
 * into jsonNode and reports the versions. ConfigProblem is the one gate for all three sources. The
 * state behind S() fixes mode and identity at its first use, so "qb_builds.txt" has to be loaded
 * before that. Getters that read jsonNode find it missing until a text has been chosen.
 */
#include "core/HVBconfigsHandler.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <random>

#include "core/NetworkHosts.h"
#include "core/QBConfigHolders.h"
#include "core/StreamingText.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/base/UnicodeText.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Prefs.h"

namespace {

using engine::Debug;
using engine::JsonNode;
using engine::Prefs;
using H = HVBconfigsHandler;
using D = HVBStaticData;

// Marks a failed request and a missing domain alike. An accepted answer can never equal it, since
// ConfigProblem lets only JSON objects through.
constexpr const char* kError = "error";

struct State {
  std::string mod;
  std::string UID;
  std::string default_storage_configs_load;
  std::string postRequestResult;
  std::string balancer_config;
  JsonNode jsonNode;
};

// Optional, so that a reset means "untouched" again and the next S() works out mode and identity
// anew.
std::optional<State>& RawState() {
  static std::optional<State> s;
  return s;
}

// The statics, fixing the mode and identity at their first touch.
State& S() {
  auto& s = RawState();
  // Filled completely before it is stored: if reading the identity throws, the state stays empty
  // and the next touch tries again.
  if (!s) {
    State fresh;
    fresh.mod = D::GetMod();
    fresh.UID = D::GetUniqueID();
    s = std::move(fresh);
  }
  return *s;
}

// Kept out of State, so binding the hook before start-up is not a first touch and does not fix the
// mode too early.
H::ReportBinding& Report() {
  static H::ReportBinding binding;
  return binding;
}

// The values here repeat the initialisers in the class, such as 10 for url_timeOut and the path in
// url_kfg; change both places together.
GL_STATIC_RESET([] {
  RawState().reset();
  Report() = {};
  D::url_timeOut = 10;
  D::one_call = false;
  D::update_version.clear();
  D::error_auth.clear();
  D::error_code_auth.clear();
  D::version_app.clear();
  D::listProvider.clear();
  D::options_kfg.clear();
  D::main_kfg_domain.clear();
  D::reserve_kfg_domain.clear();
  D::url_kfg = "/api/v1/get-config";
});

// Why a configuration text is not sound, or nullopt when it is: a JSON object with, for
// every provider of listProvider, an object member holding a text or number "version" and
// an object "config".
std::optional<std::string> ConfigProblem(const std::string& text) {
  std::string parseError;
  const JsonNode root = JsonNode::Parse(text, &parseError);
  if (root.IsMissing()) return "не JSON (" + parseError + ")";
  if (!root.IsObject()) return "не JSON-объект, а " + root.KindName();
  // With listProvider holding "a", {"a":{"version":3,"config":{}}} passes and {"a":{"version":3}}
  // fails for want of "config". Members beyond the listed providers are not looked at, and an
  // empty list accepts every JSON object.
  for (const std::string& provider : D::listProvider) {
    const JsonNode member = root[provider];
    if (!member.IsObject()) return "нет объекта провайдера \"" + provider + "\"";
    const JsonNode version = member["version"];
    if (!version.IsString() && !version.IsNumber()) return "у \"" + provider + "\" \"version\" не текст и не число";
    if (!member["config"].IsObject()) return "у \"" + provider + "\" нет объекта \"config\"";
  }
  return std::nullopt;
}

// The node at provider/"config"/param of `root`.
JsonNode ParamNode(const JsonNode& root, const std::string& provider, const std::string& param) {
  return root[provider]["config"][param];
}

// The value at provider/"config"/param of `root`; nullopt, after the getters' line, when it
// is missing.
std::optional<JsonNode> FoundParam(const JsonNode& root, const std::string& provider, const std::string& param) {
  JsonNode node = ParamNode(root, provider, param);
  if (!node.IsMissing()) return node;
  Debug::LogError("Не Найден \"" + param + "\" параметр");
  return std::nullopt;
}

std::string NewGuid() {
  std::random_device device;
  // Two 32-bit draws form the 64-bit seed. The cast comes before the shift because shifting a
  // 32-bit value by 32 is undefined.
  std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
  unsigned char bytes[16];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(generator() & 0xFF);
  // Keeps the low four bits and forces the high four to 4: 0xB7 becomes 0x47. The next line does
  // the same with the top two bits: 0xF2 becomes 0xB2.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // the standard variant
  std::string out;
  // Two hex digits and the closing zero that snprintf writes.
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits, 36 characters in
    // all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    out += hex;
  }
  return out;
}

// The versions of the chosen configuration, paired with the providers by position, handed
// to the analytics library; a throw there costs only the report.
void ReportVersions() {
  const H::ReportBinding& report = Report();
  if (!report.logEvent && !report.setCustomData) return;
  auto versions = QBUtils::MakeStringDictionary();
  const JsonNode& chosen = H::jsonNode();
  for (std::size_t i = 0; i < D::listProvider.size(); ++i) versions->Set(D::listProvider[i], chosen.At(i)["version"].Value());
  // Both hooks share one try, so a throw from logEvent also skips setCustomData. The second
  // handler takes throws that are not std::exception; nothing escapes into HVBConfigs.
  try {
    if (report.logEvent) report.logEvent(H::REPORT_EVENT, versions);
    if (report.setCustomData) report.setCustomData(versions);
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogException("The report of the configuration versions failed");
  }
}

}  // namespace

// ------------------------------------------------------------------------- HVBStaticData

std::string HVBStaticData::GetMod() { return QBConfigsParser::QBBuildParamsInside::build_type == "release" ? "live" : "test"; }

std::string HVBStaticData::GetUniqueID() {
  // Kept only as the text it was made as: anything else under the key is made anew.
  std::string stored = Prefs::GetString(UNIQUE_ID_KEY);
  if (!stored.empty()) return stored;
  // Saved before it is returned, so later runs send the same identity as this one.
  std::string id = NewGuid();
  Prefs::SetString(UNIQUE_ID_KEY, id);
  Prefs::Save();
  return id;
}

bool HVBStaticData::UpdateVersionApp() { return CheckVersionApp(nullptr); }

bool HVBStaticData::CheckVersionApp(const char* alsoDelete) {
  // The answer is remembered because the stored version is overwritten on the first call; a fresh
  // comparison would then say "not new". If UpdateVersionApp ran first, it deleted nothing, so a
  // later call with a key still has to delete it here.
  if (!update_version.empty()) {
    const bool updated = update_version == "true";
    if (updated && alsoDelete && Prefs::HasKey(alsoDelete)) {
      Prefs::DeleteKey(alsoDelete);
      Prefs::Save();
    }
    return updated;
  }
  version_app = engine::Application::Version();
  // Stored "1.2" against a running "1.3" is new, and so is a device with no stored version; equal
  // texts are not.
  const bool updated = !Prefs::HasKey(VERS_APP_KEY) || Prefs::GetString(VERS_APP_KEY) != version_app;
  update_version = updated ? "true" : "false";
  if (updated) {
    if (alsoDelete) Prefs::DeleteKey(alsoDelete);
    Prefs::SetString(VERS_APP_KEY, version_app);
    Prefs::Save();
  }
  return updated;
}

void HVBStaticData::parse_app_config() {
  using A = QBConfigsParser::QBAppConfigInside;
  const std::optional<std::string> text = QBUtils::ReadStreamingText(A::QB_APP_FILE_NAME);
  // An unreadable file leaves kfg a missing node. The lookups below still run: the provider list
  // ends up empty and both domains become "error".
  const JsonNode kfg = text ? JsonNode::Parse(*text)[A::KFG_KEY] : JsonNode();
  const JsonNode options = kfg[A::OPTIONS_KEY];
  // Emptied first because every GetConfigs call parses again and would otherwise append the
  // providers a second time.
  listProvider.clear();
  for (std::size_t i = 0; i < options.Count(); ++i) listProvider.push_back(options.At(i)[A::PROVIDER_KEY].Value());
  options_kfg = options.ToString();
  auto domain = [&kfg](const char* key) -> std::string {
    const JsonNode node = kfg[key];
    if (node.IsNull()) {
      Debug::LogError(std::string(key) + " не найден");
      return kError;
    }
    return node.Value();
  };
  reserve_kfg_domain = domain(A::RESERVE_KFG_DOMAIN_KEY);
  main_kfg_domain = domain(A::MAIN_KFG_DOMAIN_KEY);
  // The "error" mark must stay intact for comparison, so the host setting is applied only to a
  // real address.
  if (main_kfg_domain != kError) main_kfg_domain = QBUtils::NetworkHosts::RemoteConfig(main_kfg_domain);
}

// ---------------------------------------------------------------------- HVBconfigsHandler

std::string& HVBconfigsHandler::default_storage_configs_load() { return S().default_storage_configs_load; }
std::string& HVBconfigsHandler::postRequestResult() { return S().postRequestResult; }
std::string& HVBconfigsHandler::balancer_config() { return S().balancer_config; }
const JsonNode& HVBconfigsHandler::jsonNode() { return S().jsonNode; }

void HVBconfigsHandler::BindReport(ReportBinding binding) { Report() = std::move(binding); }

std::string HVBconfigsHandler::GetConfigs() {
  State& s = S();
  // Has to come first: the address and body below use its results, and ConfigProblem checks the
  // answer, and later the fall-back copies, against the listProvider it fills.
  D::parse_app_config();
  const auto start = std::chrono::steady_clock::now();
  // Fixed spacing, as the service reads it: no blank after the comma that follows the mode.
  const std::string body = engine::UnicodeText::ToAscii("{\"mode\": \"" + s.mod + "\",\"uid\": \"" + s.UID +
                                                        "\", \"configs\":" + D::options_kfg + "}");
  auto request = engine::WebRequest::Post(D::main_kfg_domain + D::url_kfg, body);
  // Kept: the service expects this very name, with the "%20".
  request->SetRequestHeader("Content%20Type", "application/json");
  request->SetMaxBodyBytes(kMaxAnswerBytes);
  request->SetTimeoutSeconds(D::url_timeOut);
  request->SendBlocking();

  // The transfer keeps its own clock, which may end the request a hair before ours reads the
  // limit: a failure that close to it is the limit's.
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  // With a limit of 10 seconds, a failure after 9.6 counts as the timeout (the threshold is 9.5),
  // while one after 3 goes on to the ordinary error path. A limit of 0 or less turns this test
  // off. postRequestResult keeps its earlier body here.
  if (!request->Error().empty() && D::url_timeOut > 0 && waited.count() >= 0.95 * D::url_timeOut) {
    Debug::Log("timeOut превышен");
    return kError;
  }
  s.postRequestResult = request->Text();
  std::string failure;
  // The checks run from transport to status to shape, and the first that fails gives the reason. A
  // 404 page is therefore reported by its code, not as bad JSON.
  if (!request->Error().empty()) {
    failure = request->Error();
  } else if (request->ResponseCode() < 200 || request->ResponseCode() > 299) {
    failure = "код ответа " + std::to_string(request->ResponseCode());
  } else if (auto problem = ConfigProblem(request->Text())) {
    failure = "ответ не принят: " + *problem;
  }
  if (!failure.empty()) {
    Debug::LogError("Запрос конфигурации не удался: " + failure);
    D::error_auth = D::error_code_auth = failure;
    return kError;
  }
  D::error_auth.clear();
  return request->Text();
}

void HVBconfigsHandler::HVBConfigs() {
  State& s = S();
  if (D::one_call) return;
  // Set before anything can fail, so no reader of this run repeats a blocking fetch.
  D::one_call = true;
  // A new app version never takes the previous version's copy, even from a run that is
  // killed during the request: the deletion goes into the same save as the version.
  D::CheckVersionApp(STORAGE_KEY);

  s.default_storage_configs_load = GetConfigs();
  const bool answered = s.default_storage_configs_load != kError;
  if (!answered) s.balancer_config = kError;

  std::optional<std::string> chosen;
  if (answered) {
    // Not checked again, since GetConfigs returns only a text that passed ConfigProblem.
    chosen = s.default_storage_configs_load;
  } else {
    // After an app update the copy was deleted above, so this is skipped and the shipped file is
    // used.
    if (Prefs::HasKey(STORAGE_KEY)) {
      std::string stored = Prefs::GetString(STORAGE_KEY);
      // Checked against this run's listProvider, so a copy saved before a provider was added is
      // passed over.
      if (auto problem = ConfigProblem(stored))
        Debug::LogError("Сохранённая конфигурация повреждена (" + *problem + "), берётся встроенная");
      else
        chosen = std::move(stored);
    }
    if (!chosen) {
      std::optional<std::string> shipped = QBUtils::ReadStreamingText(SHIPPED_FILE_NAME);
      if (!shipped)
        Debug::LogError(std::string("Встроенная конфигурация ") + SHIPPED_FILE_NAME + " не прочитана");
      else if (auto problem = ConfigProblem(*shipped))
        Debug::LogError(std::string("Встроенная конфигурация ") + SHIPPED_FILE_NAME + " повреждена (" + *problem + ")");
      else
        chosen = std::move(shipped);
    }
  }
  if (!chosen) {
    Debug::LogError("Нет исправной конфигурации: ничего не сохранено");
    // Leaves before the save and the report, so ReportVersions runs only with a checked
    // configuration.
    return;
  }
  Prefs::SetString(STORAGE_KEY, std::move(*chosen));
  Prefs::Save();
  // Parsed from the preference, as chosen has been moved from; jsonNode thus starts from the same
  // text that GetParamToInt reads.
  s.jsonNode = JsonNode::Parse(Prefs::GetString(STORAGE_KEY));
  ReportVersions();
}

// ------------------------------------------------------------------------------- getters

std::string HVBconfigsHandler::GetParamToString(const std::string& provider, const std::string& param) {
  // Goes round FoundParam, so a missing value gives its JSON text without an error line.
  return ParamNode(jsonNode(), provider, param).ToString();
}

int HVBconfigsHandler::GetParamToInt(const std::string& provider, const std::string& param) {
  // This getter does not go through jsonNode(), so the first touch is made explicitly.
  S();
  const auto node = FoundParam(JsonNode::Parse(Prefs::GetString(STORAGE_KEY)), provider, param);
  return node ? node->AsInt() : 0;
}

float HVBconfigsHandler::GetParamFloat(const std::string& provider, const std::string& param) {
  const auto node = FoundParam(jsonNode(), provider, param);
  return node ? node->AsFloat() : 0.0f;
}

bool HVBconfigsHandler::GetParamBool(const std::string& provider, const std::string& param) {
  const auto node = FoundParam(jsonNode(), provider, param);
  return node && node->AsBool();
}

JsonNode HVBconfigsHandler::GetParamObject(const std::string& provider, const std::string& param) {
  const auto node = FoundParam(jsonNode(), provider, param);
  if (!node) return JsonNode::Parse("\"\"");
  // With "config" {"a":5}, asking for "a" gives a missing node without a log line, while asking
  // for an absent "b" logs and gives the text node above. GetParamJSONArray splits the two cases
  // the same way.
  return node->IsObject() ? *node : JsonNode();
}

JsonNode HVBconfigsHandler::GetParamJSONArray(const std::string& provider, const std::string& param) {
  const auto node = FoundParam(jsonNode(), provider, param);
  if (!node) return JsonNode::Parse("[]");
  return node->IsArray() ? *node : JsonNode();
}
