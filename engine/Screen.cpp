#include "engine/Screen.h"

#include <algorithm>

#include "engine/Statics.h"

namespace engine {

namespace {
struct State {
  int width = 1280, height = 720;
  float dpi = 96;
};
State gScreen;
GL_STATIC_RESET([] { gScreen = State{}; });
}  // namespace

int Screen::width() { return gScreen.width; }
int Screen::height() { return gScreen.height; }
float Screen::dpi() { return gScreen.dpi; }
void Screen::SetSize(int width, int height) {
  gScreen.width = std::max(1, width);
  gScreen.height = std::max(1, height);
}
void Screen::SetDpi(float dpi) { gScreen.dpi = dpi; }

}  // namespace engine
