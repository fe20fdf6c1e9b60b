/*
 * Sets a window's right offset once, at its start, from the screen's aspect ratio.
 */
#include "map/VisibleWindow.h"

#include <algorithm>

#include "engine/device/Screen.h"
#include "engine/scene/Transform.h"

float VisibleWindow::RightOffsetFor(int screenWidth, int screenHeight) {
  if (screenHeight <= 0) return -319.0f;
  const float r = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  // At 1600 x 1000, r is 1.6, t is 0.6 and the offset is -319 - 105.6 = -424.6.
  const float t = std::clamp((r - 4.0f / 3.0f) / (16.0f / 9.0f - 4.0f / 3.0f), 0.0f, 1.0f);
  return -319.0f - 176.0f * t;
}

void VisibleWindow::Start() {
  engine::RectFrame& rect = engine::RectFrame::Of(gameObject());
  const engine::Vector2 max = rect.offsetMax();
  rect.SetOffsetMax({RightOffsetFor(engine::Screen::width(), engine::Screen::height()), max.y});
}
