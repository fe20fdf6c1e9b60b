// SoundController: the scene's two volume groups over its audio mixer.
//
// At its first run (Start) it makes itself the Singleton<SoundController> instance and
// builds the general group ("GeneralVol", "SOUND_GENERAL_VALUE", "SOUND_GENERAL_ENABLED")
// then the music group ("MusicVol", "SOUND_MUSIC_VALUE", "SOUND_MUSIC_ENABLED"), both
// at default level 1, so the mixer holds the stored levels from the scene's first frame.
// GetGroup before that first run builds them then (a switch that runs first still finds
// its group). The groups live with the component.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "core/Singleton.h"
#include "engine/media/Audio.h"
#include "map/SoundGroup.h"

namespace Sound {

class SoundController : public Singleton<SoundController> {
 public:
  static constexpr const char* kGeneralMixerKey = "GeneralVol";
  static constexpr const char* kGeneralValueKey = "SOUND_GENERAL_VALUE";
  static constexpr const char* kGeneralEnabledKey = "SOUND_GENERAL_ENABLED";
  static constexpr const char* kMusicMixerKey = "MusicVol";
  static constexpr const char* kMusicValueKey = "SOUND_MUSIC_VALUE";
  static constexpr const char* kMusicEnabledKey = "SOUND_MUSIC_ENABLED";

  std::shared_ptr<engine::AudioMixer> audioMixer;  // scene data
  std::optional<SoundGroup> generalGroup;
  std::optional<SoundGroup> musicGroup;

  // musicGroup for Music, generalGroup otherwise.
  SoundGroup& GetGroup(SoundGroupType type);

 protected:
  void Start() override;

 private:
  void BuildGroups();
};

}  // namespace Sound
