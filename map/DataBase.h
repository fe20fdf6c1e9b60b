// DataBase: the user data store. It owns the country catalogue (one CountryData per
// country), the current colour scheme of the map, the country-name table "translates" and
// the saved-country list, and keeps them in the stored preferences. Every stored
// preference key of the map subsystem is written here or in CountryData, spelt as the
// saved data has it (misspellings kept: existing preferences use them).
//
// Layering: map/ uses core/ and engine/ only; app/ builds the scenes that hold it.
//
// Lifecycle. The scene that holds the store sets `Data` (the catalogue) before the first
// frame. On its first run (Start) the first store becomes `Instance`, survives scene loads
// and initialises at once: the name table, the saved-country list, the scheme (a missing
// one, or one whose country colour has an alpha below 0.9, becomes the default scheme,
// Id 1), then each country's colour; then `IsInited` turns true and `OnInit` is raised,
// once. A later store removes its own component at its first run and never writes.
//
// Writing. The saved-country list and the scheme ("DEFAULT_SAVE_USER_DATA_LIST",
// "UserMapData") are written, with an explicit save, whenever they change through the
// operations below, at the end of a frame in which `CurrentToggle` was assigned directly,
// when the app pauses or quits, and when the store is disabled; so a killed app keeps all
// it had saved. Every other write states its save below.
//
// Bad stored data never stops initialisation: a stored value that cannot be read, a saved
// key that names no catalogue entry and a country missing from "translates" are logged
// (prefix "DataBase: ") and skipped.
//
// Main thread only. Static state (Instance, IsInited, the events) is reset by
// engine::Statics::ResetAll.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/device/Device.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/storage/Resources.h"
#include "map/CountryData.h"
#include "map/CountryDictionary.h"
#include "map/ToggleId.h"
#include "map/UserSavedCountryData.h"

namespace GLD {

class DataBase : public engine::Component {
 public:
  // ---- Constants: stored keys and resource names
  static constexpr const char DEFAULT_LANG[] = "EN";
  static constexpr const char DEFAULT_USER_MAP_DATA[] = "UserMapData";             // the scheme
  static constexpr const char DEFAULT_USER_COLOR_COUNTRY[] = "UserCountryColor";   // + key: own colour
  static constexpr const char DEFAULT_USER_NOTES[] = "UserNotes";                  // key + : notes
  static constexpr const char DEFAULT_USER_CONTRY_STATUS[] = "UserCountryStatus";  // suffix of the status keys
  static constexpr const char DEFAULT_USER_THEME[] = "UserTheme";                  // 1 night, 0 day
  static constexpr const char DEFAULT_SAVE_USER_DATA_LIST[] = "DEFAULT_SAVE_USER_DATA_LIST";  // the saved list
  static constexpr const char basic_filename[] = "translates";                     // the name table resource

  // ---- Static state
  static DataBase* Instance();  // the initialised store; none before its first run or once destroyed
  static bool IsInited();       // false until initialisation has ended, then true for the run
  // Raised once, when initialisation has ended. A waiter tests IsInited first, subscribes
  // only while it is false, and unsubscribes when called.
  static engine::Event<>& OnInit();
  // Raised with a country key when that country's colour was reset.
  static engine::Event<const std::string&>& RefreshCountryView();

  // ---- Fields (scene data; read by the operations below)
  UI::ToggleId CurrentToggle;  // the current scheme; assign through SetToggleValue
  engine::Color DefaultBackColor{0.8196079f, 0.9607844f, 1.0f, 1.0f};       // 209, 245, 255
  engine::Color DefaultCountryColor{0.5254902f, 0.7176471f, 0.4862745f, 1.0f};  // 134, 183, 124
  std::vector<CountryDictionary> Data;  // the catalogue, in its own order
  UserSavedCountryData userSavedCountryData;
  std::map<engine::SystemLanguage, std::string> languages{
      {engine::SystemLanguage::English, "EN"}, {engine::SystemLanguage::German, "DE"},
      {engine::SystemLanguage::Spanish, "ES"}, {engine::SystemLanguage::French, "FR"},
      {engine::SystemLanguage::Russian, "RU"}};
  std::shared_ptr<engine::TextAsset> translation;  // "translates"; none when missing

