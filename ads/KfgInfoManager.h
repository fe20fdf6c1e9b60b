// KfgInfoManager: the remote provider of the scheduler's lists, on the scheduler's object
// (InterstitialManager.h). It reads the "offers" section of the stored remote configuration
// once per run, writes its intervals into the interstitial data assets and its key switches
// into the placement key list, and builds the cycles and start interstitials by version and
// the run slots that name them.
//
// The "offers" section, as the remote configuration client stores it (the preference
// "default_storage_configs", one member per provider):
//
//   "offers": {
//     "version": "3",                                   -> OffersVersion (any value, as text)
//     "config": {
//       "Interstitial": {"<id>": {"interval": 30, "button_text": {"EN": "OK", ...}}},
//       "InterstitialKeys": {"<placement key>": true},
//       "Cycles": [["<id>", "<id>"], ["<id>"]],           cycle versions 0, 1, ...
//       "StartInterstitial": ["<id>", "<id>"],            start versions 0, 1, ...
//       "InterstitialOnSessions": [{"Cycles": 1, "StartInterstitial": 0}, ...],   run slots
//       "InterstitialPlaces": {"<place id>": "<id>"},     InterstitialPlaceButton.h
//       "CrossPromoSettings": {...}                       the cross-promotion window
//     }
//   }
//
// HvbParse, once per run (first run hands it to CustomResourcesManager::isInitPlugin; a list
// request parses first when it has not run): the remote configuration client's fetch
// (HVBconfigsHandler::HVBConfigs, blocking the frame), or with `local` the shipped copy
// "default_storage_config.json" stored over the whole preference; then the stored text's
// "offers" goes through InitOffers: version, intervals, key switches, cycles, start
// interstitials, run slots, in that order (KfgParsers.h). IsInitialized is set whatever
// happened: an unreadable stored text, or any failure inside, writes one error line with the
// reader's message, applies nothing and is not tried again in the run, and nothing of it
// reaches the caller (the end of start-up, the scheduler's first run).
//
// In local mode a shipped copy that cannot be read, is empty or is no JSON object is not
// stored: one error line, and the stored configuration of every provider stays.
//
// Run slot lists (GetInterstitialCycles, GetStartInterstitialDatas) are made anew at each
// call: per slot, the version it names; a slot naming a version that does not exist gives
// nothing (a warning) and the later slots move up. The scheduler uses element
// (Session - 1) mod count of each.
//
// Lines go straight to the engine log. Main thread only. Statics::ResetAll clears
// OffersVersion and IsInitialized.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/AbstractInterstitialCyclesManager.h"
#include "ads/InterstitialData.h"
#include "engine/format/JsonNode.h"

namespace GameDev::InterstitialManager {

class KfgInfoManager : public AbstractInterstitialCyclesManager {
 public:
  static constexpr const char* JSON_NAME = "default_storage_config";
  static constexpr const char* DEFAULT_STORAGE_CONFIGS = "default_storage_configs";
  static constexpr const char* PROVIDER = "offers";
  static constexpr const char* VERSION = "version";
  static constexpr const char* CONFIG = "config";
  static constexpr const char* INTERSTITIAL_KEYS = "InterstitialKeys";
  static constexpr const char* INTERSTITIALS = "Interstitial";
  static constexpr const char* CYCLE_VERSIONS = "Cycles";
  static constexpr const char* STARTINTERSTITIAL_VERSIONS = "StartInterstitial";
  static constexpr const char* INTERSTITIAL_ON_SESSIONS = "InterstitialOnSessions";

  bool local = false;  // the shipped copy instead of the remote configuration client
  InterstitialDataPtr defaultStartInterstitial;  // for a start id the catalogue lacks (may be none)
  InterstitialDataPtr defaultInterstitial;       // for a cycle id the catalogue lacks (may be none)
  std::vector<InterstitialDataPtr> interstitialData;  // the catalogue ids are resolved against

  static std::string& OffersVersion();
  static bool& IsInitialized();

  std::vector<int> NumberOfCycle;              // cycle version of each run slot
  std::vector<int> NumberOfStartInterstitial;  // start version of each run slot
  std::vector<InterstitialCyclesData> interstitialCyclesData;  // all cycles, by version
  std::vector<StartInterstitialData> startInterstitialData;    // all start interstitials, by version

  std::vector<InterstitialCyclesData> GetInterstitialCycles() override;
  std::vector<StartInterstitialData> GetStartInterstitialDatas() override;
  virtual void HvbParse();
  // Applies one "offers" section (null: nothing).
  virtual void InitOffers(const engine::JsonNode& currentJson);

  // The placement key list asset, loaded at each read.
  static std::shared_ptr<MarkData> markData();

 protected:
  void Start() override;

 private:
  void StoreShippedCopy();
};

}  // namespace GameDev::InterstitialManager
