// The per-country record, the saved-country list record and the catalogue loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/base/Statics.h"
#include "map/CountryData.h"
#include "map/CountryDictionary.h"
#include "map/UserSavedCountryData.h"

namespace {

using engine::Prefs;
using GLD::CountryData;
using GLD::CountryDictionary;
using GLD::UserSavedCountryData;

// Checks three layers of country storage: one record's marks and colour flag against the
// preferences, the ordered list of saved keys with its JSON form, and the catalogue that creates
// records from a resource file. The record tests write preferences directly and read them through
// the record, or the other way round, so the stored format is held fixed and not just the round
// trip. Both fixtures reset the engine's global state around each test; the list tests work on
// plain objects and need no fixture.
class CountryDataTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Statics::ResetAll(); }
  void TearDown() override { engine::Statics::ResetAll(); }
};

TEST_F(CountryDataTest, StatusKeysAreSpeltAsTheSavedDataHasThem) {
  CountryData af("AF");
  EXPECT_EQ(af.IsColorDefaultKey(), "AFIsColorDefUserCountryStatus");
  EXPECT_EQ(af.VisitedStrKey(), "AFVisitedUserCountryStatus");
  // The spelling is part of the stored key. Changing it would leave marks already saved under this
  // name unread.
  EXPECT_EQ(af.WhantedStrKey(), "AFWhantedUserCountryStatus");
  EXPECT_EQ(af.color, engine::Color::white);
}

TEST_F(CountryDataTest, IsColorDefaultIsTheInverseOfTheOwnColourFlag) {
  CountryData af("AF");
  EXPECT_TRUE(af.IsColorDefault());  // missing reads as 0
  af.SetIsColorDefault(false);
  // The fallback of -1 tells a stored value from a missing key. Going back to the default colour
  // below must therefore write a 0, not delete the key.
  EXPECT_EQ(Prefs::GetInt("AFIsColorDefUserCountryStatus", -1), 1);
  EXPECT_FALSE(af.IsColorDefault());
  af.SetIsColorDefault(true);
  EXPECT_EQ(Prefs::GetInt("AFIsColorDefUserCountryStatus", -1), 0);
  Prefs::SetInt("AFIsColorDefUserCountryStatus", 2);  // anything but 0 is an own colour
  EXPECT_FALSE(af.IsColorDefault());
}

TEST_F(CountryDataTest, OnlyAStoredOneCountsAsAMark) {
  struct Case {
    int stored;
    bool mark;
  };
  // Unlike the colour flag, where 2 counts as set, a mark needs exactly 1. For the stored 2 both
  // marks start true in memory and must come out false.
  for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    CountryData af("AF");
    af.Visited = !c.mark;  // a mark in memory is replaced by the stored one
    af.WhantToVisit = !c.mark;
    Prefs::SetInt("AFVisitedUserCountryStatus", c.stored);
    Prefs::SetInt("AFWhantedUserCountryStatus", c.stored);
    af.LoadVisitedAndWishData();
    EXPECT_EQ(af.Visited, c.mark) << c.stored;
    EXPECT_EQ(af.WhantToVisit, c.mark) << c.stored;
  }
  // The text replaces the -1 left by the last case under the same key, and is not converted to the
  // number 1.
  Prefs::SetString("AFVisitedUserCountryStatus", "1");  // another type reads as the default
  CountryData af("AF");
  af.LoadVisitedAndWishData();
  EXPECT_FALSE(af.Visited);
}

TEST_F(CountryDataTest, MarksSaveAsOneOrZeroAndClearDeletesBoth) {
  CountryData de("DE");
  de.Visited = true;
  de.SaveVisitedAndWishData();
  EXPECT_EQ(Prefs::GetInt("DEVisitedUserCountryStatus", -1), 1);
  // The mark that was never set is written too, as 0, so one save settles both keys.
  EXPECT_EQ(Prefs::GetInt("DEWhantedUserCountryStatus", -1), 0);
  de.ClearData();
  EXPECT_FALSE(de.Visited);
  // HasKey is asked because loading can't tell a deleted key from a stored 0: both read as no
  // mark.
  EXPECT_FALSE(Prefs::HasKey("DEVisitedUserCountryStatus"));
  EXPECT_FALSE(Prefs::HasKey("DEWhantedUserCountryStatus"));
}

