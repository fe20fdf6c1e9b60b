/*
 * Turns a stored level and switch into a mixer volume in decibels. The constructor, SwitchState
 * and SliderChange first settle value and enabled, then UpdateVolume writes the result to the
 * preferences and the mixer.
 */
#include "map/SoundGroup.h"

#include <cmath>

#include "core/BoolStoredPrefs.h"
#include "engine/storage/Prefs.h"

namespace Sound {

SoundGroup::SoundGroup(std::shared_ptr<engine::AudioMixer> mixer, std::string mixerKeyName, std::string valueKey,
                       std::string enabledKey, float defaultValue)
    : mainMixer(std::move(mixer)),
      storedPrefsValueKey(std::move(valueKey)),
      storedPrefsEnabledKey(std::move(enabledKey)),
      mixerKey(std::move(mixerKeyName)) {
  value = engine::Prefs::HasKey(storedPrefsValueKey)
              ? engine::Prefs::GetFloat(storedPrefsValueKey, defaultValue)
              : defaultValue;
  // Needs value already read: with no stored switch, a level of 0 starts off.
  enabled = BoolStoredPrefs::GetBool(storedPrefsEnabledKey, value > 0);
  UpdateVolume();
}

float SoundGroup::volume() const {
  if (!enabled || value == 0) return kOffDb;
  // Level 0.5 gives about -6 dB and 0.1 gives -20 dB; 0 has returned above, as its logarithm is
  // minus infinity.
  return 20.0f * std::log10(value);
}

void SoundGroup::UpdateVolume() {
  engine::Prefs::SetFloat(storedPrefsValueKey, value);
  BoolStoredPrefs::SetBool(storedPrefsEnabledKey, enabled);
  if (mainMixer) mainMixer->SetFloat(mixerKey, volume());
}

bool SoundGroup::SwitchState() {
  if (value > 0) {
    enabled = !enabled;
  } else {
    // Flipping the switch alone would stay silent at level 0, so the level is raised too.
    value = 1;
    enabled = true;
  }
  UpdateVolume();
  return enabled;
}

bool SoundGroup::SliderChange(float newValue) {
  if (newValue == value) return value > 0;
  if (newValue != 0) {
    enabled = true;
    value = newValue;
    UpdateVolume();
    return true;
  }
  enabled = false;
  value = 0;
  UpdateVolume();
  return false;
}

}  // namespace Sound
