// World: the frame loop that drives every object, routine and engine system.
//
// One frame (Step), in order:
//   1. clocks advance (Time.h); web requests are polled (WebRequest.h); text messages
//      from the native side are delivered (NativePlugins.h); systems of phase
//      FrameStart run (input is wired here by the host)
//   2. Start of every component that has not started yet (repeated until none is new)
//   3. Update; then delayed calls that are due (scaled time); then routines whose wait
//      is over; then AfterUpdate
//   4. systems of phase BeforeGui (layout, drawing); the GUI pass (OnGuiPass); systems of
//      phase AfterGui (presenting the picture)
//   5. routines waiting for the end of the frame
//   6. destroys take effect (OnDisable, OnDestroy, memory freed)
//   7. a requested scene load happens (SceneManager.h); systems of phase EndOfFrame
// Everything runs on the calling (main) thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

class World {
 public:
  enum class Phase { FrameStart, BeforeGui, AfterGui, EndOfFrame };

  // Adds an engine system to a phase of every frame, after those already there.
  static void AddSystem(Phase phase, const std::string& name, std::function<void()> run);
  // Adds a system right before the system named `before` (at the end when there is none).
  static void AddSystemBefore(Phase phase, const std::string& before, const std::string& name,
                              std::function<void()> run);
  static void RemoveSystem(const std::string& name);

  // Runs one frame of `unscaledDeltaSeconds`.
  static void Step(double unscaledDeltaSeconds);
  // The real clock: seconds since start-up. Unset (headless), real time advances by
  // each frame's unscaled delta.
  static void SetRealClock(std::function<double()> secondsSinceStart);
  // True between the start and the end of Step.
  static bool InFrame();

  // Application notices, delivered to every live component at once.
  static void SendPause(bool paused);
  static void SendFocus(bool focused);
  // OnQuit to everything, then every object is disabled and destroyed.
  static void Quit();

  // Tears everything down (hooks run as at quit, without OnQuit), clears
  // scenes, routines, systems and clocks, then resets all registered statics.
  static void Reset();

  // Number of live routines and pending delayed calls (for metrics and tests).
  static size_t RoutineCount();
  static size_t DelayedCallCount();
};

}  // namespace engine
