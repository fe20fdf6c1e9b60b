// VisibleWindow: moves its window's right edge by the shape of the screen, once.
//
// At its first run (Start), with r = Screen::width / Screen::height, the right offset
// (offsetMax.x) of its own rectangle becomes -319 - 176 t, t = (r - 4/3) / (16/9 - 4/3)
// clamped to 0..1: -319 at 4:3 or narrower, -495 at 16:9 or wider, linear between.
// Later changes of the screen size are not followed.
#pragma once

#include "engine/scene/Object.h"

class VisibleWindow : public engine::Component {
 public:
  // The right offset for a screen of that size.
  static float RightOffsetFor(int screenWidth, int screenHeight);

 protected:
  void Start() override;
};
