// DateTimePrefs: a date and time in the stored preferences, as seven integers under
// key + ".year", ".month", ".day", ".hour", ".minute", ".second", ".millisecond".
//
// - SetDateTime saves the preferences; GetDateTime takes each missing part from the default.
// - Parts that make no valid date throw std::out_of_range to the caller.
// - Main thread only; no state of its own.
#pragma once

#include <string>

// A calendar date and a time of day, without a time zone.
struct DateTime {
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..days of the month
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  bool IsValid() const;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

class DateTimePrefs {
 public:
  static void SetDateTime(const std::string& key, const DateTime& date);
  static DateTime GetDateTime(const std::string& key, const DateTime& defaultDate);
};
