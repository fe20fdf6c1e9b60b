/*
 * Fetches the current time over HTTP, turns it into UTC and publishes it through static members
 * and an event. Start calls Request, which runs GetRequest as a routine; its callback hands the
 * body to GetServerTime, which reads the JSON, has ParseUtc convert the time text and only then
 * stores the result. The stored time is a snapshot that does not advance by itself;
 * configLoadTimeSinceStartup_ records when it was taken.
 */
#include "core/DateTimeUTCRequestManager.h"

#include <memory>

#include "core/NetworkHosts.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/time/Time.h"
#include "engine/net/WebRequest.h"

// A named type so that the manager can befriend it: isLoadedConfig_ and
// configLoadTimeSinceStartup_ are private.
struct DateTimeUTCRequestManagerStatics {
  static void Reset() {
    // With instance empty, OnCreated lets the next component claim the role.
    DateTimeUTCRequestManager::instance.reset();
    DateTimeUTCRequestManager::onSendDate.Clear();
    DateTimeUTCRequestManager::timeLimitSeconds = 10;
    DateTimeUTCRequestManager::isLoadedConfig_ = false;
    DateTimeUTCRequestManager::configLoadTimeSinceStartup_ = 0;
  }
};

GL_STATIC_RESET([] { DateTimeUTCRequestManagerStatics::Reset(); });

namespace {

// Reads fixed-width decimal fields off the front of a text.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  // Takes exactly `count` digits or nothing: on failure neither the text nor `out` changes. A
  // count of 4 on "2024-05" gives 2024 and leaves "-05".
  bool Digits(int count, int& out) {
    if (text_.size() < static_cast<size_t>(count)) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
      char c = text_[static_cast<size_t>(i)];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    text_.remove_prefix(static_cast<size_t>(count));
    out = value;
    return true;
  }
  bool Take(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  bool Peek(char c) const { return !text_.empty() && text_.front() == c; }
  // Microseconds of a fraction's digits (those past the sixth are dropped); false when
  // there is no digit.
  bool Fraction(long long& micros) {
    size_t n = 0;
    long long value = 0;
    while (n < text_.size() && text_[n] >= '0' && text_[n] <= '9') {
      // Digits past the sixth are consumed but not added, so value stays below a million however
      // long the fraction is.
      if (n < 6) value = value * 10 + (text_[n] - '0');
      ++n;
    }
    if (n == 0) return false;
    // Scales a short fraction up to six digits: "25" is multiplied by ten four times and gives
    // 250000 microseconds.
    for (size_t k = n; k < 6; ++k) value *= 10;
    text_.remove_prefix(n);
    micros = value;
    return true;
  }
  bool AtEnd() const { return text_.empty(); }

 private:
  std::string_view text_;
};

}  // namespace

