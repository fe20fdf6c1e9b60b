/*
 * Runs an immediate-mode GUI: between BeginPass and EndPass the application calls GUI and GuiRows
 * functions, each control appends a draw item to the layer of its window, and EndPass joins the
 * layers, hands them to the backend and keeps them. Input is handled before a pass starts, by
 * testing the pointer against the items kept from the pass before, so a control reacts one pass
 * after it was drawn. What links the two passes is the id hashed from window, kind, text and
 * repeat count, which needs the same controls in the same order. Row controls are added with an
 * empty rectangle and get their place when the container around them closes and its layout tree is
 * resolved. All state sits in the one GuiState, with PassState as the part replaced at every
 * BeginPass.
 */
#include "engine/base/AsciiText.h"
#include "engine/gui/Gui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/gui/GuiFont.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kWheelPixels = 40.0f;  // one wheel step scrolls this far
constexpr int kOverlayLayer = -2;      // window id of the overlay layer
// A thumb is not made shorter than this by long content, though a track that is itself shorter
// still limits it.
constexpr float kMinThumb = 16.0f;

[[noreturn]] void GuiAssert(const std::string& message) {
  // The process ends here, so the message must reach standard error whatever the log says.
  Debug::SetEchoToStderr(true);
  Debug::LogAssertion(message);
  std::abort();
}

// ---- Small helpers -----------------------------------------------------------------

