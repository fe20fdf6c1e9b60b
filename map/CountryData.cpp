#include "map/CountryData.h"

#include <utility>

#include "engine/PlayerPrefs.h"
#include "map/DataBase.h"

namespace GLD {

using engine::PlayerPrefs;

namespace {
std::string StatusKey(std::string_view countryKey, const char* what) {
  std::string k(countryKey);
  k += what;
  k += DataBase::DEFAULT_USER_CONTRY_STATUS;
  return k;
}
}  // namespace

CountryData::CountryData(std::string countryKey) : key(std::move(countryKey)) {}

std::string CountryData::IsColorDefaultKeyOf(std::string_view countryKey) { return StatusKey(countryKey, "IsColorDef"); }
std::string CountryData::VisitedStrKeyOf(std::string_view countryKey) { return StatusKey(countryKey, "Visited"); }
std::string CountryData::WhantedStrKeyOf(std::string_view countryKey) { return StatusKey(countryKey, "Whanted"); }

bool CountryData::IsColorDefault() const { return PlayerPrefs::GetInt(IsColorDefaultKey(), 0) == 0; }
void CountryData::SetIsColorDefault(bool isDefault) { PlayerPrefs::SetInt(IsColorDefaultKey(), isDefault ? 0 : 1); }

void CountryData::SaveVisitedAndWishData() {
  PlayerPrefs::SetInt(VisitedStrKey(), Visited ? 1 : 0);
  PlayerPrefs::SetInt(WhantedStrKey(), WhantToVisit ? 1 : 0);
  PlayerPrefs::Save();
}

void CountryData::LoadVisitedAndWishData() {
  Visited = PlayerPrefs::GetInt(VisitedStrKey(), 0) == 1;
  WhantToVisit = PlayerPrefs::GetInt(WhantedStrKey(), 0) == 1;
}

void CountryData::ClearData() {
  Visited = false;
  WhantToVisit = false;
  PlayerPrefs::DeleteKey(VisitedStrKey());
  PlayerPrefs::DeleteKey(WhantedStrKey());
  PlayerPrefs::Save();
}

void CountryData::SendMoveEvent() { MoveToCountry.Raise(); }
void CountryData::SendColorEvent() { ColorChanged.Raise(); }

}  // namespace GLD
