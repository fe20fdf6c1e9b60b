/*
 * Builds a fixed scene of engine objects and hands back pointers to the parts that tests want to
 * reach. BuildDemoScene makes the event system first, then a world-space map with three vector
 * shapes, then an overlay canvas with header, button, toggles, input field and list. Rect_ and
 * Label do the repeated placing and text set-up. The result lives in one static DemoScene, which
 * the button's click handler also writes to, so a second build overwrites what the first one
 * returned.
 */
#include "DemoScene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace demoscene {

using namespace engine;

namespace {

// Creates a child and sets its whole frame in one call. When both anchors are the same point, size
// is the full size; when they span the parent, it is added to that span, so a negative size makes
// an inset.
Object* Rect_(Object* parent, const std::string& name, Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size,
              Vector2 pivot = {0.5f, 0.5f}) {
  Object* o = Object::Create(name, parent);
  RectFrame& rt = RectFrame::Of(*o);
  rt.SetAnchors(amin, amax);
  rt.SetPivot(pivot);
  rt.SetExtraSize(size);
  rt.SetOffset(pos);
  return o;
}

// The text fills its parent and ignores the pointer, so a press on the words is left to the button
// or row beneath.
Text* Label(Object* parent, const std::string& s, int size, TextAnchor align, Color color) {
  Object* o = Object::Create("Text", parent);
  RectFrame::Of(*o).Stretch();
  auto* t = o->AddComponent<Text>();
  t->SetText(s);
  t->fontSize = size;
  t->alignment = align;
  t->SetColor(color);
  t->takesPointer = false;
  return t;
}

// Walks round the circle in 2 * points steps, with tips at even steps and notches at odd ones.
// Star(5, 1, 0.45f) gives 10 corners 36 degrees apart: the first at (1, 0), the second at about
// (0.36, 0.26). The ring is not closed by repeating the first corner.
std::vector<Vector2> Star(int points, float outer, float inner) {
  std::vector<Vector2> r;
  for (int i = 0; i < points * 2; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
    const float rad = (i % 2) ? inner : outer;
    r.push_back({rad * std::cos(a), rad * std::sin(a)});
  }
  return r;
}

}  // namespace

