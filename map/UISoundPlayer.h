// UISoundPlayer: the one interface click sound.
//
// - At its first run (Start) the audio source of its own object becomes the static
//   source (a later player replaces it); an object without one logs one warning and
//   leaves the source as it was.
// - Play starts the source from the beginning (restarting it when it is playing). With
//   no source (no player has run yet, or its object is gone) it does nothing.
// - Main thread only. Statics::ResetAll clears the source.
#pragma once

#include "engine/media/Audio.h"
#include "engine/scene/Object.h"

class UISoundPlayer : public engine::Component {
 public:
  static engine::AudioSource* source();  // none until a player has run, or once it is gone
  static void Play();

 protected:
  void Start() override;
};
