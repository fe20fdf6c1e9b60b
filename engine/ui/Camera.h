// Camera: an orthographic camera over the world, with screen <-> world maps and
// rendering into the screen or into an off-screen RenderTexture.
//
// - The camera looks along the world's forward axis (+z) from its transform's position;
//   it sees world-space canvases whose depth (z) lies between nearClipPlane and
//   farClipPlane in front of it. orthographicSize is half the view's height in world
//   units; the width follows the aspect (the target's width / height unless set).
// - Its rotation about forward turns the view; its scale is ignored.
// - Without a target texture it draws into the screen when the host renders a frame
//   (cameras by depth, lowest first); with one, only when Render() is called.
// - Screen points are pixels of the camera's target, y up, (0, 0) bottom-left.
// Camera::main() is the first active camera named "Main Camera", else the first active
// camera. Destroyed cameras are never returned.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  Vector3 normal{0, 0, -1};
  float distance = 0;  // plane: dot(normal, p) + distance = 0
  Plane() = default;
  Plane(const Vector3& inNormal, const Vector3& inPoint)
      : normal(inNormal.normalized()), distance(-Vector3::Dot(inNormal.normalized(), inPoint)) {}
  // True and the distance along the ray when the ray meets the plane ahead of its origin.
  bool Raycast(const Ray& ray, float& enter) const;
};

// SolidColor: clears to backgroundColor first. Depth: a first screen camera starts from
// black. Nothing: draws over whatever the target holds.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  // ---- Settings
  bool orthographic = true;  // only orthographic projection is drawn
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // drawing order among screen cameras, lowest first
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  std::shared_ptr<RenderTexture> targetTexture;
  // Aspect of the view; 0 follows the target's width / height.
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }

  // ---- Facts
  float aspect() const;
  int pixelWidth() const;   // target width: the texture's, else the screen's
  int pixelHeight() const;
  Transform& transform() const { return Transform::Of(gameObject()); }

  // ---- Maps (screen: target pixels, y up)
  // World point to screen; z of the result is the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // Screen point (z = distance in front of the camera) to world.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // Ray from the near plane through the screen point, along the view direction.
  Ray ScreenRay(const Vector3& screen) const;
  // World (x, y) to target pixels, as one affine map (what the renderer uses).
  Affine2D WorldToScreenMatrix() const;
  bool SeesDepth(float worldZ) const;

  // ---- Rendering
  // Draws what the camera sees into targetTexture (nothing without one).
  void Render();

  static Camera* main();
  static std::vector<Camera*> allCameras();  // active and enabled, by depth

 protected:
  void OnCreated() override;

 private:
  float aspect_ = 0;
};

}  // namespace engine
