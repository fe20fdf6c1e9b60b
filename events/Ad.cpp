/*
 * Forwards ad requests to NativeBridge and hands out the events through which the plug-in's
 * reports reach subscribers. All the events live in one struct behind E(), shared by the accessors
 * and the raisers, so both sides meet on the same object. Cross clicks also pass a gate made of
 * static flags: EnableCross sets the rule, OnCrossClicked takes the lock and UnlockCross frees it.
 */
#include "events/Ad.h"

#include "engine/base/Statics.h"
#include "events/NativeBridge.h"
#include "events/QBEvents.h"

namespace QBEvents {

bool Ad::enableCrossRequired = false;
bool Ad::crossLockRequired = false;
bool Ad::crossIsLocked = false;

namespace {

struct Events {
  engine::Event<> unknown, crossClicked;
  engine::Event<> iReady, iCommercialReady, iImpression, iClosed, iUnknown;
  engine::Event<> rReady, rImpression, rClosed, rUnknown;
  engine::Event<int> rSuccess;
};
// The local static is built on first use, so the events exist even if another static initialiser
// asks for them early.
Events& E() {
  static Events e;
  return e;
}
GL_STATIC_RESET([] {
  // Assigning a fresh struct replaces the contents in place, so event references handed out
  // earlier still point at live objects.
  E() = Events();
  Ad::enableCrossRequired = false;
  Ad::crossLockRequired = false;
  Ad::crossIsLocked = false;
});

// The types in A are deduced from the event and from the arguments, and both must agree exactly:
// an Event<int> takes an int, not a long.
template <class... A>
void RaiseIfHeard(engine::Event<A...>& event, A... args) {
  if (event.HasSubscribers()) event.Raise(args...);
}

// The plug-in may answer 0 while the banner is still being laid out: ask once more.
int AskTwice(int (*ask)()) {
  // A nonzero first answer, even a negative one, is returned without a second call; a second 0 is
  // returned as it is.
  const int first = ask();
  return first != 0 ? first : ask();
}

}  // namespace

engine::Event<>& Ad::Unknown() { return E().unknown; }
engine::Event<>& Ad::CrossClicked() { return E().crossClicked; }
void Ad::OnAdUnknownEvent() { RaiseIfHeard(E().unknown); }

void Ad::OnCrossClicked() {
  if (crossLockRequired) {
    // A click during the lock stops here, before the log line and the event. Without the lock rule
    // the flag is neither read nor set.
    if (crossIsLocked) return;
    crossIsLocked = true;
  }
  if (QBEvents* events = QBEvents::Instance(); events && events->DebugMode)
    QBEvents::qbLogger.Log("Cross clicked event handled");
  RaiseIfHeard(E().crossClicked);
}

void Ad::EnableCross(bool lockRequired) {
  // Changes the rule only: a lock already held stays until UnlockCross. A later call overwrites
  // the rule, even while the request is still waiting for a scene object name.
  crossLockRequired = lockRequired;
  if (!QBEvents::currentSceneObjectName.empty()) NativeBridge::EnableCross(QBEvents::currentSceneObjectName);
  else enableCrossRequired = true;
}

void Ad::UnlockCross() { crossIsLocked = false; }

void Ad::Banner::SetBannerVisible(bool value) { NativeBridge::SetBannerVisible(value); }
int Ad::Banner::GetBannerWidth() { return AskTwice(&NativeBridge::GetBannerWidth); }
int Ad::Banner::GetBannerHeight() { return AskTwice(&NativeBridge::GetBannerHeight); }

bool Ad::Interstitial::IsReady() { return NativeBridge::IsInterstitialReady(); }
bool Ad::Interstitial::IsCommercialReady() { return NativeBridge::IsCommercialReady(); }
bool Ad::Interstitial::setInterstitialDelay(int seconds) { return NativeBridge::setInterstitialDelay(seconds); }
int Ad::Interstitial::getCurrentInterstitialDelay() { return NativeBridge::getCurrentInterstitialDelay(); }
void Ad::Interstitial::Show() { NativeBridge::ShowInterstitial(); }
int Ad::Interstitial::TimeAfterInterstitial() { return NativeBridge::TimeAfterInterstitial(); }

engine::Event<>& Ad::Interstitial::Ready() { return E().iReady; }
engine::Event<>& Ad::Interstitial::CommercialReady() { return E().iCommercialReady; }
engine::Event<>& Ad::Interstitial::Impression() { return E().iImpression; }
engine::Event<>& Ad::Interstitial::Closed() { return E().iClosed; }
engine::Event<>& Ad::Interstitial::Unknown() { return E().iUnknown; }
// The raisers use the same fields the accessors return, so a new event needs a field, an accessor
// and a raiser.
void Ad::Interstitial::OnReadyEvent() { RaiseIfHeard(E().iReady); }
void Ad::Interstitial::OnCommercialReady() { RaiseIfHeard(E().iCommercialReady); }
void Ad::Interstitial::OnImpressionEvent() { RaiseIfHeard(E().iImpression); }
void Ad::Interstitial::OnClosedEvent() { RaiseIfHeard(E().iClosed); }
void Ad::Interstitial::OnUnknownEvent() { RaiseIfHeard(E().iUnknown); }

bool Ad::RewardedVideo::IsReady() { return NativeBridge::IsRewardedVideoReady(); }
void Ad::RewardedVideo::Show() { NativeBridge::ShowRewardedVideo(); }

engine::Event<>& Ad::RewardedVideo::Ready() { return E().rReady; }
engine::Event<>& Ad::RewardedVideo::Impression() { return E().rImpression; }
engine::Event<>& Ad::RewardedVideo::Closed() { return E().rClosed; }
engine::Event<>& Ad::RewardedVideo::Unknown() { return E().rUnknown; }
engine::Event<int>& Ad::RewardedVideo::Success() { return E().rSuccess; }
void Ad::RewardedVideo::OnReadyEvent() { RaiseIfHeard(E().rReady); }
void Ad::RewardedVideo::OnImpressionEvent() { RaiseIfHeard(E().rImpression); }
void Ad::RewardedVideo::OnClosedEvent() { RaiseIfHeard(E().rClosed); }
void Ad::RewardedVideo::OnUnknownEvent() { RaiseIfHeard(E().rUnknown); }
void Ad::RewardedVideo::OnSuccessEvent(int reward) { RaiseIfHeard(E().rSuccess, reward); }

}  // namespace QBEvents
