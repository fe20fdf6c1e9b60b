// ToggleId: one colour scheme of the map, as the store keeps it and the scheme bar offers it.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Object.h"

namespace GLD::UI {

struct ToggleId {
  int Id = 0;                         // the scheme's number; the default scheme is 1
  engine::Ref<engine::Component> Toggle;  // the scheme's switch (a toggle control); none in the default scheme
  engine::Color CountryColor;         // colour of the countries without an own colour
  engine::Color BackColor;            // colour of the map's background
};

}  // namespace GLD::UI
