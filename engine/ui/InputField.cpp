/*
 * Edits a UTF-8 string by code point. Update decodes text_, applies the frame's keys at caret_ and
 * hands the result to Apply, which filters, stores and shows it and raises onValueChanged. Keys
 * are read only while focused_ is set: ActivateInputField sets it and saves the text for a cancel,
 * DeactivateInputField clears it and raises onEndEdit. PlaceCaret moves a small image to where the
 * text before the caret ends.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine {

void InputField::OnEnable() {
  Selectable::OnEnable();
  Refresh();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::SetText(const std::string& t) {
  std::u32string u = DecodeUtf8(t);
  Apply(u, true);
}

void InputField::SetTextWithoutNotify(const std::string& t) { Apply(DecodeUtf8(t), false); }

// The setters and typing both end here. text_ and the shown text change before the event, so a
// listener already reads the new value; text that is equal after filtering raises nothing. With a
// limit of 5, "abcdefg" is stored as "abcde".
void InputField::Apply(const std::u32string& raw, bool notify) {
  std::u32string u = raw;
  if (!multiLine()) std::erase_if(u, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  if (characterLimit > 0 && static_cast<int>(u.size()) > characterLimit) u.resize(static_cast<size_t>(characterLimit));
  const std::string t = EncodeUtf8(u);
  caret_ = std::clamp(caret_, 0, static_cast<int>(u.size()));
  if (!focused_) caret_ = static_cast<int>(u.size());
  if (t == text_) {
    Refresh();
    return;
  }
  text_ = t;
  Refresh();
  if (notify) onValueChanged.Raise(text_);
}

void InputField::SetCaretPosition(int p) {
  caret_ = std::clamp(p, 0, static_cast<int>(DecodeUtf8(text_).size()));
}

void InputField::Refresh() {
  if (Text* tc = textComponent.get()) {
    tc->supportRichText = false;
    tc->SetText(text_);
  }
  if (Graphic* ph = placeholder.get()) ph->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  // Returning when already focused keeps a second press during an edit from overwriting original_,
  // the text Escape restores.
  if (focused_ || readOnly || !IsInteractable() || !isActiveAndEnabled()) return;
  focused_ = true;
  original_ = text_;
  caret_ = static_cast<int>(DecodeUtf8(text_).size());
  if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != &gameObject())
    es->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener or deselection that calls back in returns at once and
  // onEndEdit is raised once per edit.
  focused_ = false;
  if (Image* c = caretImage_.get()) c->SetEnabled(false);
  onEndEdit.Raise(text_);
}

void InputField::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnDeselect(BaseEventData& e) {
  DeactivateInputField();
  Selectable::OnDeselect(e);
}

// Keys change only the local copy and one Apply follows the loop, so several characters typed in a
// frame raise a single onValueChanged.
void InputField::Update() {
  if (!focused_) return;
  std::u32string u = DecodeUtf8(text_);
  bool changed = false;
  bool finish = false, submit = false, cancel = false;
  for (const KeyEvent& k : Input::keyEvents()) {
    if (finish) break;
    if (k.key == KeyCode::None) {
      std::u32string add = DecodeUtf8(k.text);
      std::erase_if(add, [this](char32_t c) { return c < 0x20 && !(c == U'\n' && multiLine()); });
      if (characterLimit > 0) {
        // With a limit of 10 and 8 characters present, 5 typed ones are cut to the first 2.
        const int room = characterLimit - static_cast<int>(u.size());
        if (room <= 0) continue;
        if (static_cast<int>(add.size()) > room) add.resize(static_cast<size_t>(room));
      }
      u.insert(static_cast<size_t>(caret_), add);
      caret_ += static_cast<int>(add.size());
      changed = changed || !add.empty();
      continue;
    }
    switch (k.key) {
      case KeyCode::Backspace:
        if (caret_ > 0) {
          u.erase(static_cast<size_t>(caret_ - 1), 1);
          --caret_;
          changed = true;
        }
        break;
      case KeyCode::Delete:
        if (caret_ < static_cast<int>(u.size())) {
          u.erase(static_cast<size_t>(caret_), 1);
          changed = true;
        }
        break;
      case KeyCode::LeftArrow: caret_ = std::max(0, caret_ - 1); break;
      case KeyCode::RightArrow: caret_ = std::min(static_cast<int>(u.size()), caret_ + 1); break;
      case KeyCode::Home: caret_ = 0; break;
      case KeyCode::End: caret_ = static_cast<int>(u.size()); break;
      case KeyCode::Return:
      case KeyCode::KeypadEnter:
        if (lineType == LineType::MultiLineNewline) {
          if (characterLimit <= 0 || static_cast<int>(u.size()) < characterLimit) {
            u.insert(static_cast<size_t>(caret_), 1, U'\n');
            ++caret_;
            changed = true;
          }
        } else {
          finish = submit = true;
        }
        break;
      case KeyCode::Escape:
        finish = cancel = true;
        break;
      default: break;
    }
  }
  if (changed) {
    // Listeners of onValueChanged may replace the text during Apply, so the caret is put back and
    // clamped to whatever text_ holds now: 5 becomes 3 if a listener left three characters.
    const int keep = caret_;
    Apply(u, true);
    caret_ = std::clamp(keep, 0, static_cast<int>(DecodeUtf8(text_).size()));
  }
  // The restore and onSubmit come before the deactivation, so onEndEdit is raised last and carries
  // the restored text after Escape.
  if (cancel) Apply(DecodeUtf8(original_), true);
  if (submit) onSubmit.Raise(text_);
  if (finish) {
    DeactivateInputField();
    // A listener may have selected another object by now; that selection is left alone.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
      es->SetSelectedGameObject(nullptr);
  }
}

void InputField::AfterUpdate() {
  Selectable::AfterUpdate();
  PlaceCaret();
}

void InputField::PlaceCaret() {
  Text* tc = textComponent.get();
  if (!focused_ || !tc) {
    if (Image* c = caretImage_.get()) c->SetEnabled(false);
    return;
  }
  if (!caretImage_) {
    // Made on first use and then kept. Centre anchors with a lower-left pivot make the offset set
    // below run from the centre of the text's rectangle to the caret's lower-left corner.
    Object* o = Object::Create("Caret", &tc->gameObject());
    RectFrame& rt = RectFrame::Of(*o);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0, 0});
    auto* img = o->AddComponent<Image>();
    img->takesPointer = false;
    caretImage_ = img;
  }
  Image* img = caretImage_.get();
  // Shown in the first half of each second: at 12.3 it is on, at 12.7 off.
  const bool visible = std::fmod(Time::frameTime(), 1.0) < 0.5;
  img->SetEnabled(visible);
  img->SetColor(caretColor);
  // Where the text before the caret ends.
  const std::u32string u = DecodeUtf8(text_);
  const std::string before = EncodeUtf8(std::u32string_view(u).substr(0, static_cast<size_t>(caret_)));
  TextSettings s;
  s.fontSize = static_cast<float>(tc->fontSize);
  s.fontStyle = tc->fontStyle;
  s.alignment = tc->alignment;
  s.horizontalOverflow = tc->horizontalOverflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.lineSpacing = tc->lineSpacing;
  s.richText = false;
  const Rect r = tc->rectFrame().rect();
  TextLayout l = TextGenerator::Layout(before.empty() ? std::string_view{} : std::string_view(before), s, r);
  Vector2 at = l.caret;
  float h = l.caretHeight;
  if (before.empty()) {
    // An empty text has no line: place the caret where the first glyph would go.
    const TextLayout probe = TextGenerator::Layout("|", s, r);
    at = probe.caret;
    h = probe.caretHeight;
    // The probe's bar has a width of its own, so only its height and y are used; x comes from the
    // alignment column. Alignment 5 gives column 2, the right edge.
    const int col = static_cast<int>(s.alignment) % 3;
    if (col == 1) at.x = r.center().x;
    if (col == 2) at.x = r.xMax();
    if (col == 0) at.x = r.xMin();
  }
  RectFrame& crt = img->rectFrame();
  crt.SetExtraSize({caretWidth, h});
  crt.SetOffset({at.x - r.center().x, at.y - r.center().y});
}

}  // namespace engine
