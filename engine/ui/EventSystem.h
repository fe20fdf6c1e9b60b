// EventSystem: turns pointer input into UI events on the objects under the pointer.
//
// Raycast: every Graphic with takesPointer on, in an active and enabled state, whose
// canvas groups all block raycasts, whose rectangle (and every RectClip above it)
// holds the point and whose IsRaycastLocationValid accepts it (the alpha / shape test)
// is hit. Results come top-most first: overlay canvases (higher drawOrder first),
// then screen-space-camera ones, then world-space ones (by camera depth, then
// drawOrder); within a canvas, the reverse of the drawing order. So a point on a
// transparent part of an image reaches what lies beneath, and a blocking window stops
// everything under it.
//
// Dispatch, once a frame (ProcessFrame, in the FrameStart phase after the input):
// - A handler is a component implementing one of the interfaces below; an event goes to
//   every active and enabled handler component on the target object. "Hierarchy"
//   events (down, click, drag, scroll) go to the first object from the hit upwards that
//   handles them, so a button's child image makes the button clickable and a drag on a
//   list row reaches the ScrollRect above it when the row does not handle drags itself.
// - Enter / exit follow the hierarchy: moving from a parent onto its child does not exit
//   the parent; exits go from the old object up to the common ancestor (excluded),
//   enters from the new object up to it. A pointer enters before its down (a touch,
//   or a mouse that moved and pressed in one frame); a touch exits after its up; the
//   mouse leaving the window exits everything.
// - Click: on release over the object that took the press, unless a drag began. A drag
//   begins when the pointer moved pixelDragThreshold pixels (10 unless set) from the
//   press; the press target then gets its up at once when it is not the drag target.
// - Scroll: the wheel goes to the first scroll handler upwards from the hovered object.
// - Selection: pressing on an object that does not handle select deselects the
//   current selection (text fields end their edit that way).
// Only the first active, enabled EventSystem (current()) processes input.
#pragma once

#include <vector>

#include "engine/ui/Camera.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace engine {

class Graphic;
class Canvas;

struct RaycastResult {
  Object* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vector2 screenPosition;
  Vector3 worldPosition;
  int index = 0;  // 0 is top-most
  bool isValid() const { return gameObject != nullptr; }
};

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData : public BaseEventData {
 public:
  int pointerId = -1;  // -1 left, -2 right, -3 middle mouse; touches use their finger id
  PointerButton button = PointerButton::Left;
  Vector2 position;       // screen pixels, y up
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the current press began
  Vector2 scrollDelta;    // wheel notches this frame
  double clickTime = 0;   // unscaled time of the last press
  int clickCount = 0;     // presses in a row on the same object (0.3 s apart at most)
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  Object* pointerEnter() const { return enter_.get(); }
  Object* pointerPress() const { return press_.get(); }
  Object* rawPointerPress() const { return rawPress_.get(); }
  Object* lastPress() const { return lastPress_.get(); }
  Object* pointerDrag() const { return drag_.get(); }
  // Objects the pointer is over (the entered chain), deepest first.
  std::vector<Object*> hovered() const;
  Camera* enterEventCamera() const;
  Camera* pressEventCamera() const;
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }

  void SetPointerPress(Object* o);
  void SetPointerDrag(Object* o) { drag_ = o; }
  void SetPointerEnter(Object* o) { enter_ = o; }
  void SetRawPointerPress(Object* o) { rawPress_ = o; }

 private:
  friend class EventSystem;
  Ref<Object> enter_, press_, rawPress_, lastPress_, drag_;
  std::vector<Ref<Object>> hovered_;
};

// ---- Handler interfaces ------------------------------------------------------------
struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
  virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
  virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
  virtual void OnSelect(BaseEventData& e) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
  virtual void OnDeselect(BaseEventData& e) = 0;
};

// ---- ExecuteEvents -----------------------------------------------------------------
class ExecuteEvents {
 public:
  // Calls `fn` on every active, enabled component of `target` implementing H; true
  // when there was one.
  template <class H, class D>
  static bool Execute(Object* target, D& data, void (H::*fn)(D&)) {
    if (!target || target->IsDestroyed()) return false;
    bool any = false;
    for (Component* c : target->GetComponents<Component>()) {
      auto* h = dynamic_cast<H*>(c);
      if (!h || !c->isActiveAndEnabled()) continue;
      (h->*fn)(data);
      any = true;
      if (target->IsDestroyed()) break;
    }
    return any;
  }
  // The first object from `root` upwards with a handler of H.
  template <class H>
  static Object* GetEventHandler(Object* root) {
    for (Object* o = root; o; o = o->parent())
      if (CanHandle<H>(o)) return o;
    return nullptr;
  }
  template <class H, class D>
  static Object* ExecuteHierarchy(Object* root, D& data, void (H::*fn)(D&)) {
    Object* target = GetEventHandler<H>(root);
    if (target) Execute<H>(target, data, fn);
    return target;
  }
  template <class H>
  static bool CanHandle(Object* o) {
    if (!o || o->IsDestroyed()) return false;
    for (Component* c : o->GetComponents<Component>())
      if (dynamic_cast<H*>(c) && c->isActiveAndEnabled()) return true;
    return false;
  }
};

// ---- EventSystem -------------------------------------------------------------------
class EventSystem : public Component {
 public:
  EventSystem() = default;
  // A clone takes the settings, not the pointers being tracked.
  EventSystem(const EventSystem& o) : Component(o), pixelDragThreshold(o.pixelDragThreshold) {}

  int pixelDragThreshold = 10;

  static EventSystem* current();
  // Runs one frame of pointer processing on current() (host: FrameStart phase).
  static void ProcessFrame();

  // All graphics under the data's position, top-most first (see banner).
  void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
  // Same for a screen point.
  static std::vector<RaycastResult> RaycastScreenPoint(Vector2 screenPoint);
  // Whether the pointer (mouse -1, or a finger id) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  Object* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(Object* selected);
  // The data of a pointer as last processed (null when that pointer is unknown).
  const PointerEventData* GetPointerData(int pointerId) const;

 private:
  void Process();
  // `hits`: the raycast at `position` when the caller has it (shared by the mouse buttons).
  void ProcessPointer(PointerEventData& d, Vector2 position, bool pressed, bool released, bool isTouch,
                      bool handleHover, const std::vector<RaycastResult>* hits = nullptr);
  void HandleEnterExit(PointerEventData& d, Object* newEnter);
  void DeselectIfSelectionChanged(Object* over);
  PointerEventData& Data(int pointerId);

  std::vector<std::unique_ptr<PointerEventData>> pointers_;
  Ref<Object> selected_;
  bool selecting_ = false;
};

}  // namespace engine
