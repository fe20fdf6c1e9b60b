/*
 * Turns two networks' birthday, gender and marital-status inputs into the texts of one record and
 * logs it. The birthday setters split their text, SetDateFrom picks the pieces by position and
 * reads them as numbers, and SetDate validates the date and writes birthday and age together, so
 * neither is left over from an earlier date. The setters may run in any order; the finishing call
 * logs whatever is set by then.
 */
#include "events/QBSocialAPI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/format/JsonCodec.h"
#include "events/LocalClock.h"
#include "events/NativeBridge.h"
#include "events/QBEvents.h"
#include "events/WholeNumber.h"

namespace QBEvents {

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so a leap day falls at its end and one formula gives the month
  // offsets. 1970-01-01 becomes year 1969: era 4, yoe 369, doy 306, doe 135080, and 584388 +
  // 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Pieces of a text split at `separator`, empty pieces dropped.
std::vector<std::string> Pieces(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) out.push_back(piece);
  return out;
}

}  // namespace

void QBSocialAPI::SetClockForTests(std::function<LocalTime()> clock) { LocalClock::SetForTests(std::move(clock)); }

bool QBSocialAPI::SetDateFrom(const std::vector<std::string>& pieces, int yearAt, int monthAt, int dayAt) {
  // Testing the largest place guards all three reads; a year place of -1 never raises it.
  if (static_cast<int>(pieces.size()) <= std::max({yearAt, monthAt, dayAt})) return false;
  const auto year = yearAt < 0 ? std::optional<int>(0) : ReadWholeNumber(pieces[static_cast<size_t>(yearAt)]);
  const auto month = ReadWholeNumber(pieces[static_cast<size_t>(monthAt)]);
  const auto day = ReadWholeNumber(pieces[static_cast<size_t>(dayAt)]);
  if (!year || !month || !day) return false;
  // A text's year 0 is no year at all (no such date); only a missing piece means "unknown".
  SetDate(yearAt < 0 ? std::nullopt : std::optional<int>(*year), *month, *day);
  return true;
}

void QBSocialAPI::SetDate(std::optional<int> year, int month, int day) {
  // Without a year, a leap year: 29 February is a birthday like any other.
  const int checkedYear = year.value_or(2000);
  // The month is tested before DaysInMonth is asked about it. The month 0 that the birthday
  // setters pass for unreadable text fails here, which also clears an earlier birthday and age.
  if (checkedYear < 1 || checkedYear > 9999 || month < 1 || month > 12 || day < 1 ||
      day > LocalClock::DaysInMonth(checkedYear, month)) {
    birthday = "";
    age = "";
    return;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d", year.value_or(0), month, day);
  birthday = text;
  if (!year) {
    age = "";
    return;
  }
  const LocalTime now = LocalClock::Now();
  // The clock time adds a fraction of a day: for 2000-10-02 seen at noon on 2020-10-01, 7304.5 /
  // 365.25 is about 19.998, so the age is 19.
  const double days = static_cast<double>(DaysFromCivil(now.year, static_cast<unsigned>(now.month),
                                                        static_cast<unsigned>(now.day)) -
                                          DaysFromCivil(*year, static_cast<unsigned>(month), static_cast<unsigned>(day))) +
                      (now.hour * 3600.0 + now.minute * 60.0 + now.second) / 86400.0;
  age = std::to_string(static_cast<long long>(std::floor(days / 365.25)));
}

void QBSocialAPI::SetNativeSDK() {
  const engine::JsonDict record{
      {"gender", gender}, {"birthday", birthday}, {"marital_status", maritalStatus}, {"age", age}};
  QBEvents::qbLogger.Log("json social: " + engine::JsonCodec::WriteLogObject(record));
  NativeBridge::SetDebugMode(true);
}

namespace SocialAPI {

FB& FB::SetGender(const std::optional<std::string>& value) {
  gender = value.value_or("");
  return *this;
}

FB& FB::SetMaritalStatus(const std::optional<std::string>& value) {
  maritalStatus = value.value_or("");
  return *this;
}

FB& FB::SetBirthday(const std::string& text) {
  const std::vector<std::string> p = Pieces(text, '/');
  // "10/02/2000" reads with its year as 2000:10:02; "10/02" has too few pieces for that, and the
  // second try gives 0000:10:02.
  if (!SetDateFrom(p, 2, 0, 1) && !SetDateFrom(p, -1, 0, 1)) SetDate(std::nullopt, 0, 0);
  return *this;
}

VK& VK::SetGender(int code) {
  if (code == 1) gender = "female";
  else if (code == 2) gender = "male";
  return *this;
}

VK& VK::SetMaritalStatus(int code) {
  static const char* const kStatuses[] = {"single",           "in a relationship", "engaged", "married",
                                          "it's complicated", "actively searching", "in love"};
  // Codes count from 1 and the array from 0: code 6 gives "actively searching".
  maritalStatus = code >= 1 && code <= 7 ? kStatuses[code - 1] : "unknown";
  return *this;
}

VK& VK::SetBirthday(const std::string& text) {
  if (!SetDateFrom(Pieces(text, '.'), 2, 1, 0)) SetDate(std::nullopt, 0, 0);
  return *this;
}

}  // namespace SocialAPI

}  // namespace QBEvents
