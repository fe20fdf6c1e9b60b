/*
 * Turns the screen's width and height into an orientation and lays rectangles out by it. Arrange
 * stores one Place per orientation in an OrientedPlace, which writes the matching one to its
 * object's frame and remembers which it applied. Its update compares that with the screen and
 * writes again only after a turn.
 */
#include "app/ScreenLayout.h"

#include "engine/device/Screen.h"

namespace app::layout {

Orientation CurrentOrientation() {
  return engine::Screen::width() >= engine::Screen::height() ? Orientation::Landscape : Orientation::Portrait;
}

void FitScreen(engine::CanvasScale& scale, engine::Vector2 landscape, engine::Vector2 portrait) {
  scale.uiScaleMode = engine::CanvasScale::ScaleMode::FitReference;
  scale.referenceResolution = landscape;
  scale.portraitReference = portrait;
}

void Place::ApplyTo(engine::RectFrame& frame) const {
  frame.SetAnchors(anchorMin, anchorMax);
  frame.SetPivot(pivot);
  frame.SetExtraSize(size);
  frame.SetOffset(offset);
}

Place Place::TopLeft(float x, float y, float w, float h) { return {{0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h}}; }

// The width is relative to the parent: left 40 and right 40 in a 900 wide parent give a size of
// -80, so a row 820 wide.
Place Place::TopRow(float left, float y, float right, float h) {
  return {{0, 1}, {1, 1}, {0, 1}, {left, -y}, {-(left + right), h}};
}

Place Place::Centre(float w, float h) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {w, h}}; }

Place Place::Bottom(float h) { return {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, h}}; }

void OrientedPlace::Apply() {
  applied_ = CurrentOrientation();
  (applied_ == Orientation::Landscape ? landscape : portrait).ApplyTo(engine::RectFrame::Of(gameObject()));
}

void OrientedPlace::OnEnable() { Apply(); }

void OrientedPlace::Update() {
  if (CurrentOrientation() != applied_) Apply();
}

OrientedPlace* Arrange(engine::Object* o, const Place& landscape, const Place& portrait) {
  auto* place = o->AddComponent<OrientedPlace>();
  place->landscape = landscape;
  place->portrait = portrait;
  // Needed after the assignments: an OnEnable run during AddComponent would have applied the
  // default Places, and Update would not correct that until the screen turned.
  place->Apply();
  return place;
}

engine::Object* ArrangedChild(engine::Object* parent, const std::string& name, const Place& landscape,
                              const Place& portrait) {
  engine::Object* o = engine::Object::Create(name, parent);
  Arrange(o, landscape, portrait);
  return o;
}

}  // namespace app::layout