TEST_F(CountryDataTest, EventsReachTheirSubscribersAndNeedNone) {
  CountryData de("DE");
  de.SendMoveEvent();  // no subscriber: nothing happens
  de.SendColorEvent();
  int moves = 0, colours = 0;
  de.MoveToCountry.Add([&] { ++moves; });
  de.ColorChanged.Add([&] { ++colours; });
  de.SendMoveEvent();
  de.SendColorEvent();
  de.SendColorEvent();
  // One, not two: the event raised before anyone subscribed is not kept for later subscribers.
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(colours, 2);
}

TEST(UserSavedCountryData, KeysAreListedOnceInTheOrderAddedAndCompareCaseSensitively) {
  UserSavedCountryData list;
  EXPECT_TRUE(list.AddData("DE"));
  EXPECT_TRUE(list.AddData("AF"));
  // A key already listed is refused and keeps its first position. The lower-case key after it
  // counts as a different one.
  EXPECT_FALSE(list.AddData("DE"));
  EXPECT_TRUE(list.AddData("de"));
  EXPECT_EQ(list.SavedCountry, (std::vector<std::string>{"DE", "AF", "de"}));
  EXPECT_FALSE(list.RemoveData("FR"));
  EXPECT_TRUE(list.RemoveData("DE"));
  EXPECT_EQ(list.SavedCountry, (std::vector<std::string>{"AF", "de"}));

  std::vector<std::string> cleared;
  // The callback receives each key in list order, which lets the caller clear what it holds for
  // that country; the list ends up empty.
  list.ClearAllData([&](const std::string& key) { cleared.push_back(key); });
  EXPECT_EQ(cleared, (std::vector<std::string>{"AF", "de"}));
  EXPECT_TRUE(list.SavedCountry.empty());
}

TEST(UserSavedCountryData, StoredFormRoundTripsAndBadTextsAreRefusedOrFiltered) {
  UserSavedCountryData list;
  // An empty list still writes its array. The member matters, since an object without it is
  // refused below.
  EXPECT_EQ(list.ToJson(), R"({"SavedCountry":[]})");
  list.AddData("AF");
  list.AddData("DE");
  EXPECT_EQ(list.ToJson(), R"({"SavedCountry":["AF","DE"]})");
  auto back = UserSavedCountryData::FromJson(list.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->SavedCountry, list.SavedCountry);

  // Refused as a whole: no text, no JSON, a root that is not an object, and a member that is
  // missing or not an array. Each must also fill in the error text.
  for (const char* bad : {"", "garbage", "[]", "{}", R"({"SavedCountry":"AF"})", R"({"SavedCountry":null})"}) {
    std::string error;
    EXPECT_FALSE(UserSavedCountryData::FromJson(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }

  std::vector<std::string> dropped;
  // Single bad elements don't spoil the list. The number, the second "AF", the empty text and the
  // null make the four dropped; the unknown member "x" is ignored and not counted.
  auto mixed = UserSavedCountryData::FromJson(R"({"SavedCountry":["AF",5,"AF","",null,"DE"],"x":1})", nullptr, &dropped);
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->SavedCountry, (std::vector<std::string>{"AF", "DE"}));
  EXPECT_EQ(dropped.size(), 4u);
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the root and the log are set up, since it would undo them afterwards.
    engine::Statics::ResetAll();
    engine::Resources::SetRoot(dir / "Resources");
    log.Attach();
  }
  void TearDown() override { engine::Statics::ResetAll(); }
  storetest::Scratch dir;
  storetest::LogLines log;
};

TEST_F(CatalogueTest, EntriesKeepFileOrderWithFreshRecordsAndTheirFlags) {
  storetest::WriteResources(dir, storetest::CatalogueKeys());
  auto catalogue = CountryDictionary::LoadCatalogue("countries");
  ASSERT_EQ(catalogue.size(), 4u);
  for (size_t i = 0; i < catalogue.size(); ++i) {
    const CountryDictionary& entry = catalogue[i];
    EXPECT_EQ(entry.key, storetest::CatalogueKeys()[i]);
    ASSERT_TRUE(entry.data);
    EXPECT_EQ(entry.data->key, entry.key);
    EXPECT_EQ(entry.data->color, engine::Color::white);
    EXPECT_FALSE(entry.data->Visited);
    ASSERT_TRUE(entry.data->sprite());
    EXPECT_EQ(entry.data->sprite()->texture()->width(), 8);
    EXPECT_EQ(entry.data->sprite()->rect().height, 6.0f);
    // Each flag has its own red value (0, 40, 80, 120 in file order), so a flag attached to the
    // wrong country shows up here.
    EXPECT_EQ(entry.data->sprite()->texture()->GetPixel32(0, 0).r, i * 40);
  }
  EXPECT_TRUE(log.errors.empty());
  EXPECT_TRUE(log.warnings.empty());
}

