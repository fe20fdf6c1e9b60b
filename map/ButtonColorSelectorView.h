// ButtonColorSelectorView: the country panel's colour button; its image shows the
// country's colour.
#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"

namespace GLD::UI {

class ButtonColorSelectorView : public engine::Component {
 public:
  engine::Ref<engine::Image> image;  // the colour button's image (scene data)

  void ChangeColor(engine::Color color);  // the image takes the colour; nothing without one
};

}  // namespace GLD::UI
