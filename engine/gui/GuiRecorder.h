// GuiRecorder: the headless backend of the immediate-mode GUI.
//
// It draws nothing: each pass it keeps what was drawn (kind, id, label, rect, style,
// value, in drawing order) for tests and tools to read, and it acts on the next pass
// the way a person would: press a button or toggle by its label, set a toggle, type
// into a text field, tap a screen position (which reaches the control under it by the
// GUI's own hit test). It has no input of its own, so a headless run is exact: only
// what a test or the --input script injects happens.
//
// Use: GuiRecorder rec({1920, 1080}); Gui::Install(rec); ... step frames ...; then
// rec.Find(GuiControlKind::Button, "Exit"), rec.Press("Exit"), Frames(1).
// Main thread only. The recorder must outlive its installation (Gui::Uninstall, or a
// statics reset, ends it).
#pragma once

#include <string>
#include <vector>

#include "engine/gui/Gui.h"

namespace engine {

class GuiRecorder : public GuiBackend {
 public:
  explicit GuiRecorder(Vector2 screenSize = {1920, 1080});
  ~GuiRecorder() override;  // uninstalls itself when installed
  GuiRecorder(const GuiRecorder&) = delete;
  GuiRecorder& operator=(const GuiRecorder&) = delete;

  void SetScreenSize(Vector2 size) { screen_ = size; }

  // ---- What was drawn in the last pass
  const std::vector<GuiDrawItem>& Items() const { return items_; }
  long PassCount() const { return passes_; }
  // Items of a kind (every kind when kind is null) whose content text is `label`
  // (any text when label is null), in drawing order.
  std::vector<const GuiDrawItem*> Find(GuiControlKind kind, const char* label = nullptr) const;
  const GuiDrawItem* FindFirst(GuiControlKind kind, const char* label = nullptr) const;
  // One line per item, for test failure output:
  //   Button "Exit" (1600, 540, 320, 135) font 37 [window 123456] = value
  std::string Dump() const;

  // ---- Acting on the next pass
  void Press(const std::string& label, int occurrence = 0) { Gui::ScriptPress(label, occurrence); }
  void SetToggle(const std::string& label, bool value, int occurrence = 0) { Gui::ScriptToggle(label, value, occurrence); }
  void Type(int fieldIndex, const std::string& text) { Gui::ScriptType(fieldIndex, text); }
  // A press and release at a screen position (GUI space, y down), seen by the next pass.
  void Tap(Vector2 position);

  // ---- GuiBackend
  const char* Name() const override { return "recorder"; }
  Vector2 ScreenSize() override { return screen_; }
  void CollectInput(std::vector<GuiInputEvent>& events) override { (void)events; }
  void Present(const std::vector<GuiDrawItem>& items) override;

 private:
  Vector2 screen_;
  std::vector<GuiDrawItem> items_;
  long passes_ = 0;
};

}  // namespace engine
