/*
 * Converts the sections of the offers configuration into cycles, start interstitials and run
 * slots, and writes intervals and key switches into existing assets. The readers hold no state:
 * each takes its JSON section and its target from the caller. Cycles and starts resolve their ids
 * through a shared helper that falls back to a default asset. A bad element costs its own value
 * and a warning, while the rest of the section is still read.
 */
#include "ads/KfgParsers.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ads/OffersValues.h"

namespace GameDev::InterstitialManager {

namespace {

using engine::JsonNode;
using engine::JsonKind;
using OffersValues::Warn;

const std::string kConfigPath = "offers/config/";

// Elements of other kinds are not refused: true gives the id true, and an array gives its own JSON
// text without the quotes. Such an id simply goes through the catalogue lookup like the rest.
std::string IdOf(const JsonNode& element) {
  std::string id = element.ToString();
  id.erase(std::remove(id.begin(), id.end(), '"'), id.end());
  return id;
}

// The id resolved, with a warning when the catalogue lacks it.
InterstitialDataPtr Resolve(const JsonNode& element, const std::string& path, const InterstitialDataPtr& fallback,
                            const std::vector<InterstitialDataPtr>& catalogue, const std::string& withoutDefault) {
  const std::string id = IdOf(element);
  // Passes nullptr as the default so that a miss can be told from a find. With the fallback passed
  // here, an unknown id would be replaced without a warning.
  if (InterstitialDataPtr found = KfgCycleParser::Interstitial(id, nullptr, catalogue)) return found;
  Warn(path, element, "неизвестный id",
       fallback ? "берётся \"" + fallback->Id() + "\"" : withoutDefault);
  return fallback;
}

}  // namespace

InterstitialDataPtr KfgCycleParser::Interstitial(const std::string& interstitialName, const InterstitialDataPtr& defaultInterstitial,
                                                 const std::vector<InterstitialDataPtr>& interstitialData) {
  // Empty catalogue entries are skipped, so the list may contain null pointers.
  for (const InterstitialDataPtr& data : interstitialData)
    if (data && data->Id() == interstitialName) return data;
  return defaultInterstitial;
}

void KfgCycleParser::InitCycles(const InterstitialDataPtr& defaultInterstitial, const std::vector<InterstitialDataPtr>& interstitialData,
                                const JsonNode& currentJson, std::vector<InterstitialCyclesData>& interstitialCyclesInfo) {
  // Cleared before the section is checked, so a missing or wrong section leaves an empty list and
  // not the former cycles.
  interstitialCyclesInfo.clear();
  const std::string path = kConfigPath + CYCLE_VERSIONS;
  if (!OffersValues::Present(currentJson, JsonKind::Array, path, "циклов нет")) return;
  for (std::size_t k = 0; k < currentJson.Count(); ++k) {
    const JsonNode element = currentJson.At(k);
    const std::string elementPath = path + "/" + std::to_string(k);
    InterstitialCyclesData cycle;
    // The version is the position in the JSON array, so each element must yield one entry, even a
    // bad one. For [["a"], 5, ["b"]] versions 0, 1 and 2 are all made, and version 1 is empty.
    cycle.NumberOfVersion = static_cast<int>(k);
    if (!element.IsArray()) {
      Warn(elementPath, element, "не массив", "цикл пуст");
    } else {
      for (std::size_t i = 0; i < element.Count(); ++i) {
        InterstitialDataPtr data = Resolve(element.At(i), elementPath + "/" + std::to_string(i), defaultInterstitial,
                                           interstitialData, "пропущен");
        // A dropped id shortens the cycle. With x unknown, ["a", "x", "b"] becomes a, b without a
        // default, and a, d, b with a default d.
        if (data) cycle.interstitialData.push_back(std::move(data));
      }
      // Reached for an empty array and for one whose ids were all dropped. An element that is not
      // an array has had its own warning above.
      if (cycle.interstitialData.empty()) Warn(elementPath, element, "пустой цикл", "его запросы ничего не покажут");
    }
    interstitialCyclesInfo.push_back(std::move(cycle));
  }
}

void KfgCycleParser::InitStartInterstitial(const InterstitialDataPtr& defaultInterstitial,
                                           const std::vector<InterstitialDataPtr>& interstitialData, const JsonNode& currentJson,
                                           std::vector<StartInterstitialData>& startInterstitialInfo) {
  startInterstitialInfo.clear();
  const std::string path = kConfigPath + STARTINTERSTITIAL_VERSIONS;
  if (!OffersValues::Present(currentJson, JsonKind::Array, path, "стартовых нет")) return;
  for (std::size_t k = 0; k < currentJson.Count(); ++k) {
    StartInterstitialData start;
    start.NumberOfVersion = static_cast<int>(k);
    // The result may be null and the entry is still added, unlike in a cycle, because dropping it
    // would leave this version number without an entry.
    start.interstitialData = Resolve(currentJson.At(k), path + "/" + std::to_string(k), defaultInterstitial, interstitialData,
                                     "версия без окна");
    startInterstitialInfo.push_back(std::move(start));
  }
}

void KfgCycleParser::InitCurrentVersionOnSession(const JsonNode& currentJson, std::vector<int>& numberOfCycleTemp,
                                                 std::vector<int>& numberOfStartInterstitialTemp) {
  // The two lists are filled independently and may end up with different lengths.
  numberOfCycleTemp.clear();
  numberOfStartInterstitialTemp.clear();
  const std::string path = kConfigPath + "InterstitialOnSessions";
  if (!OffersValues::Present(currentJson, JsonKind::Array, path, "слотов нет")) return;
  for (std::size_t s = 0; s < currentJson.Count(); ++s) {
    const JsonNode entry = currentJson.At(s);
    const std::string entryPath = path + "/" + std::to_string(s);
    if (!entry.IsObject()) {
      Warn(entryPath, entry, "не объект", "слот пропущен");  // null too: a slot is no member
      continue;
    }
    // Adds the number to its own list only when the entry has a usable one, so an index in a list
    // is not necessarily the entry's index. From [{"StartInterstitial": 0}, {"Cycles": 2,
    // "StartInterstitial": 1}] the cycle list is {2} and the start list is {0, 1}.
    auto take = [&](const char* name, std::vector<int>& into) {
      const JsonNode member = entry[name];
      if (member.IsNull()) return;
      // Checks the form of the number only. Whether that version exists is settled later, when
      // KfgInfoManager builds its slot lists.
      if (const std::optional<int> version = OffersValues::CountOf(member)) into.push_back(*version);
      else Warn(entryPath + "/" + name, member, "не целое число от 0", "в слот не входит");
    };
    take(CYCLE_VERSIONS, numberOfCycleTemp);
    take(STARTINTERSTITIAL_VERSIONS, numberOfStartInterstitialTemp);
  }
}

void KfgInterstitialParser::InitInterstitials(const std::vector<InterstitialDataPtr>& interstitialDatas, const JsonNode& offersJsonNode) {
  if (!OffersValues::Present(offersJsonNode, JsonKind::Object, kConfigPath + "Interstitial", "интервалы остаются свои")) return;
  // Goes through the catalogue, not the JSON, so an id the catalogue lacks is passed over without
  // a warning. Catalogue entries that share an id each take the interval.
  for (const InterstitialDataPtr& data : interstitialDatas)
    if (data && offersJsonNode.HasMember(data->Id())) InitInterstitial(*data, offersJsonNode[data->Id()]);
}

void KfgInterstitialParser::InitInterstitial(InterstitialData& interstitialData, const JsonNode& currentJson) {
  const std::string path = kConfigPath + "Interstitial/" + interstitialData.Id();
  const std::string keeps = "остаётся " + std::to_string(interstitialData.Interval());
  if (!OffersValues::Present(currentJson, JsonKind::Object, path, keeps)) return;
  const JsonNode interval = currentJson[INTERVAL];
  if (interval.IsNull()) return;
  const std::optional<double> seconds = OffersValues::NumberOf(interval);
  // The sign is tested before the cut, so -0.5 is refused and does not become 0. The upper bound
  // is tested after it, so 2147483647.9 is accepted as 2147483647 while 2147483648 is refused.
  if (!seconds || *seconds < 0 || std::trunc(*seconds) > INT_MAX) {
    Warn(path + "/" + INTERVAL, interval, "не число секунд от 0 до " + std::to_string(INT_MAX), keeps);
    return;
  }
  // The cast relies on the range check above, since converting a double outside the int range is
  // undefined. A value of 30.9 is set as 30.
  interstitialData.SetInterval(static_cast<int>(std::trunc(*seconds)));
}

void KfgMarkParser::InitMark(MarkData* mark, const JsonNode& currentJson) {
  const std::string path = kConfigPath + "InterstitialKeys";
  if (!mark || !OffersValues::Present(currentJson, JsonKind::Object, path, "ключи остаются свои")) return;
  // Iterates by reference, so the switch is written into the asset itself. A key the section does
  // not name, or gives as null, keeps its setting.
  for (InterstitialKey& key : mark->InterstitialKeys) {
    const JsonNode value = currentJson[key.key];
    if (value.IsNull()) continue;
    if (const std::optional<bool> on = OffersValues::SwitchOf(value)) key.isShowing = *on;
    else Warn(path + "/" + key.key, value, "не логическое значение", std::string("остаётся ") + (key.isShowing ? "true" : "false"));
  }
  // A second pass in the other direction: it looks for section names the key list lacks. It only
  // warns and adds no key to the list.
  for (const std::string& name : currentJson.Keys()) {
    const bool known = std::any_of(mark->InterstitialKeys.begin(), mark->InterstitialKeys.end(),
                                   [&](const InterstitialKey& k) { return k.key == name; });
    if (!known) Warn(path + "/" + name, currentJson[name], "неизвестный ключ", "не учитывается");
  }
}

}  // namespace GameDev::InterstitialManager
