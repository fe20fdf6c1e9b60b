/*
 * Stores a date and time as seven separate integers and puts them together again on reading, where
 * IsValid decides whether the merged parts form a real date.
 */
#include "core/DateTimePrefs.h"

#include <chrono>
#include <stdexcept>

#include "engine/storage/Prefs.h"

bool DateTime::IsValid() const {
  // Runs before the chrono types are built because those keep month and day in a byte: a month of
  // 257 could wrap to 1 and pass.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  // ok() settles the length of the month: 29 February passes in 2024 but not in 2023.
  return ymd.ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         millisecond >= 0 && millisecond < 1000;
}

void DateTimePrefs::SetDateTime(const std::string& key, const DateTime& date) {
  using engine::Prefs;
  Prefs::SetInt(key + ".year", date.year);
  Prefs::SetInt(key + ".month", date.month);
  Prefs::SetInt(key + ".day", date.day);
  Prefs::SetInt(key + ".hour", date.hour);
  Prefs::SetInt(key + ".minute", date.minute);
  Prefs::SetInt(key + ".second", date.second);
  Prefs::SetInt(key + ".millisecond", date.millisecond);
  Prefs::Save();
}

DateTime DateTimePrefs::GetDateTime(const std::string& key, const DateTime& defaultDate) {
  using engine::Prefs;
  DateTime d;
  d.year = Prefs::GetInt(key + ".year", defaultDate.year);
  d.month = Prefs::GetInt(key + ".month", defaultDate.month);
  d.day = Prefs::GetInt(key + ".day", defaultDate.day);
  d.hour = Prefs::GetInt(key + ".hour", defaultDate.hour);
  d.minute = Prefs::GetInt(key + ".minute", defaultDate.minute);
  d.second = Prefs::GetInt(key + ".second", defaultDate.second);
  d.millisecond = Prefs::GetInt(key + ".millisecond", defaultDate.millisecond);
  // Checked after the merge, since stored and default parts can clash: a stored day of 31 with a
  // default month of 4 throws.
  if (!d.IsValid()) throw std::out_of_range("DateTimePrefs: the stored parts of '" + key + "' make no valid date");
  return d;
}
