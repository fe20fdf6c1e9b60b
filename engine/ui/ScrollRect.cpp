/*
 * Moves a content rectangle inside a view from drags, the wheel, code and leftover velocity. Each
 * path works out a wanted content offset, and Bounds and CalculateOffset measure how far that
 * would leave a gap at the view's edge. Drag events set the position directly, while AfterUpdate
 * runs glide and spring-back between drags, samples velocity during one, and last compares with
 * the previous frame to raise onValueChanged. A drag needs OnBeginDrag first, since OnDrag works
 * from the start points stored there.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/time/Time.h"

namespace engine {

namespace {

// Shrinks an overshoot so that it nears viewSize but never reaches it, keeping its sign: 100 past
// the edge of a 100 view gives (1 - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(over) * 0.55f / viewSize) + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring step; velocity carries over between calls, and dt must be above 0
// because it is a divisor below.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // A step that would pass the target lands on it with zero velocity, so the spring does not
  // oscillate.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; }

}  // namespace

RectFrame* ScrollRect::View() const {
  if (RectFrame* v = viewport.get()) return v;
  return &RectFrame::Of(gameObject());
}

// With no previous state, the first AfterUpdate after enabling records the position without
// raising onValueChanged.
void ScrollRect::OnEnable() { hasPrev_ = false; }
void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
  RectFrame* v = View();
  view = v->rect();
  RectFrame* c = content.get();
  if (!c) {
    contentBounds = view;
    return;
  }
  const Affine2D m = v->WorldToLocal() * c->LocalToWorld();
  const Rect r = c->rect();
  // All four corners are mapped, since rotation or a negative scale can make any of them the
  // extreme one.
  const Vector2 pts[4] = {m.Apply(r.min()), m.Apply({r.xMax(), r.yMin()}), m.Apply(r.max()), m.Apply({r.xMin(), r.yMax()})};
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const Vector2& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Content smaller than the view is treated as the view's size, aligned by its pivot,
  // so a short list rests at its top (pivot y 1) instead of floating.
  Vector2 size{x1 - x0, y1 - y0};
  Vector2 centre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
  const Vector2 pivot = c->pivot();
  const Vector2 excess = view.size() - size;
  // Growing the box about the pivot keeps that edge still: a 40 high content with pivot y 1 in a
  // 100 high view has 60 to spare, so the centre drops 30 and the top stays put.
  if (excess.x > 0) {
    centre.x -= excess.x * (pivot.x - 0.5f);
    size.x = view.width;
  }
  if (excess.y > 0) {
    centre.y -= excess.y * (pivot.y - 0.5f);
    size.y = view.height;
  }
  contentBounds = Rect(centre - size * 0.5f, size);
}

// Returns the correction that closes the gap left after moving the content by delta, or zero if
// none opens. With a view from 0 to 100 and content from -10 to 190, a delta of 30 puts the left
// edge at 20 and gives -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect view, cb;
  Bounds(view, cb);
  Vector2 mn = cb.min(), mx = cb.max();
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    if (mn.x > view.xMin())
      offset.x = view.xMin() - mn.x;
    else if (mx.x < view.xMax())
      offset.x = view.xMax() - mx.x;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    if (mx.y < view.yMax())
      offset.y = view.yMax() - mx.y;
    else if (mn.y > view.yMin())
      offset.y = view.yMin() - mn.y;
  }
  return offset;
}

bool ScrollRect::LocalCursor(const PointerEventData& e, Vector2& out) const {
  RectFrame* v = View();
  // Screen -> world through the event camera (identity for screen canvases).
  Vector2 world = e.position;
  if (Camera* cam = e.pressEventCamera()) world = Vector2(cam->ScreenToWorldPoint({e.position.x, e.position.y, 0}));
  out = v->WorldToLocal().Apply(world);
  return true;
}

void ScrollRect::SetContentOffset(Vector2 p) {
  RectFrame* c = content.get();
  if (!c) return;
  const Vector2 now = c->offset();
  // A locked axis keeps its current offset, whatever the caller worked out for it.
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  c->SetOffset(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // Pressing stops a running glide even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  LocalCursor(e, pointerStartLocal_);
  contentStart_ = content->offset();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  LocalCursor(e, local);
  // Measured from the start of the drag rather than the last event, so corrections at the edge do
  // not add up and the content stays tied to the pointer.
  Vector2 position = contentStart_ + (local - pointerStartLocal_);
  const Vector2 offset = CalculateOffset(position - content->offset());
  // This puts the content exactly at the edge; Elastic then gives back a damped part of the
  // overshoot, while Clamped stays there.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Rect view, cb;
    Bounds(view, cb);
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentOffset(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // The velocity is kept, so AfterUpdate can carry on the movement.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // the wheel away from the user shows what is above
  if (vertical && !horizontal) {
    // With one free axis the stronger wheel direction drives it: a scrollDelta of (3, 1) on a
    // vertical list becomes (0, 3).
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  scrolling_ = true;
  Vector2 position = content->offset() + delta * scrollSensitivity;
  // Only Clamped is held here; an Elastic overshoot is left for AfterUpdate to spring back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->offset());
  SetContentOffset(position);
}

void ScrollRect::AfterUpdate() {
  RectFrame* c = content.get();
  if (!c) return;
  const float dt = static_cast<float>(Time::frameDelta());
  const Vector2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
    Vector2 position = c->offset();
    for (int a = 0; a < 2; ++a) {
      // Each axis is handled alone, so one can spring back while the other still glides.
      if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
        float speed = Axis(velocity_, a);
        const float p = Axis(position, a);
        SetAxis(position, a, SmoothDamp(p, p + Axis(offset, a), speed, elasticity, dt));
        if (std::fabs(speed) < 1) speed = 0;
        SetAxis(velocity_, a, speed);
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: at 0.135 a speed of 1000 falls
        // to 135 after one second. Speeds under 1 become 0 so the glide ends.
        float v = Axis(velocity_, a) * std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        SetAxis(velocity_, a, v);
        SetAxis(position, a, Axis(position, a) + v * dt);
      } else {
        SetAxis(velocity_, a, 0);
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->offset());
    SetContentOffset(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vector2 newVelocity = (c->offset() - prevPosition_) / dt;
    // Blends the measured speed in gradually, a fifth of the way at a dt of 0.02, so one uneven
    // frame does not decide the release speed.
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
  }
  Rect view, cb;
  Bounds(view, cb);
  // The bounds are compared too, so resizing the view or content also raises the event, not just
  // moving it.
  if (!hasPrev_ || view != prevView_ || cb != prevContent_ || c->offset() != prevPosition_) {
    if (hasPrev_) onValueChanged.Raise(normalizedPosition());
    prevView_ = view;
    prevContent_ = cb;
    prevPosition_ = c->offset();
    hasPrev_ = true;
  }
  scrolling_ = false;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect view, cb;
  Bounds(view, cb);
  // Nothing is hidden here, so the division below would be by zero or nearly so; the answer is
  // just one end or the other.
  if (cb.width <= view.width || std::fabs(cb.width - view.width) < 1e-4f) return view.xMin() > cb.xMin() ? 1.0f : 0.0f;
  return (view.xMin() - cb.xMin()) / (cb.width - view.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect view, cb;
  Bounds(view, cb);
  if (cb.height <= view.height || std::fabs(cb.height - view.height) < 1e-4f) return view.yMin() > cb.yMin() ? 1.0f : 0.0f;
  // For a 100 high view on 300 high content whose bottom lies 50 below the view's, this is 50 /
  // 200 = 0.25.
  return (view.yMin() - cb.yMin()) / (cb.height - view.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedPositionOnAxis(v.x, 0);
  SetNormalizedPositionOnAxis(v.y, 1);
}

// Places the content's lower edge value * hidden before the view's: with view min 0, 200 hidden
// and value 0.25 it goes to -50. The value is not limited to 0..1, and the horizontal and vertical
// switches are not consulted.
void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
  RectFrame* c = content.get();
  if (!c) return;
  Rect view, cb;
  Bounds(view, cb);
  const float hidden = Axis(cb.size(), axis) - Axis(view.size(), axis);
  const float targetMin = Axis(view.min(), axis) - value * hidden;
  Vector2 p = c->offset();
  const float move = targetMin - Axis(cb.min(), axis);
  // A move this small returns early and leaves the velocity running; a real one stops it on both
  // axes.
  if (std::fabs(move) < 0.01f) return;
  SetAxis(p, axis, Axis(p, axis) + move);
  c->SetOffset(p);
  velocity_ = {};
}

}  // namespace engine
