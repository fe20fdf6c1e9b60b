/*
 * Adds one square child in a chosen corner of a canvas and gives it the image, the button and the
 * tap logger it needs to work.
 */
#include "app/ButtonLoggerHotSpot.h"

#include "core/ButtonLogger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/scene/Transform.h"

namespace app {

engine::Object* BuildButtonLoggerHotSpot(engine::Object& canvasObject, ScreenCorner corner, float size) {
  engine::Object* spot = engine::Object::Create("ButtonLogger", &canvasObject);
  engine::RectFrame& rect = engine::RectFrame::Of(*spot);
  // Serves as both anchor and pivot, so with offset 0 the square lies wholly inside its corner
  // whatever the canvas size: BottomRight gives (1, 0).
  const engine::Vector2 anchor(corner == ScreenCorner::TopRight || corner == ScreenCorner::BottomRight ? 1.0f : 0.0f,
                               corner == ScreenCorner::TopLeft || corner == ScreenCorner::TopRight ? 1.0f : 0.0f);
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetExtraSize({size, size});
  rect.SetOffset({0, 0});
  spot->AddComponent<engine::Image>();
  // A clicked hot spot shows no tint either.
  spot->AddComponent<engine::Button>()->transition = engine::Selectable::Transition::None;
  spot->AddComponent<QBLogging::ButtonLogger>();
  spot->SetAsLastSibling();
  return spot;
}

}  // namespace app
