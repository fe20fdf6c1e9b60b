// QBSocialAPI: a user's profile as two social networks report it, made into one record
// (gender, birthday, marital status, age) and logged as JSON. SocialAPI::FB reads one
// network's formats (birthday month/day/year or month/day, texts), SocialAPI::VK the
// other's (birthday day.month.year, codes). The setters are fluent; ConfigureFinished logs
// the record ("json social: " and the JSON, always) and switches the events bridge's debug
// lines on. Nothing is sent to the plug-in.
//
// - birthday: "yyyy:MM:dd", the year "0000" when the network gave none; empty when the
//   text is no valid date (a yearless 29 February is valid: a leap year is assumed).
// - age: whole years, floor(days / 365.25), from the birthday at local midnight to the
//   local time now (a birthday ahead of today gives a negative age); empty without a year.
// - The JSON's members are always "gender", "birthday", "marital_status", "age", in that
//   order, each a text or null when never set.
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/LocalClock.h"

namespace QBEvents {

class QBSocialAPI {
 public:
  std::optional<std::string> gender;
  std::optional<std::string> birthday;
  std::optional<std::string> maritalStatus;
  std::optional<std::string> age;

  // The local date and time the ages are counted to.
  using LocalTime = ::QBEvents::LocalTime;
  // Tests only: the clock to read (null: the machine's local time).
  static void SetClockForTests(std::function<LocalTime()> clock);

 protected:
  // Logs the record and turns the bridge's debug mode on.
  void SetNativeSDK();
  // Sets birthday and age from a date (no year: unknown); an invalid date empties both.
  void SetDate(std::optional<int> year, int month, int day);
  // The date from text pieces at the given places (a year place of -1: no year); false,
  // changing nothing, when there are too few pieces or one is no whole number.
  bool SetDateFrom(const std::vector<std::string>& pieces, int yearAt, int monthAt, int dayAt);
};

namespace SocialAPI {

class FB : public QBSocialAPI {
 public:
  FB& SetGender(const std::optional<std::string>& gender);
  FB& SetBirthday(const std::string& birthday);  // "MM/dd/yyyy" or "MM/dd"
  FB& SetMaritalStatus(const std::optional<std::string>& maritalStatus);
  void ConfigureFinished() { SetNativeSDK(); }
};

class VK : public QBSocialAPI {
 public:
  VK& SetGender(int gender);  // 1 female, 2 male; other codes change nothing
  VK& SetBirthday(const std::string& birthday);  // "dd.MM.yyyy"
  VK& SetMaritalStatus(int maritalStatus);
  void ConfigureFinished() { SetNativeSDK(); }
};

}  // namespace SocialAPI

}  // namespace QBEvents
