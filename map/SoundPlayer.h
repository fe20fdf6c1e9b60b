// SoundPlayer: a fixed list of one-shot and looping sounds, one audio source per child
// object, the children standing in SoundType order.
//
// Created (OnCreated) it makes itself the Singleton<SoundPlayer> instance and takes the audio
// source of each child, in child order (a child without one holds an empty place). No
// code of the app plays these sounds; the static calls are offered to the scene. A type
// without a source, or no player, does nothing.
//
// Main thread only.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "engine/media/Audio.h"

namespace Sound {

enum class SoundType { Music = 0, Win = 1, Lose = 2, Tap = 3, TipAppear = 4, Error = 5, CardMove = 6, GiveCards = 7 };

class SoundPlayer : public Singleton<SoundPlayer> {
 public:
  std::vector<engine::Ref<engine::AudioSource>> audioList;

  // state false stops the source; true starts it, then sets its looping to `loop`.
  static void PlaySound(SoundType type, bool state, bool loop);
  static void SetVolume(SoundType type, float value);

 protected:
  void OnCreated() override;

 private:
  static engine::AudioSource* SourceOf(SoundType type);
};

}  // namespace Sound
