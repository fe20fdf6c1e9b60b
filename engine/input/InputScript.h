// InputScript: scripted input for headless and window runs (--input FILE) and for tests.
//
// A script is text, one command per line, each at a frame number:
//
//   # comment (a line whose first non-blank character is '#'; blank lines are skipped)
//   <frame> tap <x> <y>                        press at frame, release at frame + 1
//   <frame> press <x> <y>                      pointer down
//   <frame> release <x> <y>                    pointer up
//   <frame> move <x> <y>                       pointer moves (hover, or drag while down)
//   <frame> drag <x1> <y1> <x2> <y2> <frames>  down at frame, <frames> even moves, up with the last
//   <frame> wheel <delta>                      scroll wheel; positive scrolls up (away from the user)
//   <frame> pinch <cx> <cy> <d1> <d2> <frames> two fingers about (cx, cy), apart d1 -> d2
//   <frame> type <text...>                     text typed (the rest of the line, blanks kept)
//   <frame> key <name>                         one key press (names: see KeyNames())
//   <frame> pick <path|cancel>                 answer of the next gallery pick
//
// Frames count like Time::frameCount(): the first frame of the run is 1 (0 is taken as
// 1). Commands may come in any order; those of one frame run in the order written.
// Coordinates are screen pixels with y DOWN from the top-left corner, as read off a
// screenshot; numbers use '.' as decimal point whatever the locale.
//
// The one conversion: the player hands pointers to its sink in the Input layer's space,
// y UP from the bottom-left: yUp = screenHeight - yDown (so y 0, the top row, becomes
// screenHeight). x is unchanged.
//
// A pinch puts finger 0 at (cx - d/2, cy) and finger 1 at (cx + d/2, cy). Pointer ids: 0
// for tap, press, release, move and drag; 0 and 1 for a pinch.
//
// Bounds: a frame, and the last frame of a tap, drag or pinch, is at most kMaxFrame; a
// drag or pinch lasts 1 to 10^7 frames; a whole script makes at most kMaxEvents events
// (a drag one a frame, a pinch two), refused before any is made. Coordinates and
// distances must be finite; beyond +-kMaxCoordinate (far off any screen) they are taken
// at that bound.
//
// Parse errors name the line: "input script line 7: tap takes 2 numbers (x y), got 3".
// Main thread only; the player keeps no global state.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the player delivers input: the host wires it to the Input layer (and to the
// immediate-mode GUI). Coordinates are y UP (see banner).
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void PointerDown(float x, float y, int id) = 0;
  virtual void PointerMove(float x, float y, int id) = 0;
  virtual void PointerUp(float x, float y, int id) = 0;
  virtual void Wheel(float delta) = 0;
  virtual void Text(const std::string& text) = 0;
  virtual void Key(const std::string& name) = 0;  // a name of InputScript::KeyNames()
};

// Hands pointer 0, the wheel, text and keys to the immediate-mode GUI (Gui.h), turning
// y back from the Input layer's y-up into the GUI's y-down. Other pointers are ignored:
// the GUI follows one pointer.
class GuiInputSink : public InputSink {
 public:
  explicit GuiInputSink(std::function<float()> screenHeight) : screenHeight_(std::move(screenHeight)) {}
  void PointerDown(float x, float y, int id) override;
  void PointerMove(float x, float y, int id) override;
  void PointerUp(float x, float y, int id) override;
  void Wheel(float delta) override;
  void Text(const std::string& text) override;
  void Key(const std::string& name) override;

 private:
  std::function<float()> screenHeight_;
};

// Hands everything to several sinks in the order added (e.g. the Input layer, then the
// GUI). The sinks must outlive the list.
class InputSinkList : public InputSink {
 public:
  void Add(InputSink& sink) { sinks_.push_back(&sink); }
  void PointerDown(float x, float y, int id) override {
    for (auto* s : sinks_) s->PointerDown(x, y, id);
  }
  void PointerMove(float x, float y, int id) override {
    for (auto* s : sinks_) s->PointerMove(x, y, id);
  }
  void PointerUp(float x, float y, int id) override {
    for (auto* s : sinks_) s->PointerUp(x, y, id);
  }
  void Wheel(float delta) override {
    for (auto* s : sinks_) s->Wheel(delta);
  }
  void Text(const std::string& text) override {
    for (auto* s : sinks_) s->Text(text);
  }
  void Key(const std::string& name) override {
    for (auto* s : sinks_) s->Key(name);
  }

 private:
  std::vector<InputSink*> sinks_;
};

// One timed event, already expanded (a tap is a down and an up, a drag its moves).
struct InputScriptEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Text, Key, Pick };
  long frame = 1;
  Kind kind = Kind::PointerDown;
  float x = 0, y = 0;  // screen pixels, y DOWN (as written)
  int pointerId = 0;
  float delta = 0;     // Wheel
  std::string text;    // Text: the text; Key: the key name; Pick: the path, or "" to cancel
  int line = 0;        // script line it came from
};

class InputScript {
 public:
  static constexpr long kMaxFrame = 1'000'000'000;
  static constexpr float kMaxCoordinate = 1'000'000.0f;
  static constexpr size_t kMaxEvents = 250'000;

  struct ParseResult {
    std::vector<InputScriptEvent> events;  // sorted by frame, stable
    std::string error;                     // "input script line N: ..." or empty
    bool ok() const { return error.empty(); }
  };

  // Parses a whole script. On the first malformed line the result has no events and
  // the error names that line.
  static ParseResult Parse(std::string_view text);
  // Reads and parses a file; an unreadable file is an error naming the path.
  static ParseResult LoadFile(const std::string& path);

  // Key names accepted by "key": escape, back (the same key), return, enter (the same),
  // backspace, tab, space, delete, insert, left, right, up, down, home, end, pageup,
  // pagedown, f1..f12, a..z, 0..9. Written in any case; handed on in lower case, with
  // "back" as "escape" and "enter" as "return".
  static const std::vector<std::string>& KeyNames();
};

// Replays parsed events into a sink, frame by frame.
class InputScriptPlayer {
 public:
  // screenHeight: the current screen height in pixels, read at each delivery (the
  // window may be resized between frames).
  InputScriptPlayer(std::vector<InputScriptEvent> events, InputSink& sink, std::function<float()> screenHeight);

  // Delivers, in order, every event due at or before `frame` not yet delivered. Call
  // once a frame at the start of the frame, with Time::frameCount(). Pick events go to
  // Gallery::QueuePickAnswer.
  void DeliverDue(long frame);
  bool IsDone() const { return next_ >= events_.size(); }
  long LastFrame() const;  // frame of the last event (0 for an empty script)

 private:
  std::vector<InputScriptEvent> events_;
  InputSink& sink_;
  std::function<float()> screenHeight_;
  size_t next_ = 0;
};

}  // namespace engine
