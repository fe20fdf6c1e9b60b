// CrossPromoWindow and CrossPromoVideoManager: the promoted app's video in the
// cross-promotion window, and its link.
//
// - CrossPromoVideoManager::ChangeBanner: newBannerTimer becomes a deadline
//   timerForNextVideo seconds of real time from now (nothing reads it yet), and
//   currentBanner a uniformly random index into bannersInfo (engine::Random, so a test can
//   seed it; 0 without banners). CurrentBanner is that banner, none past the end.
// - CrossPromoWindow, each time it is enabled (each opening of its window): ChangeBanner,
//   then, with a player and a current banner, the banner's clip plays from its start. The
//   banner stays while the window is open. Disabled: the player stops.
// - DownloadApplication: the current banner's link: its `url` when the video manager's
//   VideoOptions is set and says standard, its `storeURL` in every other case; nothing
//   opens without a video manager, a current banner or a link. The link goes to
//   engine::Application::OpenURL (the system's browser or store).
//
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "ads/CrossPromoOptions.h"
#include "ads/TimerManager.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager::Extensions {

class CrossPromoVideoManager : public engine::Component {
 public:
  static constexpr double TEST_DELAY = 1.0;

  std::vector<std::shared_ptr<BannerInfo>> bannersInfo;
  std::shared_ptr<VideoOptions> videoOptions;  // may be none
  TimerManager newBannerTimer;
  int currentBanner = 0;

  void ChangeBanner();
  const BannerInfo* CurrentBanner() const;
  const std::shared_ptr<VideoOptions>& GetVideoOptions() const { return videoOptions; }
};

class CrossPromoWindow : public engine::Component {
 public:
  engine::Ref<CrossPromoVideoManager> crossPromoVideoManager;
  engine::Ref<engine::VideoPlayer> videoPlayer;  // may be none

  void DownloadApplication();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace GameDev::InterstitialManager::Extensions