std::optional<UtcDateTime> DateTimeUTCRequestManager::ParseUtc(std::string_view text) {
  using namespace std::chrono;
  Cursor c(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  long long micros = 0;
  if (!c.Digits(4, year) || !c.Take('-') || !c.Digits(2, month) || !c.Take('-') || !c.Digits(2, day)) return {};
  if (!c.Take('T') || !c.Digits(2, hour) || !c.Take(':') || !c.Digits(2, minute)) return {};
  // A fraction is looked for only after seconds, so "12:30.5Z" fails at the offset step below.
  if (c.Take(':')) {
    if (!c.Digits(2, second)) return {};
    if (c.Take('.') && !c.Fraction(micros)) return {};
  }
  int offsetMinutes = 0;
  if (!c.Take('Z')) {
    // A sign of 0 means neither "+" nor "-" was found, which makes a text without an offset
    // unreadable.
    int sign = c.Take('+') ? 1 : (c.Take('-') ? -1 : 0);
    int offHour = 0, offMinute = 0;
    if (sign == 0 || !c.Digits(2, offHour) || !c.Take(':') || !c.Digits(2, offMinute)) return {};
    if (offHour > 23 || offMinute > 59) return {};
    // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330.
    offsetMinutes = sign * (offHour * 60 + offMinute);
  }
  if (!c.AtEnd()) return {};

  const year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  // ok() rejects month 13 or 31 April, but it accepts year 0, hence the separate year test. A leap
  // second written as 60 is refused.
  if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return {};
  // Local time minus its offset is UTC.
  return time_point_cast<microseconds>(sys_days{date}) + hours{hour} + std::chrono::minutes{minute} +
         seconds{second} + microseconds{micros} - std::chrono::minutes{offsetMinutes};
}

UtcDateTime DateTimeUTCRequestManager::CurrentDateTime() {
  DateTimeUTCRequestManager* self = instance.get();
  if (!self) {
    engine::Debug::LogError("ОБъект DateTimeUTCRequestManager не создан");
    throw MissingInstanceError("DateTimeUTCRequestManager: no instance exists");
  }
  return self->currentDateTime_;
}

std::string DateTimeUTCRequestManager::url() { return "http://" + QBUtils::NetworkHosts::WorldClock() + kPath; }

std::string DateTimeUTCRequestManager::SetRequestParametres(const std::string& tempURL, const std::string& key,
                                                            const std::string& value) {
  // Repeated calls build up one query: "u" with a=1 and then b=2 becomes "u?a=1&b=2".
  return tempURL + (tempURL.find('?') != std::string::npos ? "&" : "?") + key + "=" + value;
}

void DateTimeUTCRequestManager::OnCreated() {
  if (instance) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::Object::KeepAcrossLoads(&gameObject());
}

void DateTimeUTCRequestManager::Start() { Request(); }

void DateTimeUTCRequestManager::Request() {
  StartRoutine(GetRequest("", {}, [this](const std::optional<std::string>& response) { GetServerTime(response); }));
}

// The parameters are taken by value because the coroutine runs on after the caller returns;
// references to temporaries, such as the lambda in Request, would dangle after the first
// suspension.
engine::Routine DateTimeUTCRequestManager::GetRequest(std::string api, Headers headers, ResponseCallback callback) {
  // The error line below logs this address, which lacks the query parameters.
  const std::string address = url() + api;
  std::string requestUrl = address;
  for (const auto& [key, value] : headers) requestUrl = SetRequestParametres(requestUrl, key, value);

  auto request = engine::WebRequest::Get(requestUrl);
  request->SetTimeoutSeconds(timeLimitSeconds);
  request->Send();
  co_await engine::WaitFor(request);

  std::optional<std::string> answer;
  const long code = request->ResponseCode();
  // A transport error is tested before the status code, and both failure branches leave answer
  // empty.
  if (!request->Error().empty()) {
    engine::Debug::Log("[Webrequest] error on url=" + address + "; error=" + request->Error());
  } else if (code < 200 || code > 299) {
    // Only a success answer holds the time; an error page is not read even when it parses.
    engine::Debug::Log("[Webrequest] error " + request->Text());
  } else {
    engine::Debug::Log("[Webrequest] successful=" + request->Text());
    answer = request->Text();
  }
  request.reset();  // released before the callback runs
  // Runs after a failure too, with nullopt, so the callback also learns of a request that brought
  // no time.
  if (callback) callback(answer);
}

void DateTimeUTCRequestManager::GetServerTime(const std::optional<std::string>& response) {
  if (!response || response->empty()) return;
  std::string why;
  std::optional<ServerTime> read = engine::JsonRecord::FromJson<ServerTime>(*response, &why);
  // Stays empty if either the JSON or the time text fails, so a single test below covers both
  // stages.
  std::optional<UtcDateTime> utc;
  if (read) {
    utc = ParseUtc(read->currentDateTime);
    if (!utc) why = "\"currentDateTime\" is not a time with its UTC offset: \"" + read->currentDateTime + "\"";
  }
  if (!utc) {
    engine::Debug::LogError("DateTimeUTCRequestManager: unreadable world-clock answer: " + why);
    return;
  }
  // State is written only after both stages have passed. Raise comes last so that a subscriber
  // calling CurrentDateTime or IsLoadedConfig sees the new values.
  serverTime_ = std::move(*read);
  currentDateTime_ = *utc;
  isLoadedConfig_ = true;
  configLoadTimeSinceStartup_ = engine::Time::realTime();
  onSendDate.Raise(currentDateTime_);
}
