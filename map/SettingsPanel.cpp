/*
 * Opens and closes the settings window through WindowContract, with two buttons that play a click
 * sound first. Close reaches the instance's Dismiss, which starts the hide animation and leaves
 * the destruction to a routine.
 */
#include "map/SettingsPanel.h"

#include "ads/Kotik.h"
#include "engine/ui/Animator.h"
#include "map/UISoundPlayer.h"
#include "map/WindowContract.h"

void SettingsPanel::Open() {
  WindowContract::Open<SettingsPanel>(&WindowData::settings, "SettingsPanel", "settings", nullptr,
                                      WindowContract::Registration::RightAfter);
}

void SettingsPanel::Close() {
  WindowContract::Close<SettingsPanel>(nullptr, [](SettingsPanel& window) { window.Dismiss(); });
}

void SettingsPanel::OnCreated() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Reveal");
}

void SettingsPanel::Dismiss() {
  Kotik::Show();
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Hide");
  // The routine runs on this component, so the window must stay active until the wait ends.
  StartRoutine(DestroyAfterHide());
}

engine::Routine SettingsPanel::DestroyAfterHide() {
  // Destroying at once would cut off the animation started by "Hide".
  co_await engine::WaitScaled(kHideSeconds);
  engine::Object::Destroy(&gameObject());
}

void SettingsButton::OnClick() {
  UISoundPlayer::Play();
  SettingsPanel::Open();
}

void SettingsCloseButton::OnClick() {
  UISoundPlayer::Play();
  SettingsPanel::Close();
}
