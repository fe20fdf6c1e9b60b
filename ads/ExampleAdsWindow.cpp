/*
 * Connects the network interstitial's events to the app's own window orders. Enabling subscribes
 * before asking for the ad, so an impression raised during Show is heard. A finished ad leads
 * through OnClose to a close order and the cooldown, while the timed fallback only orders the
 * close and drops the subscriptions.
 */
#include "ads/ExampleAdsWindow.h"

#include "engine/media/Audio.h"
#include "events/Ad.h"

using QBEvents::Ad;

void ExampleAdsWindow::OnEnable() {
  Ad::Interstitial::Closed().Add(this, &ExampleAdsWindow::OnClose);
  Ad::Interstitial::Impression().Add(this, &ExampleAdsWindow::OnShow);
  if (simulationWindow) simulationWindow->SetActive(false);
  if (Ad::Interstitial::IsReady()) {
    Ad::Interstitial::Show();
  } else {
    CallLater(kCloseWithoutAddTime, [this] { CloseWithoutAddTime(); }, kFallbackCloseSeconds);
  }
}

void ExampleAdsWindow::OnDisable() { Unsubscribe(); }

void ExampleAdsWindow::Unsubscribe() {
  Ad::Interstitial::Closed().Remove(this, &ExampleAdsWindow::OnClose);
  Ad::Interstitial::Impression().Remove(this, &ExampleAdsWindow::OnShow);
}

void ExampleAdsWindow::OnShow() { engine::AudioListener::SetPause(true); }

void ExampleAdsWindow::OnClose() {
  engine::AudioListener::SetPause(false);
  CloseWindow();
}

void ExampleAdsWindow::CloseWindow() {
  // Without data or a window nothing happens here, not even the cooldown.
  if (!interstitialData || !interstitialData->interstitialWindow) return;
  // The data is held here: the close order may end this window's handlers.
  const auto data = interstitialData;
  data->interstitialWindow->ActivateInterstitialWindow(false);
  data->AddTime();
}

void ExampleAdsWindow::CloseWithoutAddTime() {
  if (interstitialData && interstitialData->interstitialWindow) interstitialData->interstitialWindow->ActivateInterstitialWindow(false);
  Unsubscribe();
}
