#include <gtest/gtest.h>

#include <stdexcept>

#include "CoreTestSupport.h"
#include "core/BoolStoredPrefs.h"
#include "core/DateTimePrefs.h"
#include "engine/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
using StoredPrefsTest = coretest::CoreTest;

TEST_F(StoredPrefsTest, BoolsAreOneOrZeroAndAMissingKeyStoresItsDefault) {
  EXPECT_TRUE(BoolStoredPrefs::GetBool("sound", true));
  EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 1);
  EXPECT_FALSE(BoolStoredPrefs::GetBool("music"));
  EXPECT_TRUE(PlayerPrefs::HasKey("music"));
  EXPECT_EQ(PlayerPrefs::GetInt("music", -1), 0);

  PlayerPrefs::SetInt("odd", 2);
  EXPECT_FALSE(BoolStoredPrefs::GetBool("odd", true));  // only 1 is true
  PlayerPrefs::SetString("text", "1");
  EXPECT_FALSE(BoolStoredPrefs::GetBool("text", true));  // another type reads false, untouched
  EXPECT_EQ(PlayerPrefs::GetString("text"), "1");

  EXPECT_TRUE(BoolStoredPrefs::SetBool("night", true));
  EXPECT_EQ(PlayerPrefs::GetInt("night"), 1);
  EXPECT_FALSE(BoolStoredPrefs::SetBool("night", false));
  EXPECT_FALSE(BoolStoredPrefs::GetBool("night", true));
}

TEST_F(StoredPrefsTest, DateTimesRoundTripAndMissingPartsComeFromTheDefault) {
  const DateTime when{2024, 2, 29, 23, 59, 58, 999};
  DateTimePrefs::SetDateTime("last", when);
  EXPECT_EQ(PlayerPrefs::GetInt("last.millisecond"), 999);
  EXPECT_EQ(DateTimePrefs::GetDateTime("last", DateTime{}), when);

  PlayerPrefs::SetInt("partial.year", 2030);
  const DateTime fallback{2020, 5, 6, 7, 8, 9, 10};
  EXPECT_EQ(DateTimePrefs::GetDateTime("partial", fallback), (DateTime{2030, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(DateTimePrefs::GetDateTime("never", fallback), fallback);
}

TEST_F(StoredPrefsTest, StoredPartsOfNoValidDateThrow) {
  DateTimePrefs::SetDateTime("d", DateTime{2023, 2, 28, 0, 0, 0, 0});
  PlayerPrefs::SetInt("d.day", 29);  // 2023 is no leap year
  EXPECT_THROW(DateTimePrefs::GetDateTime("d", DateTime{}), std::out_of_range);
  PlayerPrefs::SetInt("d.day", 1);
  PlayerPrefs::SetInt("d.month", 13);
  EXPECT_THROW(DateTimePrefs::GetDateTime("d", DateTime{}), std::out_of_range);
  PlayerPrefs::SetInt("d.month", 1);
  PlayerPrefs::SetInt("d.hour", 24);
  EXPECT_THROW(DateTimePrefs::GetDateTime("d", DateTime{}), std::out_of_range);
}

}  // namespace
