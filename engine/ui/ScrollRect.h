// ScrollRect: a view that scrolls its content by dragging, the wheel, or code.
//
// - content is moved by its anchored position inside viewport (the ScrollRect's own
//   rectangle unless set; put a RectClip on it to clip). horizontal / vertical say
//   which axes move.
// - Dragging with the left button moves the content with the pointer. Elastic lets the
//   content be pulled past its edge with resistance and springs back (elasticity is
//   the spring time, seconds); Clamped never lets it past; Unrestricted never holds it.
//   With inertia the content keeps moving after release, slowing by decelerationRate
//   per second. All of it runs on unscaled time in AfterUpdate.
// - A drag that starts on a child that does not handle drags comes here (the event
//   system looks upwards for a drag handler); buttons inside still click on a plain tap.
// - The wheel moves the content by scrollDelta x scrollSensitivity (one notch is one
//   unit with the default 1; scenes set a larger value).
// - normalizedPosition is (0, 0) at the bottom-left end, (1, 1) at the top-right end;
//   setting it moves the content there. onValueChanged carries it whenever the content
//   moved in a frame.
#pragma once

#include "engine/base/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/scene/Transform.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectFrame> content;
  Ref<RectFrame> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  Event<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionOnAxis(v, 1); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void AfterUpdate() override;

 private:
  RectFrame* View() const;
  // Content and view bounds in the view's local space.
  void Bounds(Rect& view, Rect& contentBounds) const;
  Vector2 CalculateOffset(Vector2 delta) const;
  bool LocalCursor(const PointerEventData& e, Vector2& out) const;
  void SetContentOffset(Vector2 p);
  void SetNormalizedPositionOnAxis(float v, int axis);

  Vector2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStart_;
  Vector2 prevPosition_;
  Rect prevView_, prevContent_;
  bool hasPrev_ = false;
};

}  // namespace engine
