// SoundGroup: one volume group (general sounds, or music) over an exposed mixer parameter,
// with its level and on-off switch kept in the stored preferences.
//
// - Made (constructor): value = the stored float under the value key, or the default
//   when missing; enabled = the stored bool under the enabled key, or, when that key is
//   missing, value > 0, written under the key; then UpdateVolume.
// - volume (dB): -80 while switched off or at level 0, else 20 log10(value) (0 dB at 1).
// - UpdateVolume stores the level (float) and the switch (1 or 0) without an explicit
//   save (the preferences are written when the app quits) and sets the mixer parameter.
// - Main thread only; the group keeps its mixer alive.
#pragma once

#include <memory>
#include <string>

#include "engine/media/Audio.h"

namespace Sound {

enum class SoundGroupType { General = 0, Music = 1 };

class SoundGroup {
 public:
  static constexpr float kOffDb = -80.0f;

  SoundGroup(std::shared_ptr<engine::AudioMixer> mixer, std::string mixerKey, std::string valueKey,
             std::string enabledKey, float defaultValue);

  // ---- Fields, in their order
  std::shared_ptr<engine::AudioMixer> mainMixer;
  std::string storedPrefsValueKey;
  std::string storedPrefsEnabledKey;
  bool enabled = true;
  std::string mixerKey;
  float value = 1;  // level, 0..1

  float sliderValue() const { return enabled ? value : 0; }  // the level while on, else 0
  float volume() const;                                       // dB (see banner)

  // Level above 0: the switch flips; at 0: level 1 and on. Then UpdateVolume; answers
  // the new switch.
  bool SwitchState();
  // The same level: nothing changes, nothing is written; answers value > 0. A level
  // above 0 switches on, 0 switches off; then UpdateVolume; answers the switch.
  bool SliderChange(float newValue);

 private:
  void UpdateVolume();
};

}  // namespace Sound
