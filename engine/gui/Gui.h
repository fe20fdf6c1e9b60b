// engine/gui: the immediate-mode GUI (test menus, the log console, engine tools): its
// controls at explicit rects (GUI) and in rows (GuiRows), the pass, and its backends
// (Dear ImGui, and a recorder for tests). It uses base/, scene/ and render/.
//
// Gui: the immediate-mode GUI (test menus, the log console, engine tools), drawn from the
// OnGuiPass hook of components.
//
// Coordinates: screen pixels, origin at the TOP-left, y growing DOWN (as Rect is used
// here: x, y is the upper-left corner). Inside a window, group, area or scroll view,
// rects are relative to its upper-left corner.
//
// Two interfaces over one pass, as the phone engine has them:
// - GUI: controls at explicit rects (Label, Box, Button, Toggle, TextField,
//   PasswordField, Window, DragWindow, BeginGroup, BeginScrollView).
// - GuiRows: the same controls placed automatically in vertical and horizontal
//   groups, areas, scroll views and windows, sized by their content, their style and
//   GuiRowOption values (Width, Height, Min/Max, ExpandWidth/Height).
// Rects of GuiRows controls are worked out when their area (or window, or the pass)
// ends, from what was drawn in that same pass; the picture therefore always matches
// the content of the pass.
//
// The pass. Gui::Install(backend) adds World systems: "Gui.Begin" at BeforeGui and
// "Gui.End" at AfterGui, so the GUI pass runs in World's GUI bracket, and the backend
// receives the pass's display list at its end. Every GUI and GuiRows call is valid
// only inside the pass (OnGuiPass); a call outside it asserts. Without an installed
// backend no pass runs: calls made from OnGuiPass then do nothing and answer neutral values
// (false, the value or text given, the rect given) so code drawing a GUI runs anywhere.
//
// Input. A control answers what happened since the previous pass: a Button returns true
// once for a press and release over it, a Toggle returns its flipped value, a focused
// TextField its edited text. Hit tests use the rects of the previous pass (what was on
// screen when the user acted): windows from the front one down, and within one layer
// the control drawn first wins, as the phone engine handles events in call order.
// Pointer input comes from the backend (ImGui in a window) and from Gui::Inject...
// (tests, the --input script); both may feed the same pass. A press where Covers answers
// true belongs to the GUI alone: the engine's Input keeps it from the scene (Input.h). Scripted actions name a
// control instead of a place: Gui::ScriptPress("Exit") makes the next pass's first
// control labelled "Exit" report a click.
//
// Text length: a TextField's maxLength counts UTF-16 code units (as the phone engine),
// so most characters count 1 and those outside the Basic Multilingual Plane count 2;
// typing never splits a character and stops at the limit.
//
// Text metrics come from one font (DejaVu Sans, Latin and Cyrillic) through Dear ImGui's
// font atlas, in every backend, so a layout is the same headless and in a window.
//
// Statics reset (tests): the skin, colours, window order, focus, scripted actions and
// injected input go back to their start; the backend is uninstalled.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextAnchor.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

class Texture2D;

// ---- Values --------------------------------------------------------------------------

enum class ImagePosition { ImageLeft, ImageAbove, ImageOnly, TextOnly };

// Pixels kept free on each side (padding inside a control, margin around it, the
// unstretched border of a background picture).
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  constexpr RectOffset() = default;
  constexpr RectOffset(int l, int r, int t, int b) : left(l), right(r), top(t), bottom(b) {}
  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
  Rect Remove(const Rect& r) const {
    return {r.x + left, r.y + top, r.width - static_cast<float>(horizontal()), r.height - static_cast<float>(vertical())};
  }
  Rect Add(const Rect& r) const {
    return {r.x - left, r.y - top, r.width + static_cast<float>(horizontal()), r.height + static_cast<float>(vertical())};
  }
};

// What a control shows: a text, an image (drawn before the text) and a tooltip.
struct GUIContent {
  std::string text;
  std::shared_ptr<Texture2D> image;
  std::string tooltip;

