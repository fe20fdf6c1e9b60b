/*
 * Turns interstitial events into analytics: an opening window leaves its id in an analytics word,
 * while impressions and closes go out as named events. OnCreated and OnDestroy bracket the
 * subscriptions.
 */
#include "analytics/OfferAnalytics.h"

#include "ads/InterstitialEventManager.h"
#include "analytics/AnaliticsBridge.h"
#include "analytics/AnalyticsDictionaryExtensions.h"
#include "events/Ad.h"

namespace StageDev::AnalyticsBridge {

using GameDev::InterstitialManager::InterstitialEventManager;
using QBEvents::Ad;

void OfferAnalytics::OnCreated() {
  // A second run on the same component would subscribe its handlers again and log each impression
  // and close twice.
  if (isInited) return;
  isInited = true;
  engine::Object::KeepAcrossLoads(&gameObject());
  InterstitialEventManager::onActivateInterstitialWindow().Add(this, &OfferAnalytics::OnActivateInterstitialWindow);
  Ad::Interstitial::Impression().Add(this, &OfferAnalytics::Interstitial_Impression);
  Ad::Interstitial::Closed().Add(this, &OfferAnalytics::Interstitial_Closed);
}

// Mirrors OnCreated: a handler subscribed there needs its Remove here, with the same object and
// method.
void OfferAnalytics::OnDestroy() {
  InterstitialEventManager::onActivateInterstitialWindow().Remove(this, &OfferAnalytics::OnActivateInterstitialWindow);
  Ad::Interstitial::Impression().Remove(this, &OfferAnalytics::Interstitial_Impression);
  Ad::Interstitial::Closed().Remove(this, &OfferAnalytics::Interstitial_Closed);
}

void OfferAnalytics::OnActivateInterstitialWindow(const GameDev::InterstitialManager::InterstitialWindowPtr& window, bool status) {
  // The null test must come before window->Id().
  if (status && window) AnalyticsDictionaryExtensions::SetAnalyticsWord(NAME_KEY, window->Id());
}

void OfferAnalytics::Interstitial_Impression() { AnaliticsBridge::LogEvent(ADS_SHOW_FS); }

void OfferAnalytics::Interstitial_Closed() { AnaliticsBridge::LogEvent(ADS_CLOSE_FS); }

}  // namespace StageDev::AnalyticsBridge
