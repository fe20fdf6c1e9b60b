// InterstitialWindows: the scene data of the app's own interstitial windows.
//
// Data assets (registered once, before start-up, by RegisterInterstitialAssets; one shared
// instance per path, made afresh by each run):
//   "DataAssets/Interstitial/Windows/<id>"  InterstitialWindow: the id and its template
//   "DataAssets/Interstitial/Data/<id>"     InterstitialData: the id, 60 s, its window
//   "DataAssets/Mark/MarkData"              the placement keys, both on:
//                                           0 "country_closed", 1 "lists_opened"
// The windows, each full-screen and taking every pointer:
//   "offer_photos", "offer_share"  an offer: picture, title, text and one button labelled
//                                  from the configuration (OfferButtonText) that closes the
//                                  window (InterstitialButton Close) and starts its cooldown
//                                  (TimeButton); it follows the night theme
//   "network"                      ExampleAdsWindow: shows a network interstitial, a clear
//                                  layer under the plug-in's ad
//   "cross_promo"                  the cross-promotion video window (app/CrossPromoTemplate.h,
//                                  which also registers its option assets and banners)
//
// Scenes:
//   SceneData   BuildInterstitialScheduler: the object "InterstitialManager" with the
//               scheduler, KfgInfoManager (remote, the whole catalogue) and the registry
//               InterstitialContainer; and "OfferAnalytics"
//   SceneMap    BuildInterstitialWindows (a scene part after the app's controls): the
//               canvas "InterstitialCanvas", drawn over the app's, with the block's clear
//               full-screen target "Block" (BlockView, BlockManager 1 s) just below the
//               window controller's object "InterstitialWindowController";
//               PlaceInterstitialMarks: "country_closed" (ButtonMark, at once) on the
//               country panel's close button and "lists_opened" (WindowMark, 1 s) on the
//               visited and wanted list panel.
#pragma once

#include <string>
#include <vector>

#include "ads/InterstitialData.h"
#include "app/MapScene.h"
#include "engine/scene/Object.h"

namespace app {

inline constexpr const char* kOfferPhotosId = "offer_photos";
inline constexpr const char* kOfferShareId = "offer_share";
inline constexpr const char* kNetworkInterstitialId = "network";
inline constexpr const char* kCountryClosedKey = "country_closed";
inline constexpr const char* kListsOpenedKey = "lists_opened";
inline constexpr float kListsOpenedDelaySeconds = 1;
inline constexpr float kBlockSeconds = 1;

inline constexpr const char* kInterstitialCanvasName = "InterstitialCanvas";
inline constexpr const char* kInterstitialControllerName = "InterstitialWindowController";
inline constexpr const char* kBlockName = "Block";

std::string InterstitialWindowPath(const std::string& id);
std::string InterstitialDataPath(const std::string& id);

// Registers every asset above once; later calls change nothing (the instances stay shared).
void RegisterInterstitialAssets();
// The catalogue the scheduler's provider and the registry hold, in id order above.
std::vector<GameDev::InterstitialManager::InterstitialDataPtr> InterstitialCatalogue();

void BuildInterstitialScheduler();
void BuildInterstitialWindows(MapScene& scene);
// The two marks; `countryPanel` is the country panel's root (its "CloseButton" is found
// below it), `listPanel` the list panel of the overview.
void PlaceInterstitialMarks(engine::Object& countryPanel, engine::Object& listPanel);

}  // namespace app