  GUIContent() = default;
  GUIContent(std::string t) : text(std::move(t)) {}                      // NOLINT: as the engine's
  GUIContent(const char* t) : text(t ? t : "") {}                         // NOLINT
  GUIContent(std::shared_ptr<Texture2D> i) : image(std::move(i)) {}      // NOLINT
  GUIContent(std::string t, std::shared_ptr<Texture2D> i) : text(std::move(t)), image(std::move(i)) {}
  GUIContent(std::string t, std::string tip) : text(std::move(t)), tooltip(std::move(tip)) {}
  GUIContent(std::string t, const char* tip) : text(std::move(t)), tooltip(tip ? tip : "") {}
  GUIContent(std::string t, std::shared_ptr<Texture2D> i, std::string tip)
      : text(std::move(t)), image(std::move(i)), tooltip(std::move(tip)) {}
};

// How one state of a control looks: its background picture (drawn stretched, its
// style's border kept unstretched; none: no background) and its text colour.
struct GUIStyleState {
  std::shared_ptr<Texture2D> background;
  Color textColor = Color::white;
};

// A look and a size rule. Styles are values: `GUIStyle s = GUI::skin().button;` is a
// copy, while `GUI::skin().label.fontSize = 20;` changes the skin for every later use.
class GUIStyle {
 public:
  std::string name;
  // normal, hovered, held down, keyboard-focused; on*: the same for a toggle that is on.
  GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
  RectOffset border;   // of the background picture
  RectOffset padding;  // content inset
  RectOffset margin;   // space kept to neighbours in a layout
  int fontSize = 0;    // pixels; 0: the skin's defaultFontSize
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  ImagePosition imagePosition = ImagePosition::ImageLeft;
  Vector2 contentOffset;
  float fixedWidth = 0;   // > 0: the width whatever the content
  float fixedHeight = 0;  // > 0: the height whatever the content
  bool stretchWidth = true;
  bool stretchHeight = false;

  GUIStyle() = default;
  explicit GUIStyle(std::string styleName) : name(std::move(styleName)) {}

  // The size the content needs (single line unless it has line breaks; padding
  // included; fixed sizes win).
  Vector2 CalcSize(const GUIContent& content) const;
  // The height the content needs at `width` (wrapped when wordWrap).
  float CalcHeight(const GUIContent& content, float width) const;
  float lineHeight() const;
  int EffectiveFontSize() const;  // fontSize, or the skin's default when 0

  static const GUIStyle& none();  // no background, no padding, no margin
};

// The styles controls use by default. The default skin is dark grey with light text,
// its pictures made in code.
class GUISkin {
 public:
  int defaultFontSize = 14;
  GUIStyle box{"box"}, button{"button"}, toggle{"toggle"}, label{"label"}, textField{"textfield"},
      window{"window"}, scrollView{"scrollview"}, horizontalScrollbar{"horizontalscrollbar"},
      horizontalScrollbarThumb{"horizontalscrollbarthumb"}, verticalScrollbar{"verticalscrollbar"},
      verticalScrollbarThumb{"verticalscrollbarthumb"}, tooltip{"tooltip"};

  // A style of this skin by name, ignoring case ("label", "Button", ...). An unknown name
  // logs an error ("Unable to find style '<name>' in skin") and answers a plain style.
  GUIStyle& GetStyle(std::string_view styleName);
  static GUISkin MakeDefault();
};

struct GuiRowOption {
  enum class Type { FixedWidth, FixedHeight, MinWidth, MaxWidth, MinHeight, MaxHeight, StretchWidth, StretchHeight };
  Type type;
  float value;  // pixels; for Stretch*: 1 or 0
};

template <class T>
concept IsGuiRowOption = std::same_as<std::decay_t<T>, GuiRowOption>;

// ---- GUI: controls at explicit rects -----------------------------------------------

class GUI {
 public:
  using WindowFunction = std::function<void(int windowId)>;

  // Tints for what follows in the pass: `color` for everything, `backgroundColor` for
  // backgrounds, `contentColor` for texts and images. Reset to white between passes.
  static Color color;
  static Color backgroundColor;
  static Color contentColor;

  static GUISkin& skin();

