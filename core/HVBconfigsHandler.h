// HVBconfigsHandler: the remote configuration client, with its request data HVBStaticData.
//
// Once per run HVBConfigs() asks the remote configuration service for the configuration of
// the providers listed in "app_config.json", chooses a text (the answer, else the copy
// stored on the device, else the copy shipped as "default_storage_config.json"), stores it
// under the preference "default_storage_configs" with an explicit save, keeps it parsed as
// jsonNode and reports the providers' versions ("init balancer"). It blocks the calling
// frame until all of that is done.
//
// The configuration text (answer, stored and shipped alike) is a JSON object with one member
// per provider, in the order of "options", each an object with "version" (a text or a
// number) and "config" (an object). Only such a text counts:
//   - an answer counts only with a 2xx status, a body of at most kMaxAnswerBytes (counted as
//     it arrives) and that shape; anything else is a failed request ("error", one error line
//     naming the reason) and the fall-backs apply;
//   - a stored text without that shape is logged and passed over for the shipped copy;
//   - when no text is sound nothing is written, jsonNode stays missing and nothing is
//     reported.
// A new app version deletes the stored copy first, in the same save as the version, so a
// run killed during the request leaves no copy of the old version to the next run.
//
// One attempt per run: one_call is set as HVBConfigs begins, so nothing that follows (a
// failure, a throw of the report) makes a later caller fetch again.
//
// The request: POST of main_kfg_domain + url_kfg, the header "Content%20Type:
// application/json" and no other of its own, the body built by concatenation and sent as
// ASCII (one '?' per character past ASCII); url_timeOut seconds of wall-clock time for
// the whole request (the frame's clocks stand still while it blocks), after which it is
// abandoned with "timeOut превышен". The reserve address is read and never asked. The
// service's host may be replaced by the device settings' "hosts" entry "remoteConfig"
// (QBUtils::NetworkHosts).
//
// First touch: the first use of any static of HVBconfigsHandler (a read of
// default_storage_configs_load included) fixes the request mode (GetMod) and identity
// (GetUniqueID) for the run; a touch before "qb_builds.txt" is loaded makes the mode "test".
//
// The report goes through a hook the app binds (BindReport) to the analytics library's
// LogEvent and SetCustomData, as core does not reach above itself; unbound, nothing is
// reported. A throw of the hook is logged and the chosen configuration kept.
//
// Lines go straight to the engine log. Main thread only. Statics::ResetAll puts every
// static back to its start value and unbinds the report.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/StringDictionary.h"
#include "engine/format/JsonNode.h"
#include "engine/scene/Object.h"

// The request data, identity, app version and the endpoints read from "app_config.json".
class HVBStaticData {
 public:
  static inline float url_timeOut = 10;          // the request's limit, seconds of wall-clock time
  static inline bool one_call = false;           // the configuration has been chosen in this run
  static inline std::string update_version;      // "true" or "false" once UpdateVersionApp has answered
  static inline std::string error_auth;          // the last failure's reason; emptied by a success
  static inline std::string error_code_auth;     // the last failure's reason
  static inline std::string version_app;         // the app's version, read by UpdateVersionApp
  static inline std::vector<std::string> listProvider;  // provider names of "options", in file order
  static inline std::string options_kfg;         // compact JSON of "kfg"/"options" ("null" when missing)
  static inline std::string main_kfg_domain;     // the service's address ("error" when missing)
  static inline std::string reserve_kfg_domain;  // read, never asked ("error" when missing)
  static inline std::string url_kfg = "/api/v1/get-config";

  static constexpr const char* UNIQUE_ID_KEY = "uniqueID";
  static constexpr const char* VERS_APP_KEY = "vers_app";

  // "live" for a "release" build, else "test" (also before "qb_builds.txt" is loaded).
  static std::string GetMod();
  // The stored "uniqueID", else a new random GUID (36 lower-case characters, 8-4-4-4-12)
  // stored with an explicit save.
  static std::string GetUniqueID();
  // True when this run's app version differs from the stored "vers_app" or none is stored;
  // it then stores the version with an explicit save. Worked out once a run.
  static bool UpdateVersionApp();
  // Reads "app_config.json" (a blocking web request where the streaming-assets path holds
  // "://", else the file) into listProvider, options_kfg, reserve_kfg_domain and
  // main_kfg_domain (the "remoteConfig" host setting applied).
  static void parse_app_config();

 private:
  friend class HVBconfigsHandler;
  // UpdateVersionApp, deleting `alsoDelete` in the same save when the version is new.
  static bool CheckVersionApp(const char* alsoDelete);
};

class HVBconfigsHandler : public engine::Component {
 public:
  static constexpr const char* STORAGE_KEY = "default_storage_configs";
  static constexpr const char* SHIPPED_FILE_NAME = "default_storage_config.json";
  static constexpr const char* REPORT_EVENT = "init balancer";
  static constexpr std::uint64_t kMaxAnswerBytes = 1u << 20;

  // ---- Static state (each access is a touch, see the banner)
  static std::string& default_storage_configs_load();  // the answer text, or "error"
  static std::string& postRequestResult();             // the body of the last completed response
  static std::string& balancer_config();               // "error" once the request failed
  static const engine::JsonNode& jsonNode();           // the stored configuration; missing before a choice

  // ---- Operations
  // Chooses, stores, parses and reports the configuration; nothing after the first call of
  // the run. Blocks until done.
  static void HVBConfigs();
  // The request: the answer text, or "error".
  static std::string GetConfigs();

  // ---- Getters of provider/"config"/param. GetParamToInt parses the stored preference
  // anew, the others read jsonNode. A missing value logs "Не Найден "<param>" параметр" at
  // error level (GetParamToString logs nothing) and answers the default.
  static std::string GetParamToString(const std::string& provider, const std::string& param);  // JSON text; "null"
  static int GetParamToInt(const std::string& provider, const std::string& param);             // 0
  static float GetParamFloat(const std::string& provider, const std::string& param);           // 0
  static bool GetParamBool(const std::string& provider, const std::string& param);             // false
  // The value when it is an object (a missing node for another kind); the empty text when absent.
  static engine::JsonNode GetParamObject(const std::string& provider, const std::string& param);
  // The value when it is an array (a missing node for another kind); a new empty array when absent.
  static engine::JsonNode GetParamJSONArray(const std::string& provider, const std::string& param);

  // ---- The report hook (bound by the app before start-up)
  struct ReportBinding {
    std::function<void(const std::string& name, const QBUtils::StringDictionaryPtr& data)> logEvent;
    std::function<void(const QBUtils::StringDictionaryPtr& data)> setCustomData;
  };
  static void BindReport(ReportBinding binding);
};
