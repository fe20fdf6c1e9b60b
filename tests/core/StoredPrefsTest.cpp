/*
 * Checks how booleans and date-times are kept as plain integers, by writing through the wrappers
 * and reading the raw store, or the other way round. A date-time is spread over keys such as
 * "last.millisecond", so its parts can be missing or disagree with one another. The cases cover
 * both states as well as the round trip.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestSupport.h"
#include "core/BoolStoredPrefs.h"
#include "core/DateTimePrefs.h"
#include "engine/storage/Prefs.h"

namespace {

using engine::Prefs;
using StoredPrefsTest = coretest::CoreTest;

TEST_F(StoredPrefsTest, BoolsAreOneOrZeroAndAMissingKeyStoresItsDefault) {
  EXPECT_TRUE(BoolStoredPrefs::GetBool("sound", true));
  EXPECT_EQ(Prefs::GetInt("sound", -1), 1);
  // Without a second argument the default is false, and this read is what puts the key into the
  // store.
  EXPECT_FALSE(BoolStoredPrefs::GetBool("music"));
  EXPECT_TRUE(Prefs::HasKey("music"));
  EXPECT_EQ(Prefs::GetInt("music", -1), 0);

  Prefs::SetInt("odd", 2);
  EXPECT_FALSE(BoolStoredPrefs::GetBool("odd", true));  // only 1 is true
  Prefs::SetString("text", "1");
  EXPECT_FALSE(BoolStoredPrefs::GetBool("text", true));  // another type reads false, untouched
  EXPECT_EQ(Prefs::GetString("text"), "1");

  EXPECT_TRUE(BoolStoredPrefs::SetBool("night", true));
  EXPECT_EQ(Prefs::GetInt("night"), 1);
  // The result echoes the value passed, so false here is no sign of a failed write.
  EXPECT_FALSE(BoolStoredPrefs::SetBool("night", false));
  EXPECT_FALSE(BoolStoredPrefs::GetBool("night", true));
}

TEST_F(StoredPrefsTest, DateTimesRoundTripAndMissingPartsComeFromTheDefault) {
  const DateTime when{2024, 2, 29, 23, 59, 58, 999};
  DateTimePrefs::SetDateTime("last", when);
  EXPECT_EQ(Prefs::GetInt("last.millisecond"), 999);
  EXPECT_EQ(DateTimePrefs::GetDateTime("last", DateTime{}), when);

  // Only the year is stored, so the other six parts come from the fallback.
  Prefs::SetInt("partial.year", 2030);
  const DateTime fallback{2020, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(DateTimePrefs::GetDateTime("partial", fallback), (DateTime{2030, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(DateTimePrefs::GetDateTime("never", fallback), fallback);
}

TEST_F(StoredPrefsTest, StoredPartsOfNoValidDateThrow) {
  DateTimePrefs::SetDateTime("d", DateTime{2023, 2, 28, 0, 0, 0, 0});
  Prefs::SetInt("d.day", 29);  // 2023 is no leap year
  EXPECT_THROW(DateTimePrefs::GetDateTime("d", DateTime{}), std::out_of_range);
  // The day goes back to a valid one so that month 13 is the only thing left to refuse.
  Prefs::SetInt("d.day", 1);
  Prefs::SetInt("d.month", 13);
  EXPECT_THROW(DateTimePrefs::GetDateTime("d", DateTime{}), std::out_of_range);
  Prefs::SetInt("d.month", 1);
  Prefs::SetInt("d.hour", 24);
  EXPECT_THROW(DateTimePrefs::GetDateTime("d", DateTime{}), std::out_of_range);
}

}  // namespace
