#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DemoScene.h"
#include "engine/host/Host.h"
#include "engine/render/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/device/Screen.h"
#include "VisualTestSupport.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class HostRun : public testsupport::EngineTest {};

std::vector<Color32> RunDemo(HostBackend backend, int frames, int& w, int& h) {
  demoscene::BuildDemoScene();
  HostOptions o;
  o.backend = backend;
  o.width = 800;
  o.height = 600;
  if (!Host::Open(o)) return {};
  Host::SetCaptureFrames(true);
  for (int i = 0; i < frames; ++i) Host::Frame();
  std::vector<Color32> px = Host::lastFrame();
  w = Host::lastFrameWidth();
  h = Host::lastFrameHeight();
  Host::Close();
  return px;
}

TEST_F(HostRun, HeadlessRunStopsAfterItsFramesAndWritesTheScreenshot) {
  demoscene::BuildDemoScene();
  const auto path = std::filesystem::temp_directory_path() / "host_run_shot.png";
  std::filesystem::remove(path);
  HostOptions o;
  o.width = 320;
  o.height = 200;
  o.frames = 3;
  o.screenshotFile = path.string();
  EXPECT_EQ(Host::Run(o), 0);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_FALSE(Host::IsOpen());
  EXPECT_EQ(Object::Find("Canvas"), nullptr);  // the quit tore the world down
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodedImage img = ImageCodec::Decode(bytes);
  ASSERT_TRUE(img.ok()) << img.error;
  EXPECT_EQ(img.width, 320);
  EXPECT_EQ(img.height, 200);
  // The sky colour of the camera fills the corner under the list.
  const Color32 c = img.pixels[static_cast<size_t>(20) * 320 + 5];
  EXPECT_NEAR(c.b, 237, 3);
  // A screenshot that cannot be written fails the run.
  demoscene::BuildDemoScene();
  o.screenshotFile = "/nonexistent-folder/shot.png";
  EXPECT_EQ(Host::Run(o), 1);
}

// A resize (a window dragged to another size, a phone turned) changes the picture and
// the screen at once; the next frame is drawn at the new size.
TEST_F(HostRun, AResizeChangesThePictureAndTheScreenAtOnce) {
  demoscene::BuildDemoScene();
  HostOptions o;
  o.width = 320;
  o.height = 200;
  ASSERT_TRUE(Host::Open(o));
  Host::SetCaptureFrames(true);
  Host::Frame();
  Host::Resize(120, 240);
  EXPECT_EQ(Screen::width(), 120);
  EXPECT_EQ(Screen::height(), 240);
  Host::Frame();
  EXPECT_EQ(Host::lastFrameWidth(), 120);
  EXPECT_EQ(Host::lastFrameHeight(), 240);
  EXPECT_EQ(Host::lastFrame().size(), 120u * 240u);
  Host::Close();
}

TEST_F(HostRun, DemoSceneAnswersScriptedInputHeadless) {
  auto& scene = demoscene::BuildDemoScene();
  HostOptions o;
  o.width = 800;
  o.height = 600;
  ASSERT_TRUE(Host::Open(o));
  Host::Frame();
  // Button at (110, 60) in reference units = pixels here (800 x 600).
  Input::InjectPress({110, 60});
  Host::Frame();
  Input::InjectRelease({110, 60});
  Host::Frame();
  EXPECT_EQ(scene.clicks, 1);
  // The third scheme: the group moves the mark.
  Input::InjectPress({390, 60});
  Host::Frame();
  Input::InjectRelease({390, 60});
  Host::Frame();
  EXPECT_FALSE(scene.toggles[0]->isOn());
  EXPECT_TRUE(scene.toggles[2]->isOn());
  // Type into the notes field.
  Input::InjectPress({590, 60});
  Host::Frame();
  Input::InjectRelease({590, 60});
  Input::InjectText("Paris");
  Host::Frame();
  EXPECT_EQ(scene.field->text(), "Paris");
  // The list scrolls with the wheel; its rows are laid out by the frame's layout pass.
  EXPECT_GT(scene.list->content->rect().height, 400);
  Input::InjectMouseMove({690, 400});
  Input::InjectWheel(-2);
  Host::Frame();
  EXPECT_LT(scene.list->verticalNormalizedPosition(), 1);
  // A shape answers where it is drawn, not in its empty corners.
  Host::Close();
}

// The same scene, in a real window and headless, must look the same. Needs a display
// (CI runs the tests under xvfb-run).
TEST_F(HostRun, WindowFrameMatchesTheHeadlessFrame) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no DISPLAY: the window test needs one (xvfb-run)";
  int ww = 0, wh = 0, hw = 0, hh = 0;
  const auto windowed = RunDemo(HostBackend::Window, 4, ww, wh);
  ASSERT_FALSE(windowed.empty()) << "the window host did not open";
  World::Reset();
  const auto headless = RunDemo(HostBackend::Headless, 4, hw, hh);
  ASSERT_EQ(ww, hw);
  ASSERT_EQ(wh, hh);
  // A GPU may put an edge one pixel to either side of where the software renderer puts
  // it: a pixel matches when the other picture has a close colour within one pixel.
  auto close = [](Color32 a, Color32 b) {
    return std::abs(a.r - b.r) <= 24 && std::abs(a.g - b.g) <= 24 && std::abs(a.b - b.b) <= 24;
  };
  int far = 0;
  for (int y = 0; y < wh; ++y)
    for (int x = 0; x < ww; ++x) {
      const Color32 a = windowed[static_cast<size_t>(y) * ww + x];
      bool ok = false;
      for (int dy = -1; dy <= 1 && !ok; ++dy)
        for (int dx = -1; dx <= 1 && !ok; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < ww && ny < wh) ok = close(a, headless[static_cast<size_t>(ny) * ww + nx]);
        }
      if (!ok) ++far;
    }
  EXPECT_LT(far, static_cast<int>(windowed.size() / 1000)) << far << " pixels differ";
  if (HasFailure()) {
    visualtest::SaveFramePng({ww, wh, windowed}, "window_frame");
    visualtest::SaveFramePng({hw, hh, headless}, "headless_frame");
  }
}

}  // namespace
