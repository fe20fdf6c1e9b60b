/*
 * Reads the arguments once from left to right into Options and stops at the first bad one with a
 * message. The result holds either options or an error, not both.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace app {

// Kept in step with ParseCommandLine by hand; a new option has to be added in both.
const char* UsageText() {
  return "usage: globeledger [options]\n"
         "  --headless          run without a window (software renderer, fixed 1/60 s step)\n"
         "  --frames N          stop after N frames\n"
         "  --data DIR          app data folder (preferences, log, photos, gallery)\n"
         "  --assets DIR        folder holding Resources/ and StreamingAssets/\n"
         "  --settings FILE     device facts as JSON (memoryMB, systemLanguage, screenWidth, ...)\n"
         "  --input FILE        replay a script of input events (see the README)\n"
         "  --screenshot FILE   write the last frame as PNG at exit\n"
         "  --scene NAME        start in that scene, start-up skipped (e.g. SceneImagePickerTest)\n"
         "  --help              show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  // Starts at 0, so args must not contain the program's name, which would be refused as unknown.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it. One that starts with -- is refused: "--data
    // --headless" fails at --data instead of naming a folder "--headless".
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad argument after --help is still an error.
      o.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return {std::nullopt, "--frames needs a number"};
      long n = -1;
      // The whole text must be a number: "12x" stops at x, "-5" is below 0, and a value too large
      // for long sets ec. 0 is accepted.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      if (ec != std::errc() || p != v.data() + v.size() || n < 0)
        return {std::nullopt, "--frames needs a whole number of frames, not '" + v + "'"};
      o.frames = n;
    } else if (a == "--data" || a == "--assets" || a == "--settings" || a == "--input" || a == "--screenshot" ||
               a == "--scene") {
      // The last arm catches what is left, so a name added to the condition above needs an arm of
      // its own or it lands in screenshotFile. A repeated option keeps its last value.
      std::string* target = a == "--data"       ? &o.dataDir
                            : a == "--assets"   ? &o.assetsDir
                            : a == "--settings" ? &o.settingsFile
                            : a == "--input"    ? &o.inputFile
                            : a == "--scene"    ? &o.scene
                                                : &o.screenshotFile;
      if (!value(*target) || target->empty()) return {std::nullopt, a + " needs a value"};
    } else {
      return {std::nullopt, "unknown option '" + a + "'"};
    }
  }
  return {o, {}};
}

}  // namespace app
