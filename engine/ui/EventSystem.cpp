/*
 * Runs pointer input through a raycast and then through a per-pointer state machine that sends
 * events to handler components. ProcessFrame picks the current system; Process feeds
 * ProcessPointer with the touches, or with the three mouse buttons when there are none.
 * PointerEventData carries press, drag, hover and click state from one frame to the next, so the
 * order inside ProcessPointer matters: press, drag, release, hover, scroll. Handlers run in the
 * middle of this and may destroy objects, so the tracked targets are held as Ref and read again
 * through the getters.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Input.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/time/Time.h"

namespace engine {

// ---- PointerEventData --------------------------------------------------------------
std::vector<Object*> PointerEventData::hovered() const {
  std::vector<Object*> out;
  for (const auto& r : hovered_)
    if (Object* o = r.get()) out.push_back(o);
  return out;
}

// Keeps the outgoing target as lastPress. A release passes null, so the released object is what
// the next press compares itself with when counting clicks.
void PointerEventData::SetPointerPress(Object* o) {
  if (press_.get() == o) return;
  lastPress_ = press_;
  press_ = o;
}

Camera* PointerEventData::enterEventCamera() const {
  return pointerCurrentRaycast.canvas ? pointerCurrentRaycast.canvas->EventCamera() : nullptr;
}
Camera* PointerEventData::pressEventCamera() const {
  return pointerPressRaycast.canvas ? pointerPressRaycast.canvas->EventCamera() : nullptr;
}

// ---- Raycast -----------------------------------------------------------------------
namespace {

int ModeRank(const Canvas* c) {
  switch (c->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return 0;
    // Without a camera this mode ranks with the overlays.
    case RenderMode::ScreenSpaceCamera: return c->worldCamera ? 1 : 0;
    case RenderMode::WorldSpace: return 2;
  }
  return 2;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastScreenPoint(Vector2 p) {
  SceneRenderer::UpdateCanvasRects();
  std::vector<Canvas*> canvases = Canvas::RootCanvases();
  // Top-most canvas first.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
    const int ra = ModeRank(a), rb = ModeRank(b);
    if (ra != rb) return ra < rb;
    // Camera depth is compared only outside the overlay rank, and a missing camera counts as depth
    // 0. Remaining ties fall to drawOrder, then to the higher creationIndex.
    if (ra > 0) {
      Camera* ca = a->EventCamera();
      Camera* cb = b->EventCamera();
      const float da = ca ? ca->depth : 0, db = cb ? cb->depth : 0;
      if (da != db) return da > db;
    }
    if (a->drawOrder != b->drawOrder) return a->drawOrder > b->drawOrder;
    return a->creationIndex() > b->creationIndex();
  });
  std::vector<RaycastResult> results;
  static std::vector<CanvasGraphic> graphics;  // reused: no allocation per raycast
  graphics.clear();
  for (Canvas* c : canvases) {
    Affine2D w2s = Affine2D::Identity();
    if (c->renderMode == RenderMode::WorldSpace) {
      Camera* cam = c->EventCamera();
      if (!cam || cam->targetTexture || !cam->SeesDepth(c->rectFrame().position().z)) continue;
      w2s = cam->WorldToScreenMatrix();
    } else if (c->renderMode == RenderMode::ScreenSpaceCamera && c->worldCamera && c->worldCamera->targetTexture) {
      continue;  // drawn off screen: nothing on the screen to point at
    }
    graphics.clear();
    CollectCanvasGraphics(*c, w2s, false, graphics, &p);
    // Graphics are collected in drawing order, so the reverse walk meets the top-most one first
    // and gives it the lowest index.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
      const CanvasGraphic& cg = *it;
      Graphic* g = cg.graphic;
      if (!g->takesPointer || !cg.blocksRaycasts) continue;
      // Box prefilter: the screen box of the rectangle's corners holds every point of it.
      constexpr float kSlack = 1e-3f;
      // The slack of 0.001 pixel keeps rounding in the box from dropping a point on the edge; the
      // exact test in local space follows.
      const Rect& sb = cg.screenBounds;
      if (p.x < sb.xMin() - kSlack || p.x > sb.xMax() + kSlack || p.y < sb.yMin() - kSlack || p.y > sb.yMax() + kSlack)
        continue;
      if (cg.clip && !(p.x >= cg.clip->xMin() && p.x <= cg.clip->xMax() && p.y >= cg.clip->yMin() && p.y <= cg.clip->yMax()))
        continue;
      // A graphic scaled to zero has no inverse matrix and covers no area, so it cannot be hit.
      if (std::fabs(cg.localToScreen.Determinant()) < 1e-12f) continue;
      const Vector2 local = cg.localToScreen.Inverse().Apply(p);
      const Rect r = g->rectFrame().rect();
      if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) continue;
      if (!g->IsRaycastLocationValid(local)) continue;
      RaycastResult res;
      res.gameObject = &g->gameObject();
      res.graphic = g;
      res.canvas = c;
      res.screenPosition = p;
      const Vector2 world = w2s.Inverse().Apply(p);
      res.worldPosition = {world.x, world.y, c->rectFrame().position().z};
      res.index = static_cast<int>(results.size());
      results.push_back(res);
    }
  }
  return results;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  results = RaycastScreenPoint(data.position);
}

// ---- Current -----------------------------------------------------------------------
EventSystem* EventSystem::current() {
  for (EventSystem* e : Object::FindAll<EventSystem>())
    if (e->enabled()) return e;
  return nullptr;
}

void EventSystem::ProcessFrame() {
  if (EventSystem* e = current()) e->Process();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* d = GetPointerData(pointerId);
  return d && d->pointerEnter() != nullptr;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  for (const auto& p : pointers_)
    if (p->pointerId == pointerId) return p.get();
  return nullptr;
}

PointerEventData& EventSystem::Data(int pointerId) {
  for (auto& p : pointers_)
    if (p->pointerId == pointerId) return *p;
  // Pointers are held by unique_ptr, so a reference returned earlier stays valid when the vector
  // grows.
  pointers_.push_back(std::make_unique<PointerEventData>());
  pointers_.back()->pointerId = pointerId;
  return *pointers_.back();
}

void EventSystem::SetSelectedGameObject(Object* selected) {
  if (selecting_) return;  // a handler changing the selection while it changes
  if (selected_.get() == selected) return;
  selecting_ = true;
  BaseEventData data;
  ExecuteEvents::Execute<IDeselectHandler>(selected_.get(), data, &IDeselectHandler::OnDeselect);
  // The selection changes between the two calls: OnDeselect still sees the old object as selected,
  // OnSelect sees the new one.
  selected_ = selected;
  ExecuteEvents::Execute<ISelectHandler>(selected, data, &ISelectHandler::OnSelect);
  selecting_ = false;
}

void EventSystem::DeselectIfSelectionChanged(Object* over) {
  // Pressing a child of the selected object keeps the selection, because the nearest select
  // handler is compared. A press on nothing yields null and clears it. Nothing gets selected here;
  // that is left to callers of SetSelectedGameObject.
  Object* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  if (handler != selected_.get()) SetSelectedGameObject(nullptr);
}

// ---- Enter / exit ------------------------------------------------------------------
void EventSystem::HandleEnterExit(PointerEventData& d, Object* newEnter) {
  Object* old = d.pointerEnter();
  if (!newEnter || !old) {
    // With no old object or no new one there is no common ancestor to spare, so the whole recorded
    // chain is exited. The loop runs on a copy of the list.
    auto hovered = d.hovered();
    for (Object* h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h, d, &IPointerExitHandler::OnPointerExit);
    d.hovered_.clear();
    if (!newEnter) {
      d.enter_ = nullptr;
      return;
    }
  }
  if (old == newEnter && old) return;
  // Common ancestor of the old and the new object (none when unrelated).
  Object* common = nullptr;
  // Going from an icon to a label in the same row finds the row as common ancestor: the icon
  // exits, the label enters and the row hears nothing.
  for (Object* a = old; a && !common; a = a->parent())
    for (Object* b = newEnter; b; b = b->parent())
      if (a == b) {
        common = a;
        break;
      }
  if (old) {
    for (Object* t = old; t && t != common; t = t->parent()) {
      ExecuteEvents::Execute<IPointerExitHandler>(t, d, &IPointerExitHandler::OnPointerExit);
      std::erase_if(d.hovered_, [t](const Ref<Object>& r) { return r.get() == t || !r; });
    }
  }
  d.enter_ = newEnter;
  for (Object* t = newEnter; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t, d, &IPointerEnterHandler::OnPointerEnter);
    d.hovered_.push_back(t);
  }
}

// ---- Processing --------------------------------------------------------------------
void EventSystem::ProcessPointer(PointerEventData& d, Vector2 position, bool pressed, bool released, bool isTouch,
                                 bool handleHover, const std::vector<RaycastResult>* given) {
  d.Reset();
  d.delta = position - d.position;
  d.position = position;
  const bool outside = !isTouch && !Input::mouseInsideWindow();
  std::vector<RaycastResult> own;
  if (!given && !outside) RaycastAll(d, own);
  // Outside the window `own` stays empty and wins even over a raycast passed in, so `over` becomes
  // null and the hover step exits everything.
  const std::vector<RaycastResult>& hits = outside ? own : (given ? *given : own);
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  Object* over = d.pointerCurrentRaycast.gameObject;

  if (pressed) {
    // This press state is filled in before OnPointerDown because handlers read it there:
    // ColorPicker asks for pressEventCamera, which depends on pointerPressRaycast.
    d.eligibleForClick = true;
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    DeselectIfSelectionChanged(over);
    // Whatever is pressed has been entered first (a touch, or a mouse that jumped).
    if (handleHover && d.pointerEnter() != over) HandleEnterExit(d, over);
    Object* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, d, &IPointerDownHandler::OnPointerDown);
    // An object that only handles clicks still becomes the press target, so the release can match
    // it.
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const double now = Time::frameTime();
    if (newPressed && newPressed == d.lastPress()) {
      // Presses on one object at 0.0, 0.2 and 0.6 s count 1, 2, 1: the gap is measured from the
      // previous press, not from the first.
      d.clickCount = (now - d.clickTime < 0.3) ? d.clickCount + 1 : 1;
    } else {
      d.clickCount = 1;
    }
    d.clickTime = now;
    d.SetPointerPress(newPressed);
    d.rawPress_ = over;
    d.drag_ = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (Object* drag = d.pointerDrag())
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, d,
                                                              &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }

  // Drag while held (not in the frame of the press, nor of the release).
  if (!pressed && !released && d.pointerDrag() && d.IsPointerMoving()) {
    if (!d.dragging) {
      const float t = static_cast<float>(pixelDragThreshold);
      // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100
      // and starts the drag.
      if (!d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= t * t) {
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag(), d, &IBeginDragHandler::OnBeginDrag);
        d.dragging = true;
        d.eligibleForClick = false;  // no click once a drag began
      }
    }
    if (d.dragging) {
      // The press target gets its up here and is then cleared, so the release does not send it a
      // second up or a click.
      if (d.pointerPress() && d.pointerPress() != d.pointerDrag()) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress(), d, &IPointerUpHandler::OnPointerUp);
        d.SetPointerPress(nullptr);
        d.rawPress_ = nullptr;
      }
      ExecuteEvents::Execute<IDragHandler>(d.pointerDrag(), d, &IDragHandler::OnDrag);
    }
  }

  if (released) {
    if (Object* press = d.pointerPress())
      ExecuteEvents::Execute<IPointerUpHandler>(press, d, &IPointerUpHandler::OnPointerUp);
    // The release is matched by click handler, not by the exact object hit, so pressing one plain
    // child of a button and releasing on another still clicks the button.
    Object* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (d.pointerPress() && d.pointerPress() == upHandler && d.eligibleForClick) {
      ExecuteEvents::Execute<IPointerClickHandler>(d.pointerPress(), d, &IPointerClickHandler::OnPointerClick);
    } else if (d.pointerDrag() && d.dragging) {
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, d, &IDropHandler::OnDrop);
    }
    d.eligibleForClick = false;
    d.SetPointerPress(nullptr);
    d.rawPress_ = nullptr;
    // Drop comes before end-drag, and both come before dragging and drag_ are cleared, so either
    // handler can still read what was dragged.
    if (d.pointerDrag() && d.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag(), d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.drag_ = nullptr;
    // A lifted finger hovers over nothing, and Process drops its data right after this.
    if (isTouch) {
      HandleEnterExit(d, nullptr);
      return;
    }
  }

  if (handleHover) HandleEnterExit(d, over);

  // Three mouse pointers are processed per frame, but only the left one carries the wheel, so a
  // notch is delivered once.
  if (!isTouch && d.pointerId == -1) {
    d.scrollDelta = Input::mouseScrollDelta();
    if (d.IsScrolling() && over) {
      Object* scroller = ExecuteEvents::GetEventHandler<IScrollHandler>(over);
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(scroller, d, &IScrollHandler::OnScroll);
    }
  }
}

void EventSystem::Process() {
  SceneRenderer::UpdateCanvasRects();
  if (Input::touchCount() > 0) {
    for (const Touch& t : Input::touches()) {
      PointerEventData& d = Data(t.fingerId);
      if (t.phase == TouchPhase::Began) d.position = t.position;  // no delta from an old finger
      const bool began = t.phase == TouchPhase::Began;
      const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      // Hover handling is off for an ended touch because the release branch already sends its
      // exits.
      ProcessPointer(d, t.position, began, ended, true, !ended);
      if (ended) std::erase_if(pointers_, [&](const auto& p) { return p.get() == &d; });
      // A handler may have destroyed this component, so the remaining pointers are left alone.
      if (IsDestroyed()) return;
    }
    return;
  }
  // A mouse that is only the echo of touches does not hover.
  if (!Input::mousePresent()) return;
  const Vector2 pos(Input::mousePosition());
  const std::vector<RaycastResult> hits = RaycastScreenPoint(pos);  // one raycast for the three buttons
  const int ids[3] = {-1, -2, -3};
  for (int b = 0; b < 3; ++b) {
    PointerEventData& d = Data(ids[b]);
    d.button = static_cast<PointerButton>(b);
    // Only button 0 handles hover; otherwise enter and exit would be sent once per button.
    ProcessPointer(d, pos, Input::GetMouseButtonDown(b), Input::GetMouseButtonUp(b), false, b == 0, &hits);
    if (IsDestroyed()) return;
  }
}

}  // namespace engine
