/*
 * Runs a clock and a state machine in place of real decoding. Play draws the placeholder picture
 * and notes the current frame; Update, on later frames, adds frame time to the position and
 * decides whether the clip loops or ends. Two flags hold the state: playing_ and paused_ are never
 * both true, and both false means stopped, from where Play starts at 0. Track mutes are kept apart
 * from playback and survive Stop.
 */
#include "engine/media/VideoPlayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr int kUrlWidth = 640;
constexpr int kUrlHeight = 360;

// Ends the process on a bad index. The mute methods call it before their cast to size_t, so a
// negative index never turns into a huge one.
void CheckTrack(int trackIndex, const char* call) {
  if (trackIndex >= 0 && trackIndex < VideoPlayer::kMaxAudioTracks) return;
  // The process ends here, so the message must reach standard error whatever the log says.
  Debug::SetEchoToStderr(true);
  Debug::LogAssertion(std::string("VideoPlayer.") + call + ": track " + std::to_string(trackIndex) +
                      " is out of range");
  std::abort();
}
}  // namespace

VideoClip::VideoClip(std::string name, int width, int height, double lengthSeconds, double frameRate,
                     int audioTrackCount)
    : name_(std::move(name)),
      width_(width < 1 ? 1 : width),
      height_(height < 1 ? 1 : height),
      length_(lengthSeconds < 0 ? 0 : lengthSeconds),
      frameRate_(frameRate > 0 ? frameRate : 30.0),
      audioTrackCount_(audioTrackCount < 0 ? 0 : audioTrackCount) {}

// The small addend keeps a whole product from losing a frame to rounding: 0.29 s at 100 frames a
// second multiplies to 28.999999999999996, which floor alone would make 28 instead of 29.
long VideoClip::frameCount() const { return static_cast<long>(std::floor(length_ * frameRate_ + 1e-9)); }

// Playback state and own_ keep their defaults, so the copy makes its own placeholder. A
// targetTexture is shared, and both players draw into it.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Component(other),
      source(other.source),
      clip(other.clip),
      url(other.url),
      isLooping(other.isLooping),
      targetTexture(other.targetTexture),
      muted_(other.muted_) {}

double VideoPlayer::length() const { return source == VideoSource::VideoClip && clip ? clip->length() : 0.0; }

void VideoPlayer::Play() {
  if (source == VideoSource::VideoClip && !clip) {
    Debug::LogWarning("VideoPlayer.Play: no clip to play on " + gameObject().name());
    return;
  }
  if (source == VideoSource::Url && url.empty()) {
    Debug::LogWarning("VideoPlayer.Play: no url to play on " + gameObject().name());
    return;
  }
  if (playing_) return;
  // A resumed player keeps its time and its picture; just a start from stopped resets and redraws.
  if (!paused_) {
    time_ = 0;
    DrawPlaceholder();
  }
  playing_ = true;
  paused_ = false;
  startFrame_ = Time::frameCount();
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void VideoPlayer::SetDirectAudioMute(int trackIndex, bool mute) {
  CheckTrack(trackIndex, "SetDirectAudioMute");
  // The list grows on demand up to the highest track set; GetDirectAudioMute reports a track
  // beyond its end as not muted.
  if (muted_.size() <= static_cast<size_t>(trackIndex)) muted_.resize(static_cast<size_t>(trackIndex) + 1, false);
  muted_[static_cast<size_t>(trackIndex)] = mute;
}

bool VideoPlayer::GetDirectAudioMute(int trackIndex) const {
  CheckTrack(trackIndex, "GetDirectAudioMute");
  return static_cast<size_t>(trackIndex) < muted_.size() && muted_[static_cast<size_t>(trackIndex)];
}

std::shared_ptr<Texture2D> VideoPlayer::texture() const { return targetTexture ? targetTexture : own_; }

void VideoPlayer::Update() {
  if (!playing_ || Time::frameCount() <= startFrame_) return;
  time_ += Time::frameDelta();
  const double len = length();
  // Leaving here for a length of 0 also keeps fmod below from dividing by zero.
  if (source == VideoSource::Url || len <= 0) {
    if (source == VideoSource::VideoClip) {  // a clip of no length ends at once
      playing_ = false;
      time_ = 0;
    }
    return;
  }
  if (time_ >= len - 1e-9) {  // sums of frame steps fall a hair short of whole values
    if (isLooping) {
      // The overshoot is carried into the next round: with a length of 2 s, a time of 2.05 becomes
      // 0.05.
      time_ = std::fmod(time_, len);
    } else {
      time_ = len;
      playing_ = false;
    }
  }
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::DrawPlaceholder() {
  int w = kUrlWidth, h = kUrlHeight;
  if (source == VideoSource::VideoClip && clip) {
    w = clip->width();
    h = clip->height();
  }
  std::shared_ptr<Texture2D> tex = targetTexture;
  if (!tex) {
    // A new size means a new texture object, so a pointer taken earlier from texture() goes on
    // showing the old picture. A targetTexture is never resized.
    if (!own_ || own_->width() != w || own_->height() != h) own_ = std::make_shared<Texture2D>(w, h);
    tex = own_;
  }
  const int tw = tex->width(), th = tex->height();
  const Color32 back(24, 24, 28, 255), mark(200, 200, 210, 255);
  // A triangle pointing right, a third of the smaller side tall, centred.
  const float side = static_cast<float>(std::min(tw, th)) / 3.0f;
  const float cx = tw / 2.0f, cy = th / 2.0f;
  const float left = cx - side * 0.43f, right = cx + side * 0.43f;
  auto pixels = tex->pixels();
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      bool inside = false;
      if (px >= left && px <= right) {
        // Half the triangle's height at this column, falling from side / 2 at the left edge to 0
        // at the tip. For 640 x 360, side is 120 and the edges lie at 268.4 and 371.6, so it falls
        // from 60 to 0.
        const float half = (side / 2.0f) * (right - px) / (right - left);
        inside = std::fabs(py - cy) <= half;
      }
      pixels[static_cast<size_t>(y) * static_cast<size_t>(tw) + static_cast<size_t>(x)] = inside ? mark : back;
    }
  }
  tex->Apply();
}

}  // namespace engine
