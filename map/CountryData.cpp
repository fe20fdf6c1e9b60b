#include "map/CountryData.h"

#include <utility>

#include "engine/storage/Prefs.h"
#include "map/DataBase.h"

namespace GLD {

using engine::Prefs;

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

bool CountryData::IsColorDefault() const { return Prefs::GetInt(IsColorDefaultKey(), 0) == 0; }
void CountryData::SetIsColorDefault(bool isDefault) { Prefs::SetInt(IsColorDefaultKey(), isDefault ? 0 : 1); }

void CountryData::SaveVisitedAndWishData() {
  Prefs::SetInt(VisitedStrKey(), Visited ? 1 : 0);
  Prefs::SetInt(WhantedStrKey(), WhantToVisit ? 1 : 0);
  Prefs::Save();
}

void CountryData::LoadVisitedAndWishData() {
  Visited = Prefs::GetInt(VisitedStrKey(), 0) == 1;
  WhantToVisit = Prefs::GetInt(WhantedStrKey(), 0) == 1;
}

void CountryData::ClearData() {
  Visited = false;
  WhantToVisit = false;
  Prefs::DeleteKey(VisitedStrKey());
  Prefs::DeleteKey(WhantedStrKey());
  Prefs::Save();
}

void CountryData::SendMoveEvent() { MoveToCountry.Raise(); }
void CountryData::SendColorEvent() { ColorChanged.Raise(); }

}  // namespace GLD
