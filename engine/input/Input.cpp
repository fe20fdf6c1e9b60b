/*
 * Turns a queue of injected events into the mouse, touch, key and text state that is read during
 * one frame. The Inject functions only append to the queue in gInput. BeginFrame clears what lasts
 * one frame, ages the touches, then applies the queue in order, with ApplyMouseButton and
 * ApplyTouch turning presses into edges. The readers answer from gInput without changing it. A
 * press that lands on the GUI is remembered by button or finger, so its release is swallowed along
 * with it.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Statics.h"
#include "engine/device/Screen.h"
#include "engine/gui/Gui.h"

namespace engine {

namespace {

// Aborts in every build, unlike assert, which NDEBUG removes.
[[noreturn]] void Misuse(const char* what) {
  std::fprintf(stderr, "engine misuse: %s\n", what);
  std::abort();
}

// One record serves all kinds, and each kind fills only its own fields: a wheel event uses amount,
// a touch uses position, index and phase. The rest keep their defaults.
struct Injected {
  enum class Kind { MouseMove, MouseButton, Wheel, MouseLeave, Touch, Key, Text };
  Kind kind = Kind::MouseMove;
  Vector2 position;
  int index = 0;  // button, finger
  bool down = false, repeat = false;
  float amount = 0;
  TouchPhase phase = TouchPhase::Began;
  KeyCode key = KeyCode::None;
  std::string text;
};

constexpr int kKeys = static_cast<int>(KeyCode::Count);

// held, keyHeld, touches and the GUI ownership carry over from frame to frame; down, up, scroll,
// mouseDelta, text and keyEvents are rebuilt by each BeginFrame.
struct State {
  std::vector<Injected> queue;
  // Mouse
  std::array<bool, 3> held{}, down{}, up{};
  Vector2 mouse, mouseDelta;
  bool inside = true;
  bool mousePresent = true;
  Vector2 scroll;
  float axisPerNotch = 2.5f;
  // Touches
  std::vector<Touch> touches;
  bool multiTouch = true;
  bool simulateMouse = true;
  int mouseFinger = -1;  // the finger that drives the mouse
  // Presses that landed on the immediate-mode GUI: the scene sees neither them nor their
  // moves and releases.
  std::array<bool, 3> guiButtons{};
  std::vector<int> guiFingers;
  // Keys
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  std::string text;
  std::vector<KeyEvent> keyEvents;
};
State gInput;
// Replaces the whole state, so settings such as multiTouch and events still waiting in the queue
// go back to their defaults too.
GL_STATIC_RESET([] { gInput = State{}; });

void Push(Injected e) { gInput.queue.push_back(std::move(e)); }

Injected Make(Injected::Kind kind, Vector2 position = {}) {
  Injected e;
  e.kind = kind;
  e.position = position;
  return e;
}

// The GUI draws over the scene, so what lies under one of its controls, boxes or windows
// in the last pass (what was on screen when the user acted) is the GUI's alone.
bool OnGui(Vector2 screen) {
  // Input is y-up while the GUI measures from the top: on a screen 720 high, y = 700 becomes 20.
  return Gui::Covers({screen.x, static_cast<float>(Screen::height()) - screen.y});
}

void ApplyMouseButton(int b, bool down) {
  if (b < 0 || b > 2) return;
  State& s = gInput;
  // Edges are set only when held really changes, so a second down for a held button adds nothing.
  // A press and release in one frame leave down and up both true and held false.
  if (down && !s.held[b]) s.down[b] = true;
  if (!down && s.held[b]) s.up[b] = true;
  s.held[b] = down;
}

void ApplyTouch(const Injected& e) {
  State& s = gInput;
  auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.index; });
  const auto gui = std::find(s.guiFingers.begin(), s.guiFingers.end(), e.index);
  // A finger the GUI took stays out of touches until it lifts. Its id is then forgotten, so the
  // next Began is judged afresh.
  if (gui != s.guiFingers.end()) {
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) s.guiFingers.erase(gui);
    return;
  }
  if (e.phase == TouchPhase::Began) {
    if (it != s.touches.end()) return;  // already down
    if (OnGui(e.position)) {
      s.guiFingers.push_back(e.index);
      s.mousePresent = false;
      return;
    }
    // With multi-touch off, a further finger gets no entry here, so its later moves and release
    // find nothing and are dropped below.
    if (!s.multiTouch && !s.touches.empty()) return;
    Touch t;
    t.fingerId = e.index;
    t.position = t.rawPosition = e.position;
    t.phase = TouchPhase::Began;
    s.touches.push_back(t);
    s.mousePresent = false;
    // Only one finger drives the mouse at a time. After it lifts, a finger already down does not
    // take over; the next one to begin does.
    if (s.simulateMouse && s.mouseFinger < 0) {
      s.mouseFinger = e.index;
      // The mouse jumps here without adding to mouseDelta, so a tap far from the last position
      // does not read as a drag.
      s.mouse = e.position;
      s.inside = true;
      ApplyMouseButton(0, true);
    }
    return;
  }
  if (it == s.touches.end()) return;
  if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
    // Deltas add up over the frame: moves from x = 10 to 14 and then to 20 give 4 + 6 = 10.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // Began is kept through moves in the same frame, so readers still see the touch start.
    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
  } else {
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // The lifted touch stays in the list with its last phase for this frame; the next BeginFrame
    // removes it.
    it->phase = e.phase;
  }
  if (s.simulateMouse && s.mouseFinger == e.index) {
    s.mouseDelta += e.position - s.mouse;
    s.mouse = e.position;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
      ApplyMouseButton(0, false);
      s.mouseFinger = -1;
    }
  }
}

}  // namespace

KeyCode KeyCodeFromName(const std::string& n) {
  static const std::pair<const char*, KeyCode> names[] = {
      {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},         {"return", KeyCode::Return},
      {"enter", KeyCode::Return},        {"escape", KeyCode::Escape},   {"space", KeyCode::Space},
      {"delete", KeyCode::Delete},       {"up", KeyCode::UpArrow},      {"down", KeyCode::DownArrow},
      {"right", KeyCode::RightArrow},    {"left", KeyCode::LeftArrow},  {"home", KeyCode::Home},
      {"end", KeyCode::End},             {"pageup", KeyCode::PageUp},   {"pagedown", KeyCode::PageDown},
      {"leftshift", KeyCode::LeftShift}, {"rightshift", KeyCode::RightShift},
      {"leftcontrol", KeyCode::LeftControl}, {"rightcontrol", KeyCode::RightControl},
      {"leftalt", KeyCode::LeftAlt},     {"rightalt", KeyCode::RightAlt},
  };
  for (auto& [name, k] : names)
    if (n == name) return k;
  // Relies on A to Z being consecutive in KeyCode: "c" gives A + 2, which is C. The digits below
  // need the same of Alpha0 to Alpha9.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  // A lone "f" was already matched as a letter. "f12" gives F1 + 11, while "f13" falls through to
  // None.
  if (n.size() >= 2 && n[0] == 'f') {
    const int v = std::atoi(n.c_str() + 1);
    if (v >= 1 && v <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + v - 1);
  }
  return KeyCode::None;
}

// ---- Reads -------------------------------------------------------------------------
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && gInput.held[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && gInput.down[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && gInput.up[b]; }
Vector3 Input::mousePosition() { return {gInput.mouse.x, gInput.mouse.y, 0}; }
bool Input::mouseInsideWindow() { return gInput.inside; }
bool Input::mousePresent() { return gInput.mousePresent; }
Vector2 Input::mouseScrollDelta() { return gInput.scroll; }

float Input::GetAxis(const std::string& name) {
  if (name == "Mouse ScrollWheel") return gInput.scroll.y * gInput.axisPerNotch;
  // A motion of 25 pixels in the frame reads as 2.5.
  if (name == "Mouse X") return gInput.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return gInput.mouseDelta.y * 0.1f;
  return 0;
}
float Input::scrollWheelAxisPerNotch() { return gInput.axisPerNotch; }
void Input::SetScrollWheelAxisPerNotch(float v) { gInput.axisPerNotch = v; }

int Input::touchCount() { return static_cast<int>(gInput.touches.size()); }
Touch Input::GetTouch(int i) {
  if (i < 0 || i >= touchCount()) Misuse("Input::GetTouch: index out of range");
  return gInput.touches[static_cast<size_t>(i)];
}
const std::vector<Touch>& Input::touches() { return gInput.touches; }
bool Input::multiTouchEnabled() { return gInput.multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { gInput.multiTouch = on; }
bool Input::simulateMouseWithTouches() { return gInput.simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool on) { gInput.simulateMouse = on; }

bool Input::GetKey(KeyCode k) { return gInput.keyHeld[static_cast<size_t>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return gInput.keyDown[static_cast<size_t>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return gInput.keyUp[static_cast<size_t>(k)]; }
bool Input::anyKey() {
  // Held mouse buttons count as keys here, and so does a finger that simulates button 0.
  return std::any_of(gInput.keyHeld.begin(), gInput.keyHeld.end(), [](bool b) { return b; }) ||
         std::any_of(gInput.held.begin(), gInput.held.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
  return std::any_of(gInput.keyDown.begin(), gInput.keyDown.end(), [](bool b) { return b; }) ||
         std::any_of(gInput.down.begin(), gInput.down.end(), [](bool b) { return b; });
}
const std::string& Input::inputString() { return gInput.text; }
const std::vector<KeyEvent>& Input::keyEvents() { return gInput.keyEvents; }

// ---- Injection ---------------------------------------------------------------------
void Input::InjectMouseMove(Vector2 p) { Push(Make(Injected::Kind::MouseMove, p)); }
void Input::InjectMouseButton(int button, bool down) {
  Injected e = Make(Injected::Kind::MouseButton);
  e.index = button;
  e.down = down;
  Push(e);
}
void Input::InjectWheel(float notches) {
  Injected e = Make(Injected::Kind::Wheel);
  e.amount = notches;
  Push(e);
}
void Input::InjectMouseLeave() { Push(Make(Injected::Kind::MouseLeave)); }
void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 p) {
  Injected e = Make(Injected::Kind::Touch, p);
  e.index = fingerId;
  e.phase = phase;
  Push(e);
}
void Input::InjectKey(KeyCode key, bool down, bool repeat) {
  Injected e = Make(Injected::Kind::Key);
  e.key = key;
  e.down = down;
  e.repeat = repeat;
  Push(e);
}
void Input::InjectText(const std::string& utf8) {
  Injected e = Make(Injected::Kind::Text);
  e.text = utf8;
  Push(e);
}
void Input::InjectPress(Vector2 p, int button) {
  // The move must come first: BeginFrame tests the press against the GUI at the mouse position
  // reached so far in the queue.
  InjectMouseMove(p);
  InjectMouseButton(button, true);
}
void Input::InjectRelease(Vector2 p, int button) {
  InjectMouseMove(p);
  InjectMouseButton(button, false);
}

// ---- Frame -------------------------------------------------------------------------
void Input::BeginFrame() {
  State& s = gInput;
  s.down = {};
  s.up = {};
  s.keyDown = {};
  s.keyUp = {};
  s.scroll = {};
  s.mouseDelta = {};
  s.text.clear();
  s.keyEvents.clear();
  // Readers had the whole previous frame to see the lift. Erasing before the queue is applied lets
  // the same finger id begin again in this frame.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<Injected> q;
  // Taking the queue out whole leaves it empty, so whatever is injected from here on waits for the
  // next frame.
  q.swap(s.queue);
  for (const Injected& e : q) {
    switch (e.kind) {
      case Injected::Kind::MouseMove:
        s.mouseDelta += e.position - s.mouse;
        s.mouse = e.position;
        s.inside = true;
        s.mousePresent = true;
        break;
      case Injected::Kind::MouseButton: {
        s.mousePresent = true;
        // Checked before guiButtons is indexed, as it has room for buttons 0 to 2 only.
        if (e.index < 0 || e.index > 2) break;
        bool& gui = s.guiButtons[static_cast<size_t>(e.index)];
        // While the GUI owns the button, repeated downs are swallowed as well; the release ends
        // the ownership and is not passed on either.
        if (gui) {
          if (!e.down) gui = false;
          break;
        }
        // The held test keeps a press that began in the scene with the scene, even if another down
        // arrives while the pointer is over the GUI.
        if (e.down && !s.held[static_cast<size_t>(e.index)] && OnGui(s.mouse)) {
          gui = true;
          break;
        }
        ApplyMouseButton(e.index, e.down);
        break;
      }
      case Injected::Kind::Wheel:
        // The wheel over a GUI window scrolls that window only.
        if (!OnGui(s.mouse)) s.scroll.y += e.amount;
        break;
      case Injected::Kind::MouseLeave:
        s.inside = false;
        break;
      case Injected::Kind::Touch:
        ApplyTouch(e);
        break;
      case Injected::Kind::Key: {
        const auto k = static_cast<size_t>(e.key);
        if (e.key == KeyCode::None) break;
        if (e.down) {
          // A repeating key sets keyDown only on its first press, but each repeat is still added
          // to keyEvents, so text fields can act on it.
          if (!s.keyHeld[k]) s.keyDown[k] = true;
          s.keyHeld[k] = true;
          s.keyEvents.push_back({e.key, {}, e.repeat});
        } else {
          if (s.keyHeld[k]) s.keyUp[k] = true;
          s.keyHeld[k] = false;
        }
        break;
      }
      case Injected::Kind::Text:
        s.text += e.text;
        // Kept in both places because only keyEvents preserves the order among keys: "a",
        // Backspace, "b" leaves text as "ab", while the events show the deletion between them.
        s.keyEvents.push_back({KeyCode::None, e.text, false});
        break;
    }
  }
}

}  // namespace engine
