#include "engine/device/Screen.h"

#include <algorithm>

#include "engine/device/Device.h"
#include "engine/base/Statics.h"

namespace engine {

// The size is the device's screen size (Device.h), so the device facts, the canvases
// and the input layer never disagree about it.
namespace {
float gDpi = 96;
GL_STATIC_RESET([] { gDpi = 96; });
}  // namespace

int Screen::width() { return Device::ScreenWidth(); }
int Screen::height() { return Device::ScreenHeight(); }
float Screen::dpi() { return gDpi; }
void Screen::SetSize(int width, int height) { Device::SetScreenSize(std::max(1, width), std::max(1, height)); }
void Screen::SetDpi(float dpi) { gDpi = dpi; }

}  // namespace engine
