// The scripted-input parser: whatever it accepts stays inside its bounds and plays back
// whole; whatever it refuses names the line and keeps no event.
#include <cmath>

#include "engine/base/Statics.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzTarget.h"

namespace {

using engine::InputScript;
using engine::InputScriptEvent;

// Counts deliveries without regard to their kind: each call the player makes adds one, whatever
// its arguments.
struct CountingSink : engine::InputSink {
  size_t calls = 0;
  void PointerDown(float, float, int) override { ++calls; }
  void PointerMove(float, float, int) override { ++calls; }
  void PointerUp(float, float, int) override { ++calls; }
  void Wheel(float) override { ++calls; }
  void Text(const std::string&) override { ++calls; }
  void Key(const std::string&) override { ++calls; }
};

// Compares every field exactly, the floats included. That works because the target has already
// refused NaN, which is not equal even to itself.
bool Same(const InputScriptEvent& a, const InputScriptEvent& b) {
  return a.frame == b.frame && a.kind == b.kind && a.x == b.x && a.y == b.y && a.pointerId == b.pointerId &&
         a.delta == b.delta && a.text == b.text && a.line == b.line;
}

}  // namespace

GL_FUZZ_TARGET(InputScriptFuzz) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::AsText(data);
  const InputScript::ParseResult result = InputScript::Parse(text);
  if (!result.ok()) {
    // A refusal must be complete: events read before the faulty line may not be left in the
    // result.
    FUZZ_CHECK(result.events.empty(), "a refused script keeps events");
    FUZZ_CHECK(result.error.rfind("input script line ", 0) == 0, "the error names no line: " + result.error);
    return;
  }
  const auto& events = result.events;
  FUZZ_CHECK(events.size() <= InputScript::kMaxEvents, "more events than the bound");
  // Picks are counted apart because they do not reach the sink; their answers are queued for the
  // gallery.
  size_t picks = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const InputScriptEvent& e = events[i];
    FUZZ_CHECK(e.frame >= 1 && e.frame <= InputScript::kMaxFrame, "frame out of bounds: " + std::to_string(e.frame));
    // Several events may share a frame, so 3, 3, 7 passes and 7, 3 does not. The test on i keeps
    // the first event from looking before the list.
    FUZZ_CHECK(i == 0 || events[i - 1].frame <= e.frame, "events not in frame order");
    FUZZ_CHECK(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.delta), "a number that is not finite");
    FUZZ_CHECK(std::abs(e.x) <= InputScript::kMaxCoordinate && std::abs(e.y) <= InputScript::kMaxCoordinate,
               "a coordinate past the bound");
    FUZZ_CHECK(e.line >= 1, "an event from no line");
    if (e.kind == InputScriptEvent::Kind::Pick) ++picks;
  }
  // The same text reads the same every time.
  const InputScript::ParseResult again = InputScript::Parse(text);
  // Equal counts are needed before the loop below, which indexes both lists.
  FUZZ_CHECK(again.ok() && again.events.size() == events.size(), "a second parse differs");
  for (size_t i = 0; i < events.size(); ++i) FUZZ_CHECK(Same(events[i], again.events[i]), "a second parse differs");
  // Played at once to its last frame, every event is delivered exactly once.
  CountingSink sink;
  engine::InputScriptPlayer player(events, sink, [] { return 1920.0f; });
  // The events are in frame order, so the last frame is the highest and one call makes all of them
  // due.
  player.DeliverDue(player.LastFrame());
  FUZZ_CHECK(player.IsDone(), "events left after the last frame");
  // With five events of which two are picks, the sink must have been called three times.
  FUZZ_CHECK(sink.calls + picks == events.size(), "not every event was delivered once");
  if (picks) engine::Statics::ResetAll();  // the gallery's queued answers
}
