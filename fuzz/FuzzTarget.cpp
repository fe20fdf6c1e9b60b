/*
 * Holds what the targets share at run time: the failure report, the table of targets by name and
 * the scratch folders. In the unit tests' build, targets enter the table during static
 * initialization, before main runs. A scratch folder is made on the first request for its target,
 * reused after that, and removed when the process exits normally.
 */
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
// The map is built on the first call, so a target can register from its own file's static
// initializer whatever order the files are initialized in.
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
  // Calling Folders() first builds the map before the exit handler is registered. Exit work runs
  // in reverse order, so the handler still finds the map alive.
  if (Folders().empty()) std::atexit(RemoveFolders);
  std::string& folder = Folders()[target];
  // The lookup adds an empty text for a new target, and empty here means not made yet. References
  // into a std::map stay valid as others are added, so the result can be kept.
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
