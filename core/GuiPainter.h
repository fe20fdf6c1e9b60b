// GuiPainter: the few immediate-mode GUI calls the start-up components draw with (the
// bootstrapper's debug menu, the plug-ins' test menus, the quality setup's on-screen line).
//
// A seam: the current painter draws with the engine's immediate-mode GUI (engine/gui/Gui.h;
// nothing shows and no button is pressed while the GUI has no backend). Tests set a
// recording painter.
//
// - Valid only inside a GUI pass (OnGuiPass). Rectangles are GUI coordinates: pixels from the
//   top-left corner of the screen, y down, as immediate-mode GUIs lay out.
// - Button answers true in the pass in which the user clicked it.
// - Main thread only. Statics::ResetAll puts the drawing-nothing painter back.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace QBUtils {

class GuiPainter {
 public:
  enum class Align { UpperLeft, UpperCenter };

  virtual ~GuiPainter() = default;

  // A box with text, in a copy of the skin's box style with this font size and alignment.
  virtual void Box(const engine::Rect& rect, const std::string& text, int fontSize, Align align) = 0;
  // A label, in a copy of the skin's label style with this font size and alignment.
  virtual void Label(const engine::Rect& rect, const std::string& text, int fontSize, Align align) = 0;
  // A button in the skin's button style; true when clicked in this pass.
  virtual bool Button(const engine::Rect& rect, const std::string& text) = 0;
  // The same in the highlight style: a copy of the skin's button style whose normal
  // background is its hover background. Painters without a look of their own draw Button.
  virtual bool HighlightedButton(const engine::Rect& rect, const std::string& text) { return Button(rect, text); }

  static GuiPainter& Current();
  // Null puts the engine's painter back.
  static void SetCurrent(std::shared_ptr<GuiPainter> painter);
};

}  // namespace QBUtils