std::uint64_t Fnv(std::string_view s, std::uint64_t h = 1469598103934665603ull) {
  // The start value h lets a hash be continued: Fnv("vthumb", id) mixes the name into a scroll
  // view's id, which gives each scrollbar part an id of its own that is the same in every pass.
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Rectangles that do not meet give a size of zero, not a negative one: x ranges 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and a width of max(0, -10) = 0. Nested clips rely on this.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clip counts as well as the rectangle, so the part of a control scrolled out of its view
// takes no pointer input.
bool Hits(const GuiDrawItem& item, Vector2 p) { return item.rect.Contains(p) && item.clip.Contains(p); }

// UTF-16 units of the UTF-8 character starting with byte c, and its byte length.
void CharInfo(unsigned char c, size_t& bytes, int& units) {
  // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A four-byte
  // character lies above U+FFFF and takes a surrogate pair in UTF-16, hence two units.
  // Continuation bytes are not checked here.
  if (c < 0x80) {
    bytes = 1, units = 1;
  } else if ((c >> 5) == 0x6) {
    bytes = 2, units = 1;
  } else if ((c >> 4) == 0xE) {
    bytes = 3, units = 1;
  } else if ((c >> 3) == 0x1E) {
    bytes = 4, units = 2;
  } else {
    bytes = 1, units = 1;  // a stray byte counts as one character
  }
}

int Utf16Length(std::string_view s) {
  int n = 0;
  // Only first bytes are read, so a character cut off at the end of the text moves i past the size
  // and simply ends the loop.
  for (size_t i = 0; i < s.size();) {
    size_t b;
    int u;
    CharInfo(static_cast<unsigned char>(s[i]), b, u);
    i += b;
    n += u;
  }
  return n;
}

// The longest prefix of s within `units` UTF-16 units, never splitting a character.
std::string_view CutToUnits(std::string_view s, int units) {
  int n = 0;
  size_t i = 0;
  while (i < s.size()) {
    size_t b;
    int u;
    CharInfo(static_cast<unsigned char>(s[i]), b, u);
    // A character that does not fit whole ends the prefix. With units = 2, an "a" followed by a
    // four-byte character gives n = 1, then 1 + 2 > 2, and the result is "a".
    if (n + u > units) break;
    n += u;
    // The step is limited to the text's size because a truncated last character announces more
    // bytes than there are.
    i = std::min(s.size(), i + b);
  }
  return s.substr(0, i);
}

void PopLastChar(std::string& s) {
  if (s.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the first byte of the last character, so a
  // two-byte character goes as a whole. A base letter with a separate combining accent is two
  // characters here and loses the accent first.
  size_t i = s.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  s.resize(i);
}

// Counts the bytes that are not continuation bytes, which is one per code point. FieldAt uses it
// for the number of mask characters, so a four-byte character shows one mask character although it
// counts as two units against a length limit.
int CharCount(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// ---- The default skin's pictures -----------------------------------------------------

std::shared_ptr<Texture2D> Frame(Color fill, Color edge, int size = 8) {
  auto t = std::make_shared<Texture2D>(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The edge is one pixel wide, which lies within the two-pixel border the default skin gives
      // the styles that use these pictures.
      bool onEdge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      t->SetPixel(x, y, onEdge ? edge : fill);
    }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> CheckBox(Color fill, Color edge, bool checked) {
  constexpr int n = 16;
  auto t = std::make_shared<Texture2D>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The box sits 2 pixels in from the picture's edge; rows are stored bottom first.
      bool inBox = x >= 2 && x <= 13 && y >= 2 && y <= 13;
      bool onEdge = inBox && (x == 2 || x == 13 || y == 2 || y == 13);
      Color c = Color::clear;
      if (inBox) c = onEdge ? edge : fill;
      // The mark is the inner square from 5 to 10 in both directions, painted over the fill, so a
      // ring of fill stays visible between it and the edge drawn at 2 and 13.
      if (checked && x >= 5 && x <= 10 && y >= 5 && y <= 10) c = Color(0.85f, 0.9f, 1.0f, 1.0f);
      t->SetPixel(x, y, c);
    }
  t->Apply();
  return t;
}

// ---- Layout --------------------------------------------------------------------------

struct AxisReq {
  // What a node asks for along one axis: the size it prefers, the least it may shrink to and the
  // most it may grow to. Without a maximum the last is infinite.
  float pref = 0, lo = 0, hi = kInf;
  // Whether the node takes part when there is room left over. A node without it keeps its base
  // size in a group that is larger than needed.
  bool stretch = false;
  // The minimum is applied first and the maximum last, so the maximum wins when they conflict:
  // pref 50, lo 80, hi 60 gives 60.
  float Base() const { return std::min(std::max(pref, lo), hi); }
};

// One element of a layout tree. The nodes of all trees lie in PassState::nodes and refer to each
// other by index, because adding a node can move the whole vector and would leave pointers
// dangling.
struct LayoutNode {
  enum class Type { Leaf, Horizontal, Vertical, Scroll, Space, Flexible };
  Type type = Type::Leaf;
  int parent = -1;
  std::vector<int> children;
  AxisReq w, h;
  RectOffset margin, padding;
  // A wrapped leaf's height follows its width; these options are applied again then.
  bool wrap = false;
  // A minimum or fixed height of -1 means that none was given. Zero is a real value here.
  float minHOpt = -1, maxHOpt = kInf, fixedHOpt = -1;
  // Options given to a group or scroll view.
  float fixedW = -1, fixedH = -1, minW = -1, maxW = kInf, minH = -1, maxH = kInf;
  // -1 leaves the choice to the group's default, 0 forbids stretching and 1 asks for it.
  int stretchWOpt = -1, stretchHOpt = -1;
  int layer = 0;
  // An index into the items of this node's layer, or -1 for nodes that draw nothing, such as
  // spaces and groups without a background.
  int item = -1;  // drawn item of a leaf or a styled group
  // Scroll view
  std::uint64_t scrollId = 0;
  bool alwaysH = false, alwaysV = false;
  Vector2 scroll;
  int scrollItems[5] = {-1, -1, -1, -1, -1};  // frame, v track, v thumb, h track, h thumb
  // Result
  float width = 0, height = 0;
  Rect rect;  // root-local
};

// One layout tree and the screen area it fills. A container gets at most one, and its positions
// are worked out relative to origin.
struct LayoutRoot {
  int node = -1;
  Vector2 origin;  // screen position of the root's content rect
  Vector2 size;
  Rect clip;
  std::vector<int> stack;  // open groups, root first
  // Set by ResolveRoot so that a tree is laid out once.
  bool resolved = false;
};

// ---- Pass and persistent state -------------------------------------------------------

struct Layer {
  // -1 is the base layer, which belongs to no window. Ids from 0 up are windows.
  int windowId = -1;
  std::vector<GuiDrawItem> items;
  // Runs parallel to items: 1 marks an item EndPass leaves out. Hidden scrollbars are marked
  // instead of erased, because layout nodes hold item indices that erasing would shift.
  std::vector<char> dropped;
};

// An entry of the stack of open coordinate spaces. Controls take their origin, clip, layer and
// window from the top entry, so each Begin call pushes one for what follows and its End call pops
// it.
struct Container {
  enum class Kind { Screen, Window, Group, ScrollView, Area };
  Kind kind = Kind::Screen;
  Vector2 origin;  // screen position of local (0, 0)
  Rect clip;       // screen
  Vector2 size;    // of its own rect (for an implicit layout)
  // An index into PassState::layers, not a window id.
  int layer = 0;
  int windowId = -1;
  // An index into PassState::roots, or -1 while no row control has been used in this container.
  int root = -1;
  Rect screenRect;      // the container's own rect on screen
  RectOffset padding;   // kept free around an implicit layout (a window's style padding)
};

struct Edit {
  // Tells key names from typed text, so that the typed word "backspace" is inserted and not taken
  // for the key.
  bool isKey = false;
  std::string text;  // inserted text, or a key name
};

// A scripted action aimed at a control by what it is and not where it is: presses and toggles
// match by label and occurrence, typing matches by field index.
struct ScriptAction {
  enum class Kind { Press, Toggle, Type } kind = Kind::Press;
  std::string label;
  int occurrence = 0;
  bool value = false;
  int fieldIndex = 0;
  std::string text;
  // Set when a control takes the action. It keeps a second control from taking it too, and EndPass
  // warns about actions where it is still false.
  bool consumed = false;
};

// Kept from pass to pass under the scroll view's id. The sizes let a row scroll view limit its
// position before the content of the new pass is known.
struct ScrollState {
  Vector2 viewSize;
  Vector2 contentSize;
  Vector2 pending;  // scroll delta from input, applied at the next BeginScrollView
};

// What input handling must know about a scrollbar. PlaceScrollbars stores the same record under
// the id of the track and of the thumb, and BeginPass moves the records to lastThumbs.
struct ThumbInfo {
  std::uint64_t scrollId = 0;
  int axis = 1;          // 0 x, 1 y
  float pixelsPerPixel = 0;  // content pixels per pixel of thumb movement
  float page = 0;            // a click on the track scrolls this far
  float thumbCenter = 0;     // screen coordinate along the axis
};

struct PassState {
  bool active = false;
  Vector2 screen;
  std::vector<Layer> layers;
  std::vector<Container> containers;
  std::vector<LayoutNode> nodes;
  std::vector<LayoutRoot> roots;
  // Restarts empty in each pass, so the nth control with the same key gets the same number, and
  // with it the same id, every time.
  std::unordered_map<std::string, int> occurrences;  // (window, kind, text) -> count
  // Counts buttons and toggles together and across windows, unlike occurrences. It gives the
  // occurrence number that scripted presses and toggles refer to.
  std::unordered_map<std::string, int> labelUses;    // Button/Toggle label -> count
  std::vector<int> windowsSeen;
  int textFields = 0;
  std::map<std::uint64_t, ThumbInfo> thumbs;
};

struct GuiState {
  GuiBackend* backend = nullptr;
  PassState pass;
  // The items of the last finished pass, in drawing order. All hit testing runs on them, since the
  // rectangles of a running pass are not complete until its containers close.
  std::vector<GuiDrawItem> last;
  std::map<std::uint64_t, ThumbInfo> lastThumbs;
  // Interaction
  Vector2 pointer{-1e9f, -1e9f};
  bool pointerDown = false;
  // The button or toggle the pointer went down on, until the pointer is released; 0 when there is
  // none.
  std::uint64_t activeId = 0;
  // The field that receives typing; 0 when there is none.
  std::uint64_t focusId = 0;
  std::uint64_t hoverId = 0;
  std::string hoverTooltip;
  int dragWindow = -2;  // window being dragged (-2: none)
  Vector2 dragLast;
  std::uint64_t dragThumb = 0;
  Vector2 thumbLast;
  // Ids of controls whose press and release both hit them. The control takes its id out when it is
  // called in the pass.
  std::vector<std::uint64_t> clicked;
  std::map<std::uint64_t, std::vector<Edit>> edits;
  // Ids stay here when their window is not drawn, so a window that comes back keeps its depth.
  std::vector<int> windowOrder;  // back to front
  // Drag distance not yet applied, by window id. WindowImpl adds it to the rectangle it is given
  // and removes the entry.
  std::map<int, Vector2> windowMoves;
  std::map<std::uint64_t, ScrollState> scrolls;
  std::vector<GuiInputEvent> injected;
  std::vector<ScriptAction> queuedScripts;  // for the next pass
  std::vector<ScriptAction> scripts;        // for this pass
  std::vector<std::pair<std::string, std::function<void()>>> overlays;
  GUISkin skin = GUISkin::MakeDefault();
};

GuiState& G() {
  static GuiState* s = new GuiState();  // kept: styles hold textures used until exit
  return *s;
}

PassState& P() { return G().pass; }

void ResetAll() {
  auto& g = G();
  // Uninstall must come first: it ends a running pass and removes the two world systems, and it
  // does neither once the backend pointer has been cleared.
  if (g.backend) Gui::Uninstall();
  g = GuiState();
  GUI::color = GUI::backgroundColor = GUI::contentColor = Color::white;
}

GL_STATIC_RESET([] { ResetAll(); });

// ---- Hit testing over the last pass --------------------------------------------------

bool IsInteractive(GuiControlKind k) {
  switch (k) {
    case GuiControlKind::Button:
    case GuiControlKind::Toggle:
    case GuiControlKind::TextField:
    case GuiControlKind::PasswordField:
    case GuiControlKind::DragArea:
    case GuiControlKind::ScrollbarThumb:
    case GuiControlKind::ScrollbarTrack:
      return true;
    default:
      return false;
  }
}

// Front layer first; within a layer the first-drawn interactive control; a window's
// own background blocks what lies under it.
const GuiDrawItem* HitTest(const std::vector<GuiDrawItem>& items, Vector2 p) {
  // Relies on the items of one layer lying next to each other, as EndPass writes them. Each round
  // takes the run of equal window ids that ends at `end`, starting with the front layer.
  size_t end = items.size();
  while (end > 0) {
    size_t begin = end;
    const int layer = items[end - 1].windowId;
    while (begin > 0 && items[begin - 1].windowId == layer) --begin;
    const GuiDrawItem* window = nullptr;
    for (size_t i = begin; i < end; ++i) {
      const auto& it = items[i];
      if (it.kind == GuiControlKind::Window) {
        // The background is only remembered at this point, because a control of the same window
        // must win over it even though the background is drawn first.
        if (!window && Hits(it, p)) window = &it;
        continue;
      }
      // Since the first control drawn wins, a button drawn before GUI.DragWindow still gets its
      // clicks under a drag area that covers the whole window. Labels and boxes are passed over
      // and do not stop the search.
      if (IsInteractive(it.kind) && Hits(it, p)) return &it;
    }
    if (window) return window;
    end = begin;
  }
  return nullptr;
}

// Gives null when the control was not drawn in the last pass, for example because it disappeared
// while it was being pressed.
const GuiDrawItem* FindLast(std::uint64_t id) {
  for (const auto& it : G().last)
    if (it.id == id) return &it;
  return nullptr;
}

// Also accepts a window that has not been drawn yet: the id is put in the order now and has an
// effect once that window appears in a pass.
void BringToFront(int windowId) {
  auto& order = G().windowOrder;
  std::erase(order, windowId);
  order.push_back(windowId);
}

// Turns the events into results the controls pick up during the pass: clicks, edits, window moves
// and scroll distances. Events are taken in order, so a press that moves the focus decides where
// text later in the same batch goes.
void ProcessInput(std::vector<GuiInputEvent>& events) {
  auto& g = G();
  g.clicked.clear();
  g.edits.clear();
  for (const auto& e : events) {
    switch (e.kind) {
      case GuiInputEvent::Kind::PointerDown: {
        g.pointer = e.position;
        g.pointerDown = true;
        const GuiDrawItem* hit = HitTest(g.last, e.position);
        // The base layer and the overlay layer have negative ids and do not take part in the
        // window order.
        if (hit && hit->windowId >= 0) BringToFront(hit->windowId);
        const bool onField =
            hit && (hit->kind == GuiControlKind::TextField || hit->kind == GuiControlKind::PasswordField);
        // Every press sets the focus anew, so pressing anything but a field takes it away.
        g.focusId = onField ? hit->id : 0;
        g.activeId = 0;
        if (!hit) break;
        switch (hit->kind) {
          case GuiControlKind::Button:
          case GuiControlKind::Toggle:
            // Pressing only marks the control. The click is decided at PointerUp.
            g.activeId = hit->id;
            break;
          case GuiControlKind::DragArea:
            g.dragWindow = hit->windowId;
            g.dragLast = e.position;
            break;
          case GuiControlKind::ScrollbarThumb:
            g.dragThumb = hit->id;
            g.thumbLast = e.position;
            break;
          case GuiControlKind::ScrollbarTrack: {
            auto it = g.lastThumbs.find(hit->id);
            if (it != g.lastThumbs.end()) {
              const float at = it->second.axis == 0 ? e.position.x : e.position.y;
              // The side of the thumb's centre that was pressed gives the direction. With the
              // centre at 50, a press at 120 adds one page, which is the length of the view, and a
              // press at 20 subtracts one.
              const float dir = at < it->second.thumbCenter ? -1.0f : 1.0f;
              Vector2& pending = g.scrolls[it->second.scrollId].pending;
              (it->second.axis == 0 ? pending.x : pending.y) += dir * it->second.page;
            }
            break;
          }
          default:
            break;
        }
        break;
      }
      case GuiInputEvent::Kind::PointerMove:
        if (g.dragWindow >= 0 && g.pointerDown) {
          // Steps are added up, so several moves within one batch are all kept until the window is
          // next drawn.
          g.windowMoves[g.dragWindow] += e.position - g.dragLast;
          g.dragLast = e.position;
        }
        if (g.dragThumb && g.pointerDown) {
          auto it = g.lastThumbs.find(g.dragThumb);
          if (it != g.lastThumbs.end()) {
            const Vector2 d = e.position - g.thumbLast;
            Vector2& pending = g.scrolls[it->second.scrollId].pending;
            if (it->second.axis == 0)
              pending.x += d.x * it->second.pixelsPerPixel;
            else
              pending.y += d.y * it->second.pixelsPerPixel;
          }
          g.thumbLast = e.position;
        }
        g.pointer = e.position;
        break;
      case GuiInputEvent::Kind::PointerUp:
        g.pointer = e.position;
        if (g.activeId) {
          const GuiDrawItem* item = FindLast(g.activeId);
          // The release must hit the pressed control again, so sliding off before letting go
          // cancels the click.
          if (item && Hits(*item, e.position)) g.clicked.push_back(g.activeId);
        }
        // Adds the stretch between the last move event and the release, which no PointerMove has
        // reported.
        if (g.dragWindow >= 0) g.windowMoves[g.dragWindow] += e.position - g.dragLast;
        g.activeId = 0;
        g.dragWindow = -2;
        g.dragThumb = 0;
        g.pointerDown = false;
        break;
      case GuiInputEvent::Kind::Wheel: {
        // The innermost scroll view under the pointer: the last one drawn that holds it.
        const GuiDrawItem* view = nullptr;
        // The scroll view must lie in the same layer as the front item under the pointer, so the
        // wheel does not scroll a view hidden behind a window. When nothing is hit, a view in any
        // layer will do.
        const GuiDrawItem* top = HitTest(g.last, g.pointer);
        for (const auto& it : g.last)
          if (it.kind == GuiControlKind::ScrollView && Hits(it, g.pointer) && (!top || top->windowId == it.windowId))
            view = &it;
        // A positive wheel step moves towards the start of the content: +1 takes 40 pixels off the
        // position. The sum is not limited here, but when the view is next begun.
        if (view) g.scrolls[view->id].pending.y -= e.wheel * kWheelPixels;
        break;
      }
      case GuiInputEvent::Kind::Text:
        // Text that arrives while no field has the focus is dropped.
        if (g.focusId) g.edits[g.focusId].push_back({false, e.text});
        break;
      case GuiInputEvent::Kind::Key:
        if (g.focusId) g.edits[g.focusId].push_back({true, e.text});
        // The focus goes after the key has been queued, so the field still gets what was typed
        // before it in this batch, and text that follows is dropped.
        if (e.text == "escape") g.focusId = 0;
        break;
    }
  }
  // The pointer starts at -1e9 in both directions, which stands for "no pointer event yet", so
  // nothing is hovered before the first one.
  const GuiDrawItem* hover = g.pointer.x > -1e8f ? HitTest(g.last, g.pointer) : nullptr;
  g.hoverId = hover && IsInteractive(hover->kind) ? hover->id : 0;
  // HitTest returns interactive controls and window backgrounds, so those are what a tooltip can
  // come from.
  g.hoverTooltip = hover ? hover->content.tooltip : std::string();
}

// ---- Building the pass ---------------------------------------------------------------

void RequirePass(const char* call) {
  // Without a backend no assertion is raised. The callers then see that no pass is active and
  // return their input unchanged, or false for a button, so GUI code can run without a screen.
  if (!P().active && G().backend) GuiAssert(std::string(call) + " is valid only inside the GUI pass (OnGuiPass)");
}

// The reference lasts only until the container stack changes, and the stack is empty before the
// first pass.
Container& Top() { return P().containers.back(); }

// Finds the window's layer or adds one. Layers are not removed during a pass, so an index stays
// good until its end.
int LayerIndex(int windowId) {
  auto& layers = P().layers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].windowId == windowId) return static_cast<int>(i);
  layers.push_back({windowId, {}, {}});
  return static_cast<int>(layers.size() - 1);
}

// The second "OK" button of window 3 hashes the parts 3, Button, OK and 1. Each call raises the
// count, so a control must ask for its id exactly once per pass. A changed label gives a new id,
// and hover, press and focus do not carry over to it.
std::uint64_t MakeId(int windowId, GuiControlKind kind, const std::string& text) {
  std::string key = std::to_string(windowId) + '\x1f' + GuiControlKindName(kind) + '\x1f' + text;
  int n = P().occurrences[key]++;
  return Fnv(key + '\x1f' + std::to_string(n));
}

// Being pressed outranks having the focus, which outranks being hovered. `on` chooses between the
// two sets of looks.
GuiStyleStateId PickState(bool on, bool hovered, bool active, bool focused) {
  if (on) {
    if (active) return GuiStyleStateId::OnActive;
    if (focused) return GuiStyleStateId::OnFocused;
    if (hovered) return GuiStyleStateId::OnHover;
    return GuiStyleStateId::OnNormal;
  }
  if (active) return GuiStyleStateId::Active;
  if (focused) return GuiStyleStateId::Focused;
  if (hovered) return GuiStyleStateId::Hover;
  return GuiStyleStateId::Normal;
}

// Appends an item to the current container's layer; returns its index there.
int AddItem(GuiControlKind kind, std::uint64_t id, const Rect& screenRect, const GUIContent& content,
            const GUIStyle& style) {
  auto& g = G();
  Container& c = Top();
  Layer& layer = P().layers[static_cast<size_t>(c.layer)];
  GuiDrawItem item;
  item.kind = kind;
  item.id = id;
  // Window, clip, tints and style are copied at the time of the call, so a colour or skin changed
  // later in the pass leaves earlier items as they were.
  item.windowId = c.windowId;
  item.rect = screenRect;
  item.clip = c.clip;
  item.content = content;
  item.style = style;
  item.backgroundTint = GUI::color * GUI::backgroundColor;
  item.contentTint = GUI::color * GUI::contentColor;
  // While a button or toggle is held down, no other control looks hovered. An id of 0 stands for
  // no control and matches none of the three states.
  item.hovered = id && id == g.hoverId && (!g.activeId || g.activeId == id);
  item.active = id && id == g.activeId;
  item.focused = id && id == g.focusId;
  item.state = PickState(false, item.hovered, item.active, item.focused);
  layer.items.push_back(std::move(item));
  // The flag must be added together with the item, as both vectors share their indices.
  layer.dropped.push_back(0);
  return static_cast<int>(layer.items.size() - 1);
}

GuiDrawItem& ItemAt(int layer, int index) {
  return P().layers[static_cast<size_t>(layer)].items[static_cast<size_t>(index)];
}

// The id is removed when it is found, so one click is answered once.
bool TakeClick(std::uint64_t id) {
  auto& c = G().clicked;
  auto it = std::find(c.begin(), c.end(), id);
  if (it == c.end()) return false;
  c.erase(it);
  return true;
}

// A scripted press or toggle meant for this labelled control.
ScriptAction* TakeScript(ScriptAction::Kind kind, const std::string& label, int occurrence) {
  // The pointer returned points into the script list, which must not change while it is in use.
  for (auto& s : G().scripts)
    if (!s.consumed && s.kind == kind && s.label == label && s.occurrence == occurrence) {
      s.consumed = true;
      return &s;
    }
  return nullptr;
}

// Applies typing to a field's text; returns whether anything changed.
bool ApplyEdits(std::uint64_t id, std::string& text, int maxLength) {
  auto& g = G();
  auto it = g.edits.find(id);
  if (it == g.edits.end()) return false;
  for (const Edit& e : it->second) {
    if (!e.isKey) {
      std::string_view add = e.text;
      // The room left is worked out again for each edit: with a limit of 5 and "abc" in the field,
      // two units still fit. A negative limit means no limit.
      if (maxLength >= 0) add = CutToUnits(add, std::max(0, maxLength - Utf16Length(text)));
      // Edits work at the end of the text: typing appends and backspace takes the last character.
      // Other key names change nothing.
      text += add;
    } else if (e.text == "backspace") {
      PopLastChar(text);
    }
  }
  g.edits.erase(it);
  // The text the application passed in may itself be longer than the limit, so the result is cut
  // once more after the edits.
  if (maxLength >= 0 && Utf16Length(text) > maxLength) text = std::string(CutToUnits(text, maxLength));
  return true;
}

// ---- Layout building ------------------------------------------------------------------

// Gives container `c` a vertical layout root filling `origin` + `size`.
void OpenLayoutRoot(Container& c, Vector2 origin, Vector2 size) {
  auto& p = P();
  LayoutRoot r;
  r.origin = origin;
  r.size = size;
  // The clip is copied here, so the container's clip must be final before its root is opened.
  r.clip = c.clip;
  LayoutNode root;
  root.type = LayoutNode::Type::Vertical;
  root.layer = c.layer;
  p.nodes.push_back(root);
  r.node = static_cast<int>(p.nodes.size() - 1);
  r.stack.push_back(r.node);
  p.roots.push_back(r);
  c.root = static_cast<int>(p.roots.size() - 1);
}

LayoutRoot& CurrentRoot() {
  Container& c = Top();
  // The root is opened by the first row call in a container, so containers that place everything
  // by rectangle get no layout tree. The area is the container's own, less its padding.
  if (c.root < 0) {
    const Rect content = c.padding.Remove(Rect(0, 0, c.size.x, c.size.y));
    OpenLayoutRoot(c, c.origin + content.position(), content.size());
  }
  return P().roots[static_cast<size_t>(c.root)];
}

int AddNode(LayoutNode node) {
  auto& p = P();
  // CurrentRoot must run before the node is added, because it may itself add the root node that
  // becomes the parent.
  LayoutRoot& r = CurrentRoot();
  node.parent = r.stack.back();
  node.layer = Top().layer;
  // Adding can move all nodes, so every LayoutNode reference taken earlier is invalid after this.
  // Callers get an index for that reason.
  p.nodes.push_back(std::move(node));
  const int index = static_cast<int>(p.nodes.size() - 1);
  p.nodes[static_cast<size_t>(p.nodes[static_cast<size_t>(index)].parent)].children.push_back(index);
  return index;
}

bool ParentIsHorizontal() {
  LayoutRoot& r = CurrentRoot();
  return P().nodes[static_cast<size_t>(r.stack.back())].type == LayoutNode::Type::Horizontal;
}

// Options as plain values: -1 means not given, except for the maximums, where infinity has that
// meaning.
struct Opts {
  float fixedW = -1, fixedH = -1, minW = -1, maxW = kInf, minH = -1, maxH = kInf;
  int stretchW = -1, stretchH = -1;
};

Opts ReadOptions(const GuiRows::Options& options) {
  using T = GuiRowOption::Type;
  Opts o;
  // When the same option is given twice, the later one counts.
  for (const auto& opt : options) {
    switch (opt.type) {
      case T::FixedWidth: o.fixedW = opt.value; break;
      case T::FixedHeight: o.fixedH = opt.value; break;
      case T::MinWidth: o.minW = opt.value; break;
      case T::MaxWidth: o.maxW = opt.value; break;
      case T::MinHeight: o.minH = opt.value; break;
      case T::MaxHeight: o.maxH = opt.value; break;
      case T::StretchWidth: o.stretchW = opt.value != 0 ? 1 : 0; break;
      case T::StretchHeight: o.stretchH = opt.value != 0 ? 1 : 0; break;
    }
  }
  return o;
}

// A request from content size, style and options. `lowDefault`: the size it may shrink
// to without an option (its preferred size, or 0 for wrapped text).
AxisReq MakeReq(float pref, float lowDefault, float fixedStyle, bool stretchStyle, float fixedOpt, float minOpt,
                float maxOpt, int stretchOpt) {
  AxisReq a;
  a.pref = pref;
  // A minimum given as an option replaces the default even when it is smaller, which allows a
  // control to shrink below its preferred size.
  a.lo = minOpt >= 0 ? minOpt : lowDefault;
  a.hi = maxOpt;
  a.stretch = stretchOpt >= 0 ? stretchOpt == 1 : stretchStyle;
  // An option beats the style. For the style 0 means "no fixed size", while an option of 0 really
  // makes the size zero.
  float fixed = fixedOpt >= 0 ? fixedOpt : (fixedStyle > 0 ? fixedStyle : -1);
  if (fixed >= 0) {
    // A fixed size overrides minimum, maximum and stretching by making all three numbers equal.
    a.pref = a.lo = a.hi = fixed;
    a.stretch = false;
  }
  // The maximum wins over the minimum: a label 120 wide with a maximum of 90 gets lo = 90 and a
  // base size of 90. It also keeps lo <= hi, which the std::clamp calls of the layout need.
  if (a.lo > a.hi) a.lo = a.hi;
  return a;
}

// A layout leaf for an item already added; returns the node.
int AddLeaf(int item, const GUIContent& content, const GUIStyle& style, const GuiRows::Options& options) {
  LayoutNode n;
  n.type = LayoutNode::Type::Leaf;
  n.item = item;
  n.margin = style.margin;
  const Opts o = ReadOptions(options);
  const Vector2 size = style.CalcSize(content);
  // With a fixed width there is nothing for the layout to decide, so the height is not worked out
  // a second time from the width.
  n.wrap = style.wordWrap && o.fixedW < 0 && style.fixedWidth <= 0;
  // Text that wraps may be narrowed down to nothing, and this lets a row take the missing room
  // from it first. Other content keeps its preferred width as its minimum.
  n.w = MakeReq(size.x, n.wrap ? 0.0f : size.x, style.fixedWidth, style.stretchWidth, o.fixedW, o.minW, o.maxW,
                o.stretchW);
  n.h = MakeReq(size.y, size.y, style.fixedHeight, style.stretchHeight, o.fixedH, o.minH, o.maxH, o.stretchH);
  // The height options are stored because Measure builds the height request again once it knows
  // the width of a wrapped leaf.
  n.minHOpt = o.minH;
  n.maxHOpt = o.maxH;
  n.fixedHOpt = o.fixedH >= 0 ? o.fixedH : (style.fixedHeight > 0 ? style.fixedHeight : -1);
  return AddNode(std::move(n));
}

// ---- Layout resolution ----------------------------------------------------------------

LayoutNode& N(int i) { return P().nodes[static_cast<size_t>(i)]; }

// True for x in a horizontal group and for y in a vertical one, the direction in which children
// follow each other.
bool IsAlong(const LayoutNode& group, int axis) {
  return (group.type == LayoutNode::Type::Horizontal) == (axis == 0);
}

float MarginStart(const LayoutNode& n, int axis) { return static_cast<float>(axis == 0 ? n.margin.left : n.margin.top); }
float MarginEnd(const LayoutNode& n, int axis) { return static_cast<float>(axis == 0 ? n.margin.right : n.margin.bottom); }

// Margins of neighbours do not add up; the larger one counts. Two children with margins of 4 and
// 10 on both sides give 4 + max(4, 10) + 10 = 24. Place steps through the children by the same
// rule, and the two must agree or the children would not end where the group does.
float Gaps(const LayoutNode& group, int axis) {
  float g = 0;
  const auto& ch = group.children;
  for (size_t i = 0; i < ch.size(); ++i) {
    const LayoutNode& c = N(ch[i]);
    g += i == 0 ? MarginStart(c, axis) : std::max(MarginEnd(N(ch[i - 1]), axis), MarginStart(c, axis));
  }
  if (!ch.empty()) g += MarginEnd(N(ch.back()), axis);
  return g;
}

// Sizes along an axis. Each starts at its base; room left over raises the smallest of
// those that stretch first (so equal stretchers end equal), up to their maximum; room
// missing lowers the largest of those that may shrink first, down to their minimum.
std::vector<float> Distribute(const std::vector<AxisReq>& reqs, float avail) {
  const size_t n = reqs.size();
  std::vector<float> base(n);
  float total = 0;
  // Bases of 20 and 50 that both stretch into 100 end at 50 each. Into 90 they end at 40 and 50,
  // because the smaller one is raised first.
  for (size_t i = 0; i < n; ++i) total += base[i] = reqs[i].Base();
  // Differences this small are rounding, and moving sizes for them would gain nothing.
  if (std::fabs(avail - total) < 0.01f) return base;
  const bool grow = avail > total;
  auto movable = [&](size_t i) {
    // Growing needs the stretch flag and room below the maximum. Shrinking needs room above the
    // minimum, and applies to nodes that stretch or whose minimum lies below their preferred size.
    return grow ? reqs[i].stretch && base[i] < reqs[i].hi
                : base[i] > reqs[i].lo && (reqs[i].stretch || reqs[i].lo < reqs[i].pref);
  };
  // The level T every movable size is brought towards, found by bisection.
  auto sizeAt = [&](size_t i, float level) {
    // Whatever cannot move keeps its base at every level, so sum() covers all children and can be
    // compared with the room available.
    if (!movable(i)) return base[i];
    return grow ? std::clamp(level, base[i], reqs[i].hi) : std::clamp(level, reqs[i].lo, base[i]);
  };
  auto sum = [&](float level) {
    float s = 0;
    for (size_t i = 0; i < n; ++i) s += sizeAt(i, level);
    return s;
  };
  // The interval must contain the level sought. No size needs a level above the room available or
  // above the largest finite maximum, so these bound it from above.
  float lo = 0, hi = std::max(avail, total);
  for (size_t i = 0; i < n; ++i)
    if (std::isfinite(reqs[i].hi)) hi = std::max(hi, reqs[i].hi);
  if (grow && sum(hi) < avail) lo = hi;  // everything at its maximum: nothing more to give
  // sum() does not fall as the level rises, which is what makes halving the interval work. It
  // stops within a thousandth of a pixel, and the count bounds the loop for very large values.
  for (int k = 0; k < 60 && hi - lo > 0.001f; ++k) {
    const float mid = (lo + hi) / 2;
    (sum(mid) < avail ? lo : hi) = mid;
  }
  std::vector<float> sizes(n);
  // When growing, the lower bound is used so that rounding does not push the children past the
  // space. When shrinking and even the minimums do not fit, the level sinks to about zero, each
  // movable size ends at its minimum and the group overflows.
  for (size_t i = 0; i < n; ++i) sizes[i] = sizeAt(i, grow ? lo : hi);
  return sizes;
}

// Puts a group's own options on top of what its children need. A minimum option can raise the
// children's minimum but not lower it, a maximum can cut it, and a fixed size replaces both.
void GroupOptions(LayoutNode& n, AxisReq& a, int axis, bool defaultStretch) {
  const float fixed = axis == 0 ? n.fixedW : n.fixedH;
  const float mn = axis == 0 ? n.minW : n.minH;
  const float mx = axis == 0 ? n.maxW : n.maxH;
  const int st = axis == 0 ? n.stretchWOpt : n.stretchHOpt;
  a.stretch = st >= 0 ? st == 1 : defaultStretch;
  if (mn >= 0) a.lo = std::max(a.lo, mn), a.pref = std::max(a.pref, mn);
  a.hi = mx;
  if (fixed >= 0) a.pref = a.lo = a.hi = fixed, a.stretch = false;
  if (a.lo > a.hi) a.lo = a.hi;
}

// Post-order: requests of groups and scroll views along `axis` from their children.
void Measure(int i, int axis) {
  // Children come first because a group's request is the sum of theirs along its direction, and
  // the largest of theirs across it.
  LayoutNode& n = N(i);
  for (int c : n.children) Measure(c, axis);
  LayoutNode& m = N(i);  // children may not move nodes, but keep the reference fresh
  AxisReq& a = axis == 0 ? m.w : m.h;
  const float pad = static_cast<float>(axis == 0 ? m.padding.horizontal() : m.padding.vertical());
  switch (m.type) {
    case LayoutNode::Type::Horizontal:
    case LayoutNode::Type::Vertical: {
      AxisReq r;
      if (IsAlong(m, axis)) {
        // The padding and the margins between children cannot shrink, so they go into the minimum
        // as well as the preferred size.
        r.pref = r.lo = pad + Gaps(m, axis);
        for (int c : m.children) {
          const AxisReq& ca = axis == 0 ? N(c).w : N(c).h;
          r.pref += ca.Base();
          r.lo += ca.lo;
        }
      } else {
        r.pref = r.lo = pad;
        float bestPref = 0, bestLo = 0;
        for (int c : m.children) {
          const LayoutNode& cn = N(c);
          const AxisReq& ca = axis == 0 ? cn.w : cn.h;
          const float marg = MarginStart(cn, axis) + MarginEnd(cn, axis);
          // Across the group each child sits between its own two margins, so these are added per
          // child before the largest is taken.
          bestPref = std::max(bestPref, ca.Base() + marg);
          bestLo = std::max(bestLo, ca.lo + marg);
        }
        r.pref += bestPref;
        r.lo += bestLo;
      }
      bool anyStretch = false;
      for (int c : m.children) anyStretch |= (axis == 0 ? N(c).w : N(c).h).stretch;
      // Groups fill the width by default. In height they grow only if a child wants to, so a
      // column of labels stays as high as its text, while one with a flexible space takes the room
      // left.
      GroupOptions(m, r, axis, axis == 0 ? true : anyStretch);
      a = r;
      break;
    }
    case LayoutNode::Type::Scroll: {
      AxisReq r;
      // The content sets the size preferred, but the minimum stays 0, since whatever does not fit
      // can be scrolled.
      if (!m.children.empty()) r.pref = (axis == 0 ? N(m.children[0]).w : N(m.children[0]).h).Base();
      r.lo = 0;
      GroupOptions(m, r, axis, true);
      a = r;
      break;
    }
    case LayoutNode::Type::Leaf:
      // The height of wrapped text depends on m.width, so AssignWidths must have run before this
      // axis is measured.
      if (axis == 1 && m.wrap) {
        const GuiDrawItem& item = ItemAt(m.layer, m.item);
        const float h = item.style.CalcHeight(item.content, m.width);
        // The style's fixed height is passed as -1 because fixedHOpt already includes it, and the
        // stretch decision made in AddLeaf is handed on as an explicit option.
        m.h = MakeReq(h, h, -1, item.style.stretchHeight, m.fixedHOpt, m.minHOpt, m.maxHOpt,
                      m.h.stretch ? 1 : 0);
      }
      break;
    default:
      break;
  }
}

void AssignWidths(int i, float width) {
  LayoutNode& n = N(i);
  n.width = width;
  switch (n.type) {
    case LayoutNode::Type::Vertical: {
      const float inner = width - static_cast<float>(n.padding.horizontal());
      for (int c : n.children) {
        LayoutNode& cn = N(c);
        const float avail = inner - static_cast<float>(cn.margin.horizontal());
        // In a column each child gets the full inner width if it stretches, else its base width,
        // which may be wider than the column. The inner std::max keeps the upper bound from
        // falling below the lower one, which std::clamp does not allow.
        AssignWidths(c, cn.w.stretch ? std::clamp(avail, cn.w.lo, std::max(cn.w.lo, cn.w.hi)) : cn.w.Base());
      }
      break;
    }
    case LayoutNode::Type::Horizontal: {
      std::vector<AxisReq> reqs;
      for (int c : n.children) reqs.push_back(N(c).w);
      // Padding and gaps are taken off first, so only the room the children can really share is
      // divided.
      auto sizes = Distribute(reqs, width - static_cast<float>(n.padding.horizontal()) - Gaps(n, 0));
      for (size_t k = 0; k < n.children.size(); ++k) AssignWidths(n.children[k], sizes[k]);
      break;
    }
    case LayoutNode::Type::Scroll:
      if (!n.children.empty()) {
        const int c = n.children[0];
        AssignWidths(c, std::max(width, N(c).w.lo));  // wider than the view only when it must be
      }
      break;
    default:
      break;
  }
}

constexpr float kBar = 12.0f;  // scrollbar thickness when the skin gives none

// A vertical bar's thickness is a width and a horizontal bar's is a height, so each reads a
// different fixed size from its style.
float BarThickness(bool vertical) {
  const GUIStyle& s = vertical ? G().skin.verticalScrollbar : G().skin.horizontalScrollbar;
  const float f = vertical ? s.fixedWidth : s.fixedHeight;
  return f > 0 ? f : kBar;
}

void SetItemGeometry(int layer, int index, const Rect& rect, const Rect& clip) {
  // Groups without a background have no item, and so nothing to place.
  if (index < 0) return;
  GuiDrawItem& it = ItemAt(layer, index);
  it.rect = rect;
  it.clip = clip;
}

void DropItem(int layer, int index) {
  if (index >= 0) P().layers[static_cast<size_t>(layer)].dropped[static_cast<size_t>(index)] = 1;
}

// Scrollbar track and thumb items for a view; shared by both kinds of scroll view.
void PlaceScrollbars(std::uint64_t scrollId, int layer, const int items[5], const Rect& view, const Vector2& content,
                     const Vector2& scroll, bool showV, bool showH, const Rect& clip) {
  auto& p = P();
  const float vbar = BarThickness(true), hbar = BarThickness(false);
  for (int axis = 0; axis < 2; ++axis) {
    const bool show = axis == 1 ? showV : showH;
    const int track = items[axis == 1 ? 1 : 3], thumb = items[axis == 1 ? 2 : 4];
    if (!show) {
      DropItem(layer, track);
      DropItem(layer, thumb);
      continue;
    }
    // The bars lie outside the view rectangle, to its right and below it, so the caller must
    // already have taken their thickness off the view.
    Rect tr = axis == 1 ? Rect(view.xMax(), view.y, vbar, view.height) : Rect(view.x, view.yMax(), view.width, hbar);
    const float viewLen = axis == 1 ? view.height : view.width;
    // Content shorter than the view counts as long as the view, which makes the range 0 and the
    // thumb as long as the track when a bar is shown regardless.
    const float contentLen = std::max(axis == 1 ? content.y : content.x, viewLen);
    const float trackLen = axis == 1 ? tr.height : tr.width;
    // The thumb covers the same share of the track as the view does of the content: a track and
    // view of 200 with content of 800 give 50. Content of 10000 would give 4, which is raised to
    // 16, and no thumb is longer than its track.
    const float thumbLen = std::min(trackLen, std::max(kMinThumb, trackLen * viewLen / std::max(contentLen, 1.0f)));
    const float range = contentLen - viewLen;
    // The position as a share from 0 to 1, since the scroll has been limited to the range before.
    // A range of 0 must not be divided by.
    const float at = range > 0 ? (axis == 1 ? scroll.y : scroll.x) / range : 0;
    const float free = trackLen - thumbLen;
    Rect th = axis == 1 ? Rect(tr.x, tr.y + free * at, tr.width, thumbLen) : Rect(tr.x + free * at, tr.y, thumbLen, tr.height);
    SetItemGeometry(layer, track, tr, clip);
    SetItemGeometry(layer, thumb, th, clip);
    ThumbInfo info;
    info.scrollId = scrollId;
    info.axis = axis;
    // With track and view at 200 and content at 800, the range is 600 and the thumb has 150 pixels
    // to move in, so one pixel of thumb is worth 4 pixels of content. A thumb that fills its track
    // gets 0.
    info.pixelsPerPixel = free > 0 ? range / free : 0;
    info.page = viewLen;
    info.thumbCenter = axis == 1 ? th.center().y : th.center().x;
    if (thumb >= 0) p.thumbs[ItemAt(layer, thumb).id] = info;
    if (track >= 0) p.thumbs[ItemAt(layer, track).id] = info;
  }
}

// x and y are relative to the root, and the origin is added only for the items on screen. Widths
// must be final by now; heights are settled on the way down, as each group divides the height it
// was given.
void Place(int i, float x, float y, float height, const Vector2& origin, const Rect& clip) {
  LayoutNode& n = N(i);
  n.height = height;
  n.rect = Rect(x, y, n.width, height);
  const Rect screen(origin.x + x, origin.y + y, n.width, height);
  switch (n.type) {
    case LayoutNode::Type::Vertical: {
      std::vector<AxisReq> reqs;
      for (int c : n.children) reqs.push_back(N(c).h);
      auto sizes = Distribute(reqs, height - static_cast<float>(n.padding.vertical()) - Gaps(n, 1));
      float cy = y + static_cast<float>(n.padding.top);
      for (size_t k = 0; k < n.children.size(); ++k) {
        LayoutNode& c = N(n.children[k]);
        // The same margin rule as in Gaps: the larger of two neighbouring margins, and the child's
        // own before the first.
        cy += k == 0 ? MarginStart(c, 1) : std::max(MarginEnd(N(n.children[k - 1]), 1), MarginStart(c, 1));
        Place(n.children[k], x + static_cast<float>(n.padding.left + c.margin.left), cy, sizes[k], origin, clip);
        cy += sizes[k];
      }
      SetItemGeometry(n.layer, n.item, screen, clip);
      break;
    }
    case LayoutNode::Type::Horizontal: {
      const float inner = height - static_cast<float>(n.padding.vertical());
      float cx = x + static_cast<float>(n.padding.left);
      for (size_t k = 0; k < n.children.size(); ++k) {
        LayoutNode& c = N(n.children[k]);
        cx += k == 0 ? MarginStart(c, 0) : std::max(MarginEnd(N(n.children[k - 1]), 0), MarginStart(c, 0));
        const float avail = inner - static_cast<float>(c.margin.vertical());
        // Across a row a child fills the height only if it stretches. Otherwise it keeps its base
        // height and sits at the top.
        const float h = c.h.stretch ? std::clamp(avail, c.h.lo, std::max(c.h.lo, c.h.hi)) : c.h.Base();
        const float cw = c.width;
        Place(n.children[k], cx, y + static_cast<float>(n.padding.top + c.margin.top), h, origin, clip);
        cx += cw;
      }
      SetItemGeometry(n.layer, n.item, screen, clip);
      break;
    }
    case LayoutNode::Type::Scroll: {
      auto& g = G();
      Rect view = screen;
      Vector2 contentSize;
      bool showV = n.alwaysV, showH = n.alwaysH;
      if (!n.children.empty()) {
        const int c = n.children[0];
        // One bar can make the other necessary, so the fit is tried twice. In a 100 by 100 view
        // with content at least 95 wide and 150 high, the first round finds the vertical bar; that
        // leaves 88 of width, and the second round finds the horizontal one too.
        for (int pass = 0; pass < 2; ++pass) {
          const float viewW = n.width - (showV ? BarThickness(true) : 0);
          const float viewH = height - (showH ? BarThickness(false) : 0);
          // Each round changes the width of the content, and wrapped text changes its height with
          // it, so the heights are measured again.
          AssignWidths(c, std::max(viewW, N(c).w.lo));
          Measure(c, 1);
          // Half a pixel of tolerance keeps rounding from bringing up a scrollbar.
          showV = n.alwaysV || N(c).h.Base() > viewH + 0.5f;
          showH = n.alwaysH || N(c).width > viewW + 0.5f;
        }
        view.width = std::max(0.0f, n.width - (showV ? BarThickness(true) : 0));
        view.height = std::max(0.0f, height - (showH ? BarThickness(false) : 0));
        // Content shorter than the view is laid out at the view's height, so stretching rows
        // inside can fill it.
        contentSize = {N(c).width, std::max(N(c).h.Base(), view.height)};
      }
      Vector2 scroll = n.scroll;
      // The scroll is limited a second time, now with the sizes of this pass; BeginScrollViewImpl
      // only had those of an earlier one.
      scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, contentSize.x - view.width));
      scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, contentSize.y - view.height));
      ScrollState& st = g.scrolls[n.scrollId];
      // Kept for the next pass, where BeginScrollViewImpl limits the position with these sizes.
      st.viewSize = view.size();
      st.contentSize = contentSize;
      const Rect innerClip = Intersect(clip, view);
      if (!n.children.empty()) {
        const float viewLocalX = x, viewLocalY = y;
        // Scrolling moves the content up and left by the scroll, and innerClip cuts off what
        // leaves the view. The bars keep the outer clip, as they lie outside the view.
        Place(n.children[0], viewLocalX - scroll.x, viewLocalY - scroll.y, contentSize.y, origin, innerClip);
      }
      SetItemGeometry(n.layer, n.scrollItems[0], view, clip);
      PlaceScrollbars(n.scrollId, n.layer, n.scrollItems, view, contentSize, scroll, showV, showH, clip);
      break;
    }
    case LayoutNode::Type::Leaf:
      SetItemGeometry(n.layer, n.item, screen, clip);
      break;
    default:
      break;
  }
}