TEST_F(CatalogueTest, BadEntriesAreLoggedAndLeftOutAndBadFlagsLeaveNoSprite) {
  dir.Put("Resources/flags/AF.png", storetest::FlagPng(4, 3, {1, 2, 3, 255}));
  dir.Put("Resources/flags/DE.png", "not a png");
  // Of the eight entries, four are left out: no key, a key that is not text, an empty key and the
  // second "AF". A bad or missing flag doesn't cost an entry its place, so AF, DE, FR and US
  // remain.
  dir.Put("Resources/countries.json", R"({"countries": [
    {"key": "AF", "flag": "flags/AF.png"},
    {"name": "no key"},
    {"key": 7},
    {"key": ""},
    {"key": "AF", "flag": "flags/AF.png"},
    {"key": "DE", "flag": "flags/DE.png"},
    {"key": "FR", "flag": "flags/FR.png"},
    {"key": "US"}
  ]})");
  auto catalogue = CountryDictionary::LoadCatalogue("countries");
  ASSERT_EQ(catalogue.size(), 4u);
  EXPECT_EQ(log.warnings.size(), 1u);  // US names no flag; the files are read when first shown
  EXPECT_EQ(catalogue[0].key, "AF");
  EXPECT_TRUE(catalogue[0].data->sprite());
  EXPECT_EQ(catalogue[0].data->sprite(), catalogue[0].data->sprite());  // decoded once, kept
  EXPECT_EQ(catalogue[1].key, "DE");
  EXPECT_FALSE(catalogue[1].data->sprite());  // not an image
  EXPECT_EQ(catalogue[2].key, "FR");
  EXPECT_FALSE(catalogue[2].data->sprite());  // no file
  EXPECT_EQ(catalogue[3].key, "US");
  EXPECT_FALSE(catalogue[3].data->sprite());  // no flag named
  EXPECT_EQ(log.errors.size(), 4u);         // the four entries left out
  // Asking for DE's flag a second time must not log again. The three warnings are US at load, then
  // DE and FR when their flags were first asked for.
  EXPECT_FALSE(catalogue[1].data->sprite());
  EXPECT_EQ(log.warnings.size(), 3u);       // one line for each flag, once
}

TEST_F(CatalogueTest, AMissingOrUnreadableCatalogueIsEmptyAndLogged) {
  struct Case {
    const char* text;  // nullptr: no file
    const char* said;
  };
  // The last two cases are valid JSON of the wrong shape, an object in place of the array and an
  // array as the root, and share one message.
  for (const Case c : {Case{nullptr, "is missing"}, Case{"{\"countries\": [", "is not JSON"},
                       Case{"{\"countries\": {}}", "has no \"countries\" array"}, Case{"[]", "has no \"countries\" array"}}) {
    // The reset also drops the resource root, so each round has to set it again.
    engine::Statics::ResetAll();
    engine::Resources::SetRoot(dir / "Resources");
    std::error_code ec;
    // Removes the file left by the round before, so that the nullptr case holds wherever it stands
    // in the table. The error_code form doesn't throw on a file system error.
    std::filesystem::remove(dir / "Resources/countries.json", ec);
    if (c.text) dir.Put("Resources/countries.json", c.text);
    // A new collector for each round, made after the reset, so the count of one error covers a
    // single load.
    storetest::LogLines lines;
    EXPECT_TRUE(CountryDictionary::LoadCatalogue("countries").empty()) << c.said;
    ASSERT_EQ(lines.errors.size(), 1u) << c.said;
    EXPECT_NE(lines.errors[0].find(c.said), std::string::npos) << lines.errors[0];
  }
}

}  // namespace
