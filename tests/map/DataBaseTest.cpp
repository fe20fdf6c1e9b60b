// The user data store: first run, round trips through restarts and kills, the scheme
// rules, corrupt preferences, the colour rules at start, clear-all, the second copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "map/DataBase.h"
#include "map/ImageDownloader.h"
#include "map/PhotoController.h"

namespace {

using engine::Color;
using engine::Prefs;
using GLD::DataBase;
using storetest::LogLines;
using storetest::StoreTest;
namespace fs = std::filesystem;

// These are 134, 183, 124 and, below, 209, 245, 255 divided by 255, rounded to float. The tests
// compare them exactly, and the stored scheme text expected further down spells out the same
// digits, so a changed default has to change in both places.
const Color kDefaultCountry{0.5254902f, 0.7176471f, 0.4862745f, 1.0f};
const Color kDefaultBack{0.8196079f, 0.9607844f, 1.0f, 1.0f};
// Sand and sea differ from both defaults, so finding one of them in a record shows where the
// colour came from. Their alpha of 1 also lets a scheme built from them pass the opacity rule when
// it is loaded again.
const Color kSand{0.9019608f, 0.7686275f, 0.572549f, 1.0f};
const Color kSea{0.1098039f, 0.1647059f, 0.2588235f, 1.0f};

// Keeps the order of the records, so comparing the result with a list checks membership and order
// at once. Each pointer is dereferenced, so the records must not be null.
std::vector<std::string> Keys(const std::vector<std::shared_ptr<GLD::CountryData>>& records) {
  std::vector<std::string> keys;
  for (const auto& r : records) keys.push_back(r->key);
  return keys;
}

// Counts raises of the store's static events while it lives.
struct EventCounter {
  int inits = 0;
  std::vector<std::string> refreshed;
  // The events are static and outlive this object, and the handlers capture its address; the
  // destructor has to take them off again. Create the counter before the store starts to see the
  // init event, or after some setup to leave that setup's refreshes uncounted.
  EventCounter() {
    DataBase::OnInit().Add(this, this, [this] { ++inits; });
    DataBase::RefreshCountryView().Add(this, this, [this](const std::string& key) { refreshed.push_back(key); });
  }
  ~EventCounter() {
    DataBase::OnInit().Remove(this, this);
    DataBase::RefreshCountryView().Remove(this, this);
  }
  int RefreshesOf(const std::string& key) const {
    int n = 0;
    for (const auto& k : refreshed) n += k == key;
    return n;
  }
};

TEST_F(StoreTest, FirstRunStartsEmptyWithTheDefaultSchemeAndAnnouncesOnce) {
  EventCounter events;
  auto* object = engine::Object::Create("DataBase");
  auto* store = object->AddComponent<DataBase>();
  // The catalogue goes in between adding the component and the first frame, because initialisation
  // runs in that frame and colours these entries. Until then IsInited() is false and Instance() is
  // null.
  store->Data = GLD::CountryDictionary::LoadCatalogue("countries");
  EXPECT_FALSE(DataBase::IsInited());
  EXPECT_EQ(DataBase::Instance(), nullptr);
  Frames(1);

  EXPECT_TRUE(DataBase::IsInited());
  EXPECT_EQ(DataBase::Instance(), store);
  EXPECT_TRUE(object->SurvivesSceneLoads());
  EXPECT_EQ(events.inits, 1);
  EXPECT_TRUE(store->userSavedCountryData.SavedCountry.empty());
  EXPECT_EQ(store->CurrentToggle.Id, 1);
  EXPECT_FALSE(store->CurrentToggle.Toggle);
  EXPECT_EQ(store->CountryColor(), kDefaultCountry);
  EXPECT_EQ(store->BackColor(), kDefaultBack);
  EXPECT_EQ(store->CountriesAmount(), 4);
  for (const auto& entry : store->Data) EXPECT_EQ(entry.data->color, kDefaultCountry) << entry.key;
  EXPECT_NE(store->Translation().find("\"FR\": {"), std::string::npos);
  EXPECT_FALSE(DataBase::IsNightThemeOn());
  EXPECT_TRUE(log.errors.empty());
  EXPECT_TRUE(log.warnings.empty());

  // More frames must neither announce the store again nor write the list: a first run without
  // changes leaves its key absent, not stored as an empty list.
  Frames(5);
  EXPECT_EQ(events.inits, 1);
  EXPECT_FALSE(Prefs::HasKey(DataBase::DEFAULT_SAVE_USER_DATA_LIST));  // nothing changed yet
}

TEST_F(StoreTest, MarksNotesColoursListAndSchemeSurviveARestart) {
  auto* store = StartStore();
  auto af = store->GetCountryData("AF");
  af->Visited = true;
  // Setting Visited changes only the record in memory. This call stores the marks, and
  // GetCountries() reads them back from there.
  af->SaveVisitedAndWishData();
  auto de = store->GetCountryData("DE");
  de->WhantToVisit = true;
  de->SaveVisitedAndWishData();
  store->SaveCountryNotes("AF", "Kabul in spring\nline two");
  store->SavePlayerCountryColor("AF", Color(0.25f, 0.5f, 0.75f, 1.0f));
  store->AddUserDataStatus("AF");
  store->AddUserDataStatus("DE");
  // The values are the scheme's id, its toggle object, the country colour and the background
  // colour, in that order. Setting the scheme after AF's colour was picked also shows that a
  // country's own colour outlives a scheme change.
  store->SetToggleValue({5, nullptr, kSea, kSand});
  DataBase::SaveThemeStatus(1);

  store = Restart();
  EXPECT_EQ(store->userSavedCountryData.SavedCountry, (std::vector<std::string>{"AF", "DE"}));
  EXPECT_EQ(store->CurrentToggle.Id, 5);
  EXPECT_EQ(store->CountryColor(), kSea);
  EXPECT_EQ(store->BackColor(), kSand);
  EXPECT_EQ(store->GetCountryData("AF")->color, Color(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_FALSE(store->GetCountryData("AF")->IsColorDefault());
  EXPECT_EQ(store->GetCountryData("DE")->color, kDefaultCountry);  // listed, no colour of its own
  EXPECT_EQ(store->LoadCountrynotes("AF"), "Kabul in spring\nline two");
  EXPECT_EQ(store->LoadCountrynotes("DE"), "");
  EXPECT_EQ(Keys(store->GetCountries(true)), std::vector<std::string>{"AF"});
  EXPECT_EQ(Keys(store->GetCountries(false)), std::vector<std::string>{"DE"});
  EXPECT_TRUE(DataBase::IsNightThemeOn());
}

TEST_F(StoreTest, StoredFormsAreTheOnesSavedDataHas) {
  auto* store = StartStore();
  store->SavePlayerCountryColor("FR", Color(1.0f, 0.0f, 0.5f, 1.0f));
  store->AddUserDataStatus("FR");
  store->AddUserDataStatus("US");
  EXPECT_EQ(Prefs::GetString("UserCountryColorFR"), R"({"r":1,"g":0,"b":0.5,"a":1})");
  // The flag reads the other way round from its name: 1 means the country has a colour of its own,
  // and ClearPrefsForCountry() sets it back to 0. The fallback -1 tells a missing flag from a
  // stored one.
  EXPECT_EQ(Prefs::GetInt("FRIsColorDefUserCountryStatus", -1), 1);
  EXPECT_EQ(Prefs::GetString("DEFAULT_SAVE_USER_DATA_LIST"), R"({"SavedCountry":["FR","US"]})");
  EXPECT_EQ(Prefs::GetString("UserMapData"),
            R"({"Id":1,"Toggle":{"instanceID":0},"CountryColor":{"r":0.5254902,"g":0.7176471,"b":0.4862745,"a":1},)"
            R"("BackColor":{"r":0.8196079,"g":0.9607844,"b":1,"a":1}})");
}

// Each change is on disk as soon as it is made: a kill right after it loses nothing.
TEST_F(StoreTest, AKilledAppKeepsEveryChangeItHadMade) {
  // change runs on one store and check on the store started after the kill, so check can see only
  // what reached the disk. Both are plain function pointers: the lambdas cannot capture, and
  // whatever they use must be a constant or come from the store.
  struct Case {
    const char* what;
    void (*change)(DataBase&);
    void (*check)(DataBase&);
  };
  const Case cases[] = {
      {"added to the list", [](DataBase& s) { s.AddUserDataStatus("US"); },
       [](DataBase& s) { EXPECT_EQ(s.userSavedCountryData.SavedCountry, std::vector<std::string>{"US"}); }},
      {"removed from the list",
       [](DataBase& s) {
         // Two keys go in and one comes out, so the file must move from US, to US and FR, to FR
         // alone. An emptied list or a lost removal would both show.
         s.AddUserDataStatus("US");
         s.AddUserDataStatus("FR");
         s.RemoveUserDataStatus("US");
       },
       [](DataBase& s) { EXPECT_EQ(s.userSavedCountryData.SavedCountry, std::vector<std::string>{"FR"}); }},
      {"scheme set", [](DataBase& s) { s.SetToggleValue({3, nullptr, kSand, kSea}); },
       [](DataBase& s) { EXPECT_EQ(s.CurrentToggle.Id, 3); }},
      {"scheme assigned to the field",
       [](DataBase& s) {
         s.CurrentToggle = {4, nullptr, kSand, kSea};
         engine::World::Step(1.0 / 60.0);  // the end of the frame writes it
       },
       [](DataBase& s) {
         EXPECT_EQ(s.CurrentToggle.Id, 4);
         EXPECT_EQ(s.CountryColor(), kSand);
       }},
      {"default scheme set",
       [](DataBase& s) {
         // Scheme 3 is stored first because a store with nothing saved also starts with scheme 1.
         // If the write of the default were lost, the restarted store would come back with 3.
         s.SetToggleValue({3, nullptr, kSand, kSea});
         s.SetDefaultColor();
       },
       [](DataBase& s) { EXPECT_EQ(s.CurrentToggle.Id, 1); }},
      {"colour picked, country never listed",
       [](DataBase& s) { s.SavePlayerCountryColor("DE", kSand); },
       [](DataBase& s) { EXPECT_EQ(s.GetCountryData("DE")->color, kSand); }},
      {"app paused after a field change",
       [](DataBase& s) {
         s.userSavedCountryData.AddData("AF");  // behind the store's back
         engine::World::SendPause(true);
       },
       [](DataBase& s) { EXPECT_EQ(s.userSavedCountryData.SavedCountry, std::vector<std::string>{"AF"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World::Reset();
    std::error_code ec;
    // Each case starts from an empty store. The -wal and -shm files are SQLite's side files; a
    // write-ahead log left behind could hold the previous case's data. The error code keeps a file
    // that is not there from throwing.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(prefsPath + suffix, ec);
    Roots();
    DataBase* store = StartStore();
    c.change(*store);
    // The pointer is assigned again because the store from before the kill is gone; the check must
    // use the new one.
    store = KillAndStart();
    c.check(*store);
  }
}

TEST_F(StoreTest, WithoutAWriteAKillLosesTheChangeTheRestartWouldKeep) {
  // The control for the kill cases above: a change the store does not see reaches the
  // file only at quit.
  auto* store = StartStore();
  store->userSavedCountryData.AddData("AF");
  store = KillAndStart();
  EXPECT_TRUE(store->userSavedCountryData.SavedCountry.empty());
  // The first AF was lost with the kill, so it is added again. After the normal restart its
  // presence can only come from the write at quit.
  store->userSavedCountryData.AddData("AF");
  store = Restart();
  EXPECT_EQ(store->userSavedCountryData.SavedCountry, std::vector<std::string>{"AF"});
}

// Only the country colour's alpha decides: 0.89 falls back to scheme 1 and 0.9 is kept, so the
// limit itself is accepted. Falling back for a low alpha is silent, while text or a type that
// cannot be read as a scheme is logged as an error.
TEST_F(StoreTest, AStoredSchemeIsUsedOnlyWhenReadableAndItsCountryColourNearlyOpaque) {
  struct Case {
    const char* stored;  // nullptr: the key is missing; "#int": stored as an int
    int id;              // the resulting scheme
    bool logged;
  };
  const Case cases[] = {
      {nullptr, 1, false},
      {R"({"Id":3,"CountryColor":{"r":0.9,"g":0.7,"b":0.5,"a":0.89},"BackColor":{"r":1,"g":1,"b":1,"a":1}})", 1, false},
      {R"({"Id":3,"CountryColor":{"r":0.9,"g":0.7,"b":0.5,"a":0.9},"BackColor":{"r":1,"g":1,"b":1,"a":1}})", 3, false},
      {R"({"Id":0,"Toggle":{"instanceID":0},"CountryColor":{"r":0,"g":0,"b":0,"a":0},"BackColor":{"r":0,"g":0,"b":0,"a":0}})", 1, false},
      {R"({"Id":7})", 1, false},  // no country colour: alpha 0
      {"not json", 1, true},
      {"[1,2]", 1, true},
      {"#int", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    engine::World::Reset();
    Roots();
    // Converted to std::string because comparing two const char pointers would compare addresses.
    // The null test has to come first, since building a string from null is undefined.
    if (c.stored && std::string(c.stored) == "#int")
      Prefs::SetInt("UserMapData", 3);
    else if (c.stored)
      Prefs::SetString("UserMapData", c.stored);
    else
      Prefs::DeleteKey("UserMapData");
    DataBase* store = StartStore();
    EXPECT_TRUE(DataBase::IsInited());
    EXPECT_EQ(store->CurrentToggle.Id, c.id);
    // A refused scheme is replaced as a whole. The low-alpha case stores a readable white
    // background, yet the default background is expected, so the two colours are not mixed from
    // different sources.
    if (c.id == 1) {
      EXPECT_EQ(store->CountryColor(), kDefaultCountry);
      EXPECT_EQ(store->BackColor(), kDefaultBack);
    } else {
      EXPECT_EQ(store->CountryColor(), Color(0.9f, 0.7f, 0.5f, 0.9f));
    }
    EXPECT_EQ(LogLines::Contains(log.errors, "stored scheme"), c.logged);
  }
}

TEST_F(StoreTest, CorruptStoredDataIsLoggedAndSkippedAndTheStoreStillInitialises) {
  // From these six elements AF, ZZ and DE remain. The number 5, the second AF and the empty string
  // are dropped with one error each. ZZ stays listed although the catalogue lacks it and earns
  // only a warning.
  Prefs::SetString("DEFAULT_SAVE_USER_DATA_LIST", R"({"SavedCountry":["AF",5,"AF","ZZ","DE",""]})");
  Prefs::SetString("UserCountryColorAF", "{\"r\":1,");
  Prefs::SetString("UserCountryColorDE", R"({"r":0.1,"g":0.2,"b":0.3,"a":1})");
  EventCounter events;
  DataBase* store = StartStore();
  EXPECT_TRUE(DataBase::IsInited());
  EXPECT_EQ(events.inits, 1);
  EXPECT_EQ(store->userSavedCountryData.SavedCountry, (std::vector<std::string>{"AF", "ZZ", "DE"}));
  EXPECT_EQ(store->GetCountryData("AF")->color, kDefaultCountry);  // unreadable colour
  EXPECT_EQ(store->GetCountryData("DE")->color, Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_TRUE(LogLines::Contains(log.errors, "stored colour of AF"));
  EXPECT_TRUE(LogLines::Contains(log.warnings, "ZZ is not in the catalogue"));
  EXPECT_EQ(log.errors.size(), 1u + 3u);  // the colour, and the three dropped list elements

  // Text that is not JSON, a list of the wrong type and an object without the list each lose the
  // whole list, unlike a single bad element, which is dropped alone. An empty object is an error
  // too, whereas the absent key of a first run is not.
  for (const char* list : {"garbage", R"({"SavedCountry":"AF"})", "{}"}) {
    SCOPED_TRACE(list);
    engine::World::Reset();
    Roots();
    Prefs::SetString("DEFAULT_SAVE_USER_DATA_LIST", list);
    store = StartStore();
    EXPECT_TRUE(DataBase::IsInited());
    EXPECT_TRUE(store->userSavedCountryData.SavedCountry.empty());
    EXPECT_TRUE(LogLines::Contains(log.errors, "saved-country list cannot be read"));
  }
}

TEST_F(StoreTest, AMissingOrIncompleteNameTableIsLoggedAndTheStoreStillInitialises) {
  fs::remove(dir / "Resources/translates.json");
  DataBase* store = StartStore();
  EXPECT_TRUE(DataBase::IsInited());
  EXPECT_EQ(store->Translation(), "");
  EXPECT_TRUE(LogLines::Contains(log.errors, "\"translates\" is missing"));

  engine::World::Reset();
  // FR and AF have only an English name and cause no warning, so a country counts as named once it
  // has an object here; the other languages are not demanded at start.
  dir.Put("Resources/translates.json", R"({"FR": {"EN": "France"}, "AF": {"EN": "Afghanistan"}, "US": "USA"})");
  Roots();
  store = StartStore();
  EXPECT_TRUE(DataBase::IsInited());
  EXPECT_EQ(log.warnings.size(), 2u);  // DE missing, US not an object
  EXPECT_TRUE(LogLines::Contains(log.warnings, "DE has no names"));
  EXPECT_TRUE(LogLines::Contains(log.warnings, "US has no names"));
}

// A stored colour is applied at start when the country is listed or its flag is 1. All four keys
// first get the same colour, then DE loses its own, which leaves one country for each combination
// that matters.
TEST_F(StoreTest, AtStartListedCountriesAndOwnColouredOnesTakeTheirStoredColour) {
  const Color stored(0.2f, 0.4f, 0.6f, 1.0f);
  for (const char* key : {"FR", "AF", "US", "DE"})
    Prefs::SetString(std::string("UserCountryColor") + key, R"({"r":0.2,"g":0.4,"b":0.6,"a":1})");
  Prefs::DeleteKey("UserCountryColorDE");
  Prefs::SetString("DEFAULT_SAVE_USER_DATA_LIST", R"({"SavedCountry":["FR","DE"]})");
  Prefs::SetInt("USIsColorDefUserCountryStatus", 1);  // own colour, never listed
  Prefs::SetInt("AFIsColorDefUserCountryStatus", 0);  // panel opened, follows the scheme
  DataBase* store = StartStore();
  EXPECT_EQ(store->GetCountryData("FR")->color, stored);           // listed, stored colour
  EXPECT_EQ(store->GetCountryData("DE")->color, kDefaultCountry);  // listed, no colour
  EXPECT_EQ(store->GetCountryData("US")->color, stored);           // flag 1
  EXPECT_EQ(store->GetCountryData("AF")->color, kDefaultCountry);  // flag 0, not listed
  // Nothing here stored a flag for FR, and a missing one reads as 0. Applying the colour of a
  // listed country must not turn its flag to 1.
  EXPECT_EQ(Prefs::GetInt("FRIsColorDefUserCountryStatus", 0), 0);  // flags are left as stored
}

TEST_F(StoreTest, TheListHoldsEachKeyOnceAndComparesKeysCaseSensitively) {
  DataBase* store = StartStore();
  store->AddUserDataStatus("AF");
  store->AddUserDataStatus("AF");
  // The list takes any key without asking the catalogue, so "af" becomes a second entry beside
  // "AF". Adding a key twice or removing one that is not listed changes nothing.
  store->AddUserDataStatus("af");
  store->RemoveUserDataStatus("DE");
  EXPECT_EQ(store->userSavedCountryData.SavedCountry, (std::vector<std::string>{"AF", "af"}));
  store->RemoveUserDataStatus("af");
  EXPECT_EQ(store->userSavedCountryData.SavedCountry, std::vector<std::string>{"AF"});
  // An unknown key gives null, so code that takes keys from the list must test the result before
  // using it: the list can hold keys the catalogue lacks.
  EXPECT_EQ(store->GetCountryData("af"), nullptr);
  EXPECT_EQ(store->GetCountryData("AF")->key, "AF");
}

TEST_F(StoreTest, GetCountriesReloadsTheMarksAndKeepsCatalogueOrder) {
  DataBase* store = StartStore();
  for (const char* key : {"DE", "FR", "US"}) {  // marked in another order than the catalogue's
    auto c = store->GetCountryData(key);
    c->Visited = true;
    c->SaveVisitedAndWishData();
  }
  // US was saved as visited just above; a stored 2 takes that back, because only 1 counts as
  // marked. That leaves FR and DE, in catalogue order although DE was marked first.
  Prefs::SetInt("USVisitedUserCountryStatus", 2);
  store->GetCountryData("AF")->Visited = true;  // in memory only: replaced by the stored 0
  EXPECT_EQ(Keys(store->GetCountries(true)), (std::vector<std::string>{"FR", "DE"}));
  EXPECT_FALSE(store->GetCountryData("AF")->Visited);
  EXPECT_TRUE(store->GetCountries(false).empty());
}

TEST_F(StoreTest, NightThemeIsAStoredOne) {
  // The value -99 is reserved for the missing key, so it cannot be used as a stored value in this
  // table. The cases run before a store is started: the theme is read from the preferences at the
  // call.
  struct Case {
    int stored;  // -99: missing
    bool night;
  };
  for (const Case c : {Case{-99, false}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    if (c.stored == -99)
      Prefs::DeleteKey("UserTheme");
    else
      Prefs::SetInt("UserTheme", c.stored);
    EXPECT_EQ(DataBase::IsNightThemeOn(), c.night) << c.stored;
  }
  DataBase* store = StartStore();
  store->SaveThemeStatus(1);
  store = KillAndStart();
  EXPECT_TRUE(DataBase::IsNightThemeOn());
}

TEST_F(StoreTest, TheDeviceLanguagePicksTheNameCode) {
  DataBase* store = StartStore();
  struct Case {
    engine::SystemLanguage language;
    const char* code;
  };
  using L = engine::SystemLanguage;
  for (const Case c : {Case{L::English, "EN"}, Case{L::German, "DE"}, Case{L::Spanish, "ES"}, Case{L::French, "FR"},
                       Case{L::Russian, "RU"}, Case{L::Italian, "EN"}, Case{L::Unknown, "EN"}}) {
    // The language changes while the same store keeps running, so the code must be worked out at
    // each call and not remembered from the start. Languages without a code of their own get EN.
    engine::Application::SetSystemLanguage(c.language);
    EXPECT_EQ(store->LanguageCode(), c.code) << engine::SystemLanguageName(c.language);
  }
}

TEST_F(StoreTest, ResettingAColourTakesTheSchemeColourAndAsksTheMapToRefresh) {
  DataBase* store = StartStore();
  // With the default scheme, a reset to the scheme's colour and a reset to the default country
  // colour would look alike. Sand as the scheme colour keeps them apart.
  store->SetToggleValue({2, nullptr, kSand, kDefaultBack});
  store->SavePlayerCountryColor("FR", kSea);
  EXPECT_EQ(store->GetCountryData("FR")->color, kSea);
  // Created after the colour was picked, so only the reset and the explicit request are counted.
  // The reset raises the event for FR by itself; its caller need not ask for a refresh.
  EventCounter events;
  store->ClearPrefsForCountry("FR");
  EXPECT_FALSE(Prefs::HasKey("UserCountryColorFR"));
  EXPECT_EQ(Prefs::GetInt("FRIsColorDefUserCountryStatus", -1), 0);
  EXPECT_EQ(store->GetCountryData("FR")->color, kSand);
  DataBase::SendRequestCountryToRefresh("US");
  EXPECT_EQ(events.refreshed, (std::vector<std::string>{"FR", "US"}));
}

class ClearAllTest : public StoreTest {
 protected:
  // A country with everything a user can store, photos included.
  void Fill(DataBase& store, const std::string& key, int photos) {
    // The key must be in the catalogue, as the record is used without a null test. All three
    // fields are set before the save, which stores the marks as they are at that moment.
    auto c = store.GetCountryData(key);
    c->Visited = true;
    c->WhantToVisit = true;
    c->HasNotes = true;
    c->SaveVisitedAndWishData();
    store.SaveCountryNotes(key, "notes of " + key);
    store.SavePlayerCountryColor(key, kSea);
    // For a key of two capital letters the id is the first code followed by the second in three
    // digits: AF gives 65 and 070, so 65070. The photo count is stored under that id, and deletion
    // covers only indices below the count, so the count must match the files written here.
    const int id = GLD::UI::PhotoController::GetCountryId(key);
    Prefs::SetInt(GLD::UI::PhotoController::GetCountryPrefsKey(id), photos);
    for (int i = 0; i < photos; ++i) PutPhoto(id, i);
  }
  void PutPhoto(int id, int index) {
    for (auto size : {ImagePicking::PhotoSize::BIG, ImagePicking::PhotoSize::SMALL, ImagePicking::PhotoSize::ICON}) {
      const std::string path = ImagePicking::ImageDownloader::PhotoPath(size, id, index);
      // The unnamed stream is closed at the end of this statement, so the file is complete before
      // anything looks for it.
      std::ofstream(path) << "jpeg";
    }
  }
  static bool HasPhoto(int id, int index) {
    return fs::exists(ImagePicking::ImageDownloader::PhotoPath(ImagePicking::PhotoSize::SMALL, id, index));
  }
  // `colour`: the record's colour (the scheme's right after the clear-all; after a restart
  // the default country colour, as for every country without its own).
  void ExpectCleared(DataBase& store, const std::string& key, const Color& colour) {
    SCOPED_TRACE(key);
    auto c = store.GetCountryData(key);
    EXPECT_FALSE(c->Visited);
    EXPECT_FALSE(c->WhantToVisit);
    EXPECT_FALSE(c->HasNotes);
    EXPECT_EQ(c->color, colour);
    // Marks and the colour flag must be stored as 0, not removed, and the fallback -1 makes a
    // missing key fail. The colour, the notes and the photo count must lose their keys altogether.
    EXPECT_EQ(Prefs::GetInt(key + "VisitedUserCountryStatus", -1), 0);
    EXPECT_EQ(Prefs::GetInt(key + "WhantedUserCountryStatus", -1), 0);
    EXPECT_EQ(Prefs::GetInt(key + "IsColorDefUserCountryStatus", -1), 0);
    EXPECT_FALSE(Prefs::HasKey("UserCountryColor" + key));
    EXPECT_FALSE(Prefs::HasKey(key + "UserNotes"));
    const int id = GLD::UI::PhotoController::GetCountryId(key);
    EXPECT_FALSE(Prefs::HasKey(GLD::UI::PhotoController::GetCountryPrefsKey(id)));
    EXPECT_FALSE(HasPhoto(id, 0));
  }
};

TEST_F(ClearAllTest, ClearsEveryCountryOfTheCatalogueListedOrNotAndNothingElse) {
  DataBase* store = StartStore();
  store->SetToggleValue({2, nullptr, kSand, kDefaultBack});
  Fill(*store, "AF", 2);
  Fill(*store, "US", 1);  // a colour and marks stored, never on the list
  store->AddUserDataStatus("AF");
  // ZZ can be reached only through the list, and US only through the catalogue. Clear-all
  // therefore has to cover both, or one of them would keep its colour and notes.
  store->AddUserDataStatus("ZZ");  // listed, not in the catalogue
  Prefs::SetString("UserCountryColorZZ", R"({"r":1,"g":1,"b":1,"a":1})");
  Prefs::SetString("ZZUserNotes", "gone too");
  PutPhoto(12345, 0);  // not a catalogue country's id
  DataBase::SaveThemeStatus(1);
  Prefs::SetFloat("SOUND_GENERAL_VALUE", 0.5f);
  Prefs::SetInt("SOUND_MUSIC_ENABLED", 0);

  EventCounter events;
  store->ClearData();

  for (const char* key : {"FR", "AF", "US", "DE"}) {
    ExpectCleared(*store, key, kSand);
    // Each catalogue country is announced twice, even FR and DE, which had nothing stored. A
    // handler of this event must cope with being called again for the same key.
    EXPECT_EQ(events.RefreshesOf(key), 2) << key;
  }
  EXPECT_FALSE(HasPhoto(GLD::UI::PhotoController::GetCountryId("AF"), 1));
  EXPECT_FALSE(Prefs::HasKey("UserCountryColorZZ"));
  EXPECT_FALSE(Prefs::HasKey("ZZUserNotes"));
  EXPECT_TRUE(store->userSavedCountryData.SavedCountry.empty());
  EXPECT_TRUE(HasPhoto(12345, 0));
  // The scheme, the theme and the sound settings are not country data and must outlast the
  // clear-all.
  EXPECT_EQ(store->CurrentToggle.Id, 2);
  EXPECT_TRUE(DataBase::IsNightThemeOn());
  EXPECT_EQ(Prefs::GetFloat("SOUND_GENERAL_VALUE"), 0.5f);
  EXPECT_EQ(Prefs::GetInt("SOUND_MUSIC_ENABLED", -1), 0);

  store = KillAndStart();  // all of it was saved
  EXPECT_TRUE(store->userSavedCountryData.SavedCountry.empty());
  for (const char* key : {"AF", "US"}) ExpectCleared(*store, key, kDefaultCountry);
  EXPECT_EQ(store->CurrentToggle.Id, 2);
}

// An empty list must not end the clear-all early, since a country can hold photos and a colour
// without being listed. No scheme was set, so the scheme's colour is the default here.
TEST_F(ClearAllTest, WithAnEmptyListPhotosAndOwnColoursGoAsWell) {
  DataBase* store = StartStore();
  Fill(*store, "DE", 3);
  store->ClearData();
  ExpectCleared(*store, "DE", kDefaultCountry);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(HasPhoto(GLD::UI::PhotoController::GetCountryId("DE"), i));
}

TEST_F(StoreTest, ASecondStoreRemovesItselfAndWritesNothing) {
  EventCounter events;
  DataBase* first = StartStore();
  first->AddUserDataStatus("FR");
  // Both texts are taken after the first store's last change, so any later difference would have
  // to come from the copy.
  const std::string list = Prefs::GetString("DEFAULT_SAVE_USER_DATA_LIST");
  const std::string scheme = Prefs::GetString("UserMapData");

  engine::SceneManager::SetBuildOrder({{"Empty", [] {}},
                                       {"Later", [] {
                                          // The copy gets a scheme and a list unlike the stored
                                          // ones before its first frame. If it saved anything, the
                                          // stored texts would no longer match.
                                          auto* copy = engine::Object::Create("Copy")->AddComponent<DataBase>();
                                          copy->CurrentToggle = {9, nullptr, kSand, kSea};
                                          copy->userSavedCountryData.AddData("US");
                                        }}});
  engine::SceneManager::LoadScene(1);
  Frames(2);
  auto* copyObject = engine::Object::Find("Copy");
  ASSERT_NE(copyObject, nullptr);  // its object stays
  EXPECT_EQ(copyObject->GetComponent<DataBase>(), nullptr);
  EXPECT_EQ(DataBase::Instance(), first);
  EXPECT_EQ(events.inits, 1);
  EXPECT_EQ(Prefs::GetString("DEFAULT_SAVE_USER_DATA_LIST"), list);
  EXPECT_EQ(Prefs::GetString("UserMapData"), scheme);

  // Leaving the scene destroys the copy's object, which is another moment when it could write or
  // clear the shared instance. The first store stays because its object survives scene loads.
  engine::SceneManager::LoadScene(0);  // the copy's object goes; the store stays
  Frames(1);
  EXPECT_EQ(DataBase::Instance(), first);
  EXPECT_EQ(Prefs::GetString("UserMapData"), scheme);
}

}  // namespace
