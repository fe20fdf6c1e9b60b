#include "ads/CrossPromoSoundSettings.h"

namespace GameDev::InterstitialManager::Extensions {

void CrossPromoSoundSettings::OnCreated() {
  soundImage_ = GetComponent<engine::Image>();
  ShowState();
}

void CrossPromoSoundSettings::SoundSwitch() {
  sound = !sound;
  ShowState();
}

void CrossPromoSoundSettings::ShowState() {
  if (soundImage_) {
    soundImage_->sprite = sound ? soundOn : soundOff;
    soundImage_->SetNativeSize();
  }
  // Both ways: a switch back to "on" must unmute the video it muted.
  if (videoPlayer) videoPlayer->SetDirectAudioMute(0, !sound);
}

}  // namespace GameDev::InterstitialManager::Extensions