  static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style = skin().label);
  static void Box(const Rect& position, const GUIContent& content, const GUIStyle& style = skin().box);
  // True in the pass after a press and release over the button.
  static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style = skin().button);
  // The value, flipped by a click.
  static bool Toggle(const Rect& position, bool value, const GUIContent& content,
                     const GUIStyle& style = skin().toggle);
  // The text, as edited while the field has the keyboard focus (a click on it gives it
  // the focus, a click elsewhere takes it away). maxLength < 0: no limit; otherwise
  // typing stops at maxLength UTF-16 units and a longer text given is cut when edited.
  static std::string TextField(const Rect& position, const std::string& text, int maxLength = -1,
                               const GUIStyle& style = skin().textField);
  static std::string TextField(const Rect& position, const std::string& text, const GUIStyle& style);
  // A text field showing `maskChar` for each character.
  static std::string PasswordField(const Rect& position, const std::string& password, char maskChar, int maxLength = -1,
                                   const GUIStyle& style = skin().textField);

  // A movable window. `fn` draws its contents at once, with coordinates relative to the
  // window's upper-left corner, clipped to it; windows are drawn over everything else of
  // the pass, the last one clicked in front. Returns the rect, moved when DragWindow
  // was dragged. One id per window; two windows with one id in a pass assert.
  static Rect Window(int id, const Rect& clientRect, const WindowFunction& fn, const GUIContent& title,
                     const GUIStyle& style = skin().window);
  // Inside a window function: dragging in `position` (window-relative) moves the window.
  // Controls drawn before it keep their clicks.
  static void DragWindow(const Rect& position);
  static void DragWindow();  // the whole window
  static void FocusWindow(int windowId);  // brings it to the front
  static void BringWindowToFront(int windowId) { FocusWindow(windowId); }

  // A clipping group: contents relative to its corner, cut to its rect.
  static void BeginGroup(const Rect& position);
  static void EndGroup();

  // A scrolled view of `viewRect` (the content's size) inside `position`. Returns the
  // scroll position, moved by the wheel over it and by dragging its scrollbars, and
  // kept within the content.
  static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                 bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
  static void EndScrollView();

  // The tooltip of the control under the pointer in the previous pass ("" for none).
  static std::string tooltip();
};

// ---- GuiRows: controls placed automatically --------------------------------------

class GuiRows {
 public:
  // ---- Options
  static GuiRowOption Width(float w) { return {GuiRowOption::Type::FixedWidth, w}; }
  static GuiRowOption Height(float h) { return {GuiRowOption::Type::FixedHeight, h}; }
  static GuiRowOption MinWidth(float w) { return {GuiRowOption::Type::MinWidth, w}; }
  static GuiRowOption MaxWidth(float w) { return {GuiRowOption::Type::MaxWidth, w}; }
  static GuiRowOption MinHeight(float h) { return {GuiRowOption::Type::MinHeight, h}; }
  static GuiRowOption MaxHeight(float h) { return {GuiRowOption::Type::MaxHeight, h}; }
  static GuiRowOption ExpandWidth(bool e) { return {GuiRowOption::Type::StretchWidth, e ? 1.0f : 0.0f}; }
  static GuiRowOption ExpandHeight(bool e) { return {GuiRowOption::Type::StretchHeight, e ? 1.0f : 0.0f}; }

  using Options = std::vector<GuiRowOption>;

  // ---- Controls (each with and without a style; options last)
  template <IsGuiRowOption... O>
  static void Label(const GUIContent& c, const GUIStyle& s, O... o) { LabelImpl(c, s, {o...}); }
  template <IsGuiRowOption... O>
  static void Label(const GUIContent& c, O... o) { LabelImpl(c, GUI::skin().label, {o...}); }
  template <IsGuiRowOption... O>
  static void Box(const GUIContent& c, const GUIStyle& s, O... o) { BoxImpl(c, s, {o...}); }
  template <IsGuiRowOption... O>
  static void Box(const GUIContent& c, O... o) { BoxImpl(c, GUI::skin().box, {o...}); }
  template <IsGuiRowOption... O>
  static bool Button(const GUIContent& c, const GUIStyle& s, O... o) { return ButtonImpl(c, s, {o...}); }
  template <IsGuiRowOption... O>
  static bool Button(const GUIContent& c, O... o) { return ButtonImpl(c, GUI::skin().button, {o...}); }
  template <IsGuiRowOption... O>
  static bool Toggle(bool v, const GUIContent& c, const GUIStyle& s, O... o) { return ToggleImpl(v, c, s, {o...}); }
  template <IsGuiRowOption... O>
  static bool Toggle(bool v, const GUIContent& c, O... o) { return ToggleImpl(v, c, GUI::skin().toggle, {o...}); }
  template <IsGuiRowOption... O>
  static std::string TextField(const std::string& t, int maxLength, const GUIStyle& s, O... o) {
    return TextFieldImpl(t, maxLength, s, {o...});
  }
  template <IsGuiRowOption... O>
  static std::string TextField(const std::string& t, int maxLength, O... o) {
    return TextFieldImpl(t, maxLength, GUI::skin().textField, {o...});
  }
  template <IsGuiRowOption... O>
  static std::string TextField(const std::string& t, const GUIStyle& s, O... o) {
    return TextFieldImpl(t, -1, s, {o...});
  }
  template <IsGuiRowOption... O>
  static std::string TextField(const std::string& t, O... o) {
    return TextFieldImpl(t, -1, GUI::skin().textField, {o...});
  }
  template <IsGuiRowOption... O>
  static std::string PasswordField(const std::string& t, char mask, int maxLength, O... o) {
    return PasswordFieldImpl(t, mask, maxLength, GUI::skin().textField, {o...});
  }
  template <IsGuiRowOption... O>
  static std::string PasswordField(const std::string& t, char mask, O... o) {
    return PasswordFieldImpl(t, mask, -1, GUI::skin().textField, {o...});
  }

