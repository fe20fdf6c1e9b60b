// engine/media: sound, video and the phone's gallery: the mixer, sources and listener;
// the video player; picking, loading and saving pictures in the gallery folder. It uses
// base/, device/, time/, scene/, storage/, render/ and gui/ (the gallery's chooser).
//
// Audio: clips, sources, the mixer with exposed volume parameters in dB, and the listener.
//
// - AudioClip: sound data loaded from WAV (any format SDL reads), kept as 32-bit float
//   stereo at the mixing rate (48 kHz). Shared by reference; immutable once made.
// - AudioMixer: a tree of groups under "Master". A group's volume may be exposed as a
//   named float parameter in decibels (SetFloat / GetFloat by name). 0 dB is unity
//   gain, -80 dB or lower is silence; the gain of a value v is 10^(v/20), clamped to
//   at most +20 dB. A source routed to a group is scaled by that group and every
//   group above it.
// - AudioSource (component): plays one clip from its start; volume 0..1, mute, loop,
//   output group. Disabling the component (or deactivating its object) stops it, as
//   does destroying it; Play on a source that is not active and enabled logs a warning
//   and does nothing.
// - AudioListener: the global pause (playing sources hold their position and stay
//   "playing") and the global volume 0..1.
//
// Output. Silent by default: nothing reaches a device and each playing source's
// position advances by the unscaled frame time in its Update (the time scale does not
// stop sound; the listener pause does), so tests are exact. Audio::OpenDevice() starts
// SDL audio output: a callback on SDL's audio thread then mixes the playing sources and
// moves their positions; the main thread only changes what they play and how loud, and
// gains reach the device within a frame. Headless runs stay silent.
//
// Main thread for everything except what the audio thread does internally. A static
// reset closes the device, stops every sound and returns the listener to its defaults.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

// ---- AudioClip -----------------------------------------------------------------------
class AudioClip {
 public:
  static constexpr int kMixRate = 48000;  // frames a second of every clip and the mix

  // WAV bytes or a WAV file. nullptr (logged "AudioClip: <name>: <reason>") when they
  // cannot be read or converted.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  static std::shared_ptr<AudioClip> FromWavBytes(std::span<const std::uint8_t> bytes, const std::string& name);
  // A clip from interleaved float samples at `frequency` frames a second (mono or
  // stereo), resampled to the mixing rate. Asserts on channels other than 1 or 2, a
  // frequency below 1 or a sample count that is not a whole number of frames.
  static std::shared_ptr<AudioClip> Create(const std::string& name, std::span<const float> samples, int channels,
                                           int frequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }    // of the source data
  int frequency() const { return frequency_; }  // of the source data
  int samples() const { return static_cast<int>(frames()); }  // frames at the mixing rate
  float length() const { return static_cast<float>(frames()) / kMixRate; }  // seconds

  // The mixing data: interleaved stereo float frames at kMixRate.
  std::span<const float> data() const { return data_; }
  size_t frames() const { return data_.size() / 2; }

  AudioClip(std::string name, int channels, int frequency, std::vector<float> stereo);

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> data_;
};

// ---- AudioMixer ----------------------------------------------------------------------
class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer& audioMixer() const { return *mixer_; }
  // This group's own volume in dB (its exposed parameter's value when it has one).
  float volumeDb() const;
  // Linear gain of this group times that of every group above it.
  float EffectiveGain() const;

  AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent);

 private:
  friend class AudioMixer;
  AudioMixer* mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volumeDb_ = 0.0f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // A mixer with one group, "Master".
  static std::shared_ptr<AudioMixer> Create(const std::string& name);

  const std::string& name() const { return name_; }
  // Group handles share the mixer's ownership: a handle keeps its mixer alive.
  std::shared_ptr<AudioMixerGroup> masterGroup();

  // ---- Building (what an editor asset would hold)
  // A new group under `parent` (the master group when null). Group names are unique
  // within a mixer; a second group of the same name asserts.
  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, const std::shared_ptr<AudioMixerGroup>& parent = {});
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name);  // null when missing
  // Exposes the group's volume as the named parameter, starting at `initialDb`.
  // A parameter name used twice asserts.
  void ExposeVolume(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group,
                    float initialDb = 0.0f);

  // ---- Parameters
  // Sets an exposed parameter (dB); false when no parameter has that name.
  bool SetFloat(const std::string& parameter, float value);
  // Reads an exposed parameter into `value`; false (value untouched) when missing.
  bool GetFloat(const std::string& parameter, float& value) const;
  // Resets a parameter to the value it was exposed with; false when missing.
  bool ClearFloat(const std::string& parameter);

  // dB to linear gain as the mixer applies it (-80 dB and below is 0, +20 dB at most).
  static float DbToGain(float db);

 private:
  friend class AudioMixerGroup;
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
    float initial;
  };
  explicit AudioMixer(std::string name);
  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

// ---- AudioListener -------------------------------------------------------------------
class AudioListener {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float volume);  // clamped to 0..1
};

// ---- AudioSource ---------------------------------------------------------------------
struct AudioVoice;

class AudioSource : public Component {
 public:
  AudioSource();
  AudioSource(const AudioSource& other);  // same settings, not playing
  ~AudioSource() override;

  // ---- Settings. A playing source picks up changes within a frame (at its next
  // Update); the clip is read at Play.
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // used clamped to 0..1
  bool mute = false;
  bool loop = false;
  // Where the sound goes; null: straight to the listener. Keeps its mixer alive.
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  // ---- Playing
  // Plays `clip` from its start (again from the start when already playing). Without a
  // clip: a warning and nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const;
  float time() const;  // seconds into the clip; 0 when stopped

  // The linear gain the mix applies now: volume x (mute ? 0 : 1) x the groups' gains x
  // the listener volume.
  float EffectiveGain() const;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Sync();  // settings to the voice
  std::shared_ptr<AudioVoice> voice_;
};

// ---- Audio output --------------------------------------------------------------------
class Audio {
 public:
  // Opens the default SDL audio device (float stereo at 48 kHz; SDL converts when the
  // device wants otherwise) and starts mixing into it. False, logged, when there is no
  // device: the output stays silent. Calling it again while open does nothing.
  static bool OpenDevice();
  static void CloseDevice();
  static bool IsDeviceOpen();

  // Mixes the next frames of every playing source into `stereo` (interleaved, replaced,
  // not added to) and advances them, as the device callback does. For tests; asserts
  // while a device is open.
  static void Render(std::span<float> stereo);

  // Sources playing now (listener pause included).
  static size_t PlayingCount();
};

}  // namespace engine
