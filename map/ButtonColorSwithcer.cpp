/*
 * Recolours a button's back, text and icon from two inputs: the selected flag passed in and the
 * theme switch.
 */
#include "map/ButtonColorSwithcer.h"

namespace GLD::UI {

// A missing theme switch counts as day.
bool ButtonColorSwithcer::IsNightThemeOn() const {
  const ThemeSwitcher* switcher = themeSwitcher.get();
  return switcher && switcher->isNightThemeActive();
}

void ButtonColorSwithcer::SetStatus(bool status) {
  // The theme is read once per call and not watched, so after a theme change the colours follow
  // only when SetStatus is called again.
  const bool night = IsNightThemeOn();
  const engine::Color back = night ? (status ? backColorSelectedNight : backColorDefaultNight)
                                   : (status ? backColorSelected : backColorDefault);
  const engine::Color ink = night ? (status ? textColorSelectedNight : TextColorDefaultNight)
                                  : (status ? textColorSelected : TextColorDefault);
  const engine::Color mark = night ? (status ? IconColorSelectedNight : IconColorDefaultNight)
                                   : (status ? IconColorSelected : IconColorDefault);
  if (engine::Image* i = imageBack.get()) i->SetColor(back);
  if (engine::Text* t = text.get()) t->SetColor(ink);
  if (engine::Image* i = icon.get()) i->SetColor(mark);
}

}  // namespace GLD::UI
