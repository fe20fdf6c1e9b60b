/*
 * Tests playback by rendering the mix by hand and comparing samples, so no sound device is needed
 * until the last test. Two steps matter: Frames(n) runs engine frames of 1/60 s, which move the
 * sources and carry changed settings to their voices, while MixOne reads what would be heard next.
 * A change to a playing source's mute or volume therefore needs a frame before it is heard,
 * whereas the listener volume does not. The last test opens SDL's dummy driver, and there the
 * audio thread moves the position instead.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "MediaTestSupport.h"
#include "engine/media/Audio.h"
#include "support/EngineFixture.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioMixer;
using engine::AudioSource;
using engine::Object;

namespace {

class AudioTest : public testsupport::EngineTest {
 protected:
  // A mono clip at the mixing rate holding one value throughout.
  static std::shared_ptr<AudioClip> Constant(float value, double seconds) {
    // The cast drops a fraction of a sample. With one value throughout, a mixed sample divided by
    // that value is the gain, wherever in the clip it falls.
    std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::kMixRate), value);
    return AudioClip::Create("constant", samples, 1, AudioClip::kMixRate);
  }
  AudioSource* NewSource(std::shared_ptr<AudioClip> clip) {
    auto* s = Object::Create("source")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  // The first left sample of the next mixed frames.
  static float MixOne() {
    std::vector<float> out(2);
    engine::Audio::Render(out);
    return out[0];
  }
};

TEST_F(AudioTest, MixerParametersReadBackWhatWasSetAndUnknownNamesFail) {
  auto mixer = AudioMixer::Create("Main");
  auto general = mixer->AddGroup("General");
  auto music = mixer->AddGroup("Music");
  mixer->ExposeVolume("GeneralVol", general);
  mixer->ExposeVolume("MusicVol", music, -10.0f);

  // A value neither parameter has, so a read that reports success without writing would show.
  float v = 123.0f;
  ASSERT_TRUE(mixer->GetFloat("MusicVol", v));
  EXPECT_FLOAT_EQ(v, -10.0f);
  EXPECT_TRUE(mixer->SetFloat("GeneralVol", -80.0f));
  EXPECT_TRUE(mixer->SetFloat("MusicVol", 20.0f * std::log10(0.5f)));
  ASSERT_TRUE(mixer->GetFloat("GeneralVol", v));
  EXPECT_FLOAT_EQ(v, -80.0f);
  ASSERT_TRUE(mixer->GetFloat("MusicVol", v));
  EXPECT_NEAR(v, -6.0206f, 1e-4);
  EXPECT_NEAR(music->EffectiveGain(), 0.5f, 1e-6);
  // Exactly zero, not the 0.0001 that the decibel formula would give for -80.
  EXPECT_EQ(general->EffectiveGain(), 0.0f);

  v = 7.0f;
  EXPECT_FALSE(mixer->GetFloat("generalvol", v)) << "names are exact";
  EXPECT_EQ(v, 7.0f) << "a failed read leaves the value alone";
  EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
  // Clearing brings back the -10 given when the parameter was exposed, not 0 dB.
  EXPECT_TRUE(mixer->ClearFloat("MusicVol"));
  ASSERT_TRUE(mixer->GetFloat("MusicVol", v));
  EXPECT_FLOAT_EQ(v, -10.0f);
}

TEST_F(AudioTest, DecibelsBecomeGainWithSilenceAtMinus80) {
  // The gain is 10^(dB/20), so -20 gives 0.1 and -79.9 gives 0.00010116. At -80 and below it is 0,
  // above 20 dB it stays at 10, and NaN counts as silence.
  struct Case {
    float db;
    float gain;
  } cases[] = {{0, 1},        {-6.0206f, 0.5f}, {-20, 0.1f}, {-79.9f, 1.0116e-4f}, {-80, 0},
               {-200, 0},     {20, 10},         {40, 10},    {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.db);
    // The tolerance is a thousandth of the gain plus a small floor, because a purely relative one
    // would be zero for the silent cases.
    EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, c.gain * 1e-3f + 1e-7f);
  }
}

TEST_F(AudioTest, GainMultipliesVolumeMuteGroupsAndListener) {
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  mixer->ExposeVolume("MasterVol", mixer->masterGroup());
  mixer->ExposeVolume("MusicVol", music);
  auto* s = NewSource(Constant(0.8f, 1.0));
  s->outputAudioMixerGroup = music;
  s->volume = 0.5f;
  // Master and music each halve the signal and the source volume halves it again: 0.5 * 0.5 * 0.5
  // = 0.125.
  mixer->SetFloat("MasterVol", 20.0f * std::log10(0.5f));
  mixer->SetFloat("MusicVol", 20.0f * std::log10(0.5f));
  EXPECT_NEAR(s->EffectiveGain(), 0.125f, 1e-6);

  s->Play();
  EXPECT_NEAR(MixOne(), 0.8f * 0.125f, 1e-5) << "the mix applies the same gain";
  AudioListener::SetVolume(0.5f);
  EXPECT_NEAR(MixOne(), 0.8f * 0.0625f, 1e-5) << "the listener volume is heard at once";
  s->mute = true;
  Frames(1);  // settings reach the voice at the source's Update
  EXPECT_EQ(MixOne(), 0.0f);
  EXPECT_TRUE(s->isPlaying()) << "a muted source keeps playing";
  s->mute = false;
  s->volume = 7.0f;  // used clamped
  Frames(1);
  // The same number from other factors: volume 7 counts as 1, and the listener's 0.5 takes the
  // place of the old source volume.
  EXPECT_NEAR(s->EffectiveGain(), 0.125f, 1e-6);
}

TEST_F(AudioTest, SourcesSumAndTheMixClipsAtFullScale) {
  auto* a = NewSource(Constant(0.3f, 1.0));
  auto* b = NewSource(Constant(0.4f, 1.0));
  a->Play();
  b->Play();
  EXPECT_NEAR(MixOne(), 0.7f, 1e-5);
  auto* c = NewSource(Constant(0.9f, 1.0));
  c->Play();
  // 0.3 + 0.4 + 0.9 is 1.6, which is cut to full scale.
  EXPECT_EQ(MixOne(), 1.0f);
}

TEST_F(AudioTest, PlayRunsToTheEndOfTheClipOnUnscaledTime) {
  auto* s = NewSource(Constant(0.5f, 0.25));  // 15 frames at 1/60 s
  engine::Time::SetTimeScale(0);              // a paused game still sounds
  s->Play();  // between frames: the next frame is the first to move it
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  // 6 frames of 1/60 s are 0.1 s, although the time scale is 0.
  Frames(6);
  EXPECT_NEAR(s->time(), 0.1f, 1e-4);
  Frames(8);
  EXPECT_TRUE(s->isPlaying()) << "14 frames in: not yet at the end";
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(engine::Audio::PlayingCount(), 0u);
}

TEST_F(AudioTest, LoopingSourcesWrapAndStopEndsThem) {
  auto* s = NewSource(Constant(0.5f, 0.1));
  s->loop = true;
  s->Play();
  // 20 frames are 0.333 s, so the 0.1 s clip has wrapped three times and stands near 0.033 s.
  Frames(20);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_LT(s->time(), 0.1f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(MixOne(), 0.0f);
}

TEST_F(AudioTest, PlayAgainRestartsFromTheStart) {
  auto* s = NewSource(Constant(0.5f, 1.0));
  s->Play();
  Frames(10);
  EXPECT_GT(s->time(), 0.1f);
  s->Play();
  EXPECT_EQ(s->time(), 0.0f);
  // The restart takes over the running playback; a second voice would make this 2.
  EXPECT_EQ(engine::Audio::PlayingCount(), 1u);
}

TEST_F(AudioTest, ListenerPauseHoldsPositionAndKeepsSourcesPlaying) {
  auto* s = NewSource(Constant(0.5f, 1.0));
  s->Play();
  Frames(4);
  const float at = s->time();
  AudioListener::SetPause(true);
  Frames(30);
  EXPECT_EQ(s->time(), at);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(MixOne(), 0.0f);
  AudioListener::SetPause(false);
  Frames(1);
  EXPECT_GT(s->time(), at);
}

TEST_F(AudioTest, DisabledSourcesStopAndRefuseToPlay) {
  media_test::LogLines log;
  auto* s = NewSource(Constant(0.5f, 1.0));
  s->Play();
  s->gameObject().SetActive(false);
  EXPECT_FALSE(s->isPlaying()) << "deactivating stops the sound";
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));

  // Active again, so the missing clip is the only reason left to refuse.
  s->gameObject().SetActive(true);
  s->clip = nullptr;
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(log.Contains("AudioSource.Play: no clip on source"));

  auto* t = NewSource(Constant(0.5f, 1.0));
  t->Play();
  Object::Destroy(&t->gameObject());
  Frames(1);
  EXPECT_EQ(engine::Audio::PlayingCount(), 0u) << "a destroyed source goes silent";
}

TEST_F(AudioTest, WavFilesAreConvertedToTheMixFormat) {
  // 0.5 s of mono at 24 kHz: full scale for the first half, silence after.
  std::vector<std::int16_t> samples(12000, 0);
  // 16384 of 32768 is 0.5, and 6000 samples at 24000 a second are the first 0.25 s.
  for (size_t i = 0; i < 6000; ++i) samples[i] = 16384;
  auto clip = AudioClip::FromWavBytes(media_test::MakeWav(samples, 1, 24000), "half");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "half");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 24000);
  EXPECT_NEAR(clip->length(), 0.5f, 0.002f);
  // The data is interleaved stereo at the mixing rate, so frame n has its left sample at 2n and
  // its right at 2n + 1; channels and frequency above still report the file's own format.
  auto data = clip->data();
  EXPECT_NEAR(data[2 * 1000], 0.5f, 0.01f) << "left of an early frame";
  EXPECT_NEAR(data[2 * 1000 + 1], 0.5f, 0.01f) << "mono is heard on both sides";
  EXPECT_NEAR(data[2 * 20000], 0.0f, 0.01f);
}

TEST_F(AudioTest, BrokenWavDataIsAnErrorAndNoClip) {
  media_test::LogLines log;
  // Seven bytes: the right opening tag with no complete header behind it.
  std::vector<std::uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
  EXPECT_FALSE(AudioClip::FromWavBytes(junk, "junk"));
  EXPECT_TRUE(log.Contains("AudioClip: junk: "));
  EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/folder/click.wav"));
  EXPECT_TRUE(log.Contains("AudioClip: click: cannot read"));
}

TEST_F(AudioTest, ClonedSourcesCopySettingsButNotPlayback) {
  auto* s = NewSource(Constant(0.5f, 1.0));
  s->volume = 0.25f;
  s->loop = true;
  s->Play();
  Object* copy = Object::Instantiate(s->gameObject());
  auto* c = copy->GetComponent<AudioSource>();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->volume, 0.25f);
  EXPECT_TRUE(c->loop);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_TRUE(s->isPlaying());
}

}  // namespace

namespace {

// The device path, on SDL's dummy driver: the audio thread mixes and moves the sources.
TEST_F(AudioTest, DeviceOutputMixesOnTheAudioThread) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!engine::Audio::OpenDevice()) GTEST_SKIP() << "no SDL audio driver";
  EXPECT_TRUE(engine::Audio::IsDeviceOpen());
  auto* s = NewSource(Constant(0.5f, 10.0));
  s->Play();
  // No frame is run here, so the position can only be moved by the audio thread. The wait gives it
  // up to 200 * 5 ms, one second, well inside the 10 s clip.
  for (int i = 0; i < 200 && s->time() == 0.0f; ++i) SDL_Delay(5);
  EXPECT_GT(s->time(), 0.0f);
  engine::Audio::CloseDevice();
  EXPECT_FALSE(engine::Audio::IsDeviceOpen());
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
