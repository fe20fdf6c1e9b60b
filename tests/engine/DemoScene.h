// A small scene that uses every part of the visual engine: a world of vector shapes
// under an orthographic camera, and an overlay with texts, a button, a toggle group, an
// input field and a scrolling list. Tests use it for whole-frame checks (headless
// against a real window); it depends on nothing of the app.
#pragma once

#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace demoscene {

struct DemoScene {
  engine::Camera* camera = nullptr;
  std::vector<engine::Image*> shapes;
  engine::Text* title = nullptr;
  engine::Button* button = nullptr;
  engine::Text* buttonLabel = nullptr;
  engine::ToggleGroup* group = nullptr;
  std::vector<engine::Toggle*> toggles;
  engine::InputField* field = nullptr;
  engine::ScrollRect* list = nullptr;
  std::vector<engine::Button*> rows;
  int clicks = 0;
};

// Builds the scene into the active scene, laid out for a reference size of 800 x 600
// (scaled to the screen). Call from a scene builder or a test; the returned pointers
// stay valid while the objects live.
DemoScene& BuildDemoScene();

}  // namespace demoscene
