// What a first screen camera does to the picture before it draws: its colour, black, or
// nothing at all (a world that covers every view).
#include <gtest/gtest.h>

#include "VisualTestSupport.h"
#include "engine/ui/Camera.h"

namespace {

using namespace visualtest;

class CameraClearTest : public VisualTest {};

TEST_F(CameraClearTest, AFirstCameraClearsToItsColourToBlackOrNotAtAll) {
  auto* cam = Object::Create("Main Camera")->AddComponent<Camera>();
  cam->backgroundColor = Color(0, 0, 1, 1);
  auto r = Renderer::CreateSoftware(Screen::width(), Screen::height());
  const struct {
    CameraClearFlags flags;
    Color32 expected;
  } cases[] = {
      {CameraClearFlags::SolidColor, {0, 0, 255, 255}},
      {CameraClearFlags::Depth, {0, 0, 0, 255}},
      {CameraClearFlags::Nothing, {255, 0, 0, 255}},  // what the picture held
  };
  for (const auto& c : cases) {
    r->Clear(Color(1, 0, 0, 1));
    cam->clearFlags = c.flags;
    SceneRenderer::RenderScreen(*r);
    EXPECT_EQ(r->ReadPixels()[0], c.expected) << static_cast<int>(c.flags);
  }
}

}  // namespace
