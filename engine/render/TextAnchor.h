// TextAnchor and FontStyle: how text sits in its rectangle and which face it uses, shared
// by the retained UI's texts (Font.h, Text.h) and the immediate-mode GUI (Gui.h).
#pragma once

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

// Italic styles draw with the upright face of the same weight (no italic face is shipped).
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

inline bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }

}  // namespace engine