void ResolveRoot(LayoutRoot& r) {
  if (r.resolved) return;
  r.resolved = true;
  // The order matters: width requests come from the children, widths are handed down from the
  // root, heights depend on the widths because of wrapped text, and positions need both.
  Measure(r.node, 0);
  AssignWidths(r.node, r.size.x);
  Measure(r.node, 1);
  Place(r.node, 0, 0, r.size.y, r.origin, r.clip);
}

void PushContainer(Container c) {
  auto& p = P();
  p.containers.push_back(c);
}

void PopContainer(Container::Kind expected, const char* call) {
  auto& p = P();
  // The first container is the screen itself, which no End call may remove. A wrong kind means
  // that Begin and End calls are crossed, and that ends the program.
  if (p.containers.size() <= 1 || p.containers.back().kind != expected)
    GuiAssert(std::string(call) + " does not match the last Begin call");
  Container& c = p.containers.back();
  if (c.root >= 0) {
    LayoutRoot& r = p.roots[static_cast<size_t>(c.root)];
    if (r.stack.size() > 1) {
      Debug::LogError(std::string("GUI: ") + call + " with " + std::to_string(r.stack.size() - 1) +
                      " layout group(s) still open");
      // Groups left open are reported and closed down to the root, so the layout can still be
      // resolved with what they contain.
      r.stack.resize(1);
    }
    // Only now are all rows of the container known, so this is where their items get their
    // rectangles.
    ResolveRoot(r);
  }
  p.containers.pop_back();
}

