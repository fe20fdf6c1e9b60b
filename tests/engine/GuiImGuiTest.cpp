/*
 * Draws real frames through the window backend into a small memory surface and checks single
 * pixels of the result. A test hands Draw a lambda, which a component runs in the GUI pass of each
 * world step. Frame clears the target, opens the backend's frame, steps the world and renders, in
 * that order; only then does At read the new picture. The lambdas capture the test's locals by
 * reference, so frames must run within the test body.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/gui/Gui.h"
#include "engine/gui/GuiImGui.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

using engine::Color32;
using engine::GUI;
using engine::GUIStyle;
using engine::Rect;
using engine::Texture2D;

namespace {

struct Drawer : engine::Component {
  std::function<void()> draw;
  void OnGuiPass() override {
    if (draw) draw();
  }
};

std::shared_ptr<Texture2D> Solid(int w, int h, Color32 c) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, c);
  t->Apply();
  return t;
}

// The window backend drawing onto a software renderer without a window, read back.
class GuiImGuiTest : public testsupport::EngineTest {
 protected:
  static constexpr int kW = 320, kH = 200;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  engine::GuiImGui imgui;

  void SetUp() override {
    EngineTest::SetUp();
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer) << SDL_GetError();
    ASSERT_TRUE(imgui.Init(nullptr, renderer));
    engine::Gui::Install(imgui);
  }
  // The renderer draws into the surface's pixels, so the surface is freed last, and the backend
  // shuts down while the renderer it was given still exists.
  void TearDown() override {
    engine::World::Reset();
    imgui.Shutdown();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Frame() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    imgui.NewFrame();
    engine::World::Step(kStep);
    imgui.Render();
  }
  // RGBA32 names a byte order: red, green, blue, alpha on any machine. Rows are pitch bytes apart.
  // Nothing checks bounds, so x must stay below 320 and y below 200.
  Color32 At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
  }
  void Draw(std::function<void()> fn) {
    engine::Object::Create("gui")->AddComponent<Drawer>()->draw = std::move(fn);
  }
};

TEST_F(GuiImGuiTest, DrawsBackgroundsTextAndImagesWhereThePassPutThem) {
  GUIStyle solid;
  solid.normal.background = Solid(4, 4, Color32(200, 0, 0, 255));
  solid.normal.textColor = engine::Color::white;
  solid.fontSize = 40;
  solid.alignment = engine::TextAnchor::MiddleCenter;
  // Top row green, bottom row blue: textures keep the bottom row first.
  auto flag = std::make_shared<Texture2D>(1, 2);
  flag->SetPixel32(0, 1, Color32(0, 255, 0, 255));
  flag->SetPixel32(0, 0, Color32(0, 0, 255, 255));
  flag->Apply();
  GUIStyle plain = GUIStyle::none();
  plain.imagePosition = engine::ImagePosition::ImageOnly;
  Draw([&] {
    GUI::Box(Rect(20, 20, 200, 100), "H", solid);
    GUI::Label(Rect(250, 20, 1, 2), engine::GUIContent(flag), plain);
  });
  Frame();
  EXPECT_EQ(At(25, 25), Color32(200, 0, 0, 255)) << "background at the box's corner";
  EXPECT_EQ(At(5, 5), Color32(0, 0, 0, 255)) << "nothing outside it";
  // The box's centre is (120, 70) and its background has no green, so green above 150 in this
  // square comes from the white letter.
  int bright = 0;
  for (int y = 50; y < 90; ++y)
    for (int x = 100; x < 140; ++x)
      if (At(x, y).g > 150) ++bright;
  EXPECT_GT(bright, 30) << "the letter is drawn in the middle";
  EXPECT_EQ(At(250, 20), Color32(0, 255, 0, 255)) << "the image's top row on top";
  EXPECT_EQ(At(250, 21), Color32(0, 0, 255, 255));
}

TEST_F(GuiImGuiTest, InjectedTapsReachControlsDrawnByImGui) {
  int clicks = 0;
  Draw([&] {
    if (GUI::Button(Rect(10, 10, 100, 40), "Go")) ++clicks;
  });
  Frame();
  engine::Gui::InjectPointerDown({50, 30});
  engine::Gui::InjectPointerUp({50, 30});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(imgui.ScreenSize(), engine::Vector2(kW, kH));
}

TEST_F(GuiImGuiTest, TexturesFollowTheirChanges) {
  auto tex = Solid(2, 2, Color32(10, 20, 30, 255));
  GUIStyle plain = GUIStyle::none();
  Draw([&] { GUI::Label(Rect(0, 0, 2, 2), engine::GUIContent(tex), plain); });
  Frame();
  EXPECT_EQ(At(0, 0), Color32(10, 20, 30, 255));
  // The texture object stays the same and only its pixels change, so a backend that uploaded it
  // just once would still show the old colour.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) tex->SetPixel32(x, y, Color32(200, 100, 50, 255));
  tex->Apply();
  Frame();
  EXPECT_EQ(At(0, 0), Color32(200, 100, 50, 255));
}

}  // namespace
