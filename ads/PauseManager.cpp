/*
 * Mutes the audio and stops scaled time between an interstitial's impression and its close, then
 * tells StateChange's subscribers. The `paused` flag pairs the two events.
 */
#include "ads/PauseManager.h"

#include "engine/base/Statics.h"
#include "engine/media/Audio.h"
#include "engine/time/Time.h"
#include "events/Ad.h"
#include "map/InappLoader.h"

namespace {
void Raise(bool state) {
  if (PauseManager::StateChange().HasSubscribers()) PauseManager::StateChange().Raise(state);
}
}  // namespace

engine::Event<bool>& PauseManager::StateChange() {
  static engine::Event<bool> event;
  return event;
}
GL_STATIC_RESET([] { PauseManager::StateChange().Clear(); });

void PauseManager::OnEnable() {
  QBEvents::Ad::Interstitial::Impression().Add(this, &PauseManager::OnImpression);
  QBEvents::Ad::Interstitial::Closed().Add(this, &PauseManager::OnClosed);
}

void PauseManager::OnDisable() {
  QBEvents::Ad::Interstitial::Impression().Remove(this, &PauseManager::OnImpression);
  QBEvents::Ad::Interstitial::Closed().Remove(this, &PauseManager::OnClosed);
}

void PauseManager::OnImpression() {
  if (paused) return;
  paused = true;
  engine::AudioListener::SetVolume(0);
  engine::Time::SetTimeScale(0);
  Raise(true);
}

void PauseManager::OnClosed() {
  // Without this test, a close with no matching pause would force volume and time scale to 1 over
  // values set elsewhere.
  if (!paused) return;
  paused = false;
  InappLoader::Switch(false);
  engine::AudioListener::SetVolume(1);
  engine::Time::SetTimeScale(1);
  // Raised last, so subscribers find sound and time already running.
  Raise(false);
}