DemoScene& BuildDemoScene() {
  static DemoScene scene;
  // Empties the lists and sets clicks back to 0; otherwise a second build would append to pointers
  // from the first. It does not destroy the objects made earlier.
  scene = DemoScene{};
  Object::Create("EventSystem")->AddComponent<EventSystem>();

  // ---- World: shapes under the camera
  Object* camObj = Object::Create("Main Camera");
  scene.camera = camObj->AddComponent<Camera>();
  scene.camera->orthographicSize = 100;
  scene.camera->backgroundColor = Color(0.72f, 0.84f, 0.93f, 1);
  Object* world = Object::Create("Map");
  auto* wc = world->AddComponent<Canvas>();
  wc->renderMode = RenderMode::WorldSpace;
  RectFrame& wrt = RectFrame::Of(*world);
  wrt.SetExtraSize({400, 200});
  wrt.SetLocalPosition({0, 0, 10});
  // Positions are measured from the map's centre. Land, for example, spans x -175 to -65 and y -60
  // to 20, inside the 400 x 200 map. The three rectangles do not overlap.
  struct ShapeDef {
    const char* name;
    Vector2 pos, size;
    Color color;
  } defs[] = {
      {"Land", {-120, -20}, {110, 80}, Color(0.55f, 0.75f, 0.45f, 1)},
      {"Lake land", {10, -40}, {90, 90}, Color(0.85f, 0.70f, 0.40f, 1)},
      {"Star", {-30, 45}, {60, 60}, Color(0.80f, 0.45f, 0.45f, 1)},
  };
  for (const auto& d : defs) {
    Object* o = Rect_(world, d.name, {0.5f, 0.5f}, {0.5f, 0.5f}, d.pos, d.size);
    auto* img = o->AddComponent<Image>();
    img->SetColor(d.color);
    img->alphaHitTestMinimumThreshold = 0.5f;
    img->outlineWidth = 0.02f;
    img->outlineColor = Color(0.25f, 0.25f, 0.25f, 1);
    // The order of defs becomes the index used below, so reordering the table would give shapes to
    // the wrong images.
    scene.shapes.push_back(img);
  }
  // The ring uses its own units from 0 to 1, not the 110 x 80 of the image's frame.
  scene.shapes[0]->shape = VectorShape::FromRing({{0, 0}, {0.6f, 0.1f}, {1, 0.5f}, {0.7f, 1}, {0.3f, 0.8f}, {0.1f, 0.5f}});
  scene.shapes[0]->outlineWidth = 0.015f;
  // One polygon: a unit square as outer ring, then a list of inner rings, here a single four-sided
  // one lying wholly inside the square.
  scene.shapes[1]->shape = VectorShape::Create(
      {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{{0.3f, 0.3f}, {0.7f, 0.35f}, {0.6f, 0.7f}, {0.35f, 0.6f}}}}});
  scene.shapes[2]->shape = VectorShape::FromRing(Star(5, 1, 0.45f));
  scene.shapes[2]->outlineWidth = 0.04f;

  // ---- Overlay UI
  Object* ui = Object::Create("Canvas");
  ui->AddComponent<Canvas>();
  auto* scaler = ui->AddComponent<CanvasScale>();
  scaler->uiScaleMode = CanvasScale::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  // Halfway between following the width and following the height, which matters when the screen is
  // not 4:3.
  scaler->matchWidthOrHeight = 0.5f;

  // Anchored along the whole top edge with no extra width, so it is as wide as the canvas. The
  // pivot at the top makes its 60 units hang downwards.
  Object* header = Rect_(ui, "Header", {0, 1}, {1, 1}, {0, 0}, {0, 60}, {0.5f, 1});
  header->AddComponent<Image>()->SetColor(Color(0.15f, 0.2f, 0.3f, 0.9f));
  // Mixes a colour tag, a long dash and Cyrillic letters, so one line exercises markup and text
  // beyond ASCII.
  scene.title = Label(header, "Visited <color=#FFD24A>12</color> of 197 — Привет, мир!", 26,
                      TextAnchor::MiddleCenter, Color::white);

  // Button
  Object* btn = Rect_(ui, "Button", {0, 0}, {0, 0}, {110, 60}, {180, 50});
  // The button and the two controls after it share a row along the bottom: x 20 to 200, 215 to 425
  // and 440 to 740 in the 800-wide layout.
  auto* btnImg = btn->AddComponent<Image>();
  btnImg->SetColor(Color(0.25f, 0.5f, 0.85f, 1));
  scene.button = btn->AddComponent<Button>();
  scene.buttonLabel = Label(btn, "Share", 22, TextAnchor::MiddleCenter, Color::white);
  // The lambda needs no capture because scene is static, so it stays valid however long the button
  // lives.
  scene.button->onClick.Add(std::function<void()>([] { ++scene.clicks; }));

  // Toggle group of three schemes
  Object* schemes = Rect_(ui, "Schemes", {0, 0}, {0, 0}, {320, 60}, {210, 50});
  auto* h = schemes->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  scene.group = schemes->AddComponent<ToggleGroup>();
  const Color tones[3] = {Color(0.9f, 0.6f, 0.2f, 1), Color(0.3f, 0.7f, 0.4f, 1), Color(0.6f, 0.4f, 0.8f, 1)};
  for (int i = 0; i < 3; ++i) {
    // Given no frame values of its own, since the layout group on the parent arranges its
    // children.
    Object* t = Object::Create("Scheme " + std::to_string(i + 1), schemes);
    t->AddComponent<Image>()->SetColor(tones[i]);
    auto* toggle = t->AddComponent<Toggle>();
    Object* check = Rect_(t, "Check", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    auto* ci = check->AddComponent<Image>();
    ci->SetColor(Color::white);
    ci->takesPointer = false;
    toggle->graphic = ci;
    // Set before the toggle joins the group, so the group meets the first one on and the other two
    // already off, and no listener is told.
    toggle->SetIsOnWithoutNotify(i == 0);
    toggle->SetGroup(scene.group);
    scene.toggles.push_back(toggle);
  }

  // Input field
  Object* fieldObj = Rect_(ui, "Notes", {0, 0}, {0, 0}, {590, 60}, {300, 50});
  fieldObj->AddComponent<Image>()->SetColor(Color::white);
  scene.field = fieldObj->AddComponent<InputField>();
  // Stretched over the field but 16 narrower and 10 lower, which leaves 8 units free at each side
  // and 5 above and below: 284 x 40 within 300 x 50. The placeholder uses the same frame so both
  // texts line up.
  Object* fieldText = Rect_(fieldObj, "Text", {0, 0}, {1, 1}, {0, 0}, {-16, -10});
  auto* ft = fieldText->AddComponent<Text>();
  ft->fontSize = 20;
  ft->alignment = TextAnchor::MiddleLeft;
  ft->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
  ft->takesPointer = false;
  scene.field->textComponent = ft;
  Object* ph = Rect_(fieldObj, "Placeholder", {0, 0}, {1, 1}, {0, 0}, {-16, -10});
  auto* pt = ph->AddComponent<Text>();
  pt->SetText("Notes…");
  pt->fontSize = 20;
  pt->alignment = TextAnchor::MiddleLeft;
  pt->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  pt->takesPointer = false;
  scene.field->placeholder = pt;
  scene.field->characterLimit = 40;

  // Scroll list of ten rows on the right
  Object* view = Rect_(ui, "List", {1, 1}, {1, 1}, {-110, -80}, {200, 300}, {0.5f, 1});
  // The list hangs from the top right corner: 10 units from the right edge and 80 below the top,
  // so 20 below the header.
  view->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.85f));
  view->AddComponent<RectClip>();
  scene.list = view->AddComponent<ScrollRect>();
  scene.list->horizontal = false;
  scene.list->scrollSensitivity = 30;
  // As wide as the view and pinned to its top. The height starts at 0 and comes from the fitter
  // below; with the pivot at the top it grows downwards.
  Object* content = Rect_(view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->padding = {6, 6, 6, 6};
  v->spacing = 6;
  // Keeps rows at their preferred height instead of stretching them to fill spare room.
  v->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scene.list->content = &RectFrame::Of(*content);
  for (int i = 0; i < 10; ++i) {
    Object* row = Object::Create("Row " + std::to_string(i + 1), content);
    row->AddComponent<Image>()->SetColor(i % 2 ? Color(0.9f, 0.92f, 0.95f, 1) : Color(0.8f, 0.86f, 0.93f, 1));
    // Ten rows of 40, nine gaps of 6 and 12 of padding make 466 units, more than the view's 300,
    // so there is something to scroll.
    row->AddComponent<LayoutElement>()->preferredHeight = 40;
    scene.rows.push_back(row->AddComponent<Button>());
    Label(row, "Country " + std::to_string(i + 1), 18, TextAnchor::MiddleLeft, Color(0.1f, 0.1f, 0.2f, 1));
  }
  return scene;
}

}  // namespace demoscene
