// ThemeSwitcher and UIWiewController: the day or night theme of the interface.
//
// ThemeSwitcher (scene component of the map scene, with its toggle there too, so windows
// and the panel can point at it while windows come and go):
//   - enabled: the toggle takes the stored theme (DataBase::IsNightThemeOn), then its
//     value-changed gets SendThemeSwitchAction as a listener, then SendThemeSwitchAction
//     runs with the toggle's state (one ThemeSwithed, one save); disabled: the listener
//     goes;
//   - SendThemeSwitchAction(night): raises ThemeSwithed(night), then stores the theme
//     ("UserTheme" 1 or 0) with an explicit save. So every change of the toggle and every
//     enabling raises the event and stores the theme.
// UIWiewController (one graphic that follows the theme): at its first run it subscribes
// to its switcher's ThemeSwithed and applies the toggle's state; each enable applies it
// again; destroyed, it unsubscribes. Applying gives currentGraphic nightColor for the
// night theme, defaultColor for the day.
//
// Main thread only.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

namespace GLD::UI {

class ThemeSwitcher : public engine::Component {
 public:
  enum class Theme { Default = 0, Night = 1 };

  engine::Ref<engine::Toggle> themeToggle;  // on = night (scene data)
  engine::Event<bool> ThemeSwithed;          // true = night (kept: the scene's name for it)

  bool isNightThemeActive() const { return themeToggle && themeToggle->isOn(); }
  void SendThemeSwitchAction(bool NightThemeIsOn);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Toggle> listenedTo_;
};

class UIWiewController : public engine::Component {
 public:
  engine::Ref<engine::Graphic> currentGraphic;
  engine::Color defaultColor = engine::Color::white;
  engine::Color nightColor = engine::Color::black;
  engine::Ref<ThemeSwitcher> themeSwitcher;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Apply(bool night);
  engine::Ref<ThemeSwitcher> subscribedTo_;
};

}  // namespace GLD::UI
