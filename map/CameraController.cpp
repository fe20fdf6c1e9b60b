/*
 * Turns pointer, touch and wheel input into camera movement, and runs the timed flight to a
 * country. Each frame input is read first into shared state (delta, targetDirection and the drag
 * and zoom flags), then the size changes, then the position, because the border depends on the new
 * size. A flight takes over the same camera and sets AnimationBlock, which makes Update skip all
 * three steps until the flight ends or the component is disabled.
 */
#include "map/CameraController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/device/Screen.h"
#include "engine/time/Time.h"
#include "engine/time/Wait.h"
#include "map/CountryDataHolderAndHandler.h"

namespace Controllers {

using engine::Vector2;
using engine::Vector3;

namespace {

// Clamps t, which Fly counts on: its t / T * 5 runs well past 1.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The engine's "approximately equal": within a millionth of the larger magnitude.
bool Approximately(float a, float b) {
  // Against 0 the relative part can't be met, so only values below FLT_MIN * 8 count as zero and
  // even a tiny scroll starts a zoom.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_MIN * 8);
}

}  // namespace

float CameraController::horizontalSize() const {
  return mainCamera ? mainCamera->aspect() * mainCamera->orthographicSize : 0;
}

Vector2 CameraController::CameraPosition() const {
  return mainCamera ? Vector2(mainCamera->transform().position()) : Vector2();
}

void CameraController::SetCameraPosition(Vector2 p) {
  // Keeps z at 0, the plane GetWorldPoint intersects.
  if (mainCamera) mainCamera->transform().SetPosition({p.x, p.y, 0});
}

// ---- Lifecycle ---------------------------------------------------------------------
void CameraController::Start() {
  engine::Input::SetMultiTouchEnabled(true);
  AnimationBlock = false;
}

void CameraController::OnEnable() {
  GLD::CountryDataHolderAndHandler::MoveToCountry().Add(this, &CameraController::MoveToTranform);
}

void CameraController::OnDisable() {
  GLD::CountryDataHolderAndHandler::MoveToCountry().Remove(this, &CameraController::MoveToTranform);
  // A fly-to cut short must not leave the input paused for good.
  if (flight_.IsRunning()) StopRoutine(flight_);
  // A stopped flight never reaches its own last line, so the flag has to be cleared here too.
  AnimationBlock = false;
}

void CameraController::OnPointerEnter(engine::PointerEventData&) { IsCnavasActive = true; }

void CameraController::OnPointerExit(engine::PointerEventData&) {
  IsCnavasActive = false;
  // Update reads no input while the pointer is away, so a release out there would go unnoticed and
  // the drag would carry on at the next enter.
  isDragging = false;
  isZooming = false;
}

void CameraController::Update() {
  // The camera check here is what lets Zoom and Position use mainCamera without one.
  if (!IsCnavasActive || AnimationBlock || !mainCamera) return;
  ReadInput();
  Zoom();
  Position();
}

// ---- Input -------------------------------------------------------------------------
void CameraController::ReadInput() {
  mouseInput = Vector2(engine::Input::mousePosition());
  if (engine::Input::touchCount() > 1) {
    delta = 0;
    const Vector2 d = engine::Input::GetTouch(0).position - engine::Input::GetTouch(1).position;
    if (!StartZoom) {
      StartZoom = true;
      StartDelta = d.magnitude();
    }
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const float diagonal = std::sqrt(h * h + w * w);
    // Spreading the fingers gives a positive delta and so a smaller size: on a 1000 pixel
    // diagonal, going from 300 to 400 pixels apart gives -0.1 * (40 - 370) = 33 units per frame.
    delta = (StartDelta - d.magnitude()) / diagonal * (MinZoom - MaxZoom);
    if (!Approximately(delta, 0)) isZooming = true;
    // Leaves before the button and wheel code, which would overwrite delta and end the pinch.
    return;
  }
  if (engine::Input::GetMouseButtonDown(0))
    OnPointDown(mouseInput);
  else if (engine::Input::GetMouseButtonUp(0))
    isDragging = false;
  else if (engine::Input::GetMouseButton(0))
    OnPointMove(mouseInput);
  delta = engine::Input::GetAxis("Mouse ScrollWheel") * ZoomBoost;
  if (!Approximately(delta, 0)) isZooming = true;
  // Makes the next pinch take a fresh starting distance.
  StartZoom = false;
}

void CameraController::OnPointDown(Vector2 point) {
  tempCenter = GetWorldPoint(point);
  // Clears the direction of the previous drag, so the camera holds still until OnPointMove passes
  // its threshold.
  targetDirection = Vector2::zero;
  tempMousePos = point;
  isDragging = true;
}

void CameraController::OnPointMove(Vector2 point) {
  if (!isDragging) return;
  // The limit of 0.1 is squared, so the pointer must be about 0.32 world units from where it went
  // down. tempCenter stays fixed during the drag.
  if ((tempCenter - GetWorldPoint(point)).sqrMagnitude() > MinMagnitudeToMoove) {
    // Old minus new: a pointer moving from x 100 to 110 gives (-1, 0), so the camera goes left and
    // the map appears to follow the finger.
    targetDirection = (tempMousePos - point).normalized();
    tempMousePos = point;
  }
}

void CameraController::OnPointUp(Vector2) { isDragging = false; }

Vector2 CameraController::GetWorldPoint(Vector2 point) const {
  if (!mainCamera) return point;
  const engine::Ray ray = mainCamera->ScreenRay({point.x, point.y, 0});
  // The plane through the origin facing forward. The camera stands on it, so the ray
  // starts just past it: take the crossing behind the origin too (an orthographic ray
  // has the same x, y everywhere along it).
  const engine::Plane plane(Vector3::forward, Vector3::zero);
  const float along = Vector3::Dot(plane.normal, ray.direction);
  // A ray parallel to the plane would make the division below blow up.
  if (std::fabs(along) < 1e-12f) return Vector2(ray.origin);
  // Solves normal · (origin + t * direction) + distance = 0 for t, which may be negative.
  const float t = -(Vector3::Dot(plane.normal, ray.origin) + plane.distance) / along;
  return Vector2(ray.GetPoint(t));
}

// ---- Zoom and position -------------------------------------------------------------
void CameraController::Zoom() {
  if (!isZooming) return;
  // The size must be set before ClampToBorder, which reads it. With delta 0 it stays put, yet the
  // camera still eases back inside the border while isZooming holds.
  mainCamera->orthographicSize = std::clamp(mainCamera->orthographicSize - delta, MinZoom, MaxZoom);
  const Vector2 p = ClampToBorder(CameraPosition());
  SetCameraPosition(Vector2::Lerp(CameraPosition(), p, static_cast<float>(engine::Time::deltaTime()) * moveSpeed));
}

void CameraController::Position() {
  if (!isDragging) return;
  // With the default settings the speed is 20 at size 370 and about 9.3 at size 40 (8 + 12 * 40 /
  // 370), so a close view pans more slowly.
  const float speed =
      Lerp(moveSpeed * coeficientZoomSpeedDecrease, moveSpeed, mainCamera->orthographicSize / MaxZoom);
  tempSens = sensitivity;
  const Vector2 p = ClampToBorder(CameraPosition() + targetDirection * tempSens);
  SetCameraPosition(Vector2::Lerp(CameraPosition(), p, static_cast<float>(engine::Time::deltaTime()) * speed));
}

Vector2 CameraController::ClampToBorder(Vector2 p) const {
  if (!WalkableCanvas || !mainCamera) return p;
  // The band is laid evenly around the rectangle's position, so that point has to be its middle.
  const Vector2 c(WalkableCanvas->position());
  const engine::Rect r = WalkableCanvas->rect();
  const float s = mainCamera->orthographicSize, h = horizontalSize();
  const float halfH = r.height * 0.5f * mapPersentageMoveExpansionY;
  const float halfW = r.width * 0.5f * mapPersentageMoveExpansionX;
  // With the band's centre at 0, halfH 600 and size 100, a y of 550 would show up to 650 and is
  // pulled back to 500. Each later test works on the already corrected value.
  if (p.y + s > c.y + halfH) p.y = c.y + halfH - s;
  if (p.y - s < c.y - halfH) p.y = c.y - halfH + s;
  if (p.x + h > c.x + halfW) p.x = c.x + halfW - h;
  if (p.x - h < c.x - halfW) p.x = c.x - halfW + h;
  return p;
}

// ---- Fly-to ------------------------------------------------------------------------
void CameraController::MoveToTranform(engine::RectFrame& rect) {
  isDragging = false;
  // Two flights at once would both write the camera's size and position.
  if (flight_.IsRunning()) StopRoutine(flight_);
  if (!gameObject().activeInTree()) return;
  const Vector3 scale = rect.localScale();
  const engine::Rect r = rect.rect();
  const float w0 = scale.x * r.width * 0.5f;
  const float h0 = scale.y * r.height * 0.5f;
  // Country images hang from their top-left corner.
  const Vector2 centre = Vector2(rect.position()) + Vector2(w0, -h0);
  flight_ = StartRoutine(Fly(w0, h0, centre));
}

engine::Routine CameraController::Fly(float w0, float h0, Vector2 centre) {
  AnimationBlock = true;
  if (!mainCamera) {
    AnimationBlock = false;
    co_return;
  }
  const float aspect = mainCamera->aspect();
  // For half sides of 100 and 50, w is 110; at aspect 0.5 the size becomes 220, whose half-width
  // is 110 again, leaving a tenth of margin at the sides.
  const float w = std::max(w0, h0) * 1.1f;
  // The size the flight ends at is the clamped one, so the offset that puts the country
  // at three quarters of the view's height is half of that size (a small country would
  // otherwise end near the middle, under the panel).
  const float size = std::clamp(w / aspect, MinZoom, MaxZoom);
  // At size 220 the target lies 110 below the country, which puts the country halfway between the
  // view's middle and its top edge.
  const Vector2 target = centre - Vector2(0, size * 0.5f);
  const float T = TimeToReachSearchCountry;
  float t = 0;
  while (t < T) {
    // The camera may have gone during the wait at the end of the previous step.
    if (!mainCamera) break;
    // The share grows to one half within the first fifth of the flight (0.3 of 1.5 seconds) and
    // stays there, so the zoom settles early.
    const float f1 = Lerp(0, 0.5f, t / T * 5);
    mainCamera->orthographicSize = std::clamp(Lerp(mainCamera->orthographicSize, w / aspect, f1), MinZoom, MaxZoom);
    // The position share grows slowly, to 0.125 at half time and towards 0.25 at the end, so the
    // move lags behind the zoom.
    const float f2 = Lerp(0, 0.5f, t / T * 0.5f);
    SetCameraPosition(ClampToBorder(Vector2::Lerp(CameraPosition(), target, f2)));
    const double frame = engine::Time::deltaTime();
    if (frame > 0)
      co_await engine::WaitScaled(frame);
    else
      co_await engine::WaitUntil([] { return engine::Time::deltaTime() > 0; });  // time scale 0: hold
    // Read again after the wait, so that t grows by the time of the frame now running.
    t += static_cast<float>(engine::Time::deltaTime());
  }
  // Also reached when the camera is lost midway, so input isn't left blocked.
  AnimationBlock = false;
}

}  // namespace Controllers
