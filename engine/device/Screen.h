// Screen: the size of the picture the app is shown in, in pixels.
//
// The host sets it (the window's drawable size, or the headless size) before each frame;
// screen-space canvases, cameras without a target and the input layer read it. Screen
// coordinates are y up with (0, 0) at the bottom-left corner. The size is the device's
// screen size (Device::ScreenWidth/ScreenHeight, 1080 x 1920 after a reset).
#pragma once

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();  // 96 unless the host knows better
  // Host only.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
};

}  // namespace engine
