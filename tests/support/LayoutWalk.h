// LayoutWalk: looks at what the screen canvases show right now, as a user would, and lists
// what does not fit or read.
//
// It walks the graphics of every canvas drawn on the screen (overlays, and screen-space
// canvases of an enabled camera; the world map's canvases are not part of it), in drawing
// order. What lies under a modal layer (the last graphic that covers the whole screen and
// takes the pointer) is out of reach and left alone. Then:
// - Controls (objects that take a tap or a press, and a pointer-taking graphic at or
//   below them): the part not clipped away lies wholly on the screen, and a tap at its
//   centre reaches it (or a control inside it); one that another control's graphic covers
//   is a finding, one covered by a plain box (a panel over a corner button) is out of
//   reach and left alone. Controls scrolled partly out of their list are left alone.
// - Texts: on the screen and inside their clip (unless scrolled), laid out with the real
//   font at the size they are drawn at: no line dropped, none wider or taller than the
//   box, no word broken inside, no smaller than kMinTextPixels, not overlapped by a
//   graphic drawn after them; and their colour against what lies behind them (the
//   graphics drawn before, over black and over white where none is opaque) has a
//   contrast ratio of at least kMinContrast.
// A finding names the object by its path under its canvas ("AppCanvas/CountryPanel/...").
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace testsupport {

inline constexpr float kMinContrast = 4.5f;    // text against its background
inline constexpr float kMinTextPixels = 12.0f; // a drawn font size that still reads

struct WalkFinding {
  std::string object;   // path of the object
  std::string problem;  // what is wrong, with the numbers
};

struct WalkOptions {
  bool contrast = true;
};

// The findings of the screen as it was last laid out (run it right after a frame).
std::vector<WalkFinding> WalkScreen(const WalkOptions& options = {});

// The contrast ratio of two opaque colours (1 to 21), by their relative luminance.
float ContrastRatio(const engine::Color& a, const engine::Color& b);

}  // namespace testsupport
