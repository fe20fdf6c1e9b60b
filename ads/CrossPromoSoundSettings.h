// CrossPromoSoundSettings: the cross-promotion video's sound switch (its mute button).
//
// When created it takes the image of its object and shows the state; SoundSwitch flips
// `sound` and shows it again. Showing the state: the image's sprite is soundOn or soundOff,
// at its native size, and the player's first audio track is muted exactly when `sound` is
// false (unmuted again when it is true). The state belongs to the window's instance, so it
// lasts while the window is reused within the run, clip after clip.
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/media/VideoPlayer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace GameDev::InterstitialManager::Extensions {

class CrossPromoSoundSettings : public engine::Component {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;  // may be none
  std::shared_ptr<engine::Sprite> soundOn, soundOff;
  bool sound = true;

  void SoundSwitch();
  engine::Image* soundImage() const { return soundImage_.get(); }

 protected:
  void OnCreated() override;

 private:
  void ShowState();
  engine::Ref<engine::Image> soundImage_;
};

}  // namespace GameDev::InterstitialManager::Extensions
