// KfgInspectorParse: scene components that tie scene objects to values of the stored remote
// configuration (HVBconfigsHandler), set up in the scenes without code.
//
// Every path is read below the "offers" provider's "config" object: "a/b" is
// offers/config/a/b (split at every "/"). A walk first makes sure the run has chosen a
// configuration (KfgParseData::InitData: HVBConfigs while default_storage_configs_load is
// "" or "error"; the first one blocks its frame, later ones return at once), then follows
// the levels of jsonNode and stops on the first missing one.
//
// A KfgBaseBehaviour applies its value whenever it is enabled while ActivateOnEnable is on,
// and whenever Activate() is called:
//   - KfgBoolEnable shows its objects when the value reads true, else hides them (a missing
//     value reads false); objects already destroyed are skipped.
//   - KfgCustomDataSet raises OnSetStringEvent with the value's JSON text trimmed of blanks,
//     "'" and '"' at both ends ("null" for a missing value).
//   - KfgTextChanger sets the label of its object (an engine::Text, looked up at each apply;
//     none: a warning) to the member of the value named by the device's language key
//     (languages, else "EN"; in region "US" "EN" becomes "US"); a missing member empties
//     the label, a missing, null, empty or "null" value leaves it.
// KFG_Switcher and SuccessStringHandler have headers of their own.
//
// Main thread only. KfgParseData keeps only the last walk; Statics::ResetAll clears it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/device/Device.h"
#include "engine/format/JsonNode.h"
#include "engine/scene/Object.h"

namespace StageDev::Extensions::KfgInspectorParse {

// The walk below offers/config and what it found.
class KfgParseData {
 public:
  static constexpr const char* PROVIDER = "offers";
  static constexpr const char* CONFIG = "config";

  static inline std::vector<std::string> dataLinkArray;  // the levels of the last walk, "offers" and "config" first
  static inline engine::JsonNode currentJson;             // where the last walk ended

  // The node at `path` (the missing node where the path ends early).
  static engine::JsonNode GetElementData(const std::string& path);
  // The node's JSON text trimmed of blanks, "'" and '"' at both ends; a throw is logged at
  // error level and answers "".
  static std::string GetElement(const std::string& path);
  // Has the run choose a configuration when none is loaded yet (see the banner).
  static void InitData();
  // Walks `path` into dataLinkArray and currentJson.
  static void InitJson(const std::string& path);
};

class KfgBaseBehaviour : public engine::Component {
 public:
  std::string kfgDataKey = "ShowObject";  // the path below offers/config
  bool ActivateOnEnable = true;

  // Bindable in the scene: applies the value at kfgDataKey.
  void Activate() { SetValue(kfgDataKey); }
  // Applies the value found at `kfgKey`.
  virtual void SetValue(const std::string& kfgKey) = 0;

 protected:
  void OnEnable() override;
};

class KfgBoolEnable : public KfgBaseBehaviour {
 public:
  std::vector<engine::Ref<engine::Object>> obj;
  void SetValue(const std::string& path) override;
};

// A scene-bindable event with one text argument.
class SetStringEvent : public engine::Event<const std::string&> {};

class KfgCustomDataSet : public KfgBaseBehaviour {
 public:
  SetStringEvent OnSetStringEvent;
  void SetValue(const std::string& path) override;
};

class KfgTextChanger : public KfgBaseBehaviour {
 public:
  static constexpr const char* DEFAULT_LANG = "EN";
  static constexpr const char* US_LANG_KEY = "US";
  static const std::map<engine::SystemLanguage, std::string> languages;

  // The language key of this device: languages, else DEFAULT_LANG; US_LANG_KEY in place of
  // "EN" in region "US".
  static std::string LanguageKey();
  void SetValue(const std::string& path) override;
};

}  // namespace StageDev::Extensions::KfgInspectorParse
