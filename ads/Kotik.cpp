/*
 * Alternates between an interstitial ad and a popup, with a cooldown between them. Show decides
 * which one comes next from static state, and both Close and a shown ad go through Reset, which
 * starts the cooldown again. Until the first Reset the pacing is disarmed, and Show then acts only
 * if a popup instance already exists.
 */
#include "ads/Kotik.h"

#include "analytics/EventManager.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/time/Time.h"
#include "engine/ui/Animator.h"
#include "events/Ad.h"
#include "map/InappLoader.h"
#include "map/UISoundPlayer.h"
#include "map/WindowContract.h"

// These starting values are repeated in the reset block below, and the two must be kept equal.
float Kotik::cooldown = 60;
double Kotik::readyTime = 0;
bool Kotik::readyToPlay = false;
bool Kotik::adsOnFocus = false;
bool Kotik::showAdsNext = true;

namespace {
constexpr const char* kProReason = "Came back after clicking on 'Pro' button";
}  // namespace

engine::Event<bool>& Kotik::StateChange() {
  static engine::Event<bool> event;
  return event;
}
GL_STATIC_RESET([] {
  Kotik::StateChange().Clear();
  Kotik::cooldown = 60;
  Kotik::readyTime = 0;
  Kotik::readyToPlay = false;
  Kotik::adsOnFocus = false;
  Kotik::showAdsNext = true;
});

void Kotik::CallStateChange(bool state) {
  if (StateChange().HasSubscribers()) StateChange().Raise(state);
}

void Kotik::Reset() {
  engine::Debug::Log("Kotik: updating cooldown!");
  readyToPlay = true;
  readyTime = engine::Time::frameTime() + (engine::Application::IsEditor() ? kEditorCooldown : cooldown);
}

void Kotik::Show() {
  if (Instance()) {
    QBEvents::Ad::Interstitial::Show();
    return;
  }
  engine::Debug::Log("Kotik Show");
  const bool adReady = engine::Application::IsEditor() || QBEvents::Ad::Interstitial::IsReady();
  if (!adReady || !readyToPlay) return;
  // The comparison is strict. After a Reset at 100 s with a cooldown of 60, a call at exactly 160
  // does nothing and one at 160.1 goes on.
  if (!(engine::Time::frameTime() > readyTime)) return;
  if (showAdsNext) {
    QBEvents::Ad::Interstitial::Show();
    engine::Debug::Log("SHOW ADS");
    Reset();
    // Set after the ad request, so the next call that passes the checks tries the popup.
    showAdsNext = false;
    return;
  }
  // On failure showAdsNext stays false and the cooldown is not restarted, so the next eligible
  // call tries the popup again.
  if (!WindowContract::Open<Kotik>(&WindowData::kotik, "Kotik", "kotik", &StateChange(),
                                   WindowContract::Registration::WhenCreated))
    return;
  engine::Debug::Log("SHOW KOTIK");
  showAdsNext = true;
}

void Kotik::Close(const std::string& reason, bool) {
  if (Kotik* popup = Instance(); popup && popup->gameObject().activeInTree()) {
    KotikAnalytics::Click(reason);
    WindowContract::Close<Kotik>(&StateChange());
  }
  // Stands outside the popup check together with Reset, so a Close without a popup still restarts
  // the cooldown.
  InappLoader::Switch(false);
  Reset();
}

void Kotik::OpenPro() {
  adsOnFocus = true;
  Kotik* popup = Instance();
  const std::string url = popup ? popup->paidURL : std::string();
  if (url.empty()) {
    engine::Debug::LogWarning("Kotik: Paid URL not set!");
    return;
  }
  engine::Debug::Log("Kotik: Opening url '" + url + "'");
  engine::Application::OpenURL(url);
}

void Kotik::OnCreated() {
  // Show and Close find the popup through Instance, so it must be registered before they can act
  // on it.
  SetSingleton(this);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Reveal");
}

void Kotik::OnFocus(bool focused) {
  if (!focused || !adsOnFocus) return;
  // Cleared before closing, so one press of Pro leads to one close and later focus gains are
  // ignored.
  adsOnFocus = false;
  Close(kProReason, false);
}

void KotikAnalytics::Click(const std::string& result) {
  EventTally::EventManager::LogEvent(kEventName, QBUtils::MakeStringDictionary({{kResultKey, result}}));
}

void KotikButton_No::OnClick() {
  UISoundPlayer::Play();
  Kotik::Close(kReason, false);
}

void KotikButton_Pro::OnClick() { Kotik::OpenPro(); }
