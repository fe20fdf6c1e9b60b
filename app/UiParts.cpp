/*
 * Builds interface objects in layers: Rect and Fill place a child, AddImage and PlainLabel put a
 * graphic on it, and Themed passes the graphic to FollowTone for its colours. The window helpers
 * combine these into rows inside a box. The theme switch is looked up at the moment a graphic is
 * built, so it has to exist by then for the result to follow the theme. The helpers give looks and
 * layout; the caller adds what reacts to a press.
 */
#include "app/UiParts.h"

#include <algorithm>

#include "core/LocalizationController.h"
#include "engine/ui/Layout.h"
#include "map/ThemeSwitcher.h"

namespace app::ui {

using engine::Object;
using engine::RectFrame;
using engine::Vector2;

Object* Rect(Object* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
             Vector2 position, Vector2 size) {
  Object* o = Object::Create(name, parent);
  RectFrame& rt = RectFrame::Of(*o);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  // The size is added to the span between the anchors: with equal anchors it is the whole size,
  // with stretched ones a negative value shrinks the child, so -40 across a 360 wide parent gives
  // 320.
  rt.SetExtraSize(size);
  rt.SetOffset(position);
  return o;
}

Object* Fill(Object* parent, const std::string& name, Vector2 lowerLeft, Vector2 upperRight) {
  Object* o = Object::Create(name, parent);
  RectFrame& rt = RectFrame::Of(*o);
  rt.Stretch();
  rt.SetOffsetMin(lowerLeft);
  // Negated so that positive insets move the top-right corner inward: {96, 0} becomes an offset of
  // -96, and 96 units stay free on the right.
  rt.SetOffsetMax({-upperRight.x, -upperRight.y});
  return o;
}

void FollowTone(engine::Graphic& graphic, const palette::Tone& tone) {
  auto* switcher = Object::FindFirst<GLD::UI::ThemeSwitcher>();
  // The colour is set at once for the theme in force, since a window may be built at night; with
  // no switch in the scene no controller is added.
  graphic.SetColor(switcher && switcher->isNightThemeActive() ? tone.night : tone.day);
  if (!switcher) return;
  auto* themed = graphic.gameObject().AddComponent<GLD::UI::UIWiewController>();
  themed->currentGraphic = &graphic;
  themed->defaultColor = tone.day;
  themed->nightColor = tone.night;
  themed->themeSwitcher = switcher;
}

void ThemeCaret(engine::InputField& field) {
  auto* switcher = Object::FindFirst<GLD::UI::ThemeSwitcher>();
  if (!switcher) {
    field.caretColor = palette::kInk.day;
    return;
  }
  auto paint = [f = engine::Ref<engine::InputField>(&field)](bool night) {
    // The Ref is tested before use, so a call that comes when it no longer yields a field does
    // nothing.
    if (f) f->caretColor = night ? palette::kInk.night : palette::kInk.day;
  };
  // Painted by hand now, so the caret is right before the event is first raised.
  paint(switcher->isNightThemeActive());
  switcher->ThemeSwithed.Add(&field, &field, paint);
}

engine::Image* Box(Object* o, const palette::Tone& tone, bool takesPointer) {
  return Themed(AddImage(o, tone.day, takesPointer), tone);
}

engine::Image* AddImage(Object* o, engine::Color color, bool takesPointer) {
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(color);
  image->takesPointer = takesPointer;
  return image;
}

namespace {

engine::Text* PlainLabel(Object* parent, const std::string& name, const std::string& text, int fontSize,
                         engine::TextAnchor alignment, engine::Color color, float inset) {
  Object* o = Fill(parent, name, {inset, inset}, {inset, inset});
  auto* label = o->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  // The floor never exceeds the asked size: a label smaller than kMinFontSize keeps its own size
  // as the floor.
  label->minFontSize = std::min(fontSize, layout::kMinFontSize);
  label->alignment = alignment;
  label->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  label->takesPointer = false;
  label->SetColor(color);
  return label;
}

}  // namespace

engine::Text* Label(Object* parent, const std::string& name, const std::string& text, int fontSize,
                    engine::TextAnchor alignment, const palette::Tone& tone, float inset) {
  return Themed(PlainLabel(parent, name, text, fontSize, alignment, tone.day, inset), tone);
}

engine::Text* FixedLabel(Object* parent, const std::string& name, const std::string& text, int fontSize,
                         engine::TextAnchor alignment, engine::Color color) {
  return PlainLabel(parent, name, text, fontSize, alignment, color, 0);
}

engine::Text* WordLabel(Object* parent, const std::string& name, Localization::WordId word, int fontSize,
                        engine::TextAnchor alignment, const palette::Tone& tone, float inset) {
  engine::Text* label =
      Label(parent, name, Localization::LocalizationController::GetWord(word), fontSize, alignment, tone, inset);
  label->gameObject().AddComponent<Localization::GetLocalization>()->LocalizationId = word;
  return label;
}

// ---- Windows ---------------------------------------------------------------------------

Object* WindowBox(Object& root, const std::string& name) {
  using layout::Place;
  Object* box = Object::Create(name, &root);
  // Both placements pass 0 for the height, which the fitter below sets. The second one stretches
  // across the screen and takes one margin off each side.
  layout::Arrange(box, Place::Centre(layout::kWindowWidth, 0),
                  {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-2 * layout::kWindowMargin, 0}});
  Box(box, palette::kBox);
  auto* column = box->AddComponent<engine::VerticalLayoutGroup>();
  const int pad = static_cast<int>(layout::kWindowPadding);
  column->padding = {pad, pad, pad, pad};
  column->spacing = 20;
  column->childControlWidth = true;
  column->childControlHeight = true;
  column->childForceExpandWidth = true;
  column->childForceExpandHeight = false;
  // The height comes from the rows: MessageBox's 90, 90 and 80 with two gaps of 20 make 300, plus
  // the padding above and below.
  box->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  return box;
}

