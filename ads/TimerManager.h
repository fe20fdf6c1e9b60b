// TimerManager and InterstitialTimerManager: deadlines on real time since start-up
// (engine::Time::realTime), which neither the time scale nor a pause holds back.
//
// - TimerManager: one deadline; a new one is set to the current real time, so it is over
//   at once. AddTime sets the deadline to now + seconds, whatever seconds is.
// - InterstitialTimerManager: the one global cooldown of the app's interstitial windows,
//   over when the process starts. Its AddTime replaces the deadline (it never adds to a
//   running one) and ignores 0 and less.
//
// Main thread only. Statics::ResetAll makes the cooldown anew (over).
#pragma once

namespace GameDev::InterstitialManager {

class TimerManager {
 public:
  TimerManager();
  double currentTime;  // the deadline, seconds of real time since start-up

  void AddTime(int seconds);
  float RestOfTime() const;  // negative once over
  // Over at the deadline; a microsecond's slack absorbs the rounding of a clock that sums
  // its frames' steps, so a 60 s deadline is over at the frame that reaches 60 s.
  bool TimeIsOver() const { return RestOfTime() <= kSlackSeconds; }
  static constexpr float kSlackSeconds = 1e-6f;
};

class InterstitialTimerManager {
 public:
  static TimerManager& currentInterstitialCoolDown();
  static bool TimeIsOver();
  static void AddTime(int time);
};

}  // namespace GameDev::InterstitialManager
