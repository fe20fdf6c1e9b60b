/*
 * Keeps hue, saturation and value as the picker's state and shows them through two generated
 * textures with a marker on each. Pointer events go through Pick to SetHSV, colours set by code go
 * through Take, and both paths end in UpdateLook, which moves the markers and repaints the square
 * when the hue differs from the painted one. Build has to run before there is anything to show, so
 * OnEnable builds on the first enable and UpdateLook tolerates missing parts.
 */
#include "engine/ui/ColorPicker.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kSquare = 64;

Object* Part(Object& parent, const char* name, Vector2 amin, Vector2 amax) {
  Object* o = Object::Create(name, &parent);
  RectFrame& rt = RectFrame::Of(*o);
  rt.SetAnchors(amin, amax);
  rt.SetExtraSize({0, 0});
  rt.SetOffset({0, 0});
  return o;
}
}  // namespace

void ColorPicker::OnEnable() {
  RectFrame::Of(gameObject());
  if (!square_) Build();
  UpdateLook();
}

void ColorPicker::Build() {
  // A transparent hit area over the whole control, so pointers reach the picker.
  if (!GetComponent<Graphic>()) {
    auto* hit = gameObject().AddComponent<Image>();
    hit->SetColor(Color::clear);
  }
  const float split = 1 - hueStripShare;
  // With the default share of 0.15 the strip starts at 0.85 and the square ends at 0.82. Pick
  // repeats the 0.03 gap, so both places must change together.
  Object* sq = Part(gameObject(), "Saturation Value", {0, 0}, {split - 0.03f, 1});
  svTexture_ = std::make_shared<Texture2D>(kSquare, kSquare);
  auto* sqImg = sq->AddComponent<RawImage>();
  sqImg->texture = svTexture_;
  sqImg->takesPointer = false;
  square_ = sqImg;
  Object* st = Part(gameObject(), "Hue", {split, 0}, {1, 1});
  hueTexture_ = std::make_shared<Texture2D>(1, kSquare);
  for (int y = 0; y < kSquare; ++y)
    hueTexture_->SetPixel(0, y, Color::HSVToRGB(static_cast<float>(y) / (kSquare - 1), 1, 1, false));
  hueTexture_->Apply();
  auto* stImg = st->AddComponent<RawImage>();
  stImg->texture = hueTexture_;
  stImg->takesPointer = false;
  strip_ = stImg;
  auto marker = [](Object* parent, const char* name, Vector2 size) {
    Object* m = Object::Create(name, parent);
    RectFrame& rt = RectFrame::Of(*m);
    rt.SetExtraSize(size);
    auto* img = m->AddComponent<Image>();
    img->takesPointer = false;
    img->SetColor(Color::white);
    img->outlineWidth = 0;
    return img;
  };
  squareMarker_ = marker(sq, "Marker", {6, 6});
  stripMarker_ = marker(st, "Marker", {0, 3});
  stripMarker_->rectFrame().SetAnchors({0, 0}, {1, 0});
}

void ColorPicker::UpdateLook() {
  // builtHue_ starts at -1, outside the hue range, so the first call after Build paints; later the
  // 4096 pixels are rewritten only for a new hue.
  if (svTexture_ && builtHue_ != h_) {
    for (int y = 0; y < kSquare; ++y)
      for (int x = 0; x < kSquare; ++x)
        svTexture_->SetPixel(x, y, Color::HSVToRGB(h_, static_cast<float>(x) / (kSquare - 1),
                                                   static_cast<float>(y) / (kSquare - 1), false));
    svTexture_->Apply();
    builtHue_ = h_;
  }
  if (Image* m = squareMarker_.get()) {
    RectFrame& rt = m->rectFrame();
    rt.SetAnchors({s_, v_}, {s_, v_});
    rt.SetOffset({0, 0});
    m->SetColor(v_ > 0.5f ? Color::black : Color::white);
  }
  if (Image* m = stripMarker_.get()) {
    RectFrame& rt = m->rectFrame();
    rt.SetAnchors({0, h_}, {1, h_});
    rt.SetOffset({0, 0});
  }
}

void ColorPicker::AfterUpdate() { UpdateLook(); }

void ColorPicker::Take(const Color& c) {
  float h = 0, s = 0, v = 0;
  Color::RGBToHSV(c, h, s, v);
  if (s > 0 && v > 0) h_ = h;  // a grey or black has no hue of its own: keep ours
  s_ = s;
  v_ = v;
}

void ColorPicker::SetColor(const Color& c) {
  Take(c);
  UpdateLook();
  onValueChanged.Raise(color());
}

void ColorPicker::SetColorWithoutNotify(const Color& c) {
  Take(c);
  UpdateLook();
}

void ColorPicker::SetHSV(float h, float s, float v) {
  h_ = std::clamp(h, 0.0f, 1.0f);
  s_ = std::clamp(s, 0.0f, 1.0f);
  v_ = std::clamp(v, 0.0f, 1.0f);
  UpdateLook();
  onValueChanged.Raise(color());
}

void ColorPicker::Pick(const PointerEventData& e, bool begin) {
  RectFrame& rt = RectFrame::Of(gameObject());
  Vector2 world = e.position;
  if (Camera* cam = e.pressEventCamera()) world = Vector2(cam->ScreenToWorldPoint({e.position.x, e.position.y, 0}));
  const Vector2 local = rt.WorldToLocal().Apply(world);
  const Rect r = rt.rect();
  if (r.width <= 0 || r.height <= 0) return;
  const float nx = (local.x - r.x) / r.width, ny = std::clamp((local.y - r.y) / r.height, 0.0f, 1.0f);
  const float split = 1 - hueStripShare;
  // The part is chosen on the press and kept for the drag, so a pointer that slides from the
  // square over the strip goes on setting saturation and value.
  if (begin) dragPart_ = nx >= split ? 2 : 1;
  if (dragPart_ == 2) {
    SetHSV(ny, s_, v_);
  } else {
    const float sqW = split - 0.03f;
    // With sqW at 0.82, an nx of 0.41 gives saturation 0.5; a press in the gap or a drag past the
    // right edge is held at 1.
    SetHSV(h_, std::clamp(nx / sqW, 0.0f, 1.0f), ny);
  }
}

void ColorPicker::OnPointerDown(PointerEventData& e) {
  if (e.button == PointerButton::Left) Pick(e, true);
}
// Runs after EventSystem has set the flag to true for the new press, so the first movement already
// counts as a drag.
void ColorPicker::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }
void ColorPicker::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && dragPart_) Pick(e, false);
}

}  // namespace engine
