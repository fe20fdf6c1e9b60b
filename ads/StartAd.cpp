/*
 * Runs the start-up countdown and makes sure the game start is armed once. Three routes lead to
 * StartGame: the countdown's end, the no-internet screen closing with no ad to show, and the close
 * of the ad shown after that screen. Whichever comes first wins.
 */
#include "ads/StartAd.h"

#include "ads/Kotik.h"
#include "core/LocalizationController.h"
#include "core/WordId.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "engine/time/Time.h"
#include "events/Ad.h"
#include "events/NoInternetScreen.h"

bool StartAd::started = false;
GL_STATIC_RESET([] { StartAd::started = false; });

void StartAd::StartGame() {
  if (started) return;
  // Set before the reset, so a nested call would return at the guard above.
  started = true;
  Kotik::Reset();
}

// Ends the countdown alone; the no-internet screen can still lead to StartGame.
void StartAd::StopTimer() { StopRoutine(countdown_); }

std::string StartAd::CountdownText(int number) {
  static const std::string kPlaceholder = "{0}";
  std::string text = Localization::LocalizationController::GetWord(Localization::Countdown);
  const std::string digits = std::to_string(number);
  // The search resumes behind the inserted digits, so they are not scanned again: "{0}-{0}" with
  // 10 becomes "10-10".
  for (std::size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + digits.size()))
    text.replace(at, kPlaceholder.size(), digits);
  return text;
}

void StartAd::Start() {
  SetSingleton(this);
  countdown_ = StartRoutine(Countdown());
}

void StartAd::OnEnable() { NoInternetScreen::StateChange().Add(this, &StartAd::OnNoInternetStateChange); }

void StartAd::OnDisable() { NoInternetScreen::StateChange().Remove(this, &StartAd::OnNoInternetStateChange); }

// Each step waits for its deadline from the countdown's start, so ten steps end at 13 s
// and not a frame later per step.
engine::Routine StartAd::Countdown() {
  ShowNumber(startFrom);
  double deadline = engine::Time::time() + startDelay;
  co_await engine::WaitScaledUntil(deadline);
  for (const auto& animator : animators)
    if (animator) animator->SetEnabled(true);
  // The first pass repeats the number already on screen, so by default 10 stays for 1 + 1.2
  // seconds. With startFrom at 0 or below the loop is skipped and StartGame follows the initial
  // delay.
  for (int n = startFrom; n > 0; --n) {
    ShowNumber(n);
    deadline += secSize;
    co_await engine::WaitScaledUntil(deadline);
  }
  StartGame();
}

void StartAd::ShowNumber(int number) {
  if (timerText) timerText->SetText(CountdownText(number));
}

void StartAd::OnNoInternetStateChange(bool state) {
  if (state) return;
  if (!QBEvents::Ad::Interstitial::IsReady() || engine::Application::IsEditor()) {
    StartGame();
    return;
  }
  QBEvents::Ad::Interstitial::Show();
  // One handler however often the screen closes before the ad does.
  QBEvents::Ad::Interstitial::Closed().Remove(this, &StartAd::OnInterstitialClosed);
  QBEvents::Ad::Interstitial::Closed().Add(this, &StartAd::OnInterstitialClosed);
}

void StartAd::OnInterstitialClosed() {
  QBEvents::Ad::Interstitial::Closed().Remove(this, &StartAd::OnInterstitialClosed);
  StartGame();
}
