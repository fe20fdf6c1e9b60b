#include "core/DateTimePrefs.h"

#include <chrono>
#include <stdexcept>

#include "engine/PlayerPrefs.h"

bool DateTime::IsValid() const {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  return ymd.ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         millisecond >= 0 && millisecond < 1000;
}

void DateTimePrefs::SetDateTime(const std::string& key, const DateTime& date) {
  using engine::PlayerPrefs;
  PlayerPrefs::SetInt(key + ".year", date.year);
  PlayerPrefs::SetInt(key + ".month", date.month);
  PlayerPrefs::SetInt(key + ".day", date.day);
  PlayerPrefs::SetInt(key + ".hour", date.hour);
  PlayerPrefs::SetInt(key + ".minute", date.minute);
  PlayerPrefs::SetInt(key + ".second", date.second);
  PlayerPrefs::SetInt(key + ".millisecond", date.millisecond);
  PlayerPrefs::Save();
}

DateTime DateTimePrefs::GetDateTime(const std::string& key, const DateTime& defaultDate) {
  using engine::PlayerPrefs;
  DateTime d;
  d.year = PlayerPrefs::GetInt(key + ".year", defaultDate.year);
  d.month = PlayerPrefs::GetInt(key + ".month", defaultDate.month);
  d.day = PlayerPrefs::GetInt(key + ".day", defaultDate.day);
  d.hour = PlayerPrefs::GetInt(key + ".hour", defaultDate.hour);
  d.minute = PlayerPrefs::GetInt(key + ".minute", defaultDate.minute);
  d.second = PlayerPrefs::GetInt(key + ".second", defaultDate.second);
  d.millisecond = PlayerPrefs::GetInt(key + ".millisecond", defaultDate.millisecond);
  if (!d.IsValid()) throw std::out_of_range("DateTimePrefs: the stored parts of '" + key + "' make no valid date");
  return d;
}
