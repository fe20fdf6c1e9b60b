/*
 * Carries the toggle's state to storage and to the graphics. SendThemeSwitchAction raises the
 * event, which subscribed UIWiewControllers answer by recolouring, then saves the theme.
 */
#include "map/ThemeSwitcher.h"

#include "map/DataBase.h"

namespace GLD::UI {

void ThemeSwitcher::OnEnable() {
  if (!themeToggle) return;
  // Set before the listener is added, so this change does not reach SendThemeSwitchAction; the
  // call below runs it once.
  themeToggle->SetIsOn(DataBase::IsNightThemeOn());
  themeToggle->onValueChanged.Add(this, &ThemeSwitcher::SendThemeSwitchAction);
  // Remembers which toggle has the listener, so OnDisable removes it there even if themeToggle has
  // since changed.
  listenedTo_ = themeToggle;
  SendThemeSwitchAction(themeToggle->isOn());
}

void ThemeSwitcher::OnDisable() {
  if (listenedTo_) listenedTo_->onValueChanged.Remove(this, &ThemeSwitcher::SendThemeSwitchAction);
  listenedTo_.reset();
}

void ThemeSwitcher::SendThemeSwitchAction(bool NightThemeIsOn) {
  ThemeSwithed.Raise(NightThemeIsOn);
  DataBase::SaveThemeStatus(NightThemeIsOn ? static_cast<int>(Theme::Night) : static_cast<int>(Theme::Default));
}

void UIWiewController::Start() {
  if (!themeSwitcher) return;
  themeSwitcher->ThemeSwithed.Add(this, &UIWiewController::Apply);
  subscribedTo_ = themeSwitcher;
  Apply(themeSwitcher->isNightThemeActive());
}

void UIWiewController::OnEnable() {
  if (themeSwitcher) Apply(themeSwitcher->isNightThemeActive());
}

// The subscription made in Start lasts through disabling, so it ends here.
void UIWiewController::OnDestroy() {
  if (subscribedTo_) subscribedTo_->ThemeSwithed.Remove(this, &UIWiewController::Apply);
}

void UIWiewController::Apply(bool night) {
  if (currentGraphic) currentGraphic->SetColor(night ? nightColor : defaultColor);
}

}  // namespace GLD::UI
