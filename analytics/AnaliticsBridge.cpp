/*
 * Passes app events through static functions to a single logger, which writes them to the engine
 * log. The component adds the session's start and end events through the same functions.
 */
#include "analytics/AnaliticsBridge.h"

#include "analytics/EventManager.h"
#include "engine/base/Log.h"

namespace StageDev::AnalyticsBridge {

namespace {

std::string Formatted(const std::string& message) {
  std::string line = StageAnalytics::LOG_FORMAT;
  // Relies on LOG_FORMAT containing "{0}"; without it, find returns npos and replace throws. A
  // "{0}" inside the message stays as written.
  line.replace(line.find("{0}"), 3, message);
  return line;
}

}  // namespace

void StageAnalytics::LogEvent(const std::string& eventName) { engine::Debug::Log(Formatted(eventName)); }

void StageAnalytics::LogEventWithData(const std::string& eventName, const QBUtils::StringDictionaryPtr& data) {
  std::string dataText;
  // Null data still produces a line, with nothing after "data : ". One entry, level = 3, adds
  // "level - 3" and a line break.
  if (data)
    for (const auto& [key, value] : *data) dataText += key + " - " + value + "\n";
  engine::Debug::Log(Formatted("eventName : " + eventName + ";\ndata : " + dataText + ";"));
}

void IOSCustomCodeAnalytics::LogEvent(const std::string& eventName) { EventTally::EventManager::LogEvent(eventName); }

void IOSCustomCodeAnalytics::LogEventWithData(const std::string& eventName, const QBUtils::StringDictionaryPtr& data) {
  EventTally::EventManager::LogEvent(eventName, data);
}

IAnalyticsLogger& AnaliticsBridge::analyticsLogger() {
  // No state to reset: the logger writes and keeps nothing.
  static StageAnalytics logger;
  return logger;
}

void AnaliticsBridge::LogEvent(const std::string& eventName) { analyticsLogger().LogEvent(eventName); }

void AnaliticsBridge::LogEventWithData(const std::string& eventName, const QBUtils::StringDictionaryPtr& data) {
  analyticsLogger().LogEventWithData(eventName, data);
}

void AnaliticsBridge::OnCreated() {
  if (isInited) return;
  isInited = true;
  // Keeps the object alive through scene changes, so that it is still there to log "EndSession" on
  // quitting.
  engine::Object::KeepAcrossLoads(&gameObject());
  LogEvent("InitBalance");
  LogEvent("StartSession");
}

void AnaliticsBridge::OnQuit() { LogEvent("EndSession"); }

}  // namespace StageDev::AnalyticsBridge