Object* WindowRow(Object* box, const std::string& name, float height) {
  Object* row = Object::Create(name, box);
  RectFrame::Of(*row);
  auto* element = row->AddComponent<engine::LayoutElement>();
  element->minHeight = height;
  element->preferredHeight = height;
  return row;
}

std::pair<Object*, Object*> SplitRow(Object* row) {
  // Each half gives up half the gap, at the middle only: the left one is pivoted on its left edge
  // and the right one on its right edge, so the outer edges stay flush with the row.
  Object* left = Rect(row, "Left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {-layout::kGap / 2, 0});
  Object* right = Rect(row, "Right", {0.5f, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-layout::kGap / 2, 0});
  return {left, right};
}

engine::Text* WindowTitle(Object* box, Localization::WordId word) {
  Object* row = WindowRow(box, "Title", 90);
  // The close cross sits over the row's right end.
  return WordLabel(Fill(row, "Words", {}, {96, 0}), "Text", word, layout::kTitleSize, engine::TextAnchor::MiddleLeft,
                   palette::kInk);
}

Object* WindowButton(Object* row, const std::string& name, Localization::WordId word, const palette::Tone& back,
                     const palette::Tone& ink) {
  Object* button = Fill(row, name);
  Box(button, back);
  WordLabel(button, "Text", word, layout::kButtonTextSize, engine::TextAnchor::MiddleCenter, ink, 12);
  return button;
}

Object* MessageBox(Object& root, Localization::WordId title, Localization::WordId message, const std::string& okName) {
  Object* box = WindowBox(root);
  WordLabel(WindowRow(box, "Title", 90), "Text", title, layout::kTitleSize, engine::TextAnchor::MiddleLeft, palette::kInk);
  WordLabel(WindowRow(box, "Message", 90), "Text", message, layout::kBodySize, engine::TextAnchor::MiddleLeft,
            palette::kInk);
  Object* ok = Rect(WindowRow(box, "OkRow", 80), okName, {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {240, 0});
  Box(ok, palette::kAccent);
  WordLabel(ok, "Text", Localization::Ok, layout::kBodySize, engine::TextAnchor::MiddleCenter, palette::kOnColour, 8);
  return ok;
}

Object* WindowClose(Object* box) {
  // 76 wide and 20 in from the corner, the cross reaches 96 units into the box, the same 96 that
  // WindowTitle keeps free of words.
  Object* close = Rect(box, "CloseButton", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {76, 76});
  // Without this the box's column would lay the cross out as one more row and add it to the box's
  // height.
  close->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
  Box(close, palette::kSoft);
  Label(close, "Text", "×", 44, engine::TextAnchor::MiddleCenter, palette::kInk);
  return close;
}

}  // namespace app::ui
