/*
 * Turns the stored offers configuration into the lists the interstitial scheduler asks for.
 * HvbParse refreshes the stored text, reads it back and passes the offers section to InitOffers,
 * which lets the parsers fill the data assets and this object's lists. The two getters then join
 * the run slots with the parsed versions through BySlot. A flag shared by all instances limits the
 * work to one attempt until the statics are reset.
 */
#include "ads/KfgInfoManager.h"

#include <exception>

#include "ads/KfgParsers.h"
#include "ads/Mark.h"
#include "ads/OffersValues.h"
#include "core/CustomResourcesManager.h"
#include "core/HVBconfigsHandler.h"
#include "core/StreamingText.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"

namespace GameDev::InterstitialManager {

namespace {

using engine::JsonKind;
using engine::JsonNode;

// Shared by all instances, so the one that parses first fills its own lists and a later instance
// finds the flag set and does not parse.
struct State {
  std::string offersVersion;
  bool isInitialized = false;
};
// The function-local static is built at first use, so callers do not depend on the initialization
// order of other files.
State& S() {
  static State state;
  return state;
}
// Assigns a whole new State, so a field added to the struct is reset as well.
GL_STATIC_RESET([] { S() = State{}; });

// Per run slot, the entries of `all` whose version the slot names; a slot naming none is
// dropped with a warning, so the later slots move up.
template <class Entry>
std::vector<Entry> BySlot(const std::vector<int>& slots, const std::vector<Entry>& all, const char* member) {
  // The result follows the order of the slots, not of `all`. With versions 0 and 1 known, slots
  // {1, 5, 0} give the entries {1, 0}: 5 is dropped and the last slot moves from index 2 to index
  // 1.
  std::vector<Entry> out;
  for (std::size_t s = 0; s < slots.size(); ++s) {
    bool found = false;
    for (const Entry& entry : all)
      if (entry.NumberOfVersion == slots[s]) {
        out.push_back(entry);
        found = true;
      }
    if (!found)
      OffersValues::Warn(std::string("offers/config/InterstitialOnSessions/") + std::to_string(s) + "/" + member,
                         JsonNode::Parse(std::to_string(slots[s])), "такой версии нет", "слот выпадает, следующие сдвигаются");
  }
  return out;
}

}  // namespace

std::string& KfgInfoManager::OffersVersion() { return S().offersVersion; }
bool& KfgInfoManager::IsInitialized() { return S().isInitialized; }

std::shared_ptr<MarkData> KfgInfoManager::markData() { return engine::Resources::LoadData<MarkData>(Mark::kMarkDataPath); }

void KfgInfoManager::Start() { CustomCode::CustomResourcesManager::isInitPlugin(this, &KfgInfoManager::HvbParse); }

std::vector<InterstitialCyclesData> KfgInfoManager::GetInterstitialCycles() {
  // A request may come before the start-up hook has run. Parsing here sets the flag, and the
  // hook's later call then returns at once.
  if (!S().isInitialized) HvbParse();
  return BySlot(NumberOfCycle, interstitialCyclesData, CYCLE_VERSIONS);
}

std::vector<StartInterstitialData> KfgInfoManager::GetStartInterstitialDatas() {
  if (!S().isInitialized) HvbParse();
  return BySlot(NumberOfStartInterstitial, startInterstitialData, STARTINTERSTITIAL_VERSIONS);
}

void KfgInfoManager::HvbParse() {
  if (S().isInitialized) return;
  // Set first: nothing below is tried twice in a run, whatever fails.
  S().isInitialized = true;
  try {
    // The refresh must come before the stored text is read below, or this run would work on the
    // previous configuration.
    if (local) StoreShippedCopy();
    else HVBconfigsHandler::HVBConfigs();
    std::string error;
    const JsonNode stored = OffersValues::StoredConfiguration(&error);
    if (!error.empty()) {
      engine::Debug::LogError(std::string("Сохранённая конфигурация не читается (") + error + "): предложения не настроены");
      return;
    }
    InitOffers(stored[PROVIDER]);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Конфигурация предложений не применена: ") + e.what());
  }
}

void KfgInfoManager::StoreShippedCopy() {
  const std::string file = std::string(JSON_NAME) + ".json";
  const std::optional<std::string> text = QBUtils::ReadStreamingText(file);
  std::string problem;
  // The order matters: the text is dereferenced only once it is known to exist. The last test
  // covers both text that does not parse and valid JSON of another kind, such as [1], which leaves
  // the error empty. The problem stays empty only for a JSON object.
  if (!text) problem = "не прочитана";
  else if (text->empty()) problem = "пуста";
  else if (std::string error; !JsonNode::Parse(*text, &error).IsObject())
    problem = error.empty() ? "не JSON-объект" : "не читается (" + error + ")";
  if (!problem.empty()) {
    engine::Debug::LogError("Встроенная конфигурация " + file + " " + problem + ": сохранённая остаётся");
    return;
  }
  // Replaces the preference as a whole, the sections of other providers included, which is why the
  // text is checked first.
  engine::Prefs::SetString(DEFAULT_STORAGE_CONFIGS, *text);
  engine::Prefs::Save();
}

void KfgInfoManager::InitOffers(const JsonNode& currentJson) {
  if (!OffersValues::Present(currentJson, JsonKind::Object, PROVIDER, "предложения не настроены")) return;
  const JsonNode version = currentJson[VERSION];
  // Stored before the config member is looked at, so the version is known even when the config is
  // missing and nothing else is applied.
  if (!version.IsNull()) S().offersVersion = version.IsArray() || version.IsObject() ? version.ToString() : version.Value();
  const JsonNode config =
      OffersValues::Member(currentJson, CONFIG, JsonKind::Object, std::string(PROVIDER) + "/" + CONFIG, "предложения не настроены");
  if (config.IsMissing()) return;

  KfgInterstitialParser::InitInterstitials(interstitialData, config[INTERSTITIALS]);
  // The temporary shared pointer lives until the end of this statement, so InitMark may use the
  // raw pointer during the call but must not keep it.
  KfgMarkParser::InitMark(markData().get(), config[INTERSTITIAL_KEYS]);
  KfgCycleParser::InitCycles(defaultInterstitial, interstitialData, config[CYCLE_VERSIONS], interstitialCyclesData);
  KfgCycleParser::InitStartInterstitial(defaultStartInterstitial, interstitialData, config[STARTINTERSTITIAL_VERSIONS],
                                        startInterstitialData);
  // Stores the version numbers without matching them to the lists built above. A number with no
  // such version is noticed when a getter runs BySlot.
  KfgCycleParser::InitCurrentVersionOnSession(config[INTERSTITIAL_ON_SESSIONS], NumberOfCycle, NumberOfStartInterstitial);
}

}  // namespace GameDev::InterstitialManager