LayoutNode& OpenGroup(const char* call) {
  LayoutRoot& r = CurrentRoot();
  // The lowest entry of the stack is the root, which no Begin call opened and no End call may
  // close.
  if (r.stack.size() <= 1) GuiAssert(std::string(call) + " without a matching Begin");
  return N(r.stack.back());
}

}  // namespace

// ====================================================================== values

const GUIStyleState& StyleState(const GUIStyle& s, GuiStyleStateId state) {
  switch (state) {
    case GuiStyleStateId::Hover: return s.hover;
    case GuiStyleStateId::Active: return s.active;
    case GuiStyleStateId::Focused: return s.focused;
    case GuiStyleStateId::OnNormal: return s.onNormal;
    case GuiStyleStateId::OnHover: return s.onHover;
    case GuiStyleStateId::OnActive: return s.onActive;
    case GuiStyleStateId::OnFocused: return s.onFocused;
    case GuiStyleStateId::Normal: break;
  }
  // Also catches values outside the enumeration.
  return s.normal;
}

// The names are part of the key that MakeId hashes, so two kinds with the same name would share
// one count and could mix up their ids.
const char* GuiControlKindName(GuiControlKind kind) {
  switch (kind) {
    case GuiControlKind::Label: return "Label";
    case GuiControlKind::Box: return "Box";
    case GuiControlKind::Button: return "Button";
    case GuiControlKind::Toggle: return "Toggle";
    case GuiControlKind::TextField: return "TextField";
    case GuiControlKind::PasswordField: return "PasswordField";
    case GuiControlKind::Window: return "Window";
    case GuiControlKind::DragArea: return "DragArea";
    case GuiControlKind::ScrollView: return "ScrollView";
    case GuiControlKind::ScrollbarTrack: return "ScrollbarTrack";
    case GuiControlKind::ScrollbarThumb: return "ScrollbarThumb";
    case GuiControlKind::Tooltip: return "Tooltip";
  }
  return "?";
}

