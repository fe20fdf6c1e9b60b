/*
 * Picks one promoted app per opening, plays its clip and opens its link on request. The chosen
 * index lives in CrossPromoVideoManager, and both the playback and DownloadApplication read it
 * through CurrentBanner, so the link belongs to the clip that was started.
 */
#include "ads/CrossPromoWindow.h"

#include "engine/base/Random.h"
#include "engine/device/Device.h"

namespace GameDev::InterstitialManager::Extensions {

void CrossPromoVideoManager::ChangeBanner() {
  newBannerTimer.AddTime(videoOptions ? videoOptions->timerForNextVideo : VideoOptions{}.timerForNextVideo);
  currentBanner = bannersInfo.empty() ? 0 : engine::Random::Range(0, static_cast<int>(bannersInfo.size()));
}

const BannerInfo* CrossPromoVideoManager::CurrentBanner() const {
  // Checked at each read, since index 0 is also what an empty list leaves behind. An empty entry
  // in the list gives null as well, so callers test one result for both cases.
  if (currentBanner < 0 || static_cast<std::size_t>(currentBanner) >= bannersInfo.size()) return nullptr;
  return bannersInfo[static_cast<std::size_t>(currentBanner)].get();
}

void CrossPromoWindow::OnEnable() {
  if (!crossPromoVideoManager) return;
  crossPromoVideoManager->ChangeBanner();
  const BannerInfo* banner = crossPromoVideoManager->CurrentBanner();
  if (!videoPlayer || !banner) return;
  videoPlayer->Stop();  // from the start, whatever the player did before
  videoPlayer->clip = banner->videoClip;
  videoPlayer->Play();
}

void CrossPromoWindow::OnDisable() {
  if (videoPlayer) videoPlayer->Stop();
}

void CrossPromoWindow::DownloadApplication() {
  if (!crossPromoVideoManager) return;
  const BannerInfo* banner = crossPromoVideoManager->CurrentBanner();
  if (!banner) return;
  const std::shared_ptr<VideoOptions>& options = crossPromoVideoManager->GetVideoOptions();
  // The && binds before the ?:, so missing options select storeURL.
  const std::string& link = options && options->uRLType == URLType::standard ? banner->url : banner->storeURL;
  if (!link.empty()) engine::Application::OpenURL(link);
}

}  // namespace GameDev::InterstitialManager::Extensions
