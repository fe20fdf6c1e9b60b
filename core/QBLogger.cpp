#include "core/QBLogger.h"

#include <ctime>

#include "engine/device/Device.h"
#include "engine/base/Statics.h"

namespace QBLogging {

namespace {

QBLogger::ConsoleLink& Link() {
  static QBLogger::ConsoleLink link;
  return link;
}
GL_STATIC_RESET([] { Link() = {}; });

bool Holds(const std::function<bool()>& f) { return f && f(); }

// The platform's general date-and-time form: month/day/year hours:minutes:seconds, 19 characters.
std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &local);
  return buf;
}

std::string WithTrailingBlank(std::string prefix) {
  if (prefix.empty() || prefix.back() != ' ') prefix += ' ';
  return prefix;
}

}  // namespace

QBLogger::QBLogger(const char* prefix) : logPrefix_(prefix ? WithTrailingBlank(prefix) : std::string()) {}
QBLogger::QBLogger(std::string prefix) : logPrefix_(WithTrailingBlank(std::move(prefix))) {}

const QBLogger& QBLogger::Logger() {
  static const QBLogger logger;
  return logger;
}

void QBLogger::Log(const char* message) const {
  if (message) Write(engine::LogType::Log, message);
}
void QBLogger::LogWarning(const char* message) const {
  if (message) Write(engine::LogType::Warning, message);
}
void QBLogger::LogError(const char* message) const {
  if (message) Write(engine::LogType::Error, message);
}

void QBLogger::Write(engine::LogType type, std::string_view message) const {
  try {
    std::string line;
    if (engine::Application::IsEditor() && Holds(Link().consoleExists)) line += "[" + LocalDateTime() + "] ";
    line += logPrefix_;
    line += message;
    engine::Debug::Write(type, line);
    if (Holds(Link().storesStartupLines)) HandleLog(line, std::string(), type);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  } catch (...) {
    engine::Debug::LogException("QBLogger: unknown failure while writing a line");
  }
}

void QBLogger::WriteException(const std::string& text) const {
  try {
    engine::Debug::LogException(text);
    if (Holds(Link().storesStartupLines)) HandleLog(text, std::string(), engine::LogType::Exception);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  } catch (...) {
    engine::Debug::LogException("QBLogger: unknown failure while writing an exception");
  }
}

void QBLogger::LogException(const std::exception& exception) const { WriteException(exception.what()); }

void QBLogger::LogException(std::exception_ptr exception) const {
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    WriteException(e.what());
  } catch (...) {
    WriteException("unknown exception");
  }
}

void QBLogger::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) const {
  if (Link().handleLog) Link().handleLog(logString, stackTrace, type);
}

void QBLogger::LinkConsole(ConsoleLink link) { Link() = std::move(link); }

}  // namespace QBLogging
