/*
 * Sends each message through Write, which shortens it, prints it to the enabled streams and then
 * raises the subscriber event. The level functions only pick the type. File, echo flag, nesting
 * depth and subscribers live in one shared state, so a setting changed here affects every later
 * message.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Statics.h"

namespace engine {

namespace {
struct LogState {
  FILE* file = nullptr;
  bool echo = true;
  int depth = 0;
  Event<const std::string&, const std::string&, LogType> received;
};
// Built on first use, so code running during static initialization can already log.
LogState& State() {
  static LogState s;
  return s;
}
// The reset drops the subscribers only; the open file and the echo flag stay.
GL_STATIC_RESET([] { State().received.Clear(); });
}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

std::string Debug::Excerpt(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes;
  // Never split a UTF-8 sequence: step back over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // With maxBytes 2, the three bytes of "aé" are cut at 1, since byte 2 is a continuation: "a...
  // (cut: 3 bytes in all)".
  return std::string(text.substr(0, cut)) + "... (cut: " + std::to_string(text.size()) + " bytes in all)";
}

void Debug::Write(LogType type, std::string_view message) {
  auto& s = State();
  std::string text = Excerpt(message);
  const char* tag = type == LogType::Log ? "" : LogTypeName(type);
  if (s.echo) {
    if (*tag) std::fprintf(stderr, "[%s] %s\n", tag, text.c_str());
    else std::fprintf(stderr, "%s\n", text.c_str());
  }
  if (s.file) {
    if (*tag) std::fprintf(s.file, "[%s] %s\n", tag, text.c_str());
    else std::fprintf(s.file, "%s\n", text.c_str());
    // Flushed per message, so lines already logged survive if the process crashes.
    std::fflush(s.file);
  }
  if (s.depth > 0) return;
  ++s.depth;
  try {
    s.received.Raise(text, std::string(), type);
  } catch (const std::exception& e) {
    // Printed directly, even with echo off, and the exception goes no further: the caller that
    // logged never sees it, and the decrement below still runs. A depth left above 0 would silence
    // subscribers for good.
    std::fprintf(stderr, "[Exception] log subscriber failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "[Exception] log subscriber failed\n");
  }
  --s.depth;
}

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
void Debug::LogAssertion(std::string_view m) { Write(LogType::Assert, m); }
void Debug::LogException(std::string_view m) { Write(LogType::Exception, m); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }

Event<const std::string&, const std::string&, LogType>& Debug::MessageReceived() { return State().received; }

void Debug::SetLogFile(const std::string& path) {
  auto& s = State();
  if (s.file) std::fclose(s.file);
  // If the open fails, file is null and Write just skips the file output.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Debug::SetEchoToStderr(bool on) { State().echo = on; }

}  // namespace engine
