/*
 * Passes a colour on to the button's image when one is set.
 */
#include "map/ButtonColorSelectorView.h"

namespace GLD::UI {

void ButtonColorSelectorView::ChangeColor(engine::Color color) {
  if (engine::Image* i = image.get()) i->SetColor(color);
}

}  // namespace GLD::UI
