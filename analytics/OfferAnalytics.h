// OfferAnalytics: the app-level analytics front's reports of the app's interstitials.
//
// When created (once per component: a copy placed later subscribes its own handlers) it
// survives scene loads and listens, in this order, to the interstitial hub's window event
// (an opening sets the analytics word "name" to the window's id; a close changes nothing),
// to the network interstitial's Impression ("ads_show_fs") and to its Closed
// ("ads_close_fs"), both sent through AnaliticsBridge::LogEvent. Destroyed, it stops.
// Main thread only.
#pragma once

#include "ads/InterstitialData.h"
#include "engine/scene/Object.h"

namespace StageDev::AnalyticsBridge {

class OfferAnalytics : public engine::Component {
 public:
  static constexpr const char* NAME_KEY = "name";
  static constexpr const char* ADS_SHOW_FS = "ads_show_fs";
  static constexpr const char* ADS_CLOSE_FS = "ads_close_fs";

  bool isInited = false;

 protected:
  void OnCreated() override;
  void OnDestroy() override;

 private:
  void OnActivateInterstitialWindow(const GameDev::InterstitialManager::InterstitialWindowPtr& window, bool status);
  void Interstitial_Impression();
  void Interstitial_Closed();
};

}  // namespace StageDev::AnalyticsBridge
