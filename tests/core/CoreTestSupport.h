// Shared helpers of the core tests: a capture of the engine log, valid configuration texts
// to start fixtures from, and a temporary assets folder with the three files and markers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "support/EngineFixture.h"

namespace coretest {

struct LogLine {
  engine::LogType type;
  std::string text;
};

// Records every engine log line from construction on.
class LogCapture {
 public:
  // The subscription is registered under this object's address and the lambda writes to its lines,
  // so the object must stay where it is until the destructor removes the entry with the same two
  // keys.
  LogCapture() { engine::Debug::MessageReceived().Add(this, this, [this](const std::string& t, const std::string&, engine::LogType type) { lines.push_back({type, t}); }); }
  ~LogCapture() { engine::Debug::MessageReceived().Remove(this, this); }
  // A copy would hold the old lines but have no subscription of its own, so copying is ruled out.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines;

  // Returns copies of the texts in the order they were logged. The result is empty when no line
  // has that type.
  std::vector<std::string> Of(engine::LogType type) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.type == type) out.push_back(l.text);
    return out;
  }
  // The whole text must match, so a list of plug-ins with one extra line at its end does not pass.
  bool Has(engine::LogType type, const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.type == type && l.text == text; });
  }
  bool HasStarting(engine::LogType type, const std::string& head) const {
    // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
    // test. An empty head matches a line with any text.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.type == type && l.text.rfind(head, 0) == 0; });
  }
  // Counts by text alone: the same text logged as a warning and as an error gives 2.
  size_t Count(const std::string& text) const {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
  }
};

// A clean world per test, with the engine log captured from the start of the test on.
class CoreTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Made after the base set-up, so lines logged during that set-up are not in the capture.
    capture_ = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Released after the base tear-down, so that lines logged while the world is taken down still
    // find a live receiver. Log() must not be called after this point.
    capture_.reset();
  }
  LogCapture& Log() { return *capture_; }

 private:
  std::unique_ptr<LogCapture> capture_;
};

// ---- Valid configuration texts, as JSON to change in a fixture --------------------------

inline nlohmann::ordered_json ProjectJson() {
  // The text is parsed on each call, so a test may change or erase keys in its own value without
  // touching what other tests get.
  return nlohmann::ordered_json::parse(R"({
    "project_info": {
      "available_languages": ["EN", "DE", "ES", "FR", "RU"],
      "quality_settings": [
        {"ram": 2048, "quality_level": 1, "master_texture_limit": 1},
        {"ram": 4096, "quality_level": 3, "master_texture_limit": 0}
      ],
      "banner_method": "none",
      "banner_position": {"x": "center", "y": "bottom"},
      "orientation": "p",
      "resolutions": ["1080x1920"]
    },
    "disable_auto_interstitial": false,
    "cross_ad": false,
    "app_id": 11,
    "balancer_app_id": 12,
    "offers_app_id": 13,
    "advertising_at_the_start": true,
    "start_screen_opacity": 0.8,
    "enable_qblogger_console": "true",
    "custom_code_debug": false,
    "debug_mode_for_plugins": [],
    "interstitial_delay": 45,
    "auto_interstitial_scenes": ["SceneMap"],
    "event-console": false
  })");
}

inline nlohmann::ordered_json BuildsJson() {
  return nlohmann::ordered_json::parse(R"({
    "build_params": [{
      "bundle": "com.example.map",
      "innerID": "map_desktop",
      "platform": "linux",
      "language": ["EN", "RU"],
      "payment": "direct",
      "has_banner": true,
      "build_type": "release"
    }]
  })");
}

inline nlohmann::ordered_json AppConfigJson() {
  return nlohmann::ordered_json::parse(R"({
    "kfg": {
      "main_kfg_domain": "http://127.0.0.1:1",
      "reserve_kfg_domain": "http://127.0.0.1:2",
      "options": [{"provider": "offers"}]
    },
    "build_params": {
      "build_type": "release",
      "inner_id": "map_desktop",
      "available_languages": ["EN", "DE", "ES", "FR", "RU"]
    }
  })");
}

// ---- A temporary assets folder ---------------------------------------------------------

class TempAssets {
 public:
  TempAssets() {
    static int counter = 0;
    // The process id keeps parallel test runs apart and the counter keeps objects within one run
    // apart: in process 4711 the first two folders end in "4711-0" and "4711-1".
    root_ = std::filesystem::temp_directory_path() /
            ("gl-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come back after a run that did not clean up, so leftovers under this name
    // are removed first.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "StreamingAssets");
    std::filesystem::create_directories(root_ / "Resources" / "CustomCode");
  }
  ~TempAssets() {
    std::error_code ec;
    // The overload with an error code is used because a destructor must not throw. A folder that
    // cannot be removed is left behind silently.
    std::filesystem::remove_all(root_, ec);
  }
  // Two objects with one root would let the first destructor delete the folder under the second.
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // The three valid files.
  TempAssets& WithValidConfigs() {
    WriteStreaming("qb_project.txt", ProjectJson().dump(2));
    WriteStreaming("qb_builds.txt", BuildsJson().dump(2));
    WriteStreaming("app_config.json", AppConfigJson().dump(2));
    return *this;
  }
  TempAssets& WriteStreaming(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right after. An existing file is replaced, which is how a test overrides one
    // of the valid files.
    std::ofstream(root_ / "StreamingAssets" / name, std::ios::binary) << text;
    return *this;
  }
  TempAssets& RemoveStreaming(const std::string& name) {
    std::filesystem::remove(root_ / "StreamingAssets" / name);
    return *this;
  }
  TempAssets& AddMarker(const std::string& name) {
    // A marker is known by its file name: "QBEvents" becomes Resources/CustomCode/QBEvents.txt.
    std::ofstream(root_ / "Resources" / "CustomCode" / (name + ".txt")) << name;
    return *this;
  }
  // Points the engine's resources and streaming-assets folders here.
  void Use() const {
    // Both roots are process-wide settings, so this object has to outlive the code that reads
    // through them.
    engine::Resources::SetRoot((root_ / "Resources").string());
    engine::StreamingAssets::SetRoot((root_ / "StreamingAssets").string());
  }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// Runs a test under a locale whose decimal mark is a comma (skips when none is installed).
class CommaLocaleScope {
 public:
  // The name is copied into a string at once, because the buffer returned by setlocale may be
  // overwritten by the next call.
  CommaLocaleScope() : saved_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
      // Being installed is not enough: the mark itself is checked, so that 0.8 really prints as
      // 0,8 with the C functions.
      if (std::setlocale(LC_ALL, name) && *std::localeconv()->decimal_point == ',') {
        try {
          // The C++ locale is created separately and may throw even though the C call worked. The
          // scope then counts as active with just the C locale switched.
          savedGlobal_ = std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
        }
        active_ = true;
        return;
      }
    }
    // A candidate may have been installed but failed the comma check, so the locale found at the
    // start is put back before giving up.
    std::setlocale(LC_ALL, saved_.c_str());
  }
  ~CommaLocaleScope() {
    std::setlocale(LC_ALL, saved_.c_str());
    std::locale::global(savedGlobal_);
  }
  bool active() const { return active_; }

 private:
  std::string saved_;
  // Filled before the constructor body runs, so the destructor has the right locale to restore
  // even when no candidate was taken.
  std::locale savedGlobal_ = std::locale();
  bool active_ = false;
};

}  // namespace coretest
