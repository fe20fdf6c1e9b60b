/*
 * Starts, steps and ends coroutines on behalf of components. StartRoutine lists a shared
 * RoutineState in the world and runs the first step; each co_await records a Wait in that state,
 * and RunRoutines resumes the coroutine once WaitOver agrees. Destroy frees the frame of a started
 * coroutine. A frame must not be freed while it executes, so stopping a running routine only
 * raises a flag, which Resume acts on after the step returns.
 */
#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "engine/scene/WorldInternal.h"

namespace engine {

bool RoutineHandle::IsRunning() const { return state_ && !state_->done; }

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogException(std::string(e.what()) + " (in a routine)");
  } catch (...) {
    Debug::LogException("unknown exception (in a routine)");
  }
}

namespace {

double ClockFor(Wait::Kind kind) {
  return kind == Wait::Kind::RealSeconds ? Time::realTime() : Time::time();
}

void BeginWait(RoutineState* s, Wait w) {
  s->waitFrame = Time::frameCount();
  if (w.kind == Wait::Kind::ScaledSeconds || w.kind == Wait::Kind::RealSeconds)
    s->waitTarget = ClockFor(w.kind) + w.seconds;
  s->wait = std::move(w);
}

bool WaitOver(RoutineState* s, bool endOfFrame) {
  const Wait& w = s->wait;
  // The end-of-frame pass serves only EndOfFrame waits, the other pass only the remaining kinds.
  if (endOfFrame != (w.kind == Wait::Kind::EndOfFrame)) return false;
  if (w.kind == Wait::Kind::EndOfFrame) return true;  // may end in the frame it began
  // A wait begun in frame 10 is first tested in frame 11, so its predicate is not called earlier
  // either.
  if (Time::frameCount() <= s->waitFrame) return false;
  switch (w.kind) {
    case Wait::Kind::Frame: return true;
    case Wait::Kind::ScaledSeconds:
      // A zero wait ends next frame; a positive one needs the clock to move.
      return w.seconds <= 0 || Time::time() >= s->waitTarget;
    case Wait::Kind::RealSeconds: return w.seconds <= 0 || Time::realTime() >= s->waitTarget;
    case Wait::Kind::Until: return !w.until || w.until();
    case Wait::Kind::EndOfFrame: return true;
  }
  return true;
}

void Destroy(RoutineState* s) {
  if (s->handle) {
    auto h = s->handle;
    // Cleared before destroy(), because destructors of the coroutine's locals may stop this
    // routine again while done is still false; the empty handle prevents a second destroy.
    s->handle = {};
    h.destroy();
  }
  // What the wait owned (a web request, a child's state) goes with the routine, even
  // while someone still holds its handle.
  s->wait = Wait{};
  s->done = true;
}

// Resumes one step. Returns when the routine suspends again or ends.
void Resume(RoutineState* s) {
  s->running = true;
  s->handle.resume();
  s->running = false;
  // final_suspend suspends, so a finished frame still exists here and has to be destroyed.
  if (s->handle.done() || s->stopRequested) Destroy(s);
}

}  // namespace

void Routine::promise_type::WaitAwaiter::await_suspend(Handle) noexcept { BeginWait(p->state, std::move(wait)); }

// The child's first step runs here, before the parent suspends. The lambda shares the child's
// state, so it can be polled after the child's frame is gone. A child that could not start gives
// an empty handle, which ends the wait at the parent's next check.
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Routine child) {
  RoutineHandle started = state->owner->StartRoutine(std::move(child));
  auto st = started.State();
  return {this, WaitUntilOwning([st] { return !st || st->done; })};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle started) {
  auto st = started.State();
  return {this, WaitUntilOwning([st] { return !st || st->done; })};
}

RoutineHandle Component::StartRoutine(Routine routine) {
  auto h = routine.Release();
  if (!h) return {};
  if (destroyed_ || !object_ || !object_->activeInTree()) {
    Debug::LogWarning("Coroutine couldn't be started because the the game object '" + (object_ ? object_->name() : std::string("?")) +
                      "' is inactive!");
    // Release() took the frame away from the Routine, so nobody else would destroy it.
    h.destroy();
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = this;
  s->ownerLife = LifeToken();
  // Must precede the first Resume: BeginWait and the awaiting of a child both go through the
  // promise's state.
  h.promise().state = s.get();
  W().routines.push_back(s);
  Resume(s.get());
  return RoutineHandle(s);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  auto& s = handle.State();
  if (!s || s->done || s->owner != this) return;
  if (s->running) s->stopRequested = true;
  else Destroy(s.get());
}

void Component::StopAllRoutines() { StopRoutinesOf(this); }

void StopRoutinesOf(Component* c) {
  for (auto& s : W().routines) {
    if (s->owner != c || s->done) continue;
    if (s->running) s->stopRequested = true;
    else Destroy(s.get());
  }
}

void RunRoutines(bool endOfFrame) {
  auto& w = W();
  // A step may start routines, which grows the world's list, so the loop walks a copy. New
  // routines are first looked at in a later pass, and the copy keeps each state alive while it is
  // handled.
  auto snapshot = w.routines;
  for (auto& s : snapshot) {
    if (s->done || s->running) continue;
    if (s->ownerLife.expired()) {
      Destroy(s.get());
      continue;
    }
    if (!WaitOver(s.get(), endOfFrame)) continue;
    Resume(s.get());
  }
  std::erase_if(w.routines, [](auto& s) { return s->done; });
}

void KillAllRoutines() {
  auto all = std::move(W().routines);
  W().routines.clear();
  for (auto& s : all)
    if (!s->running) Destroy(s.get());
}

size_t World::RoutineCount() {
  size_t n = 0;
  for (auto& s : W().routines)
    if (!s->done) ++n;
  return n;
}

}  // namespace engine