  // ---- Read-only properties
  int CountriesAmount() const { return static_cast<int>(Data.size()); }
  engine::Color BackColor() const { return CurrentToggle.BackColor; }
  engine::Color CountryColor() const { return CurrentToggle.CountryColor; }
  UI::ToggleId toggleId() const { return CurrentToggle; }  // a copy
  std::string Translation() const;  // the text of "translates"; "" when missing
  // The device language's code in `languages`, or DEFAULT_LANG: the name the panel, the
  // search and the lists display.
  std::string LanguageCode() const;
  static bool IsNightThemeOn();  // "UserTheme" holds 1
  UI::ToggleId DefaultScheme() const;  // {Id 1, no toggle, DefaultCountryColor, DefaultBackColor}

  // ---- Countries
  // The record of the first entry whose key equals `key` (case-sensitive); none when absent.
  std::shared_ptr<CountryData> GetCountryData(std::string_view key) const;
  // Every entry in catalogue order with its marks reloaded from the preferences, kept when
  // Visited (isVisited true) or WhantToVisit (false) is set.
  std::vector<std::shared_ptr<CountryData>> GetCountries(bool isVisited) const;

  // ---- Notes (key + "UserNotes")
  void SaveCountryNotes(const std::string& key, const std::string& notes);  // explicit save
  std::string LoadCountrynotes(const std::string& key) const;               // "" when none

  // ---- Saved-country list
  void AddUserDataStatus(const std::string& country);     // appended unless listed; written
  void RemoveUserDataStatus(const std::string& country);  // every equal key removed; written

  // ---- Colours
  // Stores the colour under "UserCountryColor" + name, gives it to the record and sets the
  // own-colour flag to 1, then an explicit save. Raises nothing; the list is not touched.
  void SavePlayerCountryColor(const std::string& countryName, const engine::Color& color);
  // The record takes its stored colour; without one (or with one that cannot be read) it
  // takes DefaultCountryColor when needToChangeDefault, else keeps its colour.
  void LoadPlayerCountryColor(const std::string& countryName, bool needToChangeDefault);
  // Deletes the stored colour, gives the record the scheme's country colour, writes the
  // own-colour flag 0 (no save) and raises RefreshCountryView.
  void ClearPrefsForCountry(const std::string& country);
  static void SendRequestCountryToRefresh(const std::string& country);  // raises RefreshCountryView

  // ---- Clear-all
  // For every catalogue country: deletes its photo files and photo count, its colour,
  // notes and marks (the marks written 0, the own-colour flag 0, HasNotes false) and raises
  // RefreshCountryView twice; keys listed but not in the catalogue lose the same stored
  // values. The list becomes empty; everything is written with one explicit save. The
  // scheme, the theme and the sound settings stay.
  void ClearData();

  // ---- Scheme and theme
  void SetToggleValue(const UI::ToggleId& toggle);  // CurrentToggle = toggle; written
  void SetDefaultColor();                           // CurrentToggle = DefaultScheme(); written
  static void SaveThemeStatus(int status);          // "UserTheme" = status, explicit save

 protected:
  void Start() override;
  void AfterUpdate() override;
  void OnDisable() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  // True only on the store that became Instance; a copy (clone) starts false.
  struct StoreFlag {
    bool on = false;
    StoreFlag() = default;
    StoreFlag(const StoreFlag&) {}
    StoreFlag& operator=(const StoreFlag&) { return *this; }
  };

  void Initialise();
  void CheckNameTable() const;
  void WriteSavedState();  // the list and the scheme, then an explicit save
  void ClearCountry(const std::string& key);

  StoreFlag isStore_;
  UI::ToggleId writtenScheme_;  // the scheme as last written
};

}  // namespace GLD
