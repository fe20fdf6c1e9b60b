// engine/time: the three clocks (scaled game time, unscaled frame time, real time),
// routines (C++20 coroutines owned by a component) and what they wait on. Its headers use
// base/ only; the routines are stepped by the frame loop of scene/, whose internal state
// Routine.cpp works on.
//
// Routine: a timed routine, written as a C++20 coroutine and owned by a component.
//
//   engine::Routine Blink() {
//     while (true) { Toggle(); co_await engine::WaitScaled(0.5); }
//   }
//   StartRoutine(Blink());
//
// - The first step runs at once, inside StartRoutine; later steps run in the routine
//   phase of a frame (after Update, before AfterUpdate) once their Wait is over
//   (WaitFrameEnd: at the end of the frame). A wait never ends in the frame it
//   began, so `co_await WaitScaled(0)` resumes on the next frame.
// - `co_await Child()` starts the child routine at once (same owner) and resumes the
//   parent after the child has ended; `co_await handle` waits for a started routine.
// - The owner ends its routines: when it is destroyed, when its object is deactivated
//   (not when only the component is disabled), on StopRoutine / StopAllRoutines. The
//   coroutine frame is destroyed then, running the destructors of its locals. No
//   routine outlives its owner.
// - An exception escaping a routine is logged at exception level and ends it.
#pragma once

#include <coroutine>
#include <memory>
#include <utility>

#include "engine/time/Wait.h"

namespace engine {

class Component;
struct RoutineState;

// A started routine, as StartRoutine returns it. Copyable; empty when default-made.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineState* state = nullptr;  // set when the routine is started
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct WaitAwaiter {
      promise_type* p;
      Wait wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(Handle) noexcept;
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(Wait w) { return {this, std::move(w)}; }
    WaitAwaiter await_transform(Routine child);
    WaitAwaiter await_transform(RoutineHandle started);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Gives the coroutine to the scheduler (used by Component::StartRoutine).
  Handle Release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace engine
