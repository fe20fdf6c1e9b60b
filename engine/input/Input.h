// engine/input: pointers, touches, the wheel, keys and text as the app reads them each
// frame, and the scripted input that replays an --input file. It uses base/, device/,
// time/, gui/ (scripted pointers reach the GUI too, and a press on the GUI stays the GUI's)
// and media/ (scripted gallery picks).
//
// Input: mouse, touches, keys and typed text, as the app reads them each frame, plus the
// injection API through which the window host, the input script and tests feed it.
//
// - Everything reads the state of the current frame: a button or key "down" or "up" is
//   true during the one frame in which it changed; GetMouseButton / GetKey while held.
// - Events are injected at any time and take effect at the start of the next frame
//   (BeginFrame, run by the host in the FrameStart phase), in the order injected. A
//   press and a release injected for the same frame both show in that frame.
// - Positions are screen pixels, y up, (0, 0) at the bottom-left corner. The window
//   host flips SDL's y-down coordinates once, before injecting.
// - The scroll wheel: mouseScrollDelta() counts notches this frame (y > 0 away from the
//   user); the "Mouse ScrollWheel" axis is notches x scrollWheelAxisPerNotch (2.5 unless
//   set), so one notch is a usable zoom step.
// - Touches: each finger has an id; a touch shows phase Began in the frame it starts,
//   Moved or Stationary while down, Ended in the frame it lifts, and is gone after.
//   With simulateMouseWithTouches (on), the first finger also drives mouse button 0
//   and the mouse position, as on a phone.
// - The back key of a phone is KeyCode::Escape.
// - A press is the immediate-mode GUI's when it lands on one of its controls or boxes or
//   inside one of its windows as the last GUI pass drew them (Gui::Covers): it is drawn over
//   the scene, so what the user pressed there was the GUI. Such a mouse press, its holds
//   and its release, or such a finger until it lifts, never show here, so neither the
//   event system nor a reader of the buttons and touches sees them; the pointer position
//   still follows the mouse. A press that began elsewhere stays the scene's until its
//   release, over the GUI or not. Wheel notches over a GUI window are the GUI's too.
// Main thread only. Reset between tests.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class KeyCode {
  None, Backspace, Tab, Return, KeypadEnter, Escape, Space, Delete,
  UpArrow, DownArrow, RightArrow, LeftArrow, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// "escape", "return", "a", "f1", ... (lower case); KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(const std::string& name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the last frame
  Vector2 rawPosition;    // where it began
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// A key press or typed text, in the order it happened this frame (text fields read it).
struct KeyEvent {
  KeyCode key = KeyCode::None;  // None for typed text
  std::string text;             // UTF-8, for typed text
  bool repeat = false;          // a key held down repeating
};

class Input {
 public:
  // ---- Mouse
  static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle: held
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vector3 mousePosition();
  // False once the mouse left the window (until it comes back).
  static bool mouseInsideWindow();
  // True when the last pointer input came from a mouse rather than touches.
  static bool mousePresent();
  static Vector2 mouseScrollDelta();  // notches this frame

  // ---- Axes
  // "Mouse ScrollWheel" (see banner), "Mouse X" / "Mouse Y" (pointer motion / 10 px);
  // any other name answers 0.
  static float GetAxis(const std::string& name);
  static float scrollWheelAxisPerNotch();
  static void SetScrollWheelAxisPerNotch(float value);

  // ---- Touches
  static int touchCount();
  static Touch GetTouch(int index);  // misuse outside 0..touchCount-1 asserts
  static const std::vector<Touch>& touches();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);  // off: only the first finger counts
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);

  // ---- Keys and text
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  static const std::string& inputString();  // text typed this frame
  static const std::vector<KeyEvent>& keyEvents();

  // ---- Injection (applied at the next BeginFrame)
  static void InjectMouseMove(Vector2 position);
  static void InjectMouseButton(int button, bool down);
  static void InjectWheel(float notches);  // y notches, > 0 away from the user
  static void InjectMouseLeave();           // the pointer left the window
  static void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
  static void InjectKey(KeyCode key, bool down, bool repeat = false);
  static void InjectText(const std::string& utf8);
  // Shorthands: move there and press / release the left button.
  static void InjectPress(Vector2 position, int button = 0);
  static void InjectRelease(Vector2 position, int button = 0);

  // ---- Frame (host)
  static void BeginFrame();
};

}  // namespace engine
