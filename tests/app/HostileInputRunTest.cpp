// Whole runs of the app binary on hostile input: scripts whose frames or gestures are out
// of all proportion, gestures far off the screen, and a screen too large to draw.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "support/ImageFiles.h"
#include "support/RunApp.h"
#include "support/ScratchDir.h"

namespace {

const std::string kExamples = std::string(GL_ASSETS_DIR) + "/../examples";

class HostileInputRunTest : public ::testing::Test {
 protected:
  // Runs the app binary on a fresh data folder with `script` as its input (when given).
  int Run(std::vector<std::string> args, const std::string& script = "") {
    if (!script.empty()) {
      dir.Put("input.txt", script);
      args.insert(args.end(), {"--input", dir / "input.txt"});
    }
    args.insert(args.begin(), {"--headless", "--data", dir / "data"});
    return testsupport::RunAppBinary(args, dir / "stderr.txt");
  }
  std::string Stderr() const { return dir.Get("stderr.txt"); }

  testsupport::ScratchDir dir;
};

TEST_F(HostileInputRunTest, ScriptsPastTheirBoundsStopTheRunNamingTheLine) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"9223372036854775807 tap 1 1\n", "input script line 1: frame numbers go up to 1000000000"},
      {"# the drag at the same frame\n9223372036854775807 drag 1 1 2 2 3\n",
       "input script line 2: frame numbers go up to 1000000000"},
      // Ten million frames of two fingers, three times: refused before anything is made.
      {"1 pinch 100 100 10 20 10000000\n1 pinch 100 100 10 20 10000000\n1 pinch 100 100 10 20 10000000\n",
       "input script line 1: the script would make more than 250000 events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run({"--frames", "5"}, c.script), 2);
    EXPECT_NE(Stderr().find(c.error), std::string::npos) << Stderr();
  }
#if !defined(__SANITIZE_ADDRESS__)
  // Every run above stayed small (the sanitizers' own memory would blur the figure).
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "largest resident set, KiB";
#endif
}

TEST_F(HostileInputRunTest, GesturesFarOffTheScreenLeaveANormalPicture) {
  // Found by random scripts: the drag starts near the float limit, the pinch ends off the
  // phone's screen; the renderer once cast such coordinates to int.
  const std::string shot = dir / "shot.png";
  ASSERT_EQ(Run({"--frames", "240", "--settings", kExamples + "/phone.json", "--screenshot", shot},
                "162 drag 3.4e+38 -1e+30 100.34 404.97 56\n187 pinch 596.54 964.89 308.40 1688.67 31\n"),
            0)
      << Stderr();
  const engine::DecodedImage image = testsupport::DecodeImageFile(shot);
  ASSERT_TRUE(image.ok()) << image.error;
  ASSERT_EQ(image.width, 1080);
  ASSERT_EQ(image.height, 1920);
  // The map is drawn (country fill over most of it, zoomed in) and the screen's buttons
  // over it ("My countries" at the top right).
  const engine::Color32 countryFill{134, 183, 124, 255};
  size_t country = 0;
  for (const engine::Color32& p : image.pixels) country += p == countryFill;
  EXPECT_GT(country, image.pixels.size() / 2);
  const engine::Color32 button = image.pixels[static_cast<size_t>(1920 - 72) * 1080 + 906];
  EXPECT_GT(button.b, 150);
  EXPECT_LT(button.r, 100);
}

TEST_F(HostileInputRunTest, AScreenTooLargeToDrawStopsTheRunNamingTheLimit) {
  dir.Put("big.json", R"({"screenWidth": 40000, "screenHeight": 40000})");
  EXPECT_EQ(Run({"--frames", "2", "--settings", dir / "big.json"}), 2);
  EXPECT_NE(Stderr().find("the screen 40000 x 40000 has 1600000000 pixels, more than the largest screen of 67108864 "
                          "(8192 x 8192)"),
            std::string::npos)
      << Stderr();
}

}  // namespace
