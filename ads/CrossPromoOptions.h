// The cross-promotion window's enumerations and data assets.
//
// The enumerations' member names are also the values the "CrossPromoSettings" of the
// "offers" configuration names (KfgCrossPromoManager.h reads them; a text of digits gives
// that number, which may be none of the members: every reader then takes its default
// branch).
//
// The option assets are shared: the app registers one of each with
// engine::Resources::RegisterData, so KfgCrossPromoManager writes what every window
// component holding the same asset reads, in memory until the process ends.
//   VideoOptions   timerForNextVideo (seconds, 60), uRLType (standard: a banner's `url`;
//                  special: its `storeURL`)
//   TimerOptions   timerPosition (the countdown's corner), crossTime (seconds, 15: the
//                  countdown's length; the close cross shows when it ends)
//   CrossOptions   crossPosition (the cross's corner), crossAction (what a cross click does)
//   BannerInfo     one promoted app: its clip and its two links
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/media/VideoPlayer.h"

namespace GameDev::InterstitialManager::Extensions {

enum class ObjectPosition : int { top_left = 0, top_right = 1, bottom_left = 2, bottom_right = 3, random = 4 };
enum class CrossAction : int { close = 0, offer = 1, market = 2 };
enum class URLType : int { standard = 0, special = 1 };

// The member names in value order, as the configuration writes them.
inline constexpr std::array<const char*, 5> kObjectPositionNames{"top_left", "top_right", "bottom_left", "bottom_right",
                                                                 "random"};
inline constexpr std::array<const char*, 3> kCrossActionNames{"close", "offer", "market"};
inline constexpr std::array<const char*, 2> kURLTypeNames{"standard", "special"};

struct BannerInfo {
  std::shared_ptr<engine::VideoClip> videoClip;
  std::string url;
  std::string storeURL;
};

struct VideoOptions {
  int timerForNextVideo = 60;
  URLType uRLType = URLType::standard;
};

struct TimerOptions {
  ObjectPosition timerPosition = ObjectPosition::top_left;
  int crossTime = 15;
};

struct CrossOptions {
  ObjectPosition crossPosition = ObjectPosition::top_left;
  CrossAction crossAction = CrossAction::close;
};

}  // namespace GameDev::InterstitialManager::Extensions
