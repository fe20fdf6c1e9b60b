// StartAd: the start-up ad screen, a countdown whose end arms the pacing of network
// interstitials (Kotik.h), once per process.
//
// - First run: it becomes the Singleton<StartAd> instance and starts the countdown, a
//   routine on scaled game time (so a time scale of 0 holds it): word 0 of the word lists
//   (a format with "{0}") with the number in timerText, first startFrom, then after
//   startDelay seconds the animators are enabled and startFrom, startFrom - 1, ... 1 are
//   shown secSize seconds apart; after the last, StartGame(). With the defaults: 10 at 0
//   and 1 s, 9 at 2.2 s ... 1 at 11.8 s, armed at 13 s. Every "{0}" of the word becomes
//   the number and nothing else is read from it, so a stray brace stays as written.
// - While enabled it listens to NoInternetScreen::StateChange: the screen closing (false)
//   with no interstitial ready, or inside the editor, calls StartGame() at once; with one
//   ready it asks Ad.Interstitial::Show() and StartGame() follows the next
//   Ad.Interstitial::Closed, through a one-shot handler of its own (gone with it).
// - StartGame (static): the first call of the process sets `started` and Kotik::Reset();
//   later calls do nothing, so a second start-up screen counts down without a second
//   reset. StopTimer stops the countdown.
//
// Main thread only. Statics::ResetAll clears `started`.
#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/time/Routine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

class StartAd : public Singleton<StartAd> {
 public:
  float startDelay = 1;  // seconds of game time before the countdown moves
  int startFrom = 10;    // the first number shown
  float secSize = 1.2f;  // seconds of game time per step
  engine::Ref<engine::Text> timerText;
  std::vector<engine::Ref<engine::Animator>> animators;  // enabled when the countdown moves

  static bool started;  // the start-up screen has armed the pacing in this process

  static void StartGame();
  void StopTimer();
  // Word 0 with every "{0}" replaced by the number.
  static std::string CountdownText(int number);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Countdown();
  void ShowNumber(int number);
  void OnNoInternetStateChange(bool state);
  void OnInterstitialClosed();
  engine::RoutineHandle countdown_;
};
