// LogCapture: records the engine log's lines, by level, while it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

// Subscribes to the engine's log event when built and unsubscribes when destroyed, filing each
// message's text in arrival order. The handler captures this object's address, so copying is
// deleted and the destructor must remove the subscription.
class LogCapture {
 public:
  LogCapture() { Attach(); }
  // Subscribes again (a static reset drops every log subscriber).
  void Attach() {
    // Removing before adding keeps a repeated Attach from leaving two handlers, which would record
    // each line twice.
    engine::Debug::MessageReceived().Remove(this, this);
    engine::Debug::MessageReceived().Add(this, this, [this](const std::string& text, const std::string&,
                                                            engine::LogType type) {
      // A message lands in the combined list and again in its level's list, so one warning grows
      // both all and warnings by one.
      all.push_back(text);
      switch (type) {
        case engine::LogType::Error: errors.push_back(text); break;
        case engine::LogType::Warning: warnings.push_back(text); break;
        case engine::LogType::Exception: exceptions.push_back(text); break;
        case engine::LogType::Assert: asserts.push_back(text); break;
        case engine::LogType::Log: logs.push_back(text); break;
      }
    });
  }
  ~LogCapture() { engine::Debug::MessageReceived().Remove(this, this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // True when a line of `lines` holds `part`.
  static bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    // An empty part matches the first line there is; with no lines the answer is false.
    for (const auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  bool Contains(const std::string& part) const { return Contains(all, part); }
  void Clear() { all.clear(), errors.clear(), warnings.clear(), exceptions.clear(), asserts.clear(), logs.clear(); }

  std::vector<std::string> all, errors, warnings, exceptions, asserts, logs;
};

}  // namespace testsupport
