// AnaliticsBridge: the app-level analytics front. Every app-level event goes through its
// static LogEvent / LogEventWithData to one logger behind IAnalyticsLogger; in this app
// that logger is StageAnalytics, which writes each event as one plain engine log line
// "[<color=green>Analytics</color>]:..." (the colour tags are the log's rich-text markup,
// written as they stand). A logger into the analytics library (IOSCustomCodeAnalytics)
// exists but is not chosen.
//
// The component, placed once in the data scene, survives scene loads and reports the run:
// "InitBalance" and "StartSession" when created, "EndSession" when the application quits.
// Its guard is per component: a copy placed in a later scene reports the start again.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "core/StringDictionary.h"
#include "engine/scene/Object.h"

namespace StageDev::AnalyticsBridge {

class IAnalyticsLogger {
 public:
  virtual ~IAnalyticsLogger() = default;
  virtual void LogEvent(const std::string& eventName) = 0;
  // Data may be absent.
  virtual void LogEventWithData(const std::string& eventName, const QBUtils::StringDictionaryPtr& data) = 0;
};

// The engine log: "[<color=green>Analytics</color>]:<event>", with data
// "...:eventName : <event>;\ndata : <key> - <value>\n...;" (entries in order).
class StageAnalytics : public IAnalyticsLogger {
 public:
  static constexpr const char* LOG_FORMAT = "[<color=green>Analytics</color>]:{0}";
  void LogEvent(const std::string& eventName) override;
  void LogEventWithData(const std::string& eventName, const QBUtils::StringDictionaryPtr& data) override;
};

// Into the analytics library (EventTally::EventManager::LogEvent, with its checks and queue).
class IOSCustomCodeAnalytics : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string& eventName) override;
  void LogEventWithData(const std::string& eventName, const QBUtils::StringDictionaryPtr& data) override;
};

// Loggers of platforms that report nothing.
class IOSEcoCodeAnalytics : public IAnalyticsLogger {
 public:
  explicit IOSEcoCodeAnalytics(const std::string& api) { (void)api; }
  void LogEvent(const std::string&) override {}
  void LogEventWithData(const std::string&, const QBUtils::StringDictionaryPtr&) override {}
};
class MacAnalytics : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string&) override {}
  void LogEventWithData(const std::string&, const QBUtils::StringDictionaryPtr&) override {}
};

class AnaliticsBridge : public engine::Component {
 public:
  bool isInited = false;

  // The front's logger, made at the first use of the static state: a StageAnalytics.
  static IAnalyticsLogger& analyticsLogger();
  static void LogEvent(const std::string& eventName);
  static void LogEventWithData(const std::string& eventName, const QBUtils::StringDictionaryPtr& data);

 protected:
  void OnCreated() override;
  void OnQuit() override;
};

}  // namespace StageDev::AnalyticsBridge
