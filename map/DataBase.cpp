/*
 * Loads the map's user data from the preferences into memory at start-up and writes it back as it
 * changes. The country list and the scheme go out together through WriteSavedState, while colours,
 * notes and marks each have their own preference key built from the country key. Start elects one
 * store and runs Initialise, which must finish before other code relies on the colours or the
 * list. The isStore_ flag guards the calls to WriteSavedState outside ClearData, so a component
 * that lost the election does not overwrite the saved data. Views follow country resets through
 * the static RefreshCountryView event.
 */
#include "map/DataBase.h"

#include <optional>
#include <tuple>
#include <unordered_set>

#include "engine/format/JsonNode.h"
#include "engine/format/JsonRecord.h"
#include "engine/base/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/base/Statics.h"
#include "map/ImageDownloader.h"
#include "map/PhotoController.h"

namespace GLD {

using engine::Prefs;

// ---- Stored forms ------------------------------------------------------------------
// The colour, the scheme and its toggle reference as the preferences hold them:
// {"r":..,"g":..,"b":..,"a":..} and {"Id":1,"Toggle":{"instanceID":0},"CountryColor":{..},"BackColor":{..}}.
namespace stored {

// Member names and the keys in DescribeJson are separate, so a member can be renamed freely, but
// changing a key string loses the values already stored under it.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};
inline auto DescribeJson(engine::JsonRecordOf<Colour>) {
  return std::tuple(engine::JsonField("r", &Colour::r), engine::JsonField("g", &Colour::g),
                    engine::JsonField("b", &Colour::b), engine::JsonField("a", &Colour::a));
}

// The engine keeps no object ids; the member is written for the form's sake, and no
// reader uses it.
struct Reference {
  int instanceID = 0;
};
inline auto DescribeJson(engine::JsonRecordOf<Reference>) {
  return std::tuple(engine::JsonField("instanceID", &Reference::instanceID));
}

// Toggle is written only as a placeholder: loading rebuilds the scheme from Id and the two colours
// and passes nullptr for the toggle.
struct Scheme {
  int Id = 0;
  Reference Toggle;
  Colour CountryColor;
  Colour BackColor;
};
inline auto DescribeJson(engine::JsonRecordOf<Scheme>) {
  return std::tuple(engine::JsonField("Id", &Scheme::Id), engine::JsonField("Toggle", &Scheme::Toggle),
                    engine::JsonField("CountryColor", &Scheme::CountryColor),
                    engine::JsonField("BackColor", &Scheme::BackColor));
}

Colour From(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }
engine::Color To(const Colour& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace stored

namespace {

const std::string kPrefix = "DataBase: ";

// State shared by the static accessors. It is kept in a function-local static, so it is built on
// first use and does not depend on the initialisation order of other source files.
struct StoreStatics {
  engine::Ref<DataBase> instance;
  bool isInited = false;
  engine::Event<> onInit;
  engine::Event<const std::string&> refreshCountryView;
};
StoreStatics& S() {
  static StoreStatics s;
  return s;
}
GL_STATIC_RESET([] { S() = StoreStatics{}; });

// The colour key puts the country last and the notes key puts it first: for "FR" they are
// "UserCountryColorFR" and "FRUserNotes". Swapping either order would orphan the stored values.
std::string ColourKey(std::string_view key) { return std::string(DataBase::DEFAULT_USER_COLOR_COUNTRY) + std::string(key); }
std::string NotesKey(std::string_view key) { return std::string(key) + DataBase::DEFAULT_USER_NOTES; }

// The toggle reference is left out on purpose of the comparison: it is not stored, so a scheme
// that differs only there needs no new write.
bool SameScheme(const UI::ToggleId& a, const UI::ToggleId& b) {
  return a.Id == b.Id && a.CountryColor == b.CountryColor && a.BackColor == b.BackColor;
}

}  // namespace

// ---- Static state --------------------------------------------------------------------

DataBase* DataBase::Instance() { return S().instance.get(); }
bool DataBase::IsInited() { return S().isInited; }
engine::Event<>& DataBase::OnInit() { return S().onInit; }
engine::Event<const std::string&>& DataBase::RefreshCountryView() { return S().refreshCountryView; }

// ---- Properties ----------------------------------------------------------------------

std::string DataBase::Translation() const { return translation ? translation->Text() : std::string(); }

// A device set to German gives "DE"; a language without an entry in the map gives "EN".
std::string DataBase::LanguageCode() const {
  auto it = languages.find(engine::Application::GetSystemLanguage());
  return it != languages.end() ? it->second : std::string(DEFAULT_LANG);
}

bool DataBase::IsNightThemeOn() { return Prefs::GetInt(DEFAULT_USER_THEME, 0) == 1; }

UI::ToggleId DataBase::DefaultScheme() const { return UI::ToggleId{1, nullptr, DefaultCountryColor, DefaultBackColor}; }

// ---- Lifecycle -----------------------------------------------------------------------

void DataBase::Start() {
  // Instance() is empty again once the first store is destroyed, so a store started after that
  // takes over instead of removing itself.
  if (Instance()) {
    engine::Object::Destroy(this);  // only the component; its object stays
    return;
  }
  // The flag may still be true from an earlier, destroyed store; clearing it makes waiters wait
  // for this store's own load.
  S().isInited = false;
  S().instance = this;
  // From here on the lifecycle hooks below may write. A duplicate that returned above keeps the
  // flag false, so its OnDisable cannot replace the saved list with its own unloaded one.
  isStore_.on = true;
  engine::Object::KeepAcrossLoads(&gameObject());
  Initialise();
}

void DataBase::AfterUpdate() {
  // Catches a scheme assigned to the field rather than through SetToggleValue.
  if (isStore_.on && !SameScheme(CurrentToggle, writtenScheme_)) WriteSavedState();
}

void DataBase::OnDisable() {
  if (isStore_.on) WriteSavedState();
}

void DataBase::OnPause(bool paused) {
  if (paused && isStore_.on) WriteSavedState();
}

void DataBase::OnQuit() {
  if (isStore_.on) WriteSavedState();
}

// ---- Initialisation ------------------------------------------------------------------

void DataBase::Initialise() {
  translation = engine::Resources::LoadText(basic_filename);
  CheckNameTable();

  userSavedCountryData = {};
  if (Prefs::HasKey(DEFAULT_SAVE_USER_DATA_LIST)) {
    std::string error;
    std::vector<std::string> dropped;
    // The call reports two levels of damage: an unreadable text gives no list at all, while single
    // bad entries are named in dropped and the rest of the list is kept.
    if (auto list = UserSavedCountryData::FromJson(Prefs::GetString(DEFAULT_SAVE_USER_DATA_LIST), &error,
                                                   &dropped)) {
      userSavedCountryData = std::move(*list);
      for (const std::string& what : dropped)
        engine::Debug::LogError(kPrefix + "the saved-country list holds " + what + "; skipped");
    } else {
      engine::Debug::LogError(kPrefix + "the saved-country list cannot be read (" + error +
                              "); starting with an empty list");
    }
  }

  // The default goes in first, so a missing key, unreadable text and a country colour with too low
  // an alpha all end with it and need no branch of their own.
  CurrentToggle = DefaultScheme();
  if (Prefs::HasKey(DEFAULT_USER_MAP_DATA)) {
    std::string error;
    if (auto scheme = engine::JsonRecord::FromJson<stored::Scheme>(Prefs::GetString(DEFAULT_USER_MAP_DATA),
                                                                  &error)) {
      // A stored record of zeros has alpha 0: such a scheme would hide every country.
      if (scheme->CountryColor.a >= 0.9f)
        CurrentToggle = UI::ToggleId{scheme->Id, nullptr, stored::To(scheme->CountryColor), stored::To(scheme->BackColor)};
    } else {
      engine::Debug::LogError(kPrefix + "the stored scheme cannot be read (" + error + "); using the default scheme");
    }
  }
  // Marks the loaded scheme as already written; without this the first AfterUpdate could see a
  // difference and save for nothing.
  writtenScheme_ = CurrentToggle;

  // This loop only reports. An unknown key stays in the list and is written back with it, so its
  // entry is not lost.
  for (const std::string& key : userSavedCountryData.SavedCountry)
    if (!GetCountryData(key))
      engine::Debug::LogWarning(kPrefix + "the saved country " + key + " is not in the catalogue; skipped");

  // A country with its own-colour flag set shows its stored colour even when it is not on
  // the list; otherwise its panel would take the scheme colour as its own on opening.
  for (const CountryDictionary& entry : Data) {
    // A catalogue entry may have no record; the loops that use the record directly have to test
    // for that.
    if (!entry.data) continue;
    if (userSavedCountryData.Contains(entry.key) || !entry.data->IsColorDefault())
      LoadPlayerCountryColor(entry.key, true);
    else
      entry.data->color = DefaultCountryColor;
  }

  // The flag is set before the event is raised, so a handler that tests IsInited already sees
  // true. Both come after the colour loop, so handlers find the countries in their final colours.
  S().isInited = true;
  S().onInit.Raise();
}

void DataBase::CheckNameTable() const {
  if (!translation) {
    engine::Debug::LogError(kPrefix + "the country-name table \"" + basic_filename + "\" is missing");
    return;
  }
  std::string error;
  // Parsed only to check the table; the tree is dropped on return, and readers get the raw text
  // through Translation().
  const engine::JsonNode names = engine::JsonNode::Parse(translation->Text(), &error);
  if (!names.IsObject()) {
    engine::Debug::LogError(kPrefix + "the country-name table \"" + basic_filename + "\" is not a JSON object" +
                            (error.empty() ? std::string() : ": " + error));
    return;
  }
  for (const CountryDictionary& entry : Data)
    if (!names[entry.key].IsObject())
      engine::Debug::LogWarning(kPrefix + "the country " + entry.key + " has no names in \"" + basic_filename + "\"");
}

// ---- Countries -----------------------------------------------------------------------

std::shared_ptr<CountryData> DataBase::GetCountryData(std::string_view key) const {
  // A linear scan in which the first match wins, so a second entry with the same key is never
  // reached. An empty result means either an unknown key or an entry without a record, and callers
  // treat both alike.
  for (const CountryDictionary& entry : Data)
    if (entry.key == key) return entry.data;
  return nullptr;
}

std::vector<std::shared_ptr<CountryData>> DataBase::GetCountries(bool isVisited) const {
  std::vector<std::shared_ptr<CountryData>> out;
  for (const CountryDictionary& entry : Data) {
    if (!entry.data) continue;
    // Reloading first makes the stored marks decide the filter rather than stale ones in memory.
    // It changes the shared records even though this method is const.
    entry.data->LoadVisitedAndWishData();
    if (isVisited ? entry.data->Visited : entry.data->WhantToVisit) out.push_back(entry.data);
  }
  return out;
}

// ---- Notes ---------------------------------------------------------------------------

void DataBase::SaveCountryNotes(const std::string& key, const std::string& notes) {
  Prefs::SetString(NotesKey(key), notes);
  Prefs::Save();
}

std::string DataBase::LoadCountrynotes(const std::string& key) const { return Prefs::GetString(NotesKey(key), ""); }

// ---- Saved-country list --------------------------------------------------------------

void DataBase::AddUserDataStatus(const std::string& country) {
  // AddData returns false for a country already listed, so a repeated add causes no write.
  if (userSavedCountryData.AddData(country) && isStore_.on) WriteSavedState();
}

void DataBase::RemoveUserDataStatus(const std::string& country) {
  if (userSavedCountryData.RemoveData(country) && isStore_.on) WriteSavedState();
}

// ---- Colours -------------------------------------------------------------------------

void DataBase::SavePlayerCountryColor(const std::string& countryName, const engine::Color& color) {
  Prefs::SetString(ColourKey(countryName), engine::JsonRecord::ToJson(stored::From(color)));
  // The preferences are written even when the key has no record; only the colour in memory is
  // skipped.
  if (auto data = GetCountryData(countryName)) data->color = color;
  // The flag goes out with the colour's save: a colour stored without it would show as the
  // scheme colour after a restart.
  Prefs::SetInt(CountryData::IsColorDefaultKeyOf(countryName), 1);
  Prefs::Save();
}

// An unreadable colour is logged and then falls through to the same ending as a missing one, so
// needToChangeDefault decides both cases.
void DataBase::LoadPlayerCountryColor(const std::string& countryName, bool needToChangeDefault) {
  auto data = GetCountryData(countryName);
  if (!data) return;
  const std::string key = ColourKey(countryName);
  if (Prefs::HasKey(key)) {
    std::string error;
    if (auto colour = engine::JsonRecord::FromJson<stored::Colour>(Prefs::GetString(key), &error)) {
      data->color = stored::To(*colour);
      return;
    }
    engine::Debug::LogError(kPrefix + "the stored colour of " + countryName + " cannot be read (" + error +
                            "); skipped");
  }
  if (needToChangeDefault) data->color = DefaultCountryColor;
}

void DataBase::ClearPrefsForCountry(const std::string& country) {
  Prefs::DeleteKey(ColourKey(country));
  // A reset country takes the current scheme's colour, whereas LoadPlayerCountryColor falls back
  // to DefaultCountryColor. The two differ as soon as the user picks another scheme.
  if (auto data = GetCountryData(country)) data->color = CurrentToggle.CountryColor;
  Prefs::SetInt(CountryData::IsColorDefaultKeyOf(country), 0);
  S().refreshCountryView.Raise(country);
}

void DataBase::SendRequestCountryToRefresh(const std::string& country) { S().refreshCountryView.Raise(country); }

// ---- Clear-all -----------------------------------------------------------------------

void DataBase::ClearData() {
  for (const CountryDictionary& entry : Data) {
    const int id = UI::PhotoController::GetCountryId(entry.key);
    const std::string countKey = UI::PhotoController::GetCountryPrefsKey(id);
    // Without a stored count there is nothing to tell ClearPhotos how many photos to delete, so
    // the country is passed over. The count has to be read before its key is deleted.
    if (!Prefs::HasKey(countKey)) continue;
    ImagePicking::ImageDownloader::ClearPhotos(id, Prefs::GetInt(countKey, 0));
    Prefs::DeleteKey(countKey);
  }
  // Every country of the catalogue, not only the listed ones: a country whose colour was
  // stored by opening its panel, but never saved to the list, loses its data too.
  for (const CountryDictionary& entry : Data)
    if (!userSavedCountryData.Contains(entry.key)) ClearCountry(entry.key);
  // The listed keys skipped by the loop above are cleared here through the callback, which also
  // reaches listed keys that have no catalogue entry.
  userSavedCountryData.ClearAllData([this](const std::string& key) { ClearCountry(key); });
  // Its closing Prefs::Save also covers the deletions and zeros written above, none of which saves
  // by itself.
  WriteSavedState();
}

void DataBase::ClearCountry(const std::string& key) {
  // This already raises RefreshCountryView, but at a moment when the marks and notes are still
  // set. The second raise at the end lets views read the fully cleared record.
  ClearPrefsForCountry(key);
  Prefs::DeleteKey(NotesKey(key));
  if (auto data = GetCountryData(key)) {
    data->HasNotes = false;
    data->Visited = false;
    data->WhantToVisit = false;
  }
  // Written as 0 and saved once at the end of the clear-all rather than per country.
  Prefs::SetInt(CountryData::VisitedStrKeyOf(key), 0);
  Prefs::SetInt(CountryData::WhantedStrKeyOf(key), 0);
  S().refreshCountryView.Raise(key);
}

// ---- Scheme and theme ----------------------------------------------------------------

void DataBase::SetToggleValue(const UI::ToggleId& toggle) {
  // Before Start has run, the assignment is not written, and Initialise then replaces it with the
  // stored or default scheme.
  CurrentToggle = toggle;
  if (isStore_.on) WriteSavedState();
}

void DataBase::SetDefaultColor() { SetToggleValue(DefaultScheme()); }

void DataBase::SaveThemeStatus(int status) {
  Prefs::SetInt(DEFAULT_USER_THEME, status);
  Prefs::Save();
}

// ---- Writing -------------------------------------------------------------------------

void DataBase::WriteSavedState() {
  const UI::ToggleId& t = CurrentToggle;
  stored::Scheme scheme{t.Id, {}, stored::From(t.CountryColor), stored::From(t.BackColor)};
  Prefs::SetString(DEFAULT_SAVE_USER_DATA_LIST, userSavedCountryData.ToJson());
  Prefs::SetString(DEFAULT_USER_MAP_DATA, engine::JsonRecord::ToJson(scheme));
  // Recording the written scheme stops AfterUpdate from writing it again at the end of the frame.
  writtenScheme_ = CurrentToggle;
  // The save also carries out earlier changes that were left unsaved, such as the flag set to 0 by
  // ClearPrefsForCountry.
  Prefs::Save();
}

}  // namespace GLD
