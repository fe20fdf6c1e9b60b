// LocalClock: the local date and time the events bridge reads (the ages of the social
// profile records, the day of the year the status sequencer stores), with one seam for
// tests. Without a test clock it is the machine's local time.
//
// Main thread only. Statics::ResetAll puts the machine's clock back.
#pragma once

#include <functional>

namespace QBEvents {

struct LocalTime {
  int year = 1, month = 1, day = 1;
  int hour = 0, minute = 0;
  double second = 0;

  // 1 to 366; 1 for a date that is no date.
  int DayOfYear() const;
};

class LocalClock {
 public:
  static LocalTime Now();
  // Tests only: the clock to read (null: the machine's local time). It may throw.
  static void SetForTests(std::function<LocalTime()> clock);

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1 to 12
};

}  // namespace QBEvents
