#include "fuzz/FuzzTarget.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"

namespace fuzz {

void Fail(const char* file, int line, const std::string& what) {
  const std::string message = std::string(file) + ":" + std::to_string(line) + ": " + what;
#if defined(GL_FUZZ_LIBFUZZER)
  std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
  std::abort();
#else
  throw CheckFailure(message);
#endif
}

namespace {
std::map<std::string, TargetFunction>& Registry() {
  static std::map<std::string, TargetFunction> targets;
  return targets;
}
}  // namespace

bool RegisterTarget(const char* name, TargetFunction target) {
  Registry()[name] = target;
  return true;
}

const std::map<std::string, TargetFunction>& Targets() { return Registry(); }

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<std::uint8_t>(text[i]);
    int length = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || text.size() - i < static_cast<std::size_t>(length)) return false;
    std::uint32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto b = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
      if ((b & 0xC0) != 0x80) return false;
      c = (c << 6) | (b & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

namespace {
std::map<std::string, std::string>& Folders() {
  static std::map<std::string, std::string> folders;
  return folders;
}
void RemoveFolders() {
  std::error_code ec;
  for (const auto& [target, folder] : Folders()) std::filesystem::remove_all(folder, ec);
}
}  // namespace

const std::string& ScratchFolder(const char* target) {
  if (Folders().empty()) std::atexit(RemoveFolders);
  std::string& folder = Folders()[target];
  if (folder.empty()) {
    // Memory-backed where there is one: some targets write and sync a file per input.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    folder = std::string(base) + "/gl-fuzz-" + target + "-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
  }
  return folder;
}

void QuietLog() { engine::Debug::SetEchoToStderr(false); }

}  // namespace fuzz
