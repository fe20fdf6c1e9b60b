// VideoPlayer: plays a video clip or a URL as far as the app can observe it, without
// decoding.
//
// The player keeps the state a real one would have (playing, paused, the playback time,
// the mute of each audio track) and shows a placeholder frame: a dark picture with a
// light "play" triangle, of the clip's size (640 x 360 for a URL), drawn into
// `targetTexture` when one is set, else into a texture of its own (texture()). The
// picture is made when playback starts; nothing else is ever drawn.
//
// Clock: playback time advances by the unscaled frame time in Update (a time scale of 0
// does not stop a video), from the frame after Play on. A clip ends at its length: a
// looping player starts again from 0, another stops (isPlaying false, time at the
// length). A URL has no known length and plays until stopped.
//
// Disabling the component (or deactivating its object) stops playback; so does destroy.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Texture2D;

// What the player knows of a video file: its name, picture size, length and how many
// audio tracks it carries. Immutable; shared by reference like other assets.
class VideoClip {
 public:
  VideoClip(std::string name, int width, int height, double lengthSeconds, double frameRate = 30.0,
            int audioTrackCount = 1);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  double length() const { return length_; }  // seconds
  double frameRate() const { return frameRate_; }
  long frameCount() const;
  int audioTrackCount() const { return audioTrackCount_; }

 private:
  std::string name_;
  int width_, height_;
  double length_, frameRate_;
  int audioTrackCount_;
};

enum class VideoSource { VideoClip, Url };

class VideoPlayer : public Component {
 public:
  static constexpr int kMaxAudioTracks = 64;

  VideoPlayer() = default;
  VideoPlayer(const VideoPlayer& other);  // same settings, stopped

  // ---- Settings (read at Play)
  VideoSource source = VideoSource::VideoClip;
  std::shared_ptr<VideoClip> clip;  // used when source is VideoClip
  std::string url;                  // used when source is Url
  bool isLooping = false;
  std::shared_ptr<Texture2D> targetTexture;  // where the placeholder goes; null: texture()

  // ---- Playback
  // Starts playback (from 0, or from where Pause left it; nothing while playing). With
  // nothing to play (no clip, or an empty url): a warning, and the player stays stopped.
  void Play();
  void Pause();  // holds the time; isPlaying false, isPaused true
  void Stop();   // time back to 0
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }  // seconds into the video
  double length() const;                 // of the clip; 0 for a URL or without clip

  // ---- Audio tracks (0-based; a track outside 0..kMaxAudioTracks-1 asserts)
  void SetDirectAudioMute(int trackIndex, bool mute);
  bool GetDirectAudioMute(int trackIndex) const;

  // ---- Picture
  // The frame shown: targetTexture when set, else the player's own placeholder
  // texture, made by the first Play (null before).
  std::shared_ptr<Texture2D> texture() const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void DrawPlaceholder();
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  long startFrame_ = 0;
  std::vector<bool> muted_;
  std::shared_ptr<Texture2D> own_;
};

}  // namespace engine
