// What a first screen camera does to the picture before it draws: its colour, black, or
// nothing at all (a world that covers every view, whose picture may then be kept).
#include <gtest/gtest.h>

#include <functional>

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

// A world that covers every view keeps its picture: a frame like the one before puts it
// back (the same pixels as drawing it), and any change (a colour, the camera, the overlay
// over it aside) draws it anew.
TEST_F(CameraClearTest, AWorldThatCoversTheViewPutsItsKeptPictureBackUntilSomethingChanges) {
  auto* cam = Object::Create("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize = 12;
  cam->clearFlags = CameraClearFlags::Nothing;
  Object* world = Object::Create("World");
  auto* canvas = world->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  RectFrame::Of(*world).SetExtraSize({32, 24});
  RectFrame::Of(*world).SetLocalPosition({0, 0, 10});
  MakeImage(world, "background", -100, -100, 300, 300, Color(0.2f, 0.4f, 0.9f, 1));
  Image* land = MakeImage(world, "land", 4, 4, 10, 8, Color::white);
  land->shape = VectorShape::FromRing({{0, 0}, {3, 0}, {2, 2}, {0, 3}});
  Image* label = MakeImage(&MakeOverlayCanvas()->gameObject(), "label", 2, 2, 6, 4, Color::red);
  auto r = Renderer::CreateSoftware(Screen::width(), Screen::height());
  // The reference: the same scene drawn without keeping anything.
  auto drawnAnew = [&] {
    canvas->keepsPicture = false;
    auto fresh = Renderer::CreateSoftware(Screen::width(), Screen::height());
    SceneRenderer::RenderScreen(*fresh);
    canvas->keepsPicture = true;
    return fresh->ReadPixels();
  };
  canvas->keepsPicture = true;
  struct Step {
    const char* what;
    std::function<void()> change;
    long uses;  // kept-picture uses after the step's frame
  } steps[] = {
      {"first frame", [] {}, 0},
      {"the same again: kept", [] {}, 0},
      {"the same a third time: put back", [] {}, 1},
      {"the overlay changes, the world not", [&] { label->SetColor(Color::green); }, 2},
      {"a colour changes", [&] { land->SetColor(Color::black); }, 2},
      {"the same again", [] {}, 2},
      {"put back", [] {}, 3},
      {"the camera moves", [&] { cam->transform().SetLocalPosition({0.5f, 0, 0}); }, 3},
      // Back to the kept view straight after a move: drawn (the fingerprint is taken with
      // the drawing while the view moves), kept again, then put back.
      {"the camera moves back", [&] { cam->transform().SetLocalPosition({0, 0, 0}); }, 3},
      {"the same again after the move", [] {}, 3},
      {"put back after the move", [] {}, 4},
      {"the camera moves again", [&] { cam->transform().SetLocalPosition({0.5f, 0, 0}); }, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    SceneRenderer::RenderScreen(*r);
    EXPECT_EQ(canvas->keptPictureUses(), step.uses);
    EXPECT_TRUE(r->ReadPixels() == drawnAnew());
  }
  EXPECT_EQ(r->ReadPixels()[0], Color32(51, 102, 230, 255));  // the background under the moved view
}

}  // namespace
