// Helpers for the tests of the renderer, the retained UI and the event system: a clean
// world with a screen of a known size, quick builders of canvases and graphics, and
// pixel reads of an off-screen frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/device/Screen.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace visualtest {

using namespace engine;

// An overlay canvas of screen pixels.
inline Canvas* MakeOverlayCanvas(const std::string& name = "Canvas", int drawOrder = 0) {
  Object* o = Object::Create(name);
  auto* c = o->AddComponent<Canvas>();
  c->drawOrder = drawOrder;
  return c;
}

// A child with a rectangle at (x, y) (lower-left corner, parent's lower-left based) of
// the given size, anchored at the parent's lower-left corner.
inline Object* MakeRect(Object* parent, const std::string& name, float x, float y, float w, float h) {
  Object* o = Object::Create(name, parent);
  RectFrame& rt = RectFrame::Of(*o);
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetExtraSize({w, h});
  rt.SetOffset({x, y});
  return o;
}

inline Image* MakeImage(Object* parent, const std::string& name, float x, float y, float w, float h, Color color) {
  Object* o = MakeRect(parent, name, x, y, w, h);
  auto* img = o->AddComponent<Image>();
  img->SetColor(color);
  return img;
}

// Pixels of a rendered screen frame, bottom row first.
struct Frame {
  int width = 0, height = 0;
  std::vector<Color32> pixels;
  Color32 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline Frame RenderScreenFrame() {
  auto r = Renderer::CreateSoftware(Screen::width(), Screen::height());
  SceneRenderer::RenderScreen(*r);
  return {r->width(), r->height(), r->ReadPixels()};
}

// Writes a frame as PNG under the test's temporary folder (for looking at a failure).
void SaveFramePng(const Frame& f, const std::string& name);

class VisualTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    Screen::SetSize(64, 48);
  }
};

}  // namespace visualtest
