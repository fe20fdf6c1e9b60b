/*
 * Keeps one country's marks and own-colour flag in the preferences and loads its flag image when
 * first asked. Each preference key is built from the country key, so records don't share entries.
 * The mark fields and the stored values are separate: a changed field lasts only once
 * SaveVisitedAndWishData runs, and LoadVisitedAndWishData overwrites both fields.
 */
#include "map/CountryData.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "map/DataBase.h"

namespace GLD {

using engine::Prefs;

namespace {
// Joins the parts without a separator: "AF" and "Visited" give "AFVisitedUserCountryStatus".
// Changing the order or a spelling would orphan the marks already saved.
std::string StatusKey(std::string_view countryKey, const char* what) {
  std::string k(countryKey);
  k += what;
  k += DataBase::DEFAULT_USER_CONTRY_STATUS;
  return k;
}
const char* kFlagLogPrefix = "CountryDictionary: ";

// A Resources path names an asset without its extension ("flags/AF.png" is "flags/AF").
std::string AssetPathOf(const std::string& file) {
  const auto slash = file.rfind('/');
  const auto dot = file.rfind('.');
  // Only a dot after the last slash starts an extension; "a.b/flag" is kept whole.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return file.substr(0, dot);
  return file;
}

// Returns null when the asset is missing or can't be decoded, after one warning that names the
// file and the country.
std::shared_ptr<engine::Sprite> LoadFlag(const std::string& key, const std::string& file) {
  auto asset = engine::Resources::LoadText(AssetPathOf(file));
  if (!asset) {
    engine::Debug::LogWarning(std::string(kFlagLogPrefix) + "no flag \"" + file + "\" for " + key);
    return nullptr;
  }
  engine::DecodedImage image = engine::ImageCodec::Decode(asset->Bytes());
  if (!image.ok()) {
    engine::Debug::LogWarning(std::string(kFlagLogPrefix) + "the flag \"" + file + "\" of " + key +
                              " cannot be read: " + image.error);
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture2D>(image.width, image.height);
  texture->SetPixels32(image.pixels);
  texture->Apply();
  const auto w = static_cast<float>(texture->width());
  const auto h = static_cast<float>(texture->height());
  return engine::Sprite::Create(texture, engine::Rect(0, 0, w, h), engine::Vector2(0.5f, 0.5f));
}

}  // namespace

const std::shared_ptr<engine::Sprite>& CountryData::sprite() const {
  if (!flagRead_) {
    // Set before loading, so a failed load isn't tried or logged again. A flagFile assigned after
    // the first call has no effect.
    flagRead_ = true;
    if (!flagFile.empty()) sprite_ = LoadFlag(key, flagFile);
  }
  return sprite_;
}

CountryData::CountryData(std::string countryKey) : key(std::move(countryKey)) {}

std::string CountryData::IsColorDefaultKeyOf(std::string_view countryKey) { return StatusKey(countryKey, "IsColorDef"); }
std::string CountryData::VisitedStrKeyOf(std::string_view countryKey) { return StatusKey(countryKey, "Visited"); }
std::string CountryData::WhantedStrKeyOf(std::string_view countryKey) { return StatusKey(countryKey, "Whanted"); }

// Stored inverted so that a country with no entry reads 0 and counts as having its default colour.
bool CountryData::IsColorDefault() const { return Prefs::GetInt(IsColorDefaultKey(), 0) == 0; }
void CountryData::SetIsColorDefault(bool isDefault) { Prefs::SetInt(IsColorDefaultKey(), isDefault ? 0 : 1); }

void CountryData::SaveVisitedAndWishData() {
  Prefs::SetInt(VisitedStrKey(), Visited ? 1 : 0);
  Prefs::SetInt(WhantedStrKey(), WhantToVisit ? 1 : 0);
  Prefs::Save();
}

void CountryData::LoadVisitedAndWishData() {
  // A missing entry reads 0, so loading also clears a mark that was set only in memory.
  Visited = Prefs::GetInt(VisitedStrKey(), 0) == 1;
  WhantToVisit = Prefs::GetInt(WhantedStrKey(), 0) == 1;
}

void CountryData::ClearData() {
  Visited = false;
  WhantToVisit = false;
  // Deleting is enough, since a missing key loads as false. The own-colour entry and `color` are
  // left as they are.
  Prefs::DeleteKey(VisitedStrKey());
  Prefs::DeleteKey(WhantedStrKey());
  Prefs::Save();
}

void CountryData::SendMoveEvent() { MoveToCountry.Raise(); }
void CountryData::SendColorEvent() { ColorChanged.Raise(); }

}  // namespace GLD
