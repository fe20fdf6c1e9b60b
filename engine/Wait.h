// Wait: what a routine awaits (see Routine.h for how routines run).
//
//   co_await WaitFrame();                 resumes on the next frame
//   co_await WaitForSeconds(s);           scaled game time; never ends while the time
//                                         scale is 0 (s > 0); s <= 0 resumes next frame
//   co_await WaitForSecondsRealtime(s);   real time since start-up (fixed step headless)
//   co_await WaitUntil(pred);             checked once a frame, from the next frame on
//   co_await WaitWhile(pred);
//   co_await WaitForEndOfFrame();         after the frame's updates and drawing
//
// Other layers make their own waits from WaitUntil (a web request waits until done).
#pragma once

#include <functional>

namespace engine {

struct Wait {
  enum class Kind { Frame, ScaledSeconds, RealSeconds, Until, EndOfFrame };
  Kind kind = Kind::Frame;
  double seconds = 0;
  std::function<bool()> until;
};

inline Wait WaitFrame() { return {Wait::Kind::Frame, 0, {}}; }
inline Wait WaitForSeconds(double seconds) { return {Wait::Kind::ScaledSeconds, seconds, {}}; }
inline Wait WaitForSecondsRealtime(double seconds) { return {Wait::Kind::RealSeconds, seconds, {}}; }
inline Wait WaitUntil(std::function<bool()> done) { return {Wait::Kind::Until, 0, std::move(done)}; }
inline Wait WaitWhile(std::function<bool()> busy) {
  return {Wait::Kind::Until, 0, [busy = std::move(busy)] { return !busy(); }};
}
inline Wait WaitForEndOfFrame() { return {Wait::Kind::EndOfFrame, 0, {}}; }

}  // namespace engine