// A size of 0 or less falls back to the skin's default. The skin in G() is read here, even for a
// style that belongs to another skin.
int GUIStyle::EffectiveFontSize() const { return fontSize > 0 ? fontSize : G().skin.defaultFontSize; }

float GUIStyle::lineHeight() const { return GuiFont::Default().LineHeight(static_cast<float>(EffectiveFontSize())); }

Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
  const float fs = static_cast<float>(EffectiveFontSize());
  const bool showText = imagePosition != ImagePosition::ImageOnly;
  const bool showImage = content.image && imagePosition != ImagePosition::TextOnly;
  // Without text and without a picture the style still asks for one line, so an empty label or
  // field keeps its height.
  Vector2 text = showText && !content.text.empty() ? GuiFont::Default().Measure(content.text, fs)
                                                   : Vector2(0, showImage ? 0 : lineHeight());
  Vector2 image = showImage ? Vector2(static_cast<float>(content.image->width()), static_cast<float>(content.image->height()))
                            : Vector2();
  Vector2 size;
  if (imagePosition == ImagePosition::ImageAbove) {
    // The picture above the text adds up the heights. Every other arrangement puts them side by
    // side: text of 40 by 14 and a picture of 16 by 16 give 56 by 16.
    size = {std::max(text.x, image.x), text.y + image.y};
  } else {
    size = {text.x + image.x, std::max(text.y, image.y)};
  }
  size.x += static_cast<float>(padding.horizontal());
  size.y += static_cast<float>(padding.vertical());
  // A fixed size replaces the measured one including the padding.
  if (fixedWidth > 0) size.x = fixedWidth;
  if (fixedHeight > 0) size.y = fixedHeight;
  // Rounded up, so that text measured at a fraction of a pixel is not given less room than it
  // needs.
  return {std::ceil(size.x), std::ceil(size.y)};
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) const {
  if (fixedHeight > 0) return fixedHeight;
  // Content that does not wrap has the same height at any width.
  if (!wordWrap || content.text.empty() || imagePosition == ImagePosition::ImageOnly) return CalcSize(content).y;
  const float fs = static_cast<float>(EffectiveFontSize());
  float imageW = 0, imageH = 0;
  if (content.image && imagePosition != ImagePosition::TextOnly) {
    imageW = imagePosition == ImagePosition::ImageLeft ? static_cast<float>(content.image->width()) : 0;
    imageH = static_cast<float>(content.image->height());
  }
  // The text gets what padding and a picture on its left leave of the width, and at least one
  // pixel, so a very narrow control still passes a positive wrap width.
  const float wrapAt = std::max(1.0f, width - static_cast<float>(padding.horizontal()) - imageW);
  const float textH = GuiFont::Default().Measure(content.text, fs, wrapAt).y;
  const float h = imagePosition == ImagePosition::ImageAbove ? textH + imageH : std::max(textH, imageH);
  return std::ceil(h + static_cast<float>(padding.vertical()));
}

const GUIStyle& GUIStyle::none() {
  static const GUIStyle plain = [] {
    GUIStyle s("none");
    return s;
  }();
  return plain;
}

GUIStyle& GUISkin::GetStyle(std::string_view styleName) {
  // Only the name asked for is turned to lower case, so the names of the styles in the skin must
  // be lower case to be found.
  const std::string lower = AsciiLower(styleName);
  for (GUIStyle* s : {&box, &button, &toggle, &label, &textField, &window, &scrollView, &horizontalScrollbar,
                      &horizontalScrollbarThumb, &verticalScrollbar, &verticalScrollbarThumb, &tooltip})
    if (s->name == lower) return *s;
  Debug::LogError("Unable to find style '" + std::string(styleName) + "' in skin");
  static GUIStyle missing;
  // The one static style is overwritten by each failed lookup, so a reference returned earlier
  // then shows the new name, and changes made to it are lost.
  missing = GUIStyle(std::string(styleName));
  return missing;
}

GUISkin GUISkin::MakeDefault() {
  // Runs while G() is still building its static state, so nothing here may call G(). That rules
  // out measuring with a style as well, since EffectiveFontSize reads the skin from there.
  GUISkin k;
  const Color text(0.88f, 0.88f, 0.88f, 1.0f), bright(1, 1, 1, 1);
  const Color edge(0.45f, 0.45f, 0.5f, 1.0f);
  const RectOffset frameBorder(2, 2, 2, 2);

  k.box.normal = {Frame(Color(0.08f, 0.08f, 0.09f, 0.8f), edge), text};
  k.box.border = frameBorder;
  k.box.padding = {4, 4, 4, 4};
  k.box.margin = {4, 4, 4, 4};
  k.box.alignment = TextAnchor::UpperCenter;

  auto buttonLike = [&](GUIStyle& s) {
    s.normal = {Frame(Color(0.27f, 0.27f, 0.30f, 1.0f), edge), text};
    s.hover = {Frame(Color(0.35f, 0.35f, 0.39f, 1.0f), edge), bright};
    s.active = {Frame(Color(0.17f, 0.17f, 0.19f, 1.0f), edge), bright};
    s.focused = s.hover;
    // The on looks matter when the button style is used for a toggle, where they show that it is
    // set.
    s.onNormal = {Frame(Color(0.22f, 0.36f, 0.56f, 1.0f), edge), bright};
    s.onHover = {Frame(Color(0.28f, 0.44f, 0.66f, 1.0f), edge), bright};
    s.onActive = {Frame(Color(0.16f, 0.28f, 0.45f, 1.0f), edge), bright};
    s.onFocused = s.onHover;
    s.border = frameBorder;
    s.padding = {6, 6, 3, 3};
    s.margin = {4, 4, 4, 4};
    s.alignment = TextAnchor::MiddleCenter;
  };
  buttonLike(k.button);

  const Color boxFill(0.12f, 0.12f, 0.13f, 1.0f);
  k.toggle.normal = {CheckBox(boxFill, edge, false), text};
  k.toggle.hover = {CheckBox(Color(0.2f, 0.2f, 0.22f, 1.0f), edge, false), bright};
  k.toggle.active = {CheckBox(Color(0.06f, 0.06f, 0.07f, 1.0f), edge, false), bright};
  k.toggle.focused = k.toggle.hover;
  k.toggle.onNormal = {CheckBox(boxFill, edge, true), text};
  k.toggle.onHover = {CheckBox(Color(0.2f, 0.2f, 0.22f, 1.0f), edge, true), bright};
  k.toggle.onActive = {CheckBox(Color(0.06f, 0.06f, 0.07f, 1.0f), edge, true), bright};
  k.toggle.onFocused = k.toggle.onHover;
  // Pairs with the left padding of 20, which keeps the text clear of the 16-pixel picture.
  k.toggle.border = {16, 0, 0, 0};  // the box keeps its width; the rest of the picture is empty
  k.toggle.padding = {20, 2, 2, 2};
  k.toggle.margin = {4, 4, 4, 4};
  k.toggle.alignment = TextAnchor::MiddleLeft;

  k.label.normal.textColor = text;
  k.label.hover.textColor = text;
  k.label.padding = {2, 2, 2, 2};
  k.label.margin = {4, 4, 4, 4};
  k.label.wordWrap = true;

  k.textField.normal = {Frame(Color(0.09f, 0.09f, 0.1f, 1.0f), edge), bright};
  k.textField.hover = {Frame(Color(0.12f, 0.12f, 0.13f, 1.0f), edge), bright};
  k.textField.focused = {Frame(Color(0.09f, 0.09f, 0.1f, 1.0f), Color(0.35f, 0.55f, 0.85f, 1.0f)), bright};
  k.textField.active = k.textField.focused;
  k.textField.border = frameBorder;
  k.textField.padding = {4, 4, 3, 3};
  k.textField.margin = {4, 4, 4, 4};
  k.textField.alignment = TextAnchor::MiddleLeft;

  k.window.normal = {Frame(Color(0.13f, 0.13f, 0.15f, 0.96f), edge), bright};
  k.window.onNormal = k.window.normal;
  k.window.border = frameBorder;
  k.window.padding = {8, 8, 24, 8};
  k.window.alignment = TextAnchor::UpperCenter;

  k.scrollView.stretchHeight = true;

  k.verticalScrollbar.normal = {Frame(Color(0.1f, 0.1f, 0.1f, 0.7f), Color(0.2f, 0.2f, 0.22f, 1.0f)), text};
  k.verticalScrollbar.border = frameBorder;
  k.verticalScrollbar.fixedWidth = 12;
  k.horizontalScrollbar = k.verticalScrollbar;
  // The copy carries the vertical bar's name along. Without a new name GetStyle would not find the
  // horizontal style.
  k.horizontalScrollbar.name = "horizontalscrollbar";
  // The copied width must be cleared, because a horizontal bar takes its thickness from the height
  // and its length from the view.
  k.horizontalScrollbar.fixedWidth = 0;
  k.horizontalScrollbar.fixedHeight = 12;
  k.verticalScrollbarThumb.normal = {Frame(Color(0.42f, 0.42f, 0.46f, 1.0f), edge), text};
  k.verticalScrollbarThumb.hover = {Frame(Color(0.52f, 0.52f, 0.56f, 1.0f), edge), text};
  k.verticalScrollbarThumb.active = k.verticalScrollbarThumb.hover;
  k.verticalScrollbarThumb.border = frameBorder;
  k.horizontalScrollbarThumb = k.verticalScrollbarThumb;
  k.horizontalScrollbarThumb.name = "horizontalscrollbarthumb";

  k.tooltip.normal = {Frame(Color(0.05f, 0.05f, 0.05f, 0.95f), Color(0.6f, 0.6f, 0.6f, 1.0f)), bright};
  k.tooltip.border = frameBorder;
  k.tooltip.padding = {4, 4, 3, 3};
  return k;
}

