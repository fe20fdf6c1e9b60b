// CountryData: the record of one country: its key, flag, map colour, the user's marks, and
// the two per-country events the map image answers.
//
// One record per catalogue entry, made when the catalogue is loaded and shared by every
// holder (store, map image, panel, search row) for the rest of the run. Its fields start
// with the catalogue's values and change in memory only; what outlives the run is what
// the operations below write to the stored preferences. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/render/Texture.h"

namespace GLD {

class CountryData {
 public:
  explicit CountryData(std::string countryKey = {});
  CountryData(const CountryData&) = delete;
  CountryData& operator=(const CountryData&) = delete;

  // ---- Fields
  std::string key;                          // the country key (catalogue, name table, saved list)
  std::string flagFile;                     // the flag's image under the resources root ("flags/AF.png"); "" none
  engine::Color color = engine::Color::white;  // the map colour; white until the store sets it
  bool Visited = false;                     // the user has been there
  bool WhantToVisit = false;                // the user wants to go there
  bool HasNotes = false;                    // non-blank notes saved in this run (not stored)

  // ---- Events (empty at start, so raising them without a subscriber does nothing)
  engine::Event<> MoveToCountry;  // SendMoveEvent: the map image flies there and opens the panel
  engine::Event<> ColorChanged;   // SendColorEvent: the map image takes `color`

  // ---- Stored preference keys (spellings kept: saved data uses them)
  std::string IsColorDefaultKey() const { return IsColorDefaultKeyOf(key); }  // key + "IsColorDef" + "UserCountryStatus"
  std::string VisitedStrKey() const { return VisitedStrKeyOf(key); }          // key + "Visited" + "UserCountryStatus"
  std::string WhantedStrKey() const { return WhantedStrKeyOf(key); }          // key + "Whanted" + "UserCountryStatus"
  static std::string IsColorDefaultKeyOf(std::string_view countryKey);
  static std::string VisitedStrKeyOf(std::string_view countryKey);
  static std::string WhantedStrKeyOf(std::string_view countryKey);

  // The own-colour flag, read through its inverse: true when the int under
  // IsColorDefaultKey (default 0) is 0. Setting writes 0 for true, 1 for false, no save.
  bool IsColorDefault() const;
  void SetIsColorDefault(bool isDefault);

  // ---- Flag
  // The flag, decoded from `flagFile` on the first call and kept for the run (198 flags are
  // ~10 MB of pixels, and most runs show a few). None when there is no file or it is not
  // an image: one warning line (prefix "CountryDictionary: ") on that first call.
  const std::shared_ptr<engine::Sprite>& sprite() const;

  // ---- Marks
  void SaveVisitedAndWishData();  // writes both marks as 1 or 0, then an explicit save
  void LoadVisitedAndWishData();  // both marks from the preferences; only a stored 1 sets one
  void ClearData();               // both marks false, both keys deleted, explicit save

  // ---- Events
  void SendMoveEvent();   // raises MoveToCountry
  void SendColorEvent();  // raises ColorChanged

 private:
  mutable std::shared_ptr<engine::Sprite> sprite_;
  mutable bool flagRead_ = false;
};

}  // namespace GLD
