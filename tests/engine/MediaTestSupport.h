// Helpers shared by the media tests (audio, video, GUI, gallery, input script).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace media_test {

// Records every log line of the given levels while it lives.
class LogLines {
 public:
  // The object's own address serves as both keys of the subscription, so the destructor removes
  // just this one. Two recorders can live side by side.
  explicit LogLines(std::vector<engine::LogType> levels = {engine::LogType::Error, engine::LogType::Warning})
      : levels_(std::move(levels)) {
    engine::Debug::MessageReceived().Add(this, this, [this](const std::string& text, const std::string&,
                                                            engine::LogType type) {
      // The loop does not stop at a match, so a level listed twice would record its lines twice.
      for (auto l : levels_)
        if (l == type) lines.push_back(text);
    });
  }
  ~LogLines() { engine::Debug::MessageReceived().Remove(this, this); }
  // The handler holds a pointer to this object. A copy would receive no lines of its own.
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  bool Contains(const std::string& part) const {
    for (const auto& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines;

 private:
  std::vector<engine::LogType> levels_;
};

// A 16-bit PCM WAV file of the given samples (interleaved), as bytes.
inline std::vector<std::uint8_t> MakeWav(const std::vector<std::int16_t>& samples, int channels, int rate) {
  // The header takes 44 bytes and each sample 2, so the reserve covers the whole file and the
  // vector never grows on the way.
  std::vector<std::uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  // Shifting writes the low byte first on any host, as WAV requires.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, hence 36 and not 44. Two samples give
  // dataBytes 4, a size of 40 and a file of 48 bytes.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  // Bytes per second: 44100 Hz in stereo gives 176400.
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (auto s : samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gl-media-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so pattern holds the real path
    // afterwards.
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  ~TempDir() {
    // With an error code, a failed removal is not thrown out of the destructor, which would end
    // the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace media_test
