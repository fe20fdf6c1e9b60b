/*
 * Mixes playing clips into stereo float output, on SDL's audio thread when a device is open or
 * through Render when none is. Play puts a source's voice in the shared active list, MixLocked
 * sums and advances the listed voices, and Stop or the clip's end takes the voice out. Clips are
 * converted to the mixing rate when made, so the mix only scales and adds. Without a device,
 * Update moves the positions by frame time. One non-recursive mutex guards the list and the
 * voices, which shapes the order of calls.
 */
#include "engine/media/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/time/Time.h"

namespace engine {

// What the mix plays for one source. Fields below the mutex line are shared with the
// audio thread and touched only under AudioState::mu.
struct AudioVoice {
  std::shared_ptr<const AudioClip> clip;
  size_t position = 0;  // frames into the clip
  bool playing = false;
  bool loop = false;
  float gain = 1.0f;    // everything but the listener volume
  long startFrame = 0;  // frame of Play: a voice does not advance in that frame
};

namespace {

[[noreturn]] void AudioAssert(const std::string& message) {
  // The process ends here, so the message must reach standard error whatever the log says.
  Debug::SetEchoToStderr(true);
  Debug::LogAssertion(message);
  std::abort();
}

struct AudioState {
  std::mutex mu;
  std::vector<std::shared_ptr<AudioVoice>> active;  // voices that may be playing
  SDL_AudioDeviceID device = 0;
  std::atomic<bool> paused{false};
  std::atomic<float> listenerVolume{1.0f};
};

// Never destroyed: a component may stop its sound during static destruction.
AudioState& A() {
  static AudioState* s = new AudioState;
  return *s;
}

// Mixes `frames` stereo frames into out (replacing it) and advances the voices; caller
// holds the mutex. With out null the voices only advance (silent output).
void MixLocked(float* out, size_t frames) {
  auto& a = A();
  // Cleared before the pause check, so a paused mix gives silence rather than whatever the buffer
  // held. Positions stay put, and sound resumes where it left off.
  if (out) std::fill(out, out + frames * 2, 0.0f);
  if (a.paused.load()) return;
  const float listener = a.listenerVolume.load();
  for (auto& v : a.active) {
    if (!v->playing) continue;
    const size_t n = v->clip ? v->clip->frames() : 0;
    // Without this a looping empty clip would spin below for ever, as each pass would take 0
    // frames.
    if (n == 0) {
      v->playing = false;
      continue;
    }
    const float* data = v->clip->data().data();
    const float g = v->gain * listener;
    size_t done = 0;
    // One block may cross the clip's end several times. For a looping clip of 100 frames at
    // position 90 and a block of 256, the passes take 10, 100, 100 and 46 frames, leaving position
    // 46.
    while (done < frames) {
      if (v->position >= n) {
        if (!v->loop) break;
        v->position = 0;
      }
      const size_t take = std::min(frames - done, n - v->position);
      // At zero gain only the adding is skipped; the voice still advances, so a muted sound keeps
      // its place.
      if (out && g != 0.0f) {
        const float* src = data + v->position * 2;
        float* dst = out + done * 2;
        for (size_t k = 0; k < take * 2; ++k) dst[k] += src[k] * g;
      }
      done += take;
      v->position += take;
    }
    // Catches a clip that ends exactly with the block, which would otherwise count as playing
    // until the next one.
    if (v->position >= n && !v->loop) v->playing = false;
  }
  std::erase_if(a.active, [](const std::shared_ptr<AudioVoice>& v) { return !v->playing; });
  // Limited after the whole sum, so two voices at 0.8 give 1.0 instead of 1.6.
  if (out)
    for (size_t k = 0; k < frames * 2; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

void SDLCALL DeviceCallback(void*, Uint8* stream, int len) {
  std::lock_guard lock(A().mu);
  // `len` is in bytes and a stereo frame takes 8, so 8192 bytes are 1024 frames.
  MixLocked(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / (2 * sizeof(float)));
}

// Converts interleaved audio of any SDL format to float stereo at the mixing rate.
bool ConvertToMix(SDL_AudioFormat format, int channels, int frequency, const Uint8* bytes, size_t length,
                  std::vector<float>& out, std::string& error) {
  SDL_AudioCVT cvt;
  int built = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), frequency, AUDIO_F32SYS, 2,
                                AudioClip::kMixRate);
  // Negative is an error, 0 means the input already has the mixing format, and 1 means
  // SDL_ConvertAudio has to run.
  if (built < 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate size, `len_mult`
  // times the input.
  std::vector<Uint8> work(length * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  if (length) std::memcpy(work.data(), bytes, length);
  size_t outBytes = length;
  if (built > 0) {
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      error = SDL_GetError();
      return false;
    }
    outBytes = static_cast<size_t>(cvt.len_cvt);
  }
  const size_t frameBytes = 2 * sizeof(float);
  out.resize(outBytes / frameBytes * 2);
  if (!out.empty()) std::memcpy(out.data(), work.data(), out.size() * sizeof(float));
  return true;
}

GL_STATIC_RESET([] {
  // Closing waits for a running callback, and the callback needs the mutex, so this has to come
  // before the lock or both would wait for ever.
  Audio::CloseDevice();
  auto& a = A();
  std::lock_guard lock(a.mu);
  for (auto& v : a.active) v->playing = false;
  a.active.clear();
  a.paused = false;
  a.listenerVolume = 1.0f;
});

}  // namespace

// ---------------------------------------------------------------------------- AudioClip

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> stereo)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(stereo)) {}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const std::uint8_t> bytes, const std::string& name) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    Debug::LogError("AudioClip: " + name + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 hands `rw` to SDL, which closes it on failure too, so the error path has nothing to
  // free.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Debug::LogError("AudioClip: " + name + ": " + SDL_GetError());
    return nullptr;
  }
  std::vector<float> stereo;
  std::string error;
  bool ok = ConvertToMix(spec.format, spec.channels, spec.freq, buffer, length, stereo, error);
  SDL_FreeWAV(buffer);
  if (!ok) {
    Debug::LogError("AudioClip: " + name + ": " + error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, spec.channels, spec.freq, std::move(stereo));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // With no slash, npos + 1 is 0 and the whole path is the name. "sounds/hit.wav" gives "hit",
  // while ".wav" stays as it is because its only dot comes first.
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  if (!in) {
    Debug::LogError("AudioClip: " + name + ": cannot read " + path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromWavBytes(bytes, name);
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, std::span<const float> samples, int channels,
                                             int frequency) {
  // Wrong arguments end the process, while a failed conversion is logged and gives null.
  // `channels` is checked first because the remainder below divides by it.
  if (channels != 1 && channels != 2) AudioAssert("AudioClip::Create: channels must be 1 or 2");
  if (frequency < 1) AudioAssert("AudioClip::Create: frequency must be at least 1");
  if (samples.size() % static_cast<size_t>(channels) != 0)
    AudioAssert("AudioClip::Create: the sample count is not a whole number of frames");
  std::vector<float> stereo;
  std::string error;
  if (!ConvertToMix(AUDIO_F32SYS, channels, frequency, reinterpret_cast<const Uint8*>(samples.data()),
                    samples.size() * sizeof(float), stereo, error)) {
    Debug::LogError("AudioClip: " + name + ": " + error);
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, channels, frequency, std::move(stereo));
}

// ---------------------------------------------------------------------------- AudioMixer

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(mixer), name_(std::move(name)), parent_(parent) {}

float AudioMixerGroup::volumeDb() const { return volumeDb_; }

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // Decibels add up along the chain, so gains multiply: -20 dB under a parent at -20 dB gives 0.1
  // * 0.1 = 0.01. One silent ancestor silences the group.
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= AudioMixer::DbToGain(g->volumeDb_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // masterGroup and AddGroup rely on the master being first. Groups are held by pointer, so raw
  // parent links survive growth of the vector.
  groups_.push_back(std::make_unique<AudioMixerGroup>(this, "Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(const std::string& name) {
  return std::shared_ptr<AudioMixer>(new AudioMixer(name));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::masterGroup() {
  // Shares ownership with the mixer itself, so holding a group keeps the mixer and its other
  // groups alive.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_.front().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
  if (FindGroup(name)) AudioAssert("AudioMixer::AddGroup: " + name_ + " already has a group " + name);
  AudioMixerGroup* p = parent ? parent.get() : groups_.front().get();
  if (p->mixer_ != this) AudioAssert("AudioMixer::AddGroup: the parent group belongs to another mixer");
  groups_.push_back(std::make_unique<AudioMixerGroup>(this, name, p));
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), groups_.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) {
  for (auto& g : groups_)
    if (g->name_ == name) return std::shared_ptr<AudioMixerGroup>(shared_from_this(), g.get());
  return nullptr;
}

void AudioMixer::ExposeVolume(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group,
                              float initialDb) {
  if (!group || group->mixer_ != this) AudioAssert("AudioMixer::ExposeVolume: the group is not of mixer " + name_);
  for (auto& p : parameters_)
    if (p.name == parameter) AudioAssert("AudioMixer::ExposeVolume: " + parameter + " is already exposed");
  parameters_.push_back({parameter, group.get(), initialDb});
  // Takes effect at once, replacing the group's volume; the stored copy is what ClearFloat goes
  // back to.
  group->volumeDb_ = initialDb;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
  for (auto& p : parameters_)
    if (p.name == parameter) {
      p.group->volumeDb_ = value;
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
  for (auto& p : parameters_)
    if (p.name == parameter) {
      value = p.group->volumeDb_;
      return true;
    }
  return false;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
  for (auto& p : parameters_)
    if (p.name == parameter) {
      p.group->volumeDb_ = p.initial;
      return true;
    }
  return false;
}

float AudioMixer::DbToGain(float db) {
  if (!(db > -80.0f)) return 0.0f;  // NaN is silence too
  // 0 dB gives 1, -20 dB gives 0.1, and 20 dB or more is held at 10.
  return std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}

// ---------------------------------------------------------------------------- AudioListener

bool AudioListener::pause() { return A().paused.load(); }
void AudioListener::SetPause(bool paused) { A().paused = paused; }
float AudioListener::volume() { return A().listenerVolume.load(); }
void AudioListener::SetVolume(float volume) {
  A().listenerVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------- AudioSource

AudioSource::AudioSource() : voice_(std::make_shared<AudioVoice>()) {}

// The copy gets its own voice, so it starts out stopped and the two sources play and stop
// independently.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      mute(other.mute),
      loop(other.loop),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      voice_(std::make_shared<AudioVoice>()) {}

// The active list shares the voice, so without this it could play on after its source is gone.
AudioSource::~AudioSource() { Stop(); }

namespace {
// Volume, mute and groups: what the voice carries (the listener volume is applied in the
// mix, so a change of it is heard at once).
float SourceGain(const AudioSource& s) {
  if (s.mute || std::isnan(s.volume)) return 0.0f;
  float gain = std::clamp(s.volume, 0.0f, 1.0f);
  // Only the source's own volume is capped at 1; a group above 0 dB can lift the result past it.
  if (s.outputAudioMixerGroup) gain *= s.outputAudioMixerGroup->EffectiveGain();
  return gain;
}
}  // namespace

float AudioSource::EffectiveGain() const { return SourceGain(*this) * AudioListener::volume(); }

void AudioSource::Sync() {
  // Worked out before the lock, to keep the audio thread's wait short. The clip isn't passed on
  // here: a new one is heard from the next Play.
  const float gain = SourceGain(*this);
  std::lock_guard lock(A().mu);
  voice_->loop = loop;
  voice_->gain = gain;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source");
    return;
  }
  if (!clip) {
    Debug::LogWarning("AudioSource.Play: no clip on " + gameObject().name());
    return;
  }
  // Has to run before the lock below, because it takes the same mutex.
  Sync();
  auto& a = A();
  std::lock_guard lock(a.mu);
  voice_->clip = clip;
  voice_->position = 0;
  voice_->playing = true;
  voice_->startFrame = Time::frameCount();
  // A voice listed twice would be mixed at double strength and advance twice as fast, so replaying
  // a sounding source only rewinds it.
  if (std::find(a.active.begin(), a.active.end(), voice_) == a.active.end()) a.active.push_back(voice_);
}

void AudioSource::Stop() {
  auto& a = A();
  std::lock_guard lock(a.mu);
  voice_->playing = false;
  voice_->position = 0;
  std::erase(a.active, voice_);
}

bool AudioSource::isPlaying() const {
  std::lock_guard lock(A().mu);
  return voice_->playing;
}

float AudioSource::time() const {
  std::lock_guard lock(A().mu);
  return voice_->playing ? static_cast<float>(voice_->position) / AudioClip::kMixRate : 0.0f;
}

void AudioSource::Update() {
  Sync();
  auto& a = A();
  // With a device open the callback moves the positions; moving them here too would run the clock
  // twice.
  if (a.device || a.paused.load()) return;
  std::lock_guard lock(a.mu);
  // `playing` is tested first: Play sets it only together with a clip, which makes the dereference
  // below valid.
  if (!voice_->playing || Time::frameCount() <= voice_->startFrame) return;
  const size_t n = voice_->clip->frames();
  const auto step = static_cast<size_t>(std::llround(Time::frameDelta() * AudioClip::kMixRate));
  if (n == 0) {
    voice_->playing = false;
  } else if (voice_->loop) {
    // At position 90 of 100 frames, a step of 30 lands on 20.
    voice_->position = (voice_->position + step) % n;
  } else {
    voice_->position += step;
    if (voice_->position >= n) voice_->playing = false;
  }
  if (!voice_->playing) std::erase(a.active, voice_);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// ---------------------------------------------------------------------------- Audio

bool Audio::OpenDevice() {
  auto& a = A();
  if (a.device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("Audio: no audio output (") + SDL_GetError() + "), sound stays silent");
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = DeviceCallback;
  SDL_AudioSpec have{};
  // The final 0 allows no changes to the format, so SDL converts if the hardware differs and the
  // callback can rely on stereo floats.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    Debug::LogWarning(std::string("Audio: no audio device (") + SDL_GetError() + "), sound stays silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard lock(a.mu);
    a.device = dev;
  }
  // SDL opens devices paused; the callback starts only now, with `device` already stored.
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

void Audio::CloseDevice() {
  auto& a = A();
  SDL_AudioDeviceID dev = a.device;
  if (!dev) return;
  SDL_CloseAudioDevice(dev);  // waits for the callback to finish
  a.device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio::IsDeviceOpen() { return A().device != 0; }

void Audio::Render(std::span<float> stereo) {
  // Both would advance the same voices, so only one may mix.
  if (A().device) AudioAssert("Audio::Render: a device is open and mixes by itself");
  if (stereo.size() % 2 != 0) AudioAssert("Audio::Render: the buffer must hold whole stereo frames");
  std::lock_guard lock(A().mu);
  MixLocked(stereo.data(), stereo.size() / 2);
}

size_t Audio::PlayingCount() {
  std::lock_guard lock(A().mu);
  return static_cast<size_t>(
      std::count_if(A().active.begin(), A().active.end(), [](const auto& v) { return v->playing; }));
}

}  // namespace engine