// ====================================================================== GUI

Color GUI::color = Color::white;
Color GUI::backgroundColor = Color::white;
Color GUI::contentColor = Color::white;

GUISkin& GUI::skin() { return G().skin; }

namespace {
// The origin of a scroll view already includes the scroll, so this one addition serves for every
// kind of container.
Rect ToScreen(const Rect& r) { return {r.x + Top().origin.x, r.y + Top().origin.y, r.width, r.height}; }
}  // namespace

void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
  RequirePass("GUI.Label");
  if (!P().active) return;
  // The rectangle is final at once, unlike that of a row label, which is filled in when the
  // container closes.
  AddItem(GuiControlKind::Label, MakeId(Top().windowId, GuiControlKind::Label, content.text), ToScreen(position),
          content, style);
}

void GUI::Box(const Rect& position, const GUIContent& content, const GUIStyle& style) {
  RequirePass("GUI.Box");
  if (!P().active) return;
  AddItem(GuiControlKind::Box, MakeId(Top().windowId, GuiControlKind::Box, content.text), ToScreen(position), content,
          style);
}

namespace {

bool ButtonAt(const Rect* screenRect, const GUIContent& content, const GUIStyle& style, int* itemOut) {
  // A null screenRect comes from GuiRows: the item is added with an empty rectangle, and the
  // caller ties the index in itemOut to a layout leaf.
  const std::uint64_t id = MakeId(Top().windowId, GuiControlKind::Button, content.text);
  const int use = P().labelUses[content.text]++;
  const int item = AddItem(GuiControlKind::Button, id, screenRect ? *screenRect : Rect(), content, style);
  if (itemOut) *itemOut = item;
  // A real click and a scripted press are both taken out in the same pass, so neither is left
  // over; together they count as one press.
  bool pressed = TakeClick(id);
  if (TakeScript(ScriptAction::Kind::Press, content.text, use)) pressed = true;
  return pressed;
}

bool ToggleAt(const Rect* screenRect, bool value, const GUIContent& content, const GUIStyle& style, int* itemOut) {
  const std::uint64_t id = MakeId(Top().windowId, GuiControlKind::Toggle, content.text);
  const int use = P().labelUses[content.text]++;
  bool result = value;
  // A click and a scripted press each flip the value, while a scripted toggle sets it outright and
  // is applied last, so it wins.
  if (TakeClick(id)) result = !result;
  if (TakeScript(ScriptAction::Kind::Press, content.text, use)) result = !result;
  if (ScriptAction* s = TakeScript(ScriptAction::Kind::Toggle, content.text, use)) result = s->value;
  const int item = AddItem(GuiControlKind::Toggle, id, screenRect ? *screenRect : Rect(), content, style);
  GuiDrawItem& it = ItemAt(Top().layer, item);
  it.on = value;  // the look of the value given: the change shows from the next pass
  it.value = value ? "true" : "false";
  it.state = PickState(value, it.hovered, it.active, it.focused);
  if (itemOut) *itemOut = item;
  return result;
}

std::string FieldAt(const Rect* screenRect, const std::string& text, int maxLength, char mask, bool password,
                    const GUIStyle& style, int* itemOut) {
  auto& g = G();
  const GuiControlKind kind = password ? GuiControlKind::PasswordField : GuiControlKind::TextField;
  // The id is made without the text, because it would change with every character typed and the
  // field would lose its focus. Fields of one kind in a window are told apart by their order
  // alone.
  const std::uint64_t id = MakeId(Top().windowId, kind, "");
  // Counts text and password fields together over the whole pass, which is the number ScriptType
  // refers to.
  const int index = P().textFields++;
  for (auto& s : g.scripts)
    if (!s.consumed && s.kind == ScriptAction::Kind::Type && s.fieldIndex == index) {
      s.consumed = true;
      g.focusId = id;
      // Scripted text goes through the same edits as typing, so it is added at the end and the
      // length limit applies to it.
      g.edits[id].push_back({false, s.text});
    }
  std::string result = text;
  ApplyEdits(id, result, maxLength);
  // The item given to the backend and to LastPass holds mask characters, one for each character of
  // a password. The real text leaves only through the return value.
  GUIContent shown(password ? std::string(static_cast<size_t>(CharCount(result)), mask) : result);
  const int item = AddItem(kind, id, screenRect ? *screenRect : Rect(), shown, style);
  GuiDrawItem& it = ItemAt(Top().layer, item);
  it.focused = id == g.focusId;
  it.state = PickState(false, it.hovered, it.active, it.focused);
  it.value = password ? shown.text : result;
  // The caret is a byte position in the text shown, and it stands at the end because editing
  // happens there.
  it.caret = it.focused ? static_cast<int>(shown.text.size()) : -1;
  if (itemOut) *itemOut = item;
  return result;
}

}  // namespace

bool GUI::Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
  RequirePass("GUI.Button");
  if (!P().active) return false;
  const Rect r = ToScreen(position);
  return ButtonAt(&r, content, style, nullptr);
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style) {
  RequirePass("GUI.Toggle");
  if (!P().active) return value;
  const Rect r = ToScreen(position);
  return ToggleAt(&r, value, content, style, nullptr);
}

std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style) {
  RequirePass("GUI.TextField");
  if (!P().active) return text;
  const Rect r = ToScreen(position);
  return FieldAt(&r, text, maxLength, '*', false, style, nullptr);
}

std::string GUI::TextField(const Rect& position, const std::string& text, const GUIStyle& style) {
  // A limit of -1 means none.
  return TextField(position, text, -1, style);
}

std::string GUI::PasswordField(const Rect& position, const std::string& password, char maskChar, int maxLength,
                               const GUIStyle& style) {
  RequirePass("GUI.PasswordField");
  if (!P().active) return password;
  const Rect r = ToScreen(position);
  return FieldAt(&r, password, maxLength, maskChar, true, style, nullptr);
}

namespace {

Rect WindowImpl(int id, const Rect& clientRect, const GUI::WindowFunction& fn, const GUIContent& title,
                const GUIStyle& style, bool layout) {
  auto& g = G();
  auto& p = P();
  // Both windows would write into one layer, and their frames would have the same id.
  if (std::find(p.windowsSeen.begin(), p.windowsSeen.end(), id) != p.windowsSeen.end())
    GuiAssert("GUI.Window: two windows with the id " + std::to_string(id) + " in one pass");
  if (id < 0) GuiAssert("GUI.Window: window ids must not be negative");
  p.windowsSeen.push_back(id);
  // A window seen for the first time opens in front of the others.
  if (std::find(g.windowOrder.begin(), g.windowOrder.end(), id) == g.windowOrder.end()) g.windowOrder.push_back(id);
  Rect rect = clientRect;
  auto move = g.windowMoves.find(id);
  // The drag is applied once and then forgotten, so the caller must keep the rectangle returned. A
  // window at x = 100 dragged by 15 comes back at 115; passing 100 again in the next pass would
  // put it back.
  if (move != g.windowMoves.end()) {
    rect.x += move->second.x;
    rect.y += move->second.y;
    g.windowMoves.erase(move);
  }
  Container c;
  c.kind = Container::Kind::Window;
  c.origin = rect.position();
  // The clip starts afresh from the screen, so a window opened inside a group or scroll view is
  // not cut off by it.
  c.clip = Intersect(rect, Rect(0, 0, p.screen.x, p.screen.y));
  c.size = rect.size();
  c.windowId = id;
  c.layer = LayerIndex(id);
  c.screenRect = rect;
  c.padding = style.padding;
  PushContainer(c);
  // The frame is added first, which puts it behind everything else in the layer. Its id comes from
  // the number alone, so a title may change from pass to pass.
  AddItem(GuiControlKind::Window, Fnv("window:" + std::to_string(id)), rect, title, style);
  if (layout) {
    const Rect content = style.padding.Remove(Rect(0, 0, rect.width, rect.height));
    // Opening the root here and not on the first row call gives the same area, since CurrentRoot
    // would take off the same padding.
    OpenLayoutRoot(Top(), rect.position() + content.position(), content.size());
  }
  // The window function runs with the window's own coordinates; GUI colours it changes
  // stay changed, as they would.
  if (fn) fn(id);
  // A group, area or scroll view the function left open makes the kinds differ here and ends the
  // program.
  PopContainer(Container::Kind::Window, "GUI.Window");
  return rect;
}

}  // namespace

Rect GUI::Window(int id, const Rect& clientRect, const WindowFunction& fn, const GUIContent& title,
                 const GUIStyle& style) {
  RequirePass("GUI.Window");
  if (!P().active) {
    return clientRect;
  }
  return WindowImpl(id, clientRect, fn, title, style, false);
}

void GUI::DragWindow(const Rect& position) {
  RequirePass("GUI.DragWindow");
  if (!P().active) return;
  Container* window = nullptr;
  // Searches outwards from the innermost container, so the call also works inside a group or
  // scroll view of the window.
  for (auto it = P().containers.rbegin(); it != P().containers.rend(); ++it)
    if (it->kind == Container::Kind::Window) {
      window = &*it;
      break;
    }
  if (!window) GuiAssert("GUI.DragWindow can only be called within a window function");
  // The position counts from the window's corner, not from the group or scroll view the call is
  // made in.
  const Rect screen(window->screenRect.x + position.x, window->screenRect.y + position.y, position.width,
                    position.height);
  const int item = AddItem(GuiControlKind::DragArea, MakeId(window->windowId, GuiControlKind::DragArea, ""), screen,
                           GUIContent(), GUIStyle::none());
  // Replaces the clip of the current container, so the drag area reaches across the whole window.
  ItemAt(Top().layer, item).clip = window->clip;
}

// Larger than any window, and cut to the window by the clip. Call it after the window's controls,
// because the first control drawn takes the press.
void GUI::DragWindow() { DragWindow(Rect(0, 0, 100000, 100000)); }

void GUI::FocusWindow(int windowId) { BringToFront(windowId); }

void GUI::BeginGroup(const Rect& position) {
  RequirePass("GUI.BeginGroup");
  if (!P().active) return;
  // Starts from a copy of the enclosing container, which keeps its layer and window id, and
  // changes only the geometry.
  Container c = Top();
  const Rect screen = ToScreen(position);
  c.kind = Container::Kind::Group;
  c.origin = screen.position();
  c.clip = Intersect(c.clip, screen);
  c.size = screen.size();
  // Without this the group would go on filling the layout tree of the container around it.
  c.root = -1;
  c.screenRect = screen;
  c.padding = RectOffset();
  PushContainer(c);
}

