/*
 * Shows and dismisses the share pop-up, with WindowContract handling the window instance and two
 * static events telling listeners. Opening ends in OnCreated. Closing goes through Dismiss, which
 * leaves the window alive until its routine destroys it.
 */
#include "map/SharePanel.h"

#include "ads/Kotik.h"
#include "engine/ui/Animator.h"
#include "engine/base/Statics.h"
#include "map/UISoundPlayer.h"
#include "map/WindowContract.h"

engine::Event<>& SharePanel::WindowOpen() {
  static engine::Event<> e;
  // A static's initialiser runs once, so the reset handler is registered on the first call only,
  // however often the event is fetched.
  static const bool resets = engine::Statics::OnReset([] { e.Clear(); });
  (void)resets;
  return e;
}

engine::Event<>& SharePanel::WindowClose() {
  static engine::Event<> e;
  static const bool resets = engine::Statics::OnReset([] { e.Clear(); });
  (void)resets;
  return e;
}

void SharePanel::Open() {
  WindowContract::Open<SharePanel>(&WindowData::share, "SharePanel", "share", nullptr,
                                   WindowContract::Registration::RightAfter);
}

void SharePanel::Close() {
  WindowContract::Close<SharePanel>(nullptr, [](SharePanel& window) { window.Dismiss(); });
}

void SharePanel::OnCreated() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Reveal");
  WindowOpen().Raise();
}

void SharePanel::Dismiss() {
  WindowClose().Raise();
  Kotik::Show();
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Hide");
  StartRoutine(DestroyAfterHide());
}

engine::Routine SharePanel::DestroyAfterHide() {
  // Leaves the "Hide" animation time to play before the object goes.
  co_await engine::WaitScaled(kHideSeconds);
  engine::Object::Destroy(&gameObject());
}

void ShareButton::OnClick() {
  UISoundPlayer::Play();
  SharePanel::Open();
}

void ShareCloseButton::OnClick() {
  UISoundPlayer::Play();
  SharePanel::Close();
}
