// The static readers of the "offers" configuration's sections, used by KfgInfoManager.h.
//
// - KfgCycleParser: "Cycles" (array k: the cycle of version k, an array of interstitial
//   ids), "StartInterstitial" (element k: the start interstitial of version k) and
//   "InterstitialOnSessions" (run slots: each entry's "Cycles" and "StartInterstitial"
//   versions). The output lists are always made anew.
// - KfgInterstitialParser: "Interstitial" (id -> {"interval": seconds}): each catalogue
//   entry named there takes the interval, cut to a whole number, in place for the run.
// - KfgMarkParser: "InterstitialKeys" (placement key -> switch): each key of the key list
//   named there takes the switch, in place for the run.
//
// An id is the element's JSON text with every double quote removed (so 7 and "7" both name
// the id 7), resolved against the catalogue by exact match, else the list's default (which
// may be none: a cycle then leaves the id out, a start entry stays without data).
//
// Warnings (OffersValues.h), each followed by what the member's absence gets: a section of
// the wrong kind; an interval that is no number, below 0 or past the int range; a switch
// that is no boolean; a slot member that is no whole number from 0 (no entry). Warnings
// that keep the result: an unknown id, an unknown key, an empty cycle.
#pragma once

#include <string>
#include <vector>

#include "ads/InterstitialData.h"
#include "engine/format/JsonNode.h"

namespace GameDev::InterstitialManager {

class KfgCycleParser {
 public:
  static constexpr const char* CYCLE_VERSIONS = "Cycles";
  static constexpr const char* STARTINTERSTITIAL_VERSIONS = "StartInterstitial";

  static void InitCycles(const InterstitialDataPtr& defaultInterstitial, const std::vector<InterstitialDataPtr>& interstitialData,
                         const engine::JsonNode& currentJson, std::vector<InterstitialCyclesData>& interstitialCyclesInfo);
  static void InitStartInterstitial(const InterstitialDataPtr& defaultInterstitial,
                                    const std::vector<InterstitialDataPtr>& interstitialData, const engine::JsonNode& currentJson,
                                    std::vector<StartInterstitialData>& startInterstitialInfo);
  static void InitCurrentVersionOnSession(const engine::JsonNode& currentJson, std::vector<int>& numberOfCycleTemp,
                                          std::vector<int>& numberOfStartInterstitialTemp);
  // The first catalogue entry whose id equals the name, else the default (may be none).
  static InterstitialDataPtr Interstitial(const std::string& interstitialName, const InterstitialDataPtr& defaultInterstitial,
                                          const std::vector<InterstitialDataPtr>& interstitialData);
};

class KfgInterstitialParser {
 public:
  static constexpr const char* INTERVAL = "interval";

  static void InitInterstitials(const std::vector<InterstitialDataPtr>& interstitialDatas, const engine::JsonNode& offersJsonNode);
  static void InitInterstitial(InterstitialData& interstitialData, const engine::JsonNode& currentJson);
};

class KfgMarkParser {
 public:
  static void InitMark(MarkData* mark, const engine::JsonNode& currentJson);
};

}  // namespace GameDev::InterstitialManager
