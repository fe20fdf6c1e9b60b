// InputField: a text field the user types into.
//
// - A press on the field focuses it (it becomes the selected object and starts editing);
//   selecting anything else, or a press elsewhere, ends the edit. While focused it reads
//   the frame's typed text and keys (Input::keyEvents) in its Update: text is inserted
//   at the caret, Backspace / Delete remove a character, Left / Right / Home / End move
//   the caret, Return submits (single line: onSubmit, onEndEdit, focus ends; multi-line
//   newline: a line break), Escape ends the edit restoring the text from when it began.
// - characterLimit (0: none) counts characters (code points); longer input is cut.
// - SetText changes the text and raises onValueChanged when it differs;
//   SetTextWithoutNotify changes it silently. Typing raises onValueChanged per change;
//   onEndEdit carries the final text whenever the edit ends.
// - textComponent shows the text (rich text off, so tags show as typed); placeholder is
//   shown while the text is empty; a caret blinks (unscaled time) while focused.
#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  Color caretColor{0.2f, 0.2f, 0.2f, 1};
  float caretWidth = 1;

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<const std::string&> onSubmit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);

  bool isFocused() const { return focused_; }
  bool multiLine() const { return lineType != LineType::SingleLine; }
  int caretPosition() const { return caret_; }  // in characters
  void SetCaretPosition(int p);
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void AfterUpdate() override;

 private:
  void Apply(const std::u32string& t, bool notify);
  void Refresh();
  void PlaceCaret();
  std::string text_;
  std::string original_;
  int caret_ = 0;
  bool focused_ = false;
  Ref<Image> caretImage_;
};

}  // namespace engine
