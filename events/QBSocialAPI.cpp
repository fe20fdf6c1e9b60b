#include "events/QBSocialAPI.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/format/JsonCodec.h"
#include "events/NativeBridge.h"
#include "events/QBEvents.h"

namespace QBEvents {

namespace {

std::function<QBSocialAPI::LocalTime()>& Clock() {
  static std::function<QBSocialAPI::LocalTime()> clock;
  return clock;
}
GL_STATIC_RESET([] { Clock() = nullptr; });

QBSocialAPI::LocalTime Now() {
  if (Clock()) return Clock()();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          static_cast<double>(local.tm_sec)};
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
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

// A whole number in the 32-bit range, blanks around it and a sign allowed.
std::optional<int> Integer(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  size_t i = begin;
  if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == end) return std::nullopt;
  for (size_t k = i; k < end; ++k)
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  errno = 0;
  const long long n = std::strtoll(text.substr(begin, end - begin).c_str(), nullptr, 10);
  if (errno == ERANGE || n < INT_MIN || n > INT_MAX) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

void QBSocialAPI::SetClockForTests(std::function<LocalTime()> clock) { Clock() = std::move(clock); }

void QBSocialAPI::SetDate(int year, int month, int day) {
  const bool yearKnown = year != 0;
  // Without a year, a leap year: 29 February is a birthday like any other.
  const int checkedYear = yearKnown ? year : 2000;
  if (checkedYear < 1 || checkedYear > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(checkedYear, month)) {
    birthday = "";
    age = "";
    return;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d", year, month, day);
  birthday = text;
  if (!yearKnown) {
    age = "";
    return;
  }
  const LocalTime now = Now();
  const double days = static_cast<double>(DaysFromCivil(now.year, static_cast<unsigned>(now.month),
                                                        static_cast<unsigned>(now.day)) -
                                          DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day))) +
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
  if (p.size() >= 3) {
    const auto year = Integer(p[2]), day = Integer(p[1]), month = Integer(p[0]);
    if (year && day && month) {
      // The year "0" of a text is no year at all: no such date.
      if (*year == 0) SetDate(-1, *month, *day);
      else SetDate(*year, *month, *day);
      return *this;
    }
  }
  if (p.size() >= 2) {
    const auto day = Integer(p[1]), month = Integer(p[0]);
    if (day && month) {
      SetDate(0, *month, *day);
      return *this;
    }
  }
  birthday = "";
  age = "";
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
  maritalStatus = code >= 1 && code <= 7 ? kStatuses[code - 1] : "unknown";
  return *this;
}

VK& VK::SetBirthday(const std::string& text) {
  const std::vector<std::string> p = Pieces(text, '.');
  if (p.size() >= 3) {
    const auto year = Integer(p[2]), month = Integer(p[1]), day = Integer(p[0]);
    if (year && month && day) {
      if (*year == 0) SetDate(-1, *month, *day);
      else SetDate(*year, *month, *day);
      return *this;
    }
  }
  birthday = "";
  age = "";
  return *this;
}

}  // namespace SocialAPI

}  // namespace QBEvents
