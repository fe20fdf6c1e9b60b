/*
 * Opens and closes one modal window through WindowContract, which gets the same state event on
 * both paths, so subscribers hear of the opening and the closing alike. The start component opens
 * the window when the device reports no network, and the button's click closes it.
 */
#include "events/NoInternetScreen.h"

#include "ads/Kotik.h"
#include "core/InternetChecker.h"
#include "engine/base/Statics.h"
#include "map/UISoundPlayer.h"
#include "map/WindowContract.h"

engine::Event<bool>& NoInternetScreen::StateChange() {
  static engine::Event<bool> event;
  return event;
}
// The event is a function-local static and outlives a statics reset, so its subscribers have to be
// dropped here by hand.
GL_STATIC_RESET([] { NoInternetScreen::StateChange().Clear(); });

void NoInternetScreen::Open() {
  WindowContract::Open<NoInternetScreen>(&WindowData::noInternet, "NoInternetScreen", "noInternet", &StateChange(),
                                         WindowContract::Registration::WhenCreated);
}

void NoInternetScreen::Close() {
  WindowContract::Close<NoInternetScreen>(&StateChange(), [](NoInternetScreen& screen) {
    Kotik::Close("Close No Internet button", false);
    engine::Object::Destroy(&screen.gameObject());
  });
}

void NoInternetScreen::CallStateChange(bool state) {
  if (StateChange().HasSubscribers()) StateChange().Raise(state);
}

// Registered as soon as it exists, so an Open from inside its own build finds it.
void NoInternetScreen::OnCreated() { SetSingleton(this); }

void NoInternetButton::OnClick() {
  UISoundPlayer::Play();
  NoInternetScreen::Close();
}

void NoInternetOnStart::Start() {
  if (!GameDev::InternetChecker::IsInternetEnabled()) NoInternetScreen::Open();
}