void GUI::EndGroup() {
  RequirePass("GUI.EndGroup");
  if (!P().active) return;
  PopContainer(Container::Kind::Group, "GUI.EndGroup");
}

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                             bool alwaysShowHorizontal, bool alwaysShowVertical) {
  RequirePass("GUI.BeginScrollView");
  if (!P().active) return scrollPosition;
  auto& g = G();
  const std::uint64_t id = MakeId(Top().windowId, GuiControlKind::ScrollView, "");
  const Rect screen = ToScreen(position);
  const float vbar = BarThickness(true), hbar = BarThickness(false);
  // The vertical bar is checked again after the horizontal one, because each takes room from the
  // other. With a 100 by 100 area, 12-pixel bars and content of 150 by 95, height fits at first,
  // the width does not, and the 88 pixels then left are too few for 95.
  bool showV = alwaysShowVertical || viewRect.height > screen.height;
  bool showH = alwaysShowHorizontal || viewRect.width > screen.width - (showV ? vbar : 0);
  showV = showV || viewRect.height > screen.height - (showH ? hbar : 0);
  Rect view(screen.x, screen.y, std::max(0.0f, screen.width - (showV ? vbar : 0)),
            std::max(0.0f, screen.height - (showH ? hbar : 0)));
  ScrollState& st = g.scrolls[id];
  Vector2 scroll = scrollPosition + st.pending;
  // Input is added once. From then on the position lives with the caller, who must pass the
  // returned value in again.
  st.pending = Vector2();
  scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, viewRect.width - view.width));
  scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, viewRect.height - view.height));
  st.viewSize = view.size();
  st.contentSize = viewRect.size();
  int items[5];
  items[0] = AddItem(GuiControlKind::ScrollView, id, view, GUIContent(), g.skin.scrollView);
  // The ids of the bars are derived from the view's id, so they need no count of their own and
  // stay tied to the view.
  items[1] = AddItem(GuiControlKind::ScrollbarTrack, Fnv("vtrack", id), Rect(), GUIContent(), g.skin.verticalScrollbar);
  items[2] = AddItem(GuiControlKind::ScrollbarThumb, Fnv("vthumb", id), Rect(), GUIContent(),
                     g.skin.verticalScrollbarThumb);
  items[3] = AddItem(GuiControlKind::ScrollbarTrack, Fnv("htrack", id), Rect(), GUIContent(),
                     g.skin.horizontalScrollbar);
  items[4] = AddItem(GuiControlKind::ScrollbarThumb, Fnv("hthumb", id), Rect(), GUIContent(),
                     g.skin.horizontalScrollbarThumb);
  for (int k = 2; k <= 4; k += 2) {
    GuiDrawItem& it = ItemAt(Top().layer, items[k]);
    // AddItem knows only activeId, which is set for buttons and toggles, so the pressed look of a
    // thumb has to be taken from dragThumb.
    it.active = g.dragThumb == it.id;
    it.state = PickState(false, it.hovered, it.active, false);
  }
  PlaceScrollbars(id, Top().layer, items, view, viewRect.size(), scroll, showV, showH, Top().clip);
  Container c = Top();
  c.kind = Container::Kind::ScrollView;
  // Chosen so that the content point at the scroll position lands on the view's corner: with the
  // view at x = 100, a scroll of 30 and content starting at 0, local x = 30 maps to 70 + 30 = 100.
  c.origin = Vector2(view.x - scroll.x - viewRect.x, view.y - scroll.y - viewRect.y);
  c.clip = Intersect(c.clip, view);
  c.size = viewRect.size();
  c.root = -1;
  c.screenRect = view;
  c.padding = RectOffset();
  PushContainer(c);
  return scroll;
}

void GUI::EndScrollView() {
  RequirePass("GUI.EndScrollView");
  if (!P().active) return;
  PopContainer(Container::Kind::ScrollView, "GUI.EndScrollView");
}

// Found while the pass began, from the items of the pass before, and constant until the next one
// begins.
std::string GUI::tooltip() { return G().hoverTooltip; }

// ====================================================================== GuiRows

void GuiRows::LabelImpl(const GUIContent& c, const GUIStyle& s, Options o) {
  RequirePass("GuiRows.Label");
  if (!P().active) return;
  const int item = AddItem(GuiControlKind::Label, MakeId(Top().windowId, GuiControlKind::Label, c.text), Rect(), c, s);
  // Ties the item to a layout leaf, which is how it gets its rectangle when the container closes.
  AddLeaf(item, c, s, o);
}

void GuiRows::BoxImpl(const GUIContent& c, const GUIStyle& s, Options o) {
  RequirePass("GuiRows.Box");
  if (!P().active) return;
  const int item = AddItem(GuiControlKind::Box, MakeId(Top().windowId, GuiControlKind::Box, c.text), Rect(), c, s);
  AddLeaf(item, c, s, o);
}

bool GuiRows::ButtonImpl(const GUIContent& c, const GUIStyle& s, Options o) {
  RequirePass("GuiRows.Button");
  if (!P().active) return false;
  int item = -1;
  const bool pressed = ButtonAt(nullptr, c, s, &item);
  // The answer is known before the layout is, because the click was decided on the rectangle of
  // the last pass.
  AddLeaf(item, c, s, o);
  return pressed;
}

bool GuiRows::ToggleImpl(bool v, const GUIContent& c, const GUIStyle& s, Options o) {
  RequirePass("GuiRows.Toggle");
  if (!P().active) return v;
  int item = -1;
  const bool result = ToggleAt(nullptr, v, c, s, &item);
  AddLeaf(item, c, s, o);
  return result;
}

std::string GuiRows::TextFieldImpl(const std::string& t, int maxLength, const GUIStyle& s, Options o) {
  RequirePass("GuiRows.TextField");
  if (!P().active) return t;
  int item = -1;
  std::string result = FieldAt(nullptr, t, maxLength, '*', false, s, &item);
  // Measures the text after this pass's edits, as the item shows it, and not the text passed in.
  AddLeaf(item, ItemAt(Top().layer, item).content, s, o);
  return result;
}

std::string GuiRows::PasswordFieldImpl(const std::string& t, char mask, int maxLength, const GUIStyle& s,
                                         Options o) {
  RequirePass("GuiRows.PasswordField");
  if (!P().active) return t;
  int item = -1;
  std::string result = FieldAt(nullptr, t, maxLength, mask, true, s, &item);
  // The content measured is the masked text, so the width fits what is drawn.
  AddLeaf(item, ItemAt(Top().layer, item).content, s, o);
  return result;
}

void GuiRows::Space(float pixels) {
  RequirePass("GuiRows.Space");
  if (!P().active) return;
  LayoutNode n;
  n.type = LayoutNode::Type::Space;
  const bool horizontal = ParentIsHorizontal();
  // Equal preferred, least and greatest sizes make the space rigid: it gives nothing up when a row
  // is too narrow. Across the group it takes no room.
  AxisReq fixed{pixels, pixels, pixels, false};
  AxisReq zero{0, 0, 0, false};
  n.w = horizontal ? fixed : zero;
  n.h = horizontal ? zero : fixed;
  AddNode(std::move(n));
}

void GuiRows::FlexibleSpace() {
  RequirePass("GuiRows.FlexibleSpace");
  if (!P().active) return;
  LayoutNode n;
  n.type = LayoutNode::Type::Flexible;
  const bool horizontal = ParentIsHorizontal();
  // Starts at 0 and grows without limit. In a row of 200 with a 60-wide button whose margins are
  // 4, the gaps take 8 and the space after it gets 132.
  AxisReq flex{0, 0, kInf, true};
  AxisReq zero{0, 0, 0, false};
  n.w = horizontal ? flex : zero;
  n.h = horizontal ? zero : flex;
  AddNode(std::move(n));
}

void GuiRows::BeginGroupImpl(bool horizontal, const GUIStyle* style, Options o) {
  RequirePass(horizontal ? "GuiRows.BeginHorizontal" : "GuiRows.BeginVertical");
  if (!P().active) return;
  LayoutNode n;
  n.type = horizontal ? LayoutNode::Type::Horizontal : LayoutNode::Type::Vertical;
  const Opts opts = ReadOptions(o);
  n.fixedW = opts.fixedW, n.fixedH = opts.fixedH, n.minW = opts.minW, n.maxW = opts.maxW, n.minH = opts.minH,
  n.maxH = opts.maxH, n.stretchWOpt = opts.stretchW, n.stretchHOpt = opts.stretchH;
  if (style) {
    n.padding = style->padding;
    n.margin = style->margin;
    // A style without a background still gives its padding and margin, but no item. The item must
    // be added before the children's, so that it is drawn behind them.
    if (style->normal.background)
      n.item = AddItem(GuiControlKind::Box, MakeId(Top().windowId, GuiControlKind::Box, ""), Rect(), GUIContent(),
                       *style);
  }
  const int index = AddNode(std::move(n));
  // From here on new nodes become children of this group, until its End call takes it off the
  // stack.
  CurrentRoot().stack.push_back(index);
}

void GuiRows::EndHorizontal() {
  RequirePass("GuiRows.EndHorizontal");
  if (!P().active) return;
  // Crossed End calls end the program, as a later row would otherwise land in the wrong group.
  if (OpenGroup("GuiRows.EndHorizontal").type != LayoutNode::Type::Horizontal)
    GuiAssert("GuiRows.EndHorizontal does not match the last Begin call");
  CurrentRoot().stack.pop_back();
}

void GuiRows::EndVertical() {
  RequirePass("GuiRows.EndVertical");
  if (!P().active) return;
  if (OpenGroup("GuiRows.EndVertical").type != LayoutNode::Type::Vertical)
    GuiAssert("GuiRows.EndVertical does not match the last Begin call");
  CurrentRoot().stack.pop_back();
}

void GuiRows::BeginArea(const Rect& screenRect) { BeginArea(screenRect, GUIContent(), GUIStyle::none()); }

void GuiRows::BeginArea(const Rect& screenRect, const GUIContent& content, const GUIStyle& style) {
  RequirePass("GuiRows.BeginArea");
  if (!P().active) return;
  // The rectangle counts from the current container's origin, so an area within a window moves
  // with the window.
  const Rect screen = ToScreen(screenRect);
  // The background belongs to the enclosing container and is added before the area is pushed, so
  // the outer clip applies to it.
  if (style.normal.background || !content.text.empty() || content.image)
    AddItem(GuiControlKind::Box, MakeId(Top().windowId, GuiControlKind::Box, content.text), screen, content, style);
  Container c = Top();
  c.kind = Container::Kind::Area;
  c.origin = screen.position();
  c.clip = Intersect(c.clip, screen);
  c.size = screen.size();
  c.screenRect = screen;
  c.padding = RectOffset();
  const Rect inner = style.padding.Remove(Rect(0, 0, screen.width, screen.height));
  // Opens the root on the local copy, which replaces the root index copied from the outer
  // container. The clip set above must come first, because the root copies it, and the style's
  // padding is taken off here, so c.padding stays empty.
  OpenLayoutRoot(c, screen.position() + inner.position(), inner.size());
  PushContainer(c);
}

void GuiRows::EndArea() {
  RequirePass("GuiRows.EndArea");
  if (!P().active) return;
  PopContainer(Container::Kind::Area, "GuiRows.EndArea");
}

Vector2 GuiRows::BeginScrollViewImpl(Vector2 scrollPosition, bool alwaysH, bool alwaysV, Options o) {
  RequirePass("GuiRows.BeginScrollView");
  if (!P().active) return scrollPosition;
  auto& g = G();
  const std::uint64_t id = MakeId(Top().windowId, GuiControlKind::ScrollView, "");
  ScrollState& st = g.scrolls[id];
  Vector2 scroll = scrollPosition + st.pending;
  // Cleared at once, so the same wheel step is not added again in the next pass.
  st.pending = Vector2();
  // Kept within the content as it was last laid out (this pass's is not known yet).
  scroll.x = std::clamp(scroll.x, 0.0f, std::max(0.0f, st.contentSize.x - st.viewSize.x));
  // On the first pass of a view both sizes are zero, so the position starts at 0 whatever was
  // passed in.
  scroll.y = std::clamp(scroll.y, 0.0f, std::max(0.0f, st.contentSize.y - st.viewSize.y));
  LayoutNode n;
  n.type = LayoutNode::Type::Scroll;
  n.scrollId = id;
  n.alwaysH = alwaysH;
  n.alwaysV = alwaysV;
  n.scroll = scroll;
  const Opts opts = ReadOptions(o);
  n.fixedW = opts.fixedW, n.fixedH = opts.fixedH, n.minW = opts.minW, n.maxW = opts.maxW, n.minH = opts.minH,
  n.maxH = opts.maxH, n.stretchWOpt = opts.stretchW, n.stretchHOpt = opts.stretchH;
  // The five items are added before any content, with empty rectangles. Place fills them in, and
  // PlaceScrollbars drops the bars that are not needed.
  n.scrollItems[0] = AddItem(GuiControlKind::ScrollView, id, Rect(), GUIContent(), g.skin.scrollView);
  n.scrollItems[1] =
      AddItem(GuiControlKind::ScrollbarTrack, Fnv("vtrack", id), Rect(), GUIContent(), g.skin.verticalScrollbar);
  n.scrollItems[2] = AddItem(GuiControlKind::ScrollbarThumb, Fnv("vthumb", id), Rect(), GUIContent(),
                             g.skin.verticalScrollbarThumb);
  n.scrollItems[3] =
      AddItem(GuiControlKind::ScrollbarTrack, Fnv("htrack", id), Rect(), GUIContent(), g.skin.horizontalScrollbar);
  n.scrollItems[4] = AddItem(GuiControlKind::ScrollbarThumb, Fnv("hthumb", id), Rect(), GUIContent(),
                             g.skin.horizontalScrollbarThumb);
  for (int k = 2; k <= 4; k += 2) {
    GuiDrawItem& it = ItemAt(Top().layer, n.scrollItems[k]);
    it.active = g.dragThumb == it.id;
    it.state = PickState(false, it.hovered, it.active, false);
  }
  // The node is moved away here, so everything it holds must be set before.
  const int index = AddNode(std::move(n));
  LayoutNode content;
  content.type = LayoutNode::Type::Vertical;
  // A scroll view is two nodes, the view and one vertical group with its content. Both go on the
  // stack, rows then land in the inner one, and EndScrollView takes off both.
  CurrentRoot().stack.push_back(index);
  const int contentIndex = AddNode(std::move(content));
  CurrentRoot().stack.push_back(contentIndex);
  return scroll;
}

