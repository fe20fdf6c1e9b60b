/*
 * Resolves slash-separated paths in the loaded configuration and applies the values found to scene
 * objects. The binders' SetValue methods go through GetElementData or GetElement, which walk from
 * the root again on each call. A walk leaves its result in static fields that the next walk
 * overwrites, so the binders work on the returned node or text instead of those fields.
 */
#include "core/KfgInspectorParse.h"

#include <exception>

#include "core/HVBconfigsHandler.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/ui/Text.h"

namespace StageDev::Extensions::KfgInspectorParse {

namespace {

GL_STATIC_RESET([] {
  KfgParseData::dataLinkArray.clear();
  KfgParseData::currentJson = engine::JsonNode();
});

// The result holds at least one level: "a/b" gives "a" and "b", "a/" gives "a" and an empty level,
// and an empty path gives one empty level.
std::vector<std::string> SplitLevels(const std::string& path) {
  std::vector<std::string> levels;
  std::size_t from = 0;
  for (std::size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1)
    levels.push_back(path.substr(from, slash - from));
  levels.push_back(path.substr(from));
  return levels;
}

std::string TrimQuotesAndBlanks(const std::string& text) {
  constexpr const char* kTrimmed = " '\"";
  const std::size_t begin = text.find_first_not_of(kTrimmed);
  // Text made only of blanks and quotes ends here; substr would throw on a start of npos.
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(kTrimmed) - begin + 1);
}

}  // namespace

// ---------------------------------------------------------------------------- KfgParseData

void KfgParseData::InitData() {
  const std::string& loaded = HVBconfigsHandler::default_storage_configs_load();
  if (loaded.empty() || loaded == "error") HVBconfigsHandler::HVBConfigs();
}

void KfgParseData::InitJson(const std::string& path) {
  // Goes first, because the jsonNode read below needs a configuration to have been chosen.
  InitData();
  dataLinkArray = {PROVIDER, CONFIG};
  for (std::string& level : SplitLevels(path)) dataLinkArray.push_back(std::move(level));
  currentJson = HVBconfigsHandler::jsonNode();
  // On an early stop currentJson is the missing node, while dataLinkArray still names the full
  // path asked for.
  for (const std::string& level : dataLinkArray) {
    currentJson = currentJson[level];
    if (currentJson.IsMissing()) break;
  }
}

engine::JsonNode KfgParseData::GetElementData(const std::string& path) {
  InitJson(path);
  return currentJson;
}

std::string KfgParseData::GetElement(const std::string& path) {
  try {
    // A text node prints with its JSON quotes, so a stored "Hi" arrives here quoted and leaves as
    // plain Hi; quotes inside the text stay.
    return TrimQuotesAndBlanks(GetElementData(path).ToString());
  } catch (const std::exception& e) {
    engine::Debug::LogError(e.what());
    return {};
  }
}

// ------------------------------------------------------------------------- the binders

void KfgBaseBehaviour::OnEnable() {
  if (ActivateOnEnable) SetValue(kfgDataKey);
}

void KfgBoolEnable::SetValue(const std::string& path) {
  // Read once before the loop, so one walk serves the whole list and the objects all get the same
  // state.
  const bool value = KfgParseData::GetElementData(path).AsBool();
  for (const engine::Ref<engine::Object>& o : obj)
    if (o) o->SetActive(value);
}

void KfgCustomDataSet::SetValue(const std::string& path) { OnSetStringEvent.Raise(KfgParseData::GetElement(path)); }

const std::map<engine::SystemLanguage, std::string> KfgTextChanger::languages = {
    {engine::SystemLanguage::English, "EN"},
    {engine::SystemLanguage::German, "DE"},
    {engine::SystemLanguage::Italian, "IT"},
    {engine::SystemLanguage::Spanish, "ES"},
    {engine::SystemLanguage::Portuguese, "PT"},
    {engine::SystemLanguage::French, "FR"},
    {engine::SystemLanguage::Chinese, "ZH"},
    {engine::SystemLanguage::ChineseSimplified, "ZH"},
    {engine::SystemLanguage::ChineseTraditional, "ZH"},
    {engine::SystemLanguage::Japanese, "JA"},
    {engine::SystemLanguage::Russian, "RU"},
    {engine::SystemLanguage::Korean, "KO"},
};

std::string KfgTextChanger::LanguageKey() {
  const auto found = languages.find(engine::Application::GetSystemLanguage());
  std::string key = found != languages.end() ? found->second : DEFAULT_LANG;
  // Tested after the fallback, so a device whose language is not in the map also gets "US" in that
  // region, not only an English one.
  if (key == "EN" && engine::Device::Region() == US_LANG_KEY) key = US_LANG_KEY;
  return key;
}

void KfgTextChanger::SetValue(const std::string& path) {
  engine::Text* text = GetComponent<engine::Text>();
  if (!text) {
    engine::Debug::LogWarning("KfgTextChanger: на объекте \"" + gameObject().name() + "\" нет текста");
    return;
  }
  const std::string key = LanguageKey();
  const engine::JsonNode node = KfgParseData::GetElementData(path);
  if (node.IsNull() || (node.IsString() && (node.Value().empty() || node.Value() == "null"))) return;
  text->SetText(node[key].Value());
}

}  // namespace StageDev::Extensions::KfgInspectorParse
