/*
 * Freezes time and audio while an interstitial is shown and puts both back when it closes. The
 * impression and close events drive the two handlers, which share the static flag and the
 * remembered values; the routine repeats the pause for as long as the flag stays set.
 */
#include "events/PauseController.h"

#include "engine/base/Statics.h"
#include "engine/media/Audio.h"
#include "engine/time/Time.h"
#include "engine/time/Wait.h"
#include "events/Ad.h"

namespace QBEvents {

bool PauseController::needToPause = false;
bool PauseController::previousAudioListenerPauseState = false;
float PauseController::previousTimeScale = 1;

GL_STATIC_RESET([] {
  PauseController::needToPause = false;
  PauseController::previousAudioListenerPauseState = false;
  PauseController::previousTimeScale = 1;
});

void PauseController::Init() {
  // Removed first: a second Init must not pause twice per impression.
  Ad::Interstitial::Impression().Remove(&PauseController::PauseApp);
  Ad::Interstitial::Closed().Remove(&PauseController::ResumeApp);
  Ad::Interstitial::Impression().Add(&PauseController::PauseApp);
  Ad::Interstitial::Closed().Add(&PauseController::ResumeApp);
}

void PauseController::PauseApp() {
  needToPause = true;
  const double scale = engine::Time::timeScale();
  // Skipped when time already stands at 0, so a repeated pause cannot store 0 as the value to
  // restore: a scale of 1.5 paused twice still comes back as 1.5.
  if (scale > 0) previousTimeScale = static_cast<float>(scale);
  if (!engine::AudioListener::pause()) previousAudioListenerPauseState = false;
  engine::Time::SetTimeScale(0);
  engine::AudioListener::SetPause(true);
}

void PauseController::ResumeApp() {
  needToPause = false;
  engine::Time::SetTimeScale(previousTimeScale);
  engine::AudioListener::SetPause(previousAudioListenerPauseState);
}

engine::Routine PauseController::SetPauseIfNecessery() {
  while (needToPause) {
    if (engine::Time::timeScale() > 0) PauseApp();
    co_await engine::WaitFrame();
  }
}

}  // namespace QBEvents
