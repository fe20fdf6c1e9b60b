/*
 * Implements the GUI drawing calls on the engine's immediate-mode GUI and holds the painter that
 * callers share. Callers reach it through GuiPainter::Current, and SetCurrent swaps it for
 * another.
 */
#include "core/GuiPainter.h"

#include "engine/gui/Gui.h"
#include "engine/base/Statics.h"

namespace QBUtils {

namespace {

// Draws with the engine's immediate-mode GUI (which draws nothing while no backend is
// installed).
class EnginePainter final : public GuiPainter {
 public:
  void Box(const engine::Rect& rect, const std::string& text, int fontSize, Align align) override {
    // A copy, so the size and alignment set for this box do not leak into the shared skin.
    engine::GUIStyle style = engine::GUI::skin().box;
    Apply(style, fontSize, align);
    engine::GUI::Box(rect, engine::GUIContent(text), style);
  }
  void Label(const engine::Rect& rect, const std::string& text, int fontSize, Align align) override {
    engine::GUIStyle style = engine::GUI::skin().label;
    Apply(style, fontSize, align);
    engine::GUI::Label(rect, engine::GUIContent(text), style);
  }
  bool Button(const engine::Rect& rect, const std::string& text) override {
    return engine::GUI::Button(rect, engine::GUIContent(text));
  }
  bool HighlightedButton(const engine::Rect& rect, const std::string& text) override {
    engine::GUIStyle style = engine::GUI::skin().button;
    // Makes the button look hovered at rest; the other states of the copied style stay as they
    // are.
    style.normal.background = style.hover.background;
    return engine::GUI::Button(rect, engine::GUIContent(text), style);
  }

 private:
  static void Apply(engine::GUIStyle& style, int fontSize, Align align) {
    style.fontSize = fontSize;
    style.alignment = align == Align::UpperLeft ? engine::TextAnchor::UpperLeft : engine::TextAnchor::UpperCenter;
  }
};

// Built at first use, so it is ready whatever the order of file-level initialisers.
std::shared_ptr<GuiPainter>& CurrentPainter() {
  static std::shared_ptr<GuiPainter> painter = std::make_shared<EnginePainter>();
  return painter;
}
GL_STATIC_RESET([] { CurrentPainter() = std::make_shared<EnginePainter>(); });

}  // namespace

GuiPainter& GuiPainter::Current() { return *CurrentPainter(); }

void GuiPainter::SetCurrent(std::shared_ptr<GuiPainter> painter) {
  // Null becomes a new EnginePainter, which keeps the dereference in Current valid.
  CurrentPainter() = painter ? std::move(painter) : std::make_shared<EnginePainter>();
}

}  // namespace QBUtils
