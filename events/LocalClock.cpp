/*
 * Supplies the local time, from a test clock when one is set and from the system otherwise, and
 * the calendar arithmetic behind the day of the year.
 */
#include "events/LocalClock.h"

#include <ctime>

#include "engine/base/Statics.h"

namespace QBEvents {

namespace {

std::function<LocalTime()>& TestClock() {
  static std::function<LocalTime()> clock;
  return clock;
}
GL_STATIC_RESET([] { TestClock() = nullptr; });

}  // namespace

int LocalTime::DayOfYear() const {
  if (month < 1 || month > 12 || day < 1 || day > LocalClock::DaysInMonth(year, month)) return 1;
  // Adds the full months before the date to its day: 1 March 2024 gives 1 + 31 + 29 = 61.
  int days = day;
  for (int m = 1; m < month; ++m) days += LocalClock::DaysInMonth(year, m);
  return days;
}

LocalTime LocalClock::Now() {
  if (TestClock()) return TestClock()();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // std::tm counts years from 1900 and months from 0, while LocalTime holds the calendar year and
  // months 1 to 12.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          static_cast<double>(local.tm_sec)};
}

void LocalClock::SetForTests(std::function<LocalTime()> clock) { TestClock() = std::move(clock); }

// Century years are leap years only when 400 divides them: 2000 is one, 1900 is not.
bool LocalClock::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int LocalClock::DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace QBEvents
