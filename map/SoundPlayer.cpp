/*
 * Controls sounds by using the SoundType number as an index into audioList, which OnCreated fills
 * from the children. Both static calls go through SourceOf and do nothing when it answers null.
 */
#include "map/SoundPlayer.h"

namespace Sound {

void SoundPlayer::OnCreated() {
  SetSingleton(this);
  audioList.clear();
  // Keeping a place for a child without a source holds later indexes in step: child 3 stays Tap.
  for (size_t i = 0; i < gameObject().ChildCount(); ++i)
    audioList.emplace_back(gameObject().GetChild(i)->GetComponent<engine::AudioSource>());
}

engine::AudioSource* SoundPlayer::SourceOf(SoundType type) {
  SoundPlayer* player = Instance();
  const auto index = static_cast<size_t>(type);
  if (!player || index >= player->audioList.size()) return nullptr;
  return player->audioList[index].get();
}

void SoundPlayer::PlaySound(SoundType type, bool state, bool loop) {
  engine::AudioSource* source = SourceOf(type);
  if (!source) return;
  if (!state) {
    source->Stop();
    return;
  }
  source->Play();
  source->loop = loop;
}

void SoundPlayer::SetVolume(SoundType type, float value) {
  if (engine::AudioSource* source = SourceOf(type)) source->volume = value;
}

}  // namespace Sound
