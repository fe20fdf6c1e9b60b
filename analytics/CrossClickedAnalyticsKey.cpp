/*
 * Two components that write their configured word into the shared analytics table when the ad
 * cross is clicked, differing only in when they subscribe.
 */
#include "analytics/CrossClickedAnalyticsKey.h"

#include "analytics/AnalyticsDictionaryExtensions.h"
#include "events/Ad.h"

namespace StageDev::AnalyticsBridge {

void CrossClickedAnalyticsKey::Start() {
  QBEvents::Ad::CrossClicked().Add(this, &CrossClickedAnalyticsKey::CrossButtonClicked);
}

void CrossClickedAnalyticsKey::OnDestroy() {
  // Must name the same object and method as the Add in Start, or the subscription would outlive
  // the component.
  QBEvents::Ad::CrossClicked().Remove(this, &CrossClickedAnalyticsKey::CrossButtonClicked);
}

void CrossClickedAnalyticsKey::CrossButtonClicked() { AnalyticsDictionaryExtensions::SetAnalyticsWord(key, value); }

}  // namespace StageDev::AnalyticsBridge

// Paired with OnDisable, so each enabling adds one subscription and each disabling takes it away.
void ButtonAnalyticsKeySetter::OnEnable() { QBEvents::Ad::CrossClicked().Add(this, &ButtonAnalyticsKeySetter::SetAnalitics); }

void ButtonAnalyticsKeySetter::OnDisable() {
  QBEvents::Ad::CrossClicked().Remove(this, &ButtonAnalyticsKeySetter::SetAnalitics);
}

void ButtonAnalyticsKeySetter::SetAnalitics() {
  StageDev::AnalyticsBridge::AnalyticsDictionaryExtensions::SetAnalyticsWord(key, value);
}
