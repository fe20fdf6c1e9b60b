// GuiFont: the one font of the immediate-mode GUI, and its text metrics.
//
// Internal to the GUI (Gui.cpp and its backends). DejaVu Sans from the system fonts
// (Latin and Cyrillic), rasterised once into a Dear ImGui font atlas at kBaseSize and
// scaled to each font size; without the file, ImGui's built-in font (logged once).
// Metrics need no window or GPU, so the headless recorder lays text out exactly as the
// window does. Line height equals the font size. Main thread only; made on first use
// and kept for the process (the atlas is shared with the ImGui backend's context).
#pragma once

#include <string_view>
#include <vector>

#include "engine/base/Math.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

class GuiFont {
 public:
  static constexpr float kBaseSize = 32.0f;

  static GuiFont& Default();

  // One laid-out line: the bytes [begin, end) of the text, and its width in pixels.
  struct Line {
    size_t begin = 0, end = 0;
    float width = 0;
  };
  // Breaks the text at '\n' and, when wrapWidth > 0, between words so that each line
  // fits (a word longer than the line is broken between characters). Always at least
  // one line (an empty text gives one empty line).
  std::vector<Line> Lines(std::string_view text, float size, float wrapWidth) const;
  // Width of the widest line and height of all lines.
  Vector2 Measure(std::string_view text, float size, float wrapWidth = 0) const;
  float LineHeight(float size) const { return size; }

  ImFont* font() const { return font_; }
  ImFontAtlas* atlas() const { return atlas_; }

 private:
  GuiFont();
  ImFontAtlas* atlas_;
  ImFont* font_;
};

}  // namespace engine
