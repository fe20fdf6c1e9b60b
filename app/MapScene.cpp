#include "app/MapScene.h"

#include <algorithm>
#include <string>

#include "app/MapTemplate.h"
#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "app/UiParts.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/format/JsonNode.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Selectable.h"
#include "map/CameraController.h"
#include "map/DataBase.h"
#include "map/MapBackGroundController.h"
#include "map/MapGenerator.h"

namespace app {

using engine::Object;
using engine::Vector2;

namespace {

const char* kPrefix = "MapScene: ";

// Hands the camera to the map once the build's objects are awake (the map and the camera
// are made in the OnCreated of their generators, which come first in the scene).
class MapSceneBinder : public engine::Component {
 protected:
  void OnCreated() override {
    Object* statics = Object::Find("Static Objects");
    engine::Camera* camera = statics ? statics->GetComponentInChildren<engine::Camera>() : nullptr;
    auto* controller = Object::FindFirst<Controllers::CameraController>();
    if (!camera || !controller) {
      engine::Debug::LogError(std::string(kPrefix) + "the map or its camera is missing");
      return;
    }
    controller->mainCamera = camera;
    if (auto* canvas = controller->FindInParents<engine::Canvas>()) canvas->worldCamera = camera;
  }
};

// A child anchored at one point of its parent.
Object* MakeRect(Object* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 position,
                 Vector2 size) {
  return ui::Rect(parent, name, anchor, anchor, pivot, position, size);
}

engine::Color ReadColour(const engine::JsonNode& n) {
  return {n["r"].AsFloat(), n["g"].AsFloat(), n["b"].AsFloat(), n["a"].AsFloat()};
}

// The schemes of the resource "schemes" ({"schemes": [{"Id", "CountryColor", "BackColor"}]}),
// Id 1 first; the store's default scheme alone when the resource cannot be read.
std::vector<GLD::UI::ToggleId> LoadSchemes() {
  std::vector<GLD::UI::ToggleId> schemes;
  auto asset = engine::Resources::LoadText("schemes");
  const engine::JsonNode list = asset ? engine::JsonNode::Parse(asset->Text())["schemes"] : engine::JsonNode();
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const engine::JsonNode s = list[i];
    if (!s["Id"].IsNumber() || !s["CountryColor"].IsObject() || !s["BackColor"].IsObject()) continue;
    GLD::UI::ToggleId t;
    t.Id = s["Id"].AsInt();
    t.CountryColor = ReadColour(s["CountryColor"]);
    t.BackColor = ReadColour(s["BackColor"]);
    schemes.push_back(t);
  }
  if (schemes.empty()) {
    engine::Debug::LogError(std::string(kPrefix) + "the resource \"schemes\" has no schemes; the default one alone");
    GLD::DataBase* store = GLD::DataBase::Instance();
    GLD::UI::ToggleId t;
    t.Id = 1;
    t.CountryColor = store ? store->DefaultCountryColor : engine::Color(0.5254902f, 0.7176471f, 0.4862745f, 1);
    t.BackColor = store ? store->DefaultBackColor : engine::Color(0.8196079f, 0.9607844f, 1, 1);
    schemes.push_back(t);
  }
  std::stable_partition(schemes.begin(), schemes.end(), [](const GLD::UI::ToggleId& t) { return t.Id == 1; });
  return schemes;
}

// A square frame, the "on" mark of a scheme switch.
std::shared_ptr<engine::VectorShape> Frame() {
  std::vector<engine::ShapePolygon> p(1);
  p[0].outer = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  p[0].holes = {{{0.12f, 0.12f}, {0.12f, 0.88f}, {0.88f, 0.88f}, {0.88f, 0.12f}}};
  return engine::VectorShape::Create(std::move(p));
}

}  // namespace

void BuildSchemeBar(MapScene& scene) {
  std::vector<GLD::UI::ToggleId> schemes = LoadSchemes();
  constexpr float kSwitch = 44, kGap = 8, kPad = 8;
  const float width = kPad * 2 + kSwitch * static_cast<float>(schemes.size()) + kGap * static_cast<float>(schemes.size() - 1);
  // Bottom right: the top of the screen holds the search, the overview and the app's buttons.
  Object* bar = MakeRect(&scene.screenCanvas->gameObject(), "SchemeBar", {1, 0}, {1, 0}, {-12, 12},
                         {width, kSwitch + kPad * 2});
  // Opaque: a blended image is drawn by the slow general path of the software renderer.
  ui::Box(bar, palette::kBox);
  auto* group = bar->AddComponent<engine::ToggleGroup>();
  auto* controller = bar->AddComponent<GLD::UI::MapBackGroundController>();
  auto frame = Frame();
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    GLD::UI::ToggleId& scheme = schemes[i];
    const float x = kPad + static_cast<float>(i) * (kSwitch + kGap);
    Object* sw = MakeRect(bar, "Scheme " + std::to_string(scheme.Id), {0, 0.5f}, {0, 0.5f}, {x, 0}, {kSwitch, kSwitch});
    auto* back = sw->AddComponent<engine::Image>();
    back->SetColor(scheme.BackColor);
    auto* toggle = sw->AddComponent<engine::Toggle>();
    Object* swatch = MakeRect(sw, "Swatch", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kSwitch * 0.55f, kSwitch * 0.55f});
    auto* swatchImage = swatch->AddComponent<engine::Image>();
    swatchImage->SetColor(scheme.CountryColor);
    swatchImage->takesPointer = false;
    Object* mark = MakeRect(sw, "Check", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kSwitch, kSwitch});
    auto* markImage = mark->AddComponent<engine::Image>();
    markImage->shape = frame;
    markImage->SetColor(engine::Color(0.96f, 0.55f, 0.12f, 1));
    markImage->takesPointer = false;
    toggle->graphic = markImage;
    toggle->SetGroup(group);
    scheme.Toggle = toggle;
  }
  controller->mapToggles = std::move(schemes);
  // Saved on the colour signal, which comes after CurrentToggle changed; bound to a
  // switch's own change it would run before the controller and store the old scheme.
  GLD::UI::MapBackGroundController::ChangeDefaultCountriesColour().Add(
      controller, controller, [controller](engine::Color) { controller->SaveToggleState(); });
}

void BuildMapScene(const std::vector<MapScenePart>& parts) {
  Object::Create("MapGenerator")->AddComponent<MapGenerator>()->map = MapTemplate();
  Object::Create("StaticObjectController")->AddComponent<StaticObjectController>()->objects = StaticObjectsTemplate();

  Object* canvasObject = Object::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  // The rules of the app's own canvas at two thirds of its units, so the two keep in step.
  layout::FitScreen(*canvasObject->AddComponent<engine::CanvasScale>(), {1280, 720}, {720, 1280});

  MapScene scene;
  scene.screenCanvas = canvas;
  for (const MapScenePart& part : parts)
    if (part) part(scene);

  Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
  Object::Create("MapSceneBinder")->AddComponent<MapSceneBinder>();
}

}  // namespace app
