// QBLogger: the framework logger. Every framework and plug-in component keeps one static
// logger made with its own prefix and writes its developer messages through it to the
// engine log (engine/base/Log.h).
//
// - A line is the prefix (always ending in a blank, unless empty) followed by the message,
//   at the level of the call. Only inside the editor, with a log console alive, does a
//   line begin with "[MM/dd/yyyy HH:mm:ss] " (local time).
// - While the bootstrapper runs start-up, every line is also handed to the log console's
//   HandleLog, so start-up lines reach the console whether or not its engine-log hook is in
//   place. The console is its own component; it links itself here (LinkConsole).
// - Never throws to its caller: a failure while building or writing a line goes to the
//   engine log's exception level.
// - Main thread only. The console link is static state, cleared by Statics::ResetAll.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace QBLogging {

class QBLogger {
 public:
  // ---- Making loggers
  QBLogger() = default;  // empty prefix
  // A null prefix stays empty; a prefix not ending in a blank gets one ("X:" -> "X: ").
  explicit QBLogger(const char* prefix);
  explicit QBLogger(std::string prefix);
  static QBLogger GetInstance(const char* prefix) { return QBLogger(prefix); }
  static QBLogger GetInstance(const std::string& prefix) { return QBLogger(prefix); }
  // The default logger (empty prefix), the one the log console hooks to the engine log.
  static const QBLogger& Logger();

  const std::string& logPrefix() const { return logPrefix_; }

  // ---- Writing. A null message writes nothing; "" writes the prefix alone.
  void Log(std::string_view message) const { Write(engine::LogType::Log, message); }
  void Log(const char* message) const;
  void LogWarning(std::string_view message) const { Write(engine::LogType::Warning, message); }
  void LogWarning(const char* message) const;
  void LogError(std::string_view message) const { Write(engine::LogType::Error, message); }
  void LogError(const char* message) const;
  // The exception's text at the engine log's exception level; a null pointer writes nothing.
  void LogException(const std::exception& exception) const;
  void LogException(std::exception_ptr exception) const;

  // The engine log's message callback of the default logger: stores one line in the log
  // console's lists (nothing while no console is linked).
  void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) const;

  // ---- The log console's side
  struct ConsoleLink {
    std::function<bool()> consoleExists;       // an instance of the console is alive
    std::function<bool()> storesStartupLines;  // its customCodeEnable is set and customCodeIsInit is not
    std::function<void(const std::string&, const std::string&, engine::LogType)> handleLog;
  };
  static void LinkConsole(ConsoleLink link);  // replaces the link; an empty link unlinks

 private:
  void Write(engine::LogType type, std::string_view message) const;
  void WriteException(const std::string& text) const;
  std::string logPrefix_;
};

}  // namespace QBLogging
