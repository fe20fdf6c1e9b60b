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
  bool TimeIsOver() const { return RestOfTime() <= 0; }
};

class InterstitialTimerManager {
 public:
  static TimerManager& currentInterstitialCoolDown();
  static bool TimeIsOver();
  static void AddTime(int time);
};

}  // namespace GameDev::InterstitialManager
