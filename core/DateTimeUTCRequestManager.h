// DateTimeUTCRequestManager: the network time, asked once of a public world-clock service.
//
// A persistent scene component: the first one becomes `instance` and survives scene loads;
// a later one destroys its own object when created. When it first runs it sends one GET of
// "http://<world-clock host>/api/json/est/now" (host: QBUtils::NetworkHosts) and, when a
// readable answer arrives, offers the service's time in UTC as CurrentDateTime() and raises
// onSendDate. The request is asynchronous (the frame goes on) and ends after
// timeLimitSeconds of real time.
//
// Its "[Webrequest] ..." lines go straight to the engine log at the plain level. Only a
// 2xx answer is read; an answer is parsed into temporaries, so an unreadable one changes
// neither serverTime() nor the time and raises nothing.
//
// Times: "YYYY-MM-DDThh:mm[:ss[.fraction]]" followed by "Z" or "+hh:mm"/"-hh:mm", turned
// into UTC by calendar arithmetic (never the device's locale or time zone). A text without
// an offset, with trailing text or with a field out of range is unreadable.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/format/JsonRecord.h"
#include "engine/scene/Object.h"

// A moment in UTC, to the microsecond.
using UtcDateTime = std::chrono::sys_time<std::chrono::microseconds>;

class IDateTimeUTCRequestManager {
 public:
  virtual ~IDateTimeUTCRequestManager() = default;
  virtual std::string URL() const = 0;
  virtual void Request() = 0;
};

// The world clock's answer; member names are its JSON keys. Only currentDateTime is used.
struct ServerTime {
  std::string id;
  std::string currentDateTime;
  std::string utcOffset;
  bool isDayLightSavingsTime = false;
  std::string dayOfTheWeek;
  std::string timeZoneName;
  std::string currentFileTime;
  int ordinalDate = 0;
  std::string serviceResponse;
};

inline auto DescribeJson(engine::JsonRecordOf<ServerTime>) {
  return std::tuple(engine::JsonField("id", &ServerTime::id),
                    engine::JsonField("currentDateTime", &ServerTime::currentDateTime),
                    engine::JsonField("utcOffset", &ServerTime::utcOffset),
                    engine::JsonField("isDayLightSavingsTime", &ServerTime::isDayLightSavingsTime),
                    engine::JsonField("dayOfTheWeek", &ServerTime::dayOfTheWeek),
                    engine::JsonField("timeZoneName", &ServerTime::timeZoneName),
                    engine::JsonField("currentFileTime", &ServerTime::currentFileTime),
                    engine::JsonField("ordinalDate", &ServerTime::ordinalDate),
                    engine::JsonField("serviceResponse", &ServerTime::serviceResponse));
}

class DateTimeUTCRequestManager : public engine::Component, public IDateTimeUTCRequestManager {
 public:
  // Raised by CurrentDateTime() when no component exists (after its error line).
  class MissingInstanceError : public std::logic_error {
   public:
    using std::logic_error::logic_error;
  };

  using Headers = std::vector<std::pair<std::string, std::string>>;  // kept in insertion order
  // The answer text, or nullopt when the request failed.
  using ResponseCallback = std::function<void(const std::optional<std::string>&)>;

  static constexpr const char* kPath = "/api/json/est/now";

  // ---- The network time (static)
  // The instance's time: the device's UTC time at its construction until an answer is read.
  // Without an instance: logs "ОБъект DateTimeUTCRequestManager не создан" and throws
  // MissingInstanceError.
  static UtcDateTime CurrentDateTime();
  static bool IsLoadedConfig() { return isLoadedConfig_; }
  // Real seconds since start-up when the answer was read (0 before).
  static double ConfigLoadTimeSinceStartup() { return configLoadTimeSinceStartup_; }
  static inline engine::Event<UtcDateTime> onSendDate;  // the UTC time read, once per answer
  static inline engine::Ref<DateTimeUTCRequestManager> instance;
  // Real-time limit of the request (shortened by tests).
  static inline double timeLimitSeconds = 10;

  // ---- Requests
  static std::string url();  // the service address (fixed path, host from the settings)
  std::string URL() const override { return url(); }
  // GetRequest with no suffix and no parameters, answered to GetServerTime.
  void Request() override;
  // One GET of url() + api with `headers` as query parameters, in order; the callback gets
  // the body of a 2xx answer, else nullopt.
  engine::Routine GetRequest(std::string api, Headers headers, ResponseCallback callback);
  // Reads an answer; nullopt, an empty text or an unreadable answer change nothing.
  void GetServerTime(const std::optional<std::string>& response);
  // tempURL + ("&" when it holds "?", else "?") + key + "=" + value, nothing escaped.
  static std::string SetRequestParametres(const std::string& tempURL, const std::string& key,
                                          const std::string& value);
  // The time grammar of the banner; nullopt when unreadable.
  static std::optional<UtcDateTime> ParseUtc(std::string_view text);

  // ---- State
  const ServerTime& serverTime() const { return serverTime_; }
  UtcDateTime currentDateTime() const { return currentDateTime_; }

 protected:
  void OnCreated() override;
  void Start() override;

 private:
  friend struct DateTimeUTCRequestManagerStatics;
  UtcDateTime currentDateTime_ =
      std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
  ServerTime serverTime_;
  static inline bool isLoadedConfig_ = false;
  static inline double configLoadTimeSinceStartup_ = 0;
};
