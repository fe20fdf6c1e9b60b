// ButtonColorSwithcer: the day or night look of one of the country panel's two mark
// buttons (been there, want to go), selected or not.
//
// SetStatus(status) picks the night colours while the theme switch is on and the day
// colours otherwise, then gives the back image, the text and the icon their selected
// (status true) or default colour. A part that is not set is skipped.
//
// `themeSwitcher` is the map scene's theme switch (its toggle on = night); with none the
// day colours apply.
#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/ThemeSwitcher.h"

namespace GLD::UI {

class ButtonColorSwithcer : public engine::Component {
 public:
  // ---- Parts (scene data)
  engine::Ref<ThemeSwitcher> themeSwitcher;  // the theme switch; none: day
  engine::Ref<engine::Image> imageBack;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> icon;

  // ---- The twelve colours; those without a default are transparent black until the scene sets them
  engine::Color backColorDefault = engine::Color::white;
  engine::Color backColorSelected;
  engine::Color TextColorDefault;
  engine::Color textColorSelected;
  engine::Color IconColorDefault;
  engine::Color IconColorSelected;
  engine::Color backColorDefaultNight = engine::Color::black;
  engine::Color backColorSelectedNight;
  engine::Color TextColorDefaultNight;
  engine::Color textColorSelectedNight;
  engine::Color IconColorDefaultNight;
  engine::Color IconColorSelectedNight;

  void SetStatus(bool status);
  bool IsNightThemeOn() const;  // the theme switch's toggle is on
};

}  // namespace GLD::UI
