// Palette: the colours the app's templates share, each a tone with its day and its night
// colour, so windows, panel, lists and strip match and every one of them follows the night
// theme (ui::Themed in app/UiParts.h gives a graphic its tone).
//
// The pairs are chosen for the contrast rule, at least 4.5 : 1 between a text and what it
// lies on, in both themes: kInk and kHint on kBox, kSoft, kRow and kField; kOnColour (white)
// on kAccent, kDelete, kSelected, kOn, kOff and kBanner.
#pragma once

#include "engine/base/Color.h"

namespace app::palette {

struct Tone {
  engine::Color day;
  engine::Color night;
};

// ---- Boxes
inline const Tone kBox{{1, 1, 1, 1}, {0.12f, 0.13f, 0.16f, 1}};            // windows, panel, bars
inline const Tone kSoft{{0.9f, 0.91f, 0.93f, 1}, {0.2f, 0.21f, 0.25f, 1}};  // plain buttons, note area
inline const Tone kRow{{0.93f, 0.95f, 0.97f, 1}, {0.17f, 0.18f, 0.22f, 1}}; // list rows, tabs
inline const Tone kField{{1, 1, 1, 1}, {0.16f, 0.17f, 0.2f, 1}};            // text fields
// ---- Strong boxes, with kOnColour on them
inline const Tone kAccent{{0.13f, 0.4f, 0.73f, 1}, {0.16f, 0.4f, 0.72f, 1}};    // a window's main button
inline const Tone kDelete{{0.75f, 0.2f, 0.17f, 1}, {0.68f, 0.19f, 0.16f, 1}};   // what erases
inline const Tone kSelected{{0.16f, 0.5f, 0.27f, 1}, {0.15f, 0.45f, 0.26f, 1}}; // a mark that is set
inline const Tone kOn{{0.16f, 0.5f, 0.27f, 1}, {0.15f, 0.45f, 0.25f, 1}};       // a switch that is on
inline const Tone kOff{{0.42f, 0.44f, 0.48f, 1}, {0.35f, 0.37f, 0.41f, 1}};     // ... off
inline const Tone kBanner{{0.16f, 0.18f, 0.22f, 1}, {0.16f, 0.18f, 0.22f, 1}};  // a notice over everything
// ---- Texts and icons
inline const Tone kInk{{0.13f, 0.15f, 0.2f, 1}, {0.92f, 0.93f, 0.95f, 1}};    // text
inline const Tone kHint{{0.36f, 0.39f, 0.45f, 1}, {0.68f, 0.71f, 0.76f, 1}};  // placeholder, captions
inline const Tone kIcon{{0.48f, 0.51f, 0.56f, 1}, {0.56f, 0.59f, 0.64f, 1}};  // an unset mark's icon
inline const Tone kOnColour{{1, 1, 1, 1}, {1, 1, 1, 1}};                      // on the strong boxes
// ---- The layer behind a modal window (the same in both themes)
inline const engine::Color kDim{0, 0, 0, 0.55f};

}  // namespace app::palette