void GuiRows::EndScrollView() {
  RequirePass("GuiRows.EndScrollView");
  if (!P().active) return;
  LayoutRoot& r = CurrentRoot();
  // The smallest valid stack is root, scroll node and content group. A row group still open inside
  // would put something else in second place, and the check catches that.
  if (r.stack.size() < 3 || N(r.stack[r.stack.size() - 2]).type != LayoutNode::Type::Scroll)
    GuiAssert("GuiRows.EndScrollView does not match the last Begin call");
  r.stack.pop_back();
  r.stack.pop_back();
}

Rect GuiRows::WindowImpl(int id, const Rect& screenRect, const GUI::WindowFunction& fn, const GUIContent& title,
                           const GUIStyle& style, Options o) {
  RequirePass("GuiRows.Window");
  (void)o;  // the window keeps the size given (see the header)
  if (!P().active) return screenRect;
  return engine::WindowImpl(id, screenRect, fn, title, style, true);
}

// ====================================================================== Gui

void Gui::Install(GuiBackend& backend) {
  auto& g = G();
  // Installing over another backend first ends that one's pass and removes its systems, so the two
  // systems are not registered twice.
  if (g.backend) Uninstall();
  g.backend = &backend;
  World::AddSystem(World::Phase::BeforeGui, "Gui.Begin", [] { Gui::BeginPass(); });
  // The pass ends before the host draws and presents the picture, so what it drew is in it.
  World::AddSystemBefore(World::Phase::AfterGui, "host.render", "Gui.End", [] { Gui::EndPass(); });
}

void Gui::Uninstall() {
  auto& g = G();
  if (!g.backend) return;
  // The pass must end while the backend is still set, because EndPass presents through it.
  if (P().active) EndPass();
  World::RemoveSystem("Gui.Begin");
  World::RemoveSystem("Gui.End");
  g.backend = nullptr;
}

GuiBackend* Gui::Backend() { return G().backend; }
bool Gui::InPass() { return P().active; }
Vector2 Gui::ScreenSize() { return P().screen; }

void Gui::BeginPass() {
  auto& g = G();
  if (!g.backend) GuiAssert("Gui::BeginPass: no backend installed");
  if (P().active) GuiAssert("Gui::BeginPass: a pass is already running");
  std::vector<GuiInputEvent> events;
  g.backend->CollectInput(events);
  // Injected events follow the real ones, so they have the last word on pointer and focus.
  events.insert(events.end(), g.injected.begin(), g.injected.end());
  g.injected.clear();
  g.scripts = std::move(g.queuedScripts);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  g.queuedScripts.clear();
  // Must be taken before the pass state is replaced below, or the scrollbar records that
  // ProcessInput needs would be lost.
  g.lastThumbs = std::move(P().thumbs);
  // Runs before the first control of the new pass, so each control finds its click or typing
  // waiting when it is called.
  ProcessInput(events);

  PassState fresh;
  fresh.active = true;
  fresh.screen = g.backend->ScreenSize();
  g.pass = std::move(fresh);
  GUI::color = GUI::backgroundColor = GUI::contentColor = Color::white;
  Container screen;
  screen.kind = Container::Kind::Screen;
  screen.clip = Rect(0, 0, P().screen.x, P().screen.y);
  screen.size = P().screen;
  screen.screenRect = screen.clip;
  // Creates the base layer as the first one.
  screen.layer = LayerIndex(-1);
  P().containers.push_back(screen);
}

void Gui::EndPass() {
  auto& g = G();
  auto& p = P();
  if (!p.active) GuiAssert("Gui::EndPass: no pass is running");
  if (p.containers.size() > 1) {
    Debug::LogError("GUI: " + std::to_string(p.containers.size() - 1) +
                    " window(s), group(s), area(s) or scroll view(s) were not ended in this pass");
    while (p.containers.size() > 1) PopContainer(p.containers.back().kind, "GUI pass end");
  }
  // The app's base layout first, then the overlays in a layer of their own.
  if (Top().root >= 0) {
    LayoutRoot& r = p.roots[static_cast<size_t>(Top().root)];
    if (r.stack.size() > 1) {
      Debug::LogError("GUI: " + std::to_string(r.stack.size() - 1) + " layout group(s) were not ended in this pass");
      r.stack.resize(1);
    }
    // The screen container is not popped, so a layout opened directly on it is resolved here.
    ResolveRoot(r);
  }
  if (!g.overlays.empty()) {
    // A copy of the screen container gives the overlays the full screen. All of them share this
    // one container, so their rows follow each other in a single layout.
    Container overlay = p.containers.front();
    overlay.kind = Container::Kind::Group;
    overlay.layer = LayerIndex(kOverlayLayer);
    overlay.windowId = kOverlayLayer;
    overlay.root = -1;
    p.containers.push_back(overlay);
    auto overlays = g.overlays;  // an overlay may add or remove overlays
    for (auto& entry : overlays) {
      // Each overlay starts with white tints, whatever the application or the overlay before it
      // left set.
      GUI::color = GUI::backgroundColor = GUI::contentColor = Color::white;
      entry.second();
    }
    if (p.containers.size() > 2) Debug::LogError("GUI: an overlay left a window, group or area open");
    while (p.containers.size() > 2) PopContainer(p.containers.back().kind, "GUI overlay end");
    // Resolves the overlays' common layout.
    PopContainer(Container::Kind::Group, "GUI overlay end");
  }

  // Layers in drawing order: the base, windows back to front, overlays.
  std::vector<GuiDrawItem> items;
  auto appendLayer = [&](int windowId) {
    // Puts the items of one window next to each other, however the calls were mixed during the
    // pass; HitTest depends on that grouping.
    for (auto& layer : p.layers) {
      if (layer.windowId != windowId) continue;
      for (size_t i = 0; i < layer.items.size(); ++i)
        if (!layer.dropped[i]) items.push_back(std::move(layer.items[i]));
    }
  };
  appendLayer(-1);
  for (int id : g.windowOrder)
    if (std::find(p.windowsSeen.begin(), p.windowsSeen.end(), id) != p.windowsSeen.end()) appendLayer(id);
  appendLayer(kOverlayLayer);
  if (!g.hoverTooltip.empty()) {
    GuiDrawItem tip;
    tip.kind = GuiControlKind::Tooltip;
    tip.windowId = kOverlayLayer;
    tip.content = GUIContent(g.hoverTooltip);
    tip.style = g.skin.tooltip;
    const Vector2 size = tip.style.CalcSize(tip.content);
    Vector2 at = g.pointer + Vector2(16, 16);
    // Pushed back from the right and bottom edges: with a screen 800 wide, a tip of 120 and the
    // pointer at 750, the left edge is min(766, 680) = 680.
    at.x = std::min(at.x, p.screen.x - size.x);
    at.y = std::min(at.y, p.screen.y - size.y);
    tip.rect = Rect(at, size);
    tip.clip = Rect(0, 0, p.screen.x, p.screen.y);
    items.push_back(std::move(tip));
  }

  // A scripted action has one pass to find its control. What nobody took is reported and then
  // dropped, not tried again.
  for (const auto& s : g.scripts)
    if (!s.consumed) {
      const std::string what = s.kind == ScriptAction::Kind::Type ? "text field " + std::to_string(s.fieldIndex)
                                                                  : "control labelled '" + s.label + "'";
      Debug::LogWarning("GUI: scripted input found no " + what + " in the pass");
    }
  g.scripts.clear();
  g.edits.clear();
  g.clicked.clear();
  p.active = false;
  g.backend->Present(items);
  // These become the items that the next BeginPass tests its input against.
  g.last = std::move(items);
  GUI::color = GUI::backgroundColor = GUI::contentColor = Color::white;
}

void Gui::InjectPointerDown(Vector2 position) {
  // Queued until the next BeginPass, where it is handled like an event from the backend.
  G().injected.push_back({GuiInputEvent::Kind::PointerDown, position, 0, {}});
}
void Gui::InjectPointerMove(Vector2 position) {
  G().injected.push_back({GuiInputEvent::Kind::PointerMove, position, 0, {}});
}
// A click needs a down and an up event on the same control. Both may be injected before one pass,
// since they are tested against the same kept items.
void Gui::InjectPointerUp(Vector2 position) { G().injected.push_back({GuiInputEvent::Kind::PointerUp, position, 0, {}}); }
// Carries no position: the wheel acts where the pointer was last, so move the pointer there first.
void Gui::InjectWheel(float delta) { G().injected.push_back({GuiInputEvent::Kind::Wheel, {}, delta, {}}); }
// Reaches the field that has the focus when the event is handled, so press on the field first or
// use ScriptType, which sets the focus itself.
void Gui::InjectText(const std::string& text) { G().injected.push_back({GuiInputEvent::Kind::Text, {}, 0, text}); }
void Gui::InjectKey(const std::string& name) { G().injected.push_back({GuiInputEvent::Kind::Key, {}, 0, name}); }

// Occurrences count from 0 in calling order over the whole pass, with buttons and toggles of the
// same label counted together.
void Gui::ScriptPress(const std::string& label, int occurrence) {
  ScriptAction a;
  a.kind = ScriptAction::Kind::Press;
  a.label = label;
  a.occurrence = occurrence;
  G().queuedScripts.push_back(std::move(a));
}

void Gui::ScriptToggle(const std::string& label, bool value, int occurrence) {
  ScriptAction a;
  a.kind = ScriptAction::Kind::Toggle;
  a.label = label;
  // The state wanted, not a flip: a toggle that already has it stays as it is.
  a.value = value;
  a.occurrence = occurrence;
  G().queuedScripts.push_back(std::move(a));
}

void Gui::ScriptType(int fieldIndex, const std::string& text) {
  ScriptAction a;
  a.kind = ScriptAction::Kind::Type;
  a.fieldIndex = fieldIndex;
  a.text = text;
  G().queuedScripts.push_back(std::move(a));
}

// Counts actions waiting for the next pass. Those handed to a running pass are no longer included.
size_t Gui::PendingScriptCount() { return G().queuedScripts.size(); }

void Gui::AddOverlay(const std::string& name, std::function<void()> draw) {
  auto& o = G().overlays;
  for (auto& entry : o)
    if (entry.first == name) {
      // A known name keeps its place in the list, so replacing an overlay does not change the
      // drawing order.
      entry.second = std::move(draw);
      return;
    }
  o.emplace_back(name, std::move(draw));
}

void Gui::RemoveOverlay(const std::string& name) {
  std::erase_if(G().overlays, [&](const auto& e) { return e.first == name; });
}

// The list is replaced when a pass ends, so references to it and pointers from ControlAt must not
// be kept beyond that.
const std::vector<GuiDrawItem>& Gui::LastPass() { return G().last; }

const GuiDrawItem* Gui::ControlAt(Vector2 position) { return HitTest(G().last, position); }

bool Gui::Covers(Vector2 position) {
  // HitTest passes over boxes, so these are checked separately: a plain box covers what lies
  // behind it although it takes no input. Labels do not count.
  if (ControlAt(position)) return true;
  for (const auto& it : G().last)
    if (it.kind == GuiControlKind::Box && Hits(it, position)) return true;
  return false;
}

}  // namespace engine
