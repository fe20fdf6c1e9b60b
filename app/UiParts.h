// UiParts: the few builders the app's window and panel templates are made of.
// Positions and sizes are in the canvas's reference pixels (y up).
#pragma once

#include <string>

#include "core/GetLocalization.h"
#include "core/WordId.h"
#include "engine/base/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/scene/Transform.h"

namespace app::ui {

// A child with a rectangle: anchors, pivot, size delta and anchored position.
inline engine::Object* Rect(engine::Object* parent, const std::string& name, engine::Vector2 anchorMin,
                            engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                            engine::Vector2 size) {
  engine::Object* o = engine::Object::Create(name, parent);
  engine::RectFrame& rt = engine::RectFrame::Of(*o);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetExtraSize(size);
  rt.SetOffset(position);
  return o;
}

// A child that fills its parent.
inline engine::Object* Fill(engine::Object* parent, const std::string& name) {
  engine::Object* o = engine::Object::Create(name, parent);
  engine::RectFrame::Of(*o).Stretch();
  return o;
}

inline engine::Image* AddImage(engine::Object* o, engine::Color color, bool takesPointer = true) {
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(color);
  image->takesPointer = takesPointer;
  return image;
}

// A text filling `parent` (inset by `inset` on each side); never a pointer target.
inline engine::Text* Label(engine::Object* parent, const std::string& name, const std::string& text, int fontSize,
                           engine::TextAnchor alignment, engine::Color color, float inset = 0) {
  engine::Object* o = engine::Object::Create(name, parent);
  engine::RectFrame& rt = engine::RectFrame::Of(*o);
  rt.Stretch();
  rt.SetOffsetMin({inset, inset});
  rt.SetOffsetMax({-inset, -inset});
  auto* label = o->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->SetColor(color);
  label->takesPointer = false;
  return label;
}

// A label showing one word of the word lists, in the current language (it follows a
// change of language); the word arrives at the label's first run.
inline engine::Text* WordLabel(engine::Object* parent, const std::string& name, Localization::WordId word,
                               int fontSize, engine::TextAnchor alignment, engine::Color color, float inset = 0) {
  engine::Text* label = Label(parent, name, "", fontSize, alignment, color, inset);
  label->gameObject().AddComponent<Localization::GetLocalization>()->LocalizationId = word;
  return label;
}

}  // namespace app::ui
