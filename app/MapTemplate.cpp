#include "app/MapTemplate.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/base/Log.h"
#include "map/BackgroundChanger.h"
#include "map/CameraController.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/CountryDetailPreloader.h"
#include "map/CountryImage.h"
#include "map/CountryMarker.h"
#include "map/DataBase.h"
#include "map/MapShapes.h"

namespace app {

using engine::Object;
using engine::RectFrame;
using engine::Vector2;

namespace {

const char* kPrefix = "MapTemplate: ";

RectFrame& CentredRect(Object& o, Vector2 size) {
  RectFrame& rt = RectFrame::Of(o);
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetExtraSize(size);
  rt.SetOffset({0, 0});
  return rt;
}

GLD::CountryDataHolderAndHandler* AddCountry(Object& background, const GLD::CountryShape& shape,
                                             std::shared_ptr<GLD::CountryData> record) {
  Object* o = Object::Create(shape.key, &background);
  RectFrame& rt = RectFrame::Of(*o);
  // Anchored at the background's centre, which is the map's origin; hung from the
  // top-left corner, as the camera's fly-to expects.
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetPivot({0, 1});
  rt.SetExtraSize(shape.box.size());
  rt.SetOffset({shape.box.xMin(), shape.box.yMax()});
  auto* image = o->AddComponent<GLD::CountryImage>();
  image->shape = shape.shape;
  image->decor = shape.decor;
  image->borders = shape.borders;
  image->SetColor(engine::Color::white);
  image->alphaHitTestMinimumThreshold = 0.5f;
  auto* holder = o->AddComponent<GLD::CountryDataHolderAndHandler>();
  holder->_Data = std::move(record);
  return holder;
}

// One of a micro-state's two minimum targets (map/CountryMarker.h) under `group`.
void AddMarker(Object& group, const GLD::CountryShape& shape, GLD::CountryDataHolderAndHandler* holder,
               GLD::CountryMarker::Layer layer, const std::shared_ptr<const std::vector<GLD::MarkerSite>>& sites) {
  Object* o = Object::Create(shape.key, &group);
  CentredRect(*o, {2 * GLD::CountryMarker::kReach, 2 * GLD::CountryMarker::kReach}).SetOffset(shape.centre);
  auto* marker = o->AddComponent<GLD::CountryMarker>();
  marker->layer = layer;
  marker->country = holder;
  marker->centre = shape.centre;
  marker->landArea = shape.landArea;
  marker->sites = sites;
}

void BuildMap(Object& root) {
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::WorldSpace;
  // Its background covers every view and nothing world-space is drawn before it: a frame
  // in which the map does not change puts its kept picture back.
  canvas->keepsPicture = true;
  auto shapes = GLD::MapShapes::Load("map/shapes");
  const engine::Rect frame = shapes ? shapes->frame : engine::Rect(-640, -325.79f, 1280, 651.58f);
  RectFrame& rootRect = CentredRect(root, frame.size());
  rootRect.SetLocalPosition({0, 0, kMapDepth});

  Object* background = Object::Create("Background", &root);
  CentredRect(*background, {kBackgroundSide, kBackgroundSide});
  // Countries and markers never move on the map: a tap tests only those whose boxes hold it.
  background->AddComponent<engine::HitGrid>();
  auto* backImage = background->AddComponent<engine::Image>();
  backImage->takesPointer = true;
  auto* changer = background->AddComponent<GLD::BackgroundChanger>();
  changer->image = backImage;
  auto* camera = background->AddComponent<Controllers::CameraController>();
  camera->MinZoom = kMapMinZoom;

  Object* walkable = Object::Create("Walkable", background);
  RectFrame& walk = CentredRect(*walkable, frame.size());
  walk.SetOffset(frame.center());
  camera->WalkableCanvas = &walk;

  GLD::DataBase* store = GLD::DataBase::Instance();
  if (!shapes) return;  // logged by the loader
  if (!store) {
    engine::Debug::LogError(std::string(kPrefix) + "no user data store: the map has no countries");
    return;
  }
  // The sea targets of the micro-states lie beneath every country, their dots above.
  Object* seaTargets = Object::Create("Sea targets", background);
  CentredRect(*seaTargets, frame.size());
  std::vector<std::string> missing;
  std::vector<const GLD::CountryShape*> last;
  for (const GLD::CountryDictionary& entry : store->Data) {
    const GLD::CountryShape* shape = shapes->Find(entry.key);
    if (!shape) {
      missing.push_back(entry.key);
      continue;
    }
    if (shape->drawLast) {
      last.push_back(shape);
      continue;
    }
    AddCountry(*background, *shape, entry.data);
  }
  std::vector<std::pair<const GLD::CountryShape*, GLD::CountryDataHolderAndHandler*>> micro;
  auto sites = std::make_shared<std::vector<GLD::MarkerSite>>();
  for (const GLD::CountryShape* shape : last) {
    auto* holder = AddCountry(*background, *shape, store->GetCountryData(shape->key));
    if (!shape->micro) continue;
    micro.emplace_back(shape, holder);
    sites->push_back({shape->centre, shape->landArea});
  }
  Object* dots = Object::Create("Markers", background);
  CentredRect(*dots, frame.size());
  for (const auto& [shape, holder] : micro) {
    // A landlocked state has no sea to widen its target over.
    if (shape->coast) AddMarker(*seaTargets, *shape, holder, GLD::CountryMarker::Layer::Sea, sites);
    AddMarker(*dots, *shape, holder, GLD::CountryMarker::Layer::Land, sites);
  }
  auto* preloader = root.AddComponent<GLD::CountryDetailPreloader>();
  preloader->minZoom = camera->MinZoom;
  preloader->maxZoom = camera->MaxZoom;
  if (!missing.empty()) {
    std::string keys;
    for (const std::string& k : missing) keys += (keys.empty() ? "" : " ") + k;
    engine::Debug::LogError(std::string(kPrefix) + "no shape for " + keys + "; left off the map");
  }
}

void BuildStaticObjects(Object& root) {
  Object* o = Object::Create("Main Camera", &root);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = kMapMaxZoom;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1000;
  // The map's background covers every view, so nothing is cleared before it is drawn.
  camera->clearFlags = engine::CameraClearFlags::Nothing;
  camera->backgroundColor = engine::Color(0.8196079f, 0.9607844f, 1.0f, 1.0f);
  camera->transform().SetLocalPosition({0, 0, 0});
}

}  // namespace

engine::Template MapTemplate() { return {"Map", BuildMap}; }
engine::Template StaticObjectsTemplate() { return {"Static Objects", BuildStaticObjects}; }

}  // namespace app
