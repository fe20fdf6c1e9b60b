/*
 * Maps points between the world and a camera's target, and picks and orders the enabled cameras.
 * The point and ray methods go through the one matrix built by WorldToScreenMatrix, so both
 * directions agree. That matrix is computed afresh from the transform and target size on each
 * call.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SceneRenderer.h"
#include "engine/device/Screen.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float vdot = Vector3::Dot(ray.direction, normal);
  const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
  // A ray almost parallel to the plane would divide by nearly zero, so it counts as a miss.
  if (std::fabs(vdot) < 1e-8f) {
    enter = 0;
    return false;
  }
  enter = ndot / vdot;
  // A plane behind the origin leaves a negative distance in enter and returns false, as does one
  // exactly at the origin.
  return enter > 0;
}

void Camera::OnCreated() { Transform::Of(gameObject()); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}

Affine2D Camera::WorldToScreenMatrix() const {
  const Transform& t = transform();
  const Vector3 pos = t.position();
  // The floor keeps the divisions below finite when the size is zero or negative.
  const float halfH = std::max(1e-6f, orthographicSize);
  const float halfW = halfH * aspect();
  const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  // view = R(-rotation) * (world - pos); screen = (view / half + 1) * size / 2
  const Affine2D view = Affine2D::Rotate(-t.rotation()) * Affine2D::Translate(-pos.x, -pos.y);
  // On an 800 x 600 target with size 5, both scales are 60 pixels per unit, so a point one unit
  // right of an unrotated camera lands at x = 400 + 60 = 460.
  const Affine2D proj{w * 0.5f / halfW, 0, 0, h * 0.5f / halfH, w * 0.5f, h * 0.5f};
  return proj * view;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector2 s = WorldToScreenMatrix().Apply({world.x, world.y});
  return {s.x, s.y, world.z - transform().position().z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Vector2 w = WorldToScreenMatrix().Inverse().Apply({screen.x, screen.y});
  return {w.x, w.y, transform().position().z + screen.z};
}

Ray Camera::ScreenRay(const Vector3& screen) const {
  const Vector3 p = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  return {p, Vector3::forward};
}

bool Camera::SeesDepth(float worldZ) const {
  const float d = worldZ - transform().position().z;
  return d >= nearClipPlane && d <= farClipPlane;
}

void Camera::Render() {
  if (!targetTexture) return;
  SceneRenderer::RenderCamera(*this, targetTexture->renderer());
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Object::FindAll<Camera>())
    if (c->enabled()) out.push_back(c);
  // Stable, so cameras of equal depth stay in the order FindAll gave them.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Object::FindAll<Camera>()) {
    if (!c->enabled()) continue;
    // A name match ends the search even when another enabled camera came earlier.
    if (c->gameObject().name() == "Main Camera") return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace engine
