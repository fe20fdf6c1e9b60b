/*
 * Builds the two volume groups once, in Start or at an earlier GetGroup, and hands them out by
 * type.
 */
#include "map/SoundController.h"

namespace Sound {

void SoundController::Start() {
  SetSingleton(this);
  BuildGroups();
}

void SoundController::BuildGroups() {
  // Both groups are built together, so generalGroup alone tells whether it is done.
  if (generalGroup) return;
  generalGroup.emplace(audioMixer, kGeneralMixerKey, kGeneralValueKey, kGeneralEnabledKey, 1.0f);
  musicGroup.emplace(audioMixer, kMusicMixerKey, kMusicValueKey, kMusicEnabledKey, 1.0f);
}

SoundGroup& SoundController::GetGroup(SoundGroupType type) {
  BuildGroups();
  return type == SoundGroupType::Music ? *musicGroup : *generalGroup;
}

}  // namespace Sound
