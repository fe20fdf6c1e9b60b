// CustomAnalyticsSender: a designer-placed sender of one app-level event with the analytics
// words it lists, through AnaliticsBridge.
//
// CustomSend sends now or after `delay` seconds:
// - a delay no greater than the smallest positive float (1.4e-45, so zero or less): at once;
// - on an active object: a routine that waits `delay` seconds of real time, so it sends even
//   while the time scale is 0, and ends without sending when the object is deactivated or
//   destroyed first;
// - on an inactive object (no routine can start there): the delayed call "Send" after
//   `delay` seconds of scaled time, which runs while the object is inactive but not once
//   it is destroyed, and does not pass while the time scale is 0.
// Every call schedules its own send; nothing merges or cancels them.
//
// Send: with no listed keys, LogEvent(eventName); otherwise LogEventWithData with a new
// dictionary of the listed words that are set and not blank (possibly empty). A key listed
// twice whose word is set throws (the dictionary refuses the second), and nothing is sent.
//
// CustomEnableAnalyticsSender sends when enabled, CustomDisableAnalyticsSender when
// disabled, each first setting the words of its optional Parameters asset.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/Parameters.h"
#include "engine/scene/Object.h"

namespace StageDev::AnalyticsBridge {

class CustomAnalyticsSender : public engine::Component {
 public:
  std::string eventName;
  std::vector<std::string> paramKeys;
  float delay = 0.15f;  // seconds

  void CustomSend();
  void Send();

 private:
  engine::Routine SendAfterRealSeconds(double seconds);
};

class CustomEnableAnalyticsSender : public CustomAnalyticsSender {
 public:
  std::shared_ptr<Parameters> parameters;  // optional

 protected:
  void OnEnable() override;
};

class CustomDisableAnalyticsSender : public CustomAnalyticsSender {
 public:
  std::shared_ptr<Parameters> parameters;  // optional

 protected:
  void OnDisable() override;
};

}  // namespace StageDev::AnalyticsBridge
