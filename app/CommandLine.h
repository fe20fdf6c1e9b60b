// CommandLine: the app binary's options.
//
//   --headless          no window: software rendering, fixed time step
//   --frames N          stop after N frames (exit status 0 unless the app quit with an error)
//   --data DIR          the app data folder: preferences, log file, photos, gallery
//   --assets DIR        where Resources/ and StreamingAssets/ are read
//   --settings FILE     device facts (memory size, system language, screen, ...) as JSON
//   --input FILE        a script of input events replayed at given frames
//   --screenshot FILE   the last frame written as PNG at exit
//   --scene NAME        start in that scene of the build order, start-up skipped (a tester
//                       plays a developer scene alone); a name not in the build order
//                       stops the run with exit status 2
//   --help
// An unknown option or a missing value is an error (exit status 2).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  long frames = -1;  // -1: until the app quits
  std::string dataDir;
  std::string assetsDir;
  std::string settingsFile;
  std::string inputFile;
  std::string screenshotFile;
  std::string scene;  // "": the build order from index 0
  bool help = false;
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
