// Time: the three clocks of the frame loop.
//
// - time / deltaTime: scaled game time; stands still while the time scale is 0.
// - frameTime / frameDelta: frame time regardless of the time scale.
// - realTime: real time since start-up. In the headless host it advances by
//   the fixed step (so tests are exact); in the window host it follows the wall clock.
// All values are seconds and change only between frames (World::Step), so every
// reader within one frame sees the same numbers.
#pragma once

namespace engine {

class Time {
 public:
  static double time();                 // scaled seconds since start
  static double deltaTime();            // scaled seconds of this frame
  static double frameTime();            // unscaled seconds since start
  static double frameDelta();           // unscaled seconds of this frame
  static double realTime();             // real seconds since start
  // Scaled seconds since the active scene loaded: 0 from the load through the whole of the
  // loaded scene's first frame, then counting that frame's delta on.
  static double sinceSceneLoad();
  static double timeScale();
  static void SetTimeScale(double scale);  // clamped to >= 0
  static long frameCount();             // frames begun so far (0 before the first)

 private:
  friend class World;
  friend class SceneManager;
  struct State {
    double time = 0, delta = 0, frameTime = 0, unscaledDelta = 0, realtime = 0;
    double sceneLoadTime = 0, scale = 1;
    // A scene was loaded since the last frame began: its first frame restarts the count.
    bool sceneLoadRestart = false;
    long frames = 0;
  };
  static State& S();
};

}  // namespace engine
