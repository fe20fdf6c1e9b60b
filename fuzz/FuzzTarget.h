// FuzzTarget: the frame of a coverage-guided fuzz target, written once and built twice.
//
// - With -DGL_FUZZ=ON (clang; fuzz/run.sh) each *Fuzz.cpp becomes its own libFuzzer
//   binary: GL_FUZZ_TARGET is its LLVMFuzzerTestOneInput, and a failed FUZZ_CHECK
//   aborts, so libFuzzer keeps the input as a reproducer.
// - In the unit tests (tests/fuzz/) every target is linked into one binary, which runs
//   each target on its seeds (fuzz/corpus.txt) and on every input kept under
//   tests/fixtures/fuzz/<Target>/; there a failed FUZZ_CHECK throws CheckFailure.
// A target checks more than "no crash": what the parser accepts reads back the same,
// and what it refuses leaves nothing half-loaded. A target may be run many times in one
// process, so it starts each input from a clean state of what it touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

using Bytes = std::span<const std::uint8_t>;
using TargetFunction = void (*)(Bytes);

// A broken invariant, in the unit tests' build.
struct CheckFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Reports a broken invariant: aborts under libFuzzer, throws CheckFailure in the tests.
[[noreturn]] void Fail(const char* file, int line, const std::string& what);

// The unit tests' registry of targets, by name ("InputScriptFuzz").
bool RegisterTarget(const char* name, TargetFunction target);
const std::map<std::string, TargetFunction>& Targets();

// ---- Helpers the targets share
inline std::string_view AsText(Bytes data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}
inline Bytes AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
// A folder of this process for the target's files (made once, emptied by the caller).
const std::string& ScratchFolder(const char* target);
// Quiets the engine log's echo (many millions of lines otherwise reach standard error).
void QuietLog();

}  // namespace fuzz

#define FUZZ_CHECK(condition, what)                                      \
  do {                                                                   \
    if (!(condition)) ::fuzz::Fail(__FILE__, __LINE__, std::string(what)); \
  } while (0)

#if defined(GL_FUZZ_LIBFUZZER)
#define GL_FUZZ_TARGET(Name)                                                           \
  static void GlFuzzOne(::fuzz::Bytes data);                                           \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    GlFuzzOne(::fuzz::Bytes(data, size));                                              \
    return 0;                                                                          \
  }                                                                                    \
  static void GlFuzzOne(::fuzz::Bytes data)
#else
#define GL_FUZZ_TARGET(Name)                                                                    \
  static void GlFuzzOne_##Name(::fuzz::Bytes data);                                             \
  [[maybe_unused]] static const bool glFuzzRegistered_##Name = ::fuzz::RegisterTarget(#Name, &GlFuzzOne_##Name); \
  static void GlFuzzOne_##Name(::fuzz::Bytes data)
#endif
