// InterstitialPlaceButton: a button that opens one of the app's own interstitial windows
// directly, without the scheduler and its cooldown.
//
// When created (after the button view's own set-up) it follows the stored "offers"
// configuration to offers/config/InterstitialPlaces/<interstitialPlaceId>, an interstitial
// id; when the registry (InterstitialContainer.h) is in use and knows that id and its data
// has a window, that window replaces the one set in the scene. A member of the wrong kind
// warns (OffersValues.h); an id the registry does not know warns and keeps the scene's
// window. A click with a window raises InterstitialEventManager::ActivateInterstitialWindow
// (window, true); without one it does nothing.
// Main thread only.
#pragma once

#include <string>

#include "ads/InterstitialData.h"
#include "core/AbstractButtonView.h"

namespace GameDev::InterstitialManager {

class InterstitialPlaceButton : public GameDev::Extensions::AbstractButtonView {
 public:
  static constexpr const char* DEFAULT_STORAGE_CONFIG = "default_storage_configs";
  static constexpr const char* PROVIDER = "offers";
  static constexpr const char* CONFIG = "config";
  static constexpr const char* INTERSTITIAL_PLACES = "InterstitialPlaces";

  std::string interstitialPlaceId;
  InterstitialWindowPtr interstitialWindow;

 protected:
  void OnCreated() override;
  void OnButtonClicked() override;
};

}  // namespace GameDev::InterstitialManager
