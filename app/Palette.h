// Palette: the colours the app's templates share, so windows, panel and strip match.
#pragma once

#include "engine/base/Color.h"

namespace app::palette {

inline const engine::Color kDim{0, 0, 0, 0.55f};           // the layer behind a modal window
inline const engine::Color kBox{1, 1, 1, 1};               // a window's box (day)
inline const engine::Color kInk{0.13f, 0.15f, 0.2f, 1};    // text
inline const engine::Color kSoft{0.9f, 0.91f, 0.93f, 1};   // a plain button
inline const engine::Color kAccent{0.2f, 0.47f, 0.85f, 1}; // the main button of a window
inline const engine::Color kDelete{0.85f, 0.25f, 0.22f, 1};

}  // namespace app::palette