  // ---- Space
  static void Space(float pixels);  // along the group's direction
  static void FlexibleSpace();      // takes what is left over

  // ---- Groups
  template <IsGuiRowOption... O>
  static void BeginHorizontal(const GUIStyle& s, O... o) { BeginGroupImpl(true, &s, {o...}); }
  template <IsGuiRowOption... O>
  static void BeginHorizontal(O... o) { BeginGroupImpl(true, nullptr, {o...}); }
  static void EndHorizontal();
  template <IsGuiRowOption... O>
  static void BeginVertical(const GUIStyle& s, O... o) { BeginGroupImpl(false, &s, {o...}); }
  template <IsGuiRowOption... O>
  static void BeginVertical(O... o) { BeginGroupImpl(false, nullptr, {o...}); }
  static void EndVertical();

  // A fixed screen area (relative to the enclosing window or group) laid out inside.
  static void BeginArea(const Rect& screenRect);
  static void BeginArea(const Rect& screenRect, const GUIContent& content, const GUIStyle& style = GUI::skin().box);
  static void EndArea();

  // A scroll view that takes the space its group gives it (it stretches both ways).
  template <IsGuiRowOption... O>
  static Vector2 BeginScrollView(Vector2 scrollPosition, O... o) {
    return BeginScrollViewImpl(scrollPosition, false, false, {o...});
  }
  template <IsGuiRowOption... O>
  static Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical, O... o) {
    return BeginScrollViewImpl(scrollPosition, alwaysShowHorizontal, alwaysShowVertical, {o...});
  }
  static void EndScrollView();

  // A window whose contents are laid out automatically inside its style's padding. It
  // keeps the size given; contents that do not fit are cut off.
  template <IsGuiRowOption... O>
  static Rect Window(int id, const Rect& screenRect, const GUI::WindowFunction& fn, const GUIContent& title, O... o) {
    return WindowImpl(id, screenRect, fn, title, GUI::skin().window, {o...});
  }
  template <IsGuiRowOption... O>
  static Rect Window(int id, const Rect& screenRect, const GUI::WindowFunction& fn, const GUIContent& title,
                     const GUIStyle& s, O... o) {
    return WindowImpl(id, screenRect, fn, title, s, {o...});
  }

 private:
  static void LabelImpl(const GUIContent&, const GUIStyle&, Options);
  static void BoxImpl(const GUIContent&, const GUIStyle&, Options);
  static bool ButtonImpl(const GUIContent&, const GUIStyle&, Options);
  static bool ToggleImpl(bool, const GUIContent&, const GUIStyle&, Options);
  static std::string TextFieldImpl(const std::string&, int, const GUIStyle&, Options);
  static std::string PasswordFieldImpl(const std::string&, char, int, const GUIStyle&, Options);
  static void BeginGroupImpl(bool horizontal, const GUIStyle*, Options);
  static Vector2 BeginScrollViewImpl(Vector2, bool, bool, Options);
  static Rect WindowImpl(int, const Rect&, const GUI::WindowFunction&, const GUIContent&, const GUIStyle&, Options);
};

// ---- The pass, as backends see it --------------------------------------------------

enum class GuiControlKind {
  Label, Box, Button, Toggle, TextField, PasswordField,
  Window,           // a window's background and title
  DragArea,         // where a window can be dragged (not drawn)
  ScrollView,       // a scroll view's frame (its viewport in `rect`)
  ScrollbarTrack,   // a scrollbar's track
  ScrollbarThumb,   // a scrollbar's thumb
  Tooltip,          // the tooltip of the hovered control
};
const char* GuiControlKindName(GuiControlKind kind);

