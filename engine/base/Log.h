// engine/base: what every other part of the engine stands on: small values (vectors,
// rectangles, colours), the typed multicast Event, the engine log, the shared random
// numbers, the registry of static resets, file and address helpers, and the Unicode text
// operations. It uses nothing else of the engine.
//
// Log: the engine log, the one sink every layer writes to.
//
// Each message has a level and goes, in this order, to standard error, to the log
// file (once the host has opened one in the data folder) and to every subscriber of
// MessageReceived, with its text, a stack trace (empty here: there is no managed stack
// to show) and its level. Subscribers are hooked and unhooked by value (see Event.h).
// A subscriber that logs while being called does not recurse: that line reaches the
// stream and file only. No message is longer than kMaxMessageBytes: a longer one (a whole
// answer from a peer, say) is cut there, on a character boundary, and ends with a note of
// its full length.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "engine/base/Event.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class Debug {
 public:
  static constexpr std::size_t kMaxMessageBytes = 64 * 1024;

  static void Log(std::string_view message);         // level Log
  static void LogWarning(std::string_view message);  // level Warning
  static void LogError(std::string_view message);    // level Error
  static void LogAssertion(std::string_view message);  // level Assert
  static void LogException(std::string_view message);  // level Exception
  static void LogException(const std::exception& e);   // level Exception, e.what()
  static void Write(LogType type, std::string_view message);
  // The text as it stands when it has at most maxBytes, else its first bytes up to a
  // character boundary and "... (cut: N bytes in all)".
  static std::string Excerpt(std::string_view text, std::size_t maxBytes = kMaxMessageBytes);

  // Every logged message: text, stack trace, level.
  static Event<const std::string&, const std::string&, LogType>& MessageReceived();

  // Opens (appending) the log file; empty path closes it.
  static void SetLogFile(const std::string& path);
  // Standard error output on or off (tests keep it quiet unless asked).
  static void SetEchoToStderr(bool on);
};

}  // namespace engine
