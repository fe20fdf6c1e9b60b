// Wait: what a routine awaits (see Routine.h for how routines run).
//
//   co_await WaitFrame();                 resumes on the next frame
//   co_await WaitScaled(s);           scaled game time; never ends while the time
//                                         scale is 0 (s > 0); s <= 0 resumes next frame
//   co_await WaitReal(s);   real time since start-up (fixed step headless)
//   co_await WaitUntil(pred);             checked once a frame, from the next frame on
//   co_await WaitWhile(pred);
//   co_await WaitFrameEnd();         after the frame's updates and drawing
//   co_await WaitScaledUntil(t);          until scaled game time reaches the deadline t
//   co_await WaitRealUntil(t);            until real time reaches the deadline t
//
// A clock sums its frames' steps, so n steps of 1/60 s may fall a hair short of n/60 and a
// WaitScaled(s) then ends a frame late; chained from the frames they resume in, such waits
// drift by a frame each. Steps that must keep their pace (a countdown, a ticker) wait on
// deadlines measured from one start instead, each over within kDeadlineSlackSeconds (a
// microsecond, far above the sums' error and far below a frame). Checked from the next
// frame on.
//
// Other layers make their own waits from WaitUntil (a web request waits until done).
//
// Kept deliberately narrow: the compiler this project builds with (GCC 12) destroys a
// temporary written inside a co_await expression twice when its destructor does work.
// So a predicate handed to WaitUntil/WaitWhile must be trivially destructible (capture
// `this`, raw pointers, plain values), which a static_assert checks. A wait that must own
// something (a shared_ptr, a string) is made by a plain function taking it as a named
// parameter, as WaitFor(request) does, or assigned to a variable before the co_await.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "engine/time/Time.h"

namespace engine {

struct Wait {
  enum class Kind { Frame, ScaledSeconds, RealSeconds, Until, EndOfFrame };
  Kind kind = Kind::Frame;
  double seconds = 0;
  std::function<bool()> until;
};

inline Wait WaitFrame() { return {Wait::Kind::Frame, 0, {}}; }
inline Wait WaitScaled(double seconds) { return {Wait::Kind::ScaledSeconds, seconds, {}}; }
inline Wait WaitReal(double seconds) { return {Wait::Kind::RealSeconds, seconds, {}}; }
template <class F>
Wait WaitUntil(F&& done) {
  static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                "WaitUntil: capture only trivially destructible values (see Wait.h)");
  return {Wait::Kind::Until, 0, std::function<bool()>(std::forward<F>(done))};
}
template <class F>
Wait WaitWhile(F&& busy) {
  static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                "WaitWhile: capture only trivially destructible values (see Wait.h)");
  return {Wait::Kind::Until, 0, [busy = std::decay_t<F>(std::forward<F>(busy))] { return !busy(); }};
}
// For waits built inside a plain function from what it owns (never inside co_await).
inline Wait WaitUntilOwning(std::function<bool()> done) { return {Wait::Kind::Until, 0, std::move(done)}; }
inline Wait WaitFrameEnd() { return {Wait::Kind::EndOfFrame, 0, {}}; }
inline constexpr double kDeadlineSlackSeconds = 1e-6;
inline Wait WaitScaledUntil(double deadline) {
  return WaitUntil([deadline] { return Time::time() >= deadline - kDeadlineSlackSeconds; });
}
inline Wait WaitRealUntil(double deadline) {
  return WaitUntil([deadline] { return Time::realTime() >= deadline - kDeadlineSlackSeconds; });
}

}  // namespace engine