enum class GuiStyleStateId { Normal, Hover, Active, Focused, OnNormal, OnHover, OnActive, OnFocused };
const GUIStyleState& StyleState(const GUIStyle& style, GuiStyleStateId state);

// One thing drawn in a pass, in drawing order.
struct GuiDrawItem {
  GuiControlKind kind = GuiControlKind::Label;
  std::uint64_t id = 0;      // the control's id (stable from pass to pass)
  int windowId = -1;         // the window it is in; -1: none
  Rect rect;                 // screen pixels, y down
  Rect clip;                 // what of it can be seen
  GUIContent content;        // as shown (a password masked)
  GUIStyle style;            // the style it was drawn with
  GuiStyleStateId state = GuiStyleStateId::Normal;  // which state of `style` shows
  Color backgroundTint = Color::white;   // GUI.color x GUI.backgroundColor
  Color contentTint = Color::white;      // GUI.color x GUI.contentColor
  bool on = false;           // a toggle's value
  bool hovered = false, active = false, focused = false;
  std::string value;         // a toggle: "true"/"false"; a text field: its text; else empty
  int caret = -1;            // a focused text field: byte offset of the caret; else -1
};

// A snapshot of what the backend saw happen since the previous pass, in order.
struct GuiInputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, Text, Key };
  Kind kind = Kind::PointerMove;
  Vector2 position;     // pointer events, GUI space (y down)
  float wheel = 0;      // Wheel: positive scrolls up
  std::string text;     // Text: typed text (UTF-8); Key: a key name
};

class GuiBackend {
 public:
  virtual ~GuiBackend() = default;
  virtual const char* Name() const = 0;
  // Start of a pass: the screen size in pixels, and the input since the last pass
  // (appended to `events`).
  virtual Vector2 ScreenSize() = 0;
  virtual void CollectInput(std::vector<GuiInputEvent>& events) = 0;
  // End of a pass: everything drawn, in order (windows after the rest, front last).
  virtual void Present(const std::vector<GuiDrawItem>& items) = 0;
};

class Gui {
 public:
  // ---- Backend (explicit; see banner). The backend must outlive its installation.
  static void Install(GuiBackend& backend);
  static void Uninstall();
  static GuiBackend* Backend();
  static bool InPass();
  // Screen size in pixels of the pass running, else of the last one (0 x 0 before any).
  static Vector2 ScreenSize();

  // ---- Pass control (what the World systems call; tests may drive passes directly)
  static void BeginPass();
  static void EndPass();

  // ---- Injected input (GUI space: y down), seen by the next pass
  static void InjectPointerDown(Vector2 position);
  static void InjectPointerMove(Vector2 position);
  static void InjectPointerUp(Vector2 position);
  static void InjectWheel(float delta);
  static void InjectText(const std::string& text);
  static void InjectKey(const std::string& name);  // "backspace", "return", "escape", ...

  // ---- Scripted actions for the next pass (by label, whatever the pointer does)
  // The occurrence-th (from 0) Button or Toggle whose text is `label` reports a click.
  static void ScriptPress(const std::string& label, int occurrence = 0);
  // The occurrence-th Toggle labelled `label` returns `value`.
  static void ScriptToggle(const std::string& label, bool value, int occurrence = 0);
  // The index-th text field of the pass (in call order, from 0) gets the keyboard focus
  // and `text` typed into it (so its length limit applies).
  static void ScriptType(int fieldIndex, const std::string& text);
  // Actions that found no control in the pass they were meant for are dropped with a
  // warning; this says how many are still waiting.
  static size_t PendingScriptCount();

  // ---- Overlays: engine tools drawn at the end of every pass, over the app's GUI
  // (e.g. the gallery chooser). Same name again replaces.
  static void AddOverlay(const std::string& name, std::function<void()> draw);
  static void RemoveOverlay(const std::string& name);

  // ---- The previous pass (what was last presented)
  static const std::vector<GuiDrawItem>& LastPass();
  // The control a press at `position` would reach (nullptr: none), by the hit-test rules
  // of the banner.
  static const GuiDrawItem* ControlAt(Vector2 position);
  // Whether a press at `position` belongs to the GUI rather than to the scene under it:
  // ControlAt finds something there, or a box of the pass is drawn there (a box takes no
  // click of its own, but it hides what lies under it).
  static bool Covers(Vector2 position);
};

}  // namespace engine
