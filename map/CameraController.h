// CameraController: pans and zooms the map's orthographic camera, and flies it to a
// chosen country.
//
// It sits on the map's background element, which is an ancestor of every country image,
// so moving the pointer from sea to land never leaves it (enter and exit follow the
// hierarchy). Pointer-enter sets IsCnavasActive; pointer-exit clears it with isDragging
// and isZooming.
//
// Each frame (Update), only while IsCnavasActive and no fly-to runs (AnimationBlock), in
// this order:
//   input     two or more touches: a pinch, measured from the finger distance at its
//             start (StartDelta), so fingers held still at a changed distance keep
//             zooming; otherwise the primary button's down / up / hold drive
//             OnPointDown / the end of the drag / OnPointMove, and the "Mouse ScrollWheel"
//             axis times ZoomBoost is the zoom change (delta).
//   zoom      while isZooming (from the first non-zero change until the pointer leaves):
//             size = clamp(size - delta, MinZoom, MaxZoom), then the camera eases
//             towards its position kept inside the border.
//   position  while isDragging: the camera eases towards its position plus
//             targetDirection x sensitivity, kept inside the border, at a speed that
//             falls with the zoom; a pan moves against the pointer at one rate whatever
//             the pointer's speed and stops in the first frame the pointer stands still.
// Easing factors are the scaled frame time x a speed, clamped to 0..1.
//
// Border rule (ClampToBorder): the view (half-height = size, half-width = horizontalSize)
// stays inside the walkable rectangle's band (its size x the expansion factors about its
// centre): top, bottom, right, left in that order, so a view taller (wider) than the band
// ends on the lower (left) bound.
//
// Fly-to (MoveToTranform, the handler of CountryDataHolderAndHandler::MoveToCountry while
// enabled): stops the drag and any running fly-to, then for TimeToReachSearchCountry
// seconds of scaled game time eases size and position towards the country, each step a
// share of the remaining distance (no final jump), one step per frame; it waits for the
// frame time in scaled seconds between steps, so at time scale 0 it holds. The view ends
// with the country centred across at three quarters of its height (the country panel
// covers the lower part): the size target is clamp(w / aspect, MinZoom, MaxZoom) and the
// target point lies half that size below the country's centre, w being the larger half
// side of the country x 1.1.
//
// Screen points are pixels of the camera's target, y up. Nothing here writes to the log.
#pragma once

#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/scene/Transform.h"

namespace Controllers {

class CameraController : public engine::Component,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler {
 public:
  static constexpr float MinMagnitudeToMoove = 0.1f;  // squared world distance a drag must cover before it steers

  // ---- Settings (scene data)
  engine::Ref<engine::Camera> mainCamera;             // the orthographic map camera
  engine::Ref<engine::RectFrame> WalkableCanvas;  // the rectangle the view stays inside
  float moveSpeed = 20;                       // follow speed (per second, as an easing factor)
  float sensitivity = 20;                     // pan step the camera heads for each frame, world units
  float mapPersentageMoveExpansionY = 1.2f;   // walkable height = rectangle height x this
  float mapPersentageMoveExpansionX = 1.2f;   // walkable width = rectangle width x this
  float coeficientZoomSpeedDecrease = 0.4f;   // share of moveSpeed the pan falls to towards size 0
  float TimeToReachSearchCountry = 1.5f;      // fly-to duration, scaled seconds
  float MaxZoom = 370;                        // largest orthographic size (farthest out)
  float MinZoom = 40;                         // smallest orthographic size (closest in)
  float ZoomBoost = 4;                        // scroll-wheel factor

  // ---- State
  engine::Vector2 mouseInput;       // pointer position this frame, screen pixels
  bool isDragging = false;
  bool isZooming = false;
  engine::Vector2 tempCenter;       // world point under the pointer when it went down
  engine::Vector2 targetDirection;  // unit pan direction, or zero
  engine::Vector2 tempMousePos;     // pointer position at the last direction update
  bool IsCnavasActive = false;      // the pointer is over the map element
  bool AnimationBlock = false;      // a fly-to is running
  float delta = 0;                  // zoom change of this frame
  float StartDelta = 0;             // finger distance at the start of a pinch, pixels
  bool StartZoom = false;           // a pinch is under way
  float tempSens = 0;               // sensitivity used this frame

  // Half-width of the view in world units: aspect x orthographic size.
  float horizontalSize() const;

  // ---- Operations
  void MoveToTranform(engine::RectFrame& rect);  // starts a fly-to of a country image
  void OnPointDown(engine::Vector2 point);            // a drag begins at a screen point
  void OnPointMove(engine::Vector2 point);            // steers the drag (only while dragging)
  void OnPointUp(engine::Vector2 point);              // ends the drag
  // The world x, y under a screen point: where the camera's ray through it meets the
  // plane z = 0 (the camera's own plane, so it is the ray's x, y; never "no hit").
  engine::Vector2 GetWorldPoint(engine::Vector2 point) const;
  // The border rule (see banner) applied to a camera position at the current size.
  engine::Vector2 ClampToBorder(engine::Vector2 p) const;

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ReadInput();
  void Zoom();
  void Position();
  engine::Routine Fly(float w0, float h0, engine::Vector2 centre);
  void SetCameraPosition(engine::Vector2 p);
  engine::Vector2 CameraPosition() const;

  engine::RoutineHandle flight_;
};

}  // namespace Controllers
