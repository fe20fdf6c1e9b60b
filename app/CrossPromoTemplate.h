// CrossPromoTemplate: the cross-promotion window of the app's own interstitial windows
// (id "cross_promo", app/InterstitialWindows.h) and its data assets.
//
// Data assets (one shared instance per path, made afresh by each run):
//   "DataAssets/CrossPromo/VideoOptions", "TimerOptions", "CrossOptions"
//                          the option assets KfgCrossPromoManager writes (defaults: 60 s,
//                          standard; top_left, 15 s; top_left, close)
//   "DataAssets/CrossPromo/Banners/trails", ".../postcards"
//                          the two promoted apps of our own: a clip made in code (a
//                          placeholder frame, no decoding) and http(s) links that name no
//                          store
//
// The window: a dim layer that takes every pointer, and a box (the window tone, day and
// night) holding the video (an engine::VideoPlayer whose placeholder frame an
// engine::RawImage shows; a tap on it opens the banner's link), the countdown and the close
// cross over its corners (their four anchors just inside them), and the sound switch below
// it. On a landscape screen the box is 1400 units wide, on a portrait one the screen's width
// less the window margins; the video keeps 16:9. The cross's offer window is "offer_photos".
#pragma once

#include <memory>
#include <vector>

#include "ads/CrossPromoOptions.h"
#include "engine/scene/Object.h"

namespace app {

inline constexpr const char* kCrossPromoId = "cross_promo";
inline constexpr const char* kVideoOptionsPath = "DataAssets/CrossPromo/VideoOptions";
inline constexpr const char* kTimerOptionsPath = "DataAssets/CrossPromo/TimerOptions";
inline constexpr const char* kCrossOptionsPath = "DataAssets/CrossPromo/CrossOptions";
// Names a script or test can find.
inline constexpr const char* kCrossPromoVideoName = "Video";
inline constexpr const char* kCrossPromoTimerName = "Countdown";
inline constexpr const char* kCrossPromoCrossName = "Cross";
inline constexpr const char* kCrossPromoSoundName = "Sound";

// Registers the assets above once; later calls change nothing.
void RegisterCrossPromoAssets();
// The two banners, in order.
std::vector<std::shared_ptr<GameDev::InterstitialManager::Extensions::BannerInfo>> CrossPromoBanners();

engine::Template CrossPromoWindowTemplate();

}  // namespace app
