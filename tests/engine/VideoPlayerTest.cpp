/*
 * Drives a VideoPlayer through play, pause, loop and stop by stepping engine frames, then reads
 * back its time, flags and texture. The expected times take a frame as 1/60 s, so a 0.5 s clip
 * lasts 30 frames. Players come from the fixture's helper, except where a test needs one with no
 * clip.
 */
#include <gtest/gtest.h>

#include "MediaTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/media/VideoPlayer.h"
#include "support/EngineFixture.h"

using engine::Object;
using engine::VideoClip;
using engine::VideoPlayer;
using engine::VideoSource;

namespace {

class VideoTest : public testsupport::EngineTest {
 protected:
  VideoPlayer* NewPlayer(double seconds = 0.5) {
    auto* p = Object::Create("video")->AddComponent<VideoPlayer>();
    p->clip = std::make_shared<VideoClip>("promo", 320, 180, seconds);
    return p;
  }
};

TEST_F(VideoTest, PlayAdvancesOnUnscaledTimeAndStopsAtTheEnd) {
  auto* p = NewPlayer(0.5);
  // Scaled time stands still from here, so the progress seen below can only come from unscaled
  // time.
  engine::Time::SetTimeScale(0);
  p->Play();  // between frames: the next frame is the first to move it
  EXPECT_TRUE(p->isPlaying());
  // 15 / 60 = 0.25 s. After 14 more the player is at frame 29, still short of the end; frame 30
  // reaches 0.5 s and stops it, with the time left at the end.
  Frames(15);
  EXPECT_NEAR(p->time(), 0.25, 1e-9);
  Frames(14);
  EXPECT_TRUE(p->isPlaying());
  Frames(1);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_NEAR(p->time(), 0.5, 1e-9);
}

TEST_F(VideoTest, LoopingWrapsAndPauseHoldsTheTime) {
  auto* p = NewPlayer(0.5);
  p->isLooping = true;
  p->Play();
  // 40 / 60 is about 0.667 s, so the wrap must carry the 0.167 s past the end over instead of
  // starting again from 0.
  Frames(40);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(p->time(), 40.0 / 60 - 0.5, 1e-9);
  p->Pause();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isPaused());
  const double at = p->time();
  Frames(10);
  EXPECT_EQ(p->time(), at);
  p->Play();
  EXPECT_EQ(p->time(), at) << "Play after Pause resumes";
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_FALSE(p->isPaused());
  EXPECT_EQ(p->time(), 0.0);
}

TEST_F(VideoTest, NothingToPlayIsAWarningAndTheUrlPlaysUntilStopped) {
  media_test::LogLines log;
  auto* p = Object::Create("video")->AddComponent<VideoPlayer>();
  p->Play();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(log.Contains("VideoPlayer.Play: no clip to play on video"));
  p->source = VideoSource::Url;
  p->Play();
  EXPECT_TRUE(log.Contains("VideoPlayer.Play: no url to play on video"));
  p->url = "https://example.invalid/promo.mp4";
  p->Play();
  // 600 frames are 10 s of play, and the url source still has not ended by itself.
  Frames(600);
  EXPECT_TRUE(p->isPlaying());
  ASSERT_TRUE(p->texture());
  EXPECT_EQ(p->texture()->width(), 640);
}

TEST_F(VideoTest, AudioTrackMuteIsKeptPerTrack) {
  auto* p = NewPlayer();
  EXPECT_FALSE(p->GetDirectAudioMute(0));
  p->SetDirectAudioMute(0, true);
  EXPECT_TRUE(p->GetDirectAudioMute(0));
  EXPECT_FALSE(p->GetDirectAudioMute(1));
  p->SetDirectAudioMute(0, false);
  EXPECT_FALSE(p->GetDirectAudioMute(0));
  EXPECT_DEATH(p->SetDirectAudioMute(-1, true), "out of range");
}

TEST_F(VideoTest, PlaceholderFrameHasTheClipSizeOrFillsTheTarget) {
  auto* p = NewPlayer();
  EXPECT_FALSE(p->texture()) << "no picture before the first Play";
  p->Play();
  auto tex = p->texture();
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 320);
  EXPECT_EQ(tex->height(), 180);
  EXPECT_NE(tex->GetPixel32(160, 90), tex->GetPixel32(2, 2)) << "a mark in the middle of a plain picture";

  // With a target set, texture() is that very object, and it keeps its own size.
  auto target = std::make_shared<engine::Texture2D>(64, 64);
  auto* q = NewPlayer();
  q->targetTexture = target;
  q->Play();
  EXPECT_EQ(q->texture(), target);
  EXPECT_EQ(target->GetPixel32(1, 1).a, 255);
}

TEST_F(VideoTest, DeactivatingStops) {
  auto* p = NewPlayer(5);
  p->Play();
  Frames(3);
  // Unlike Pause, this also puts the time back to 0.
  p->gameObject().SetActive(false);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->time(), 0.0);
}

}  // namespace
