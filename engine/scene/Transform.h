// Transform and RectFrame: where an object sits, in its parent's space and in the world.
//
// - Transform is a component: local position (x, y and a depth z), a rotation about the
//   forward axis (degrees, counter-clockwise, the only rotation a 2D scene needs) and a
//   local scale. The world placement is worked out on demand from the parent chain, so
//   moving a parent moves its children at once; nothing is cached.
// - RectFrame is a Transform with a rectangle, laid out against its parent's
//   rectangle: anchors (normalised corners in the parent's rectangle), a pivot
//   (normalised point of its own rectangle that sits at its local position), the size
//   delta (size beyond the anchors' span) and the anchored position (pivot offset from
//   the anchor point). With a parent that has no rectangle the anchors span a point at
//   the parent's origin, so the anchored position is the local position.
// - Transform::Of(object) finds the object's transform (adding a plain Transform when it
//   has none); RectFrame::Of finds or adds a RectFrame. An object carries at
//   most one of them: adding a second is misuse and asserts.
// - World units are what a camera sees; for a screen-space canvas they are screen
//   pixels with y up and (0, 0) at the bottom-left corner.
#pragma once

#include <array>
#include <cmath>

#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace engine {

// ---- Affine2D ----------------------------------------------------------------------
// A 2D affine map p -> (a x + c y + tx, b x + d y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2D Identity() { return {}; }
  static Affine2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine2D Rotate(float degrees);
  static Affine2D TRS(Vector2 t, float degrees, Vector2 s);

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float Determinant() const { return a * d - b * c; }
  // Undefined (identity) for a map that flattens the plane (zero scale).
  Affine2D Inverse() const;
  // (*this * o)(p) = this(o(p)).
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
};

// ---- Transform ---------------------------------------------------------------------
class Transform : public Component {
 public:
  // The object's transform; adds a plain Transform to an object that has none.
  static Transform& Of(Object& object);
  // The object's transform, or none (a cheap lookup: it runs up parent chains per frame).
  static Transform* Find(const Object& object);

  // ---- Local placement (relative to the parent's transform)
  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
  float localRotation() const { return rotationDegrees_; }  // degrees about forward
  void SetLocalRotation(float degrees) { rotationDegrees_ = degrees; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) { localScale_ = s; }

  // ---- World placement
  Vector3 position() const;             // world position of the local origin (z summed)
  void SetPosition(const Vector3& world);
  float rotation() const;               // world rotation about forward, degrees
  Vector3 lossyScale() const;           // world scale, ignoring rotation skew
  // Rotates by `degrees` about the forward axis through a world point.
  void RotateAround(const Vector3& worldPoint, float degrees);
  void Rotate(float degrees) { rotationDegrees_ += degrees; }

  // ---- Maps between this transform's local space and the world
  Affine2D LocalToWorld() const;
  Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;

  // ---- Hierarchy (the object's, through its transform)
  Transform* parentTransform() const;  // the parent object's transform, or none
  int childCount() const { return static_cast<int>(gameObject().ChildCount()); }
  Transform* GetChild(int index) const;  // the child object's transform, or none
  void SetParent(Transform* parent, bool worldPositionStays = true);

  // The parent-space map of this transform alone.
  virtual Affine2D LocalMatrix() const;

 protected:
  Vector3 localPosition_{};
  float rotationDegrees_ = 0;
  Vector3 localScale_{1, 1, 1};
};

// ---- RectFrame -----------------------------------------------------------------
class RectFrame : public Transform {
 public:
  // The object's RectFrame; adds one to an object that has no transform yet.
  static RectFrame& Of(Object& object);
  // The object's RectFrame, or none (also when its transform is a plain one).
  static RectFrame* Find(const Object& object);

  // ---- Layout against the parent's rectangle
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 extraSize() const { return extraSize_; }
  Vector2 offset() const { return offset_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; }
  // Keeps the anchored position, so the rectangle moves around the pivot point.
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetExtraSize(Vector2 v) { extraSize_ = v; }
  void SetOffset(Vector2 v) { offset_ = v; }
  // Lower-left and upper-right corners relative to the anchor corners.
  Vector2 offsetMin() const { return offset_ - extraSize_ * pivot_; }
  Vector2 offsetMax() const { return offset_ + extraSize_ * (Vector2::one - pivot_); }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Sets the size along one axis (0 = x, 1 = y) to exactly `size`, whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // Anchors both at the parent's corner `edge`-side; places and sizes the rect.
  void SetInsetAndSizeFromParentEdge(int edge, float inset, float size);  // 0 left 1 right 2 top 3 bottom
  // Fills the parent: anchors 0..1, offsets 0.
  void Stretch();

  // ---- The rectangle, in local space (relative to the pivot)
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // World corners in order bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  std::array<Vector3, 4> GetLocalCorners() const;
  // True when the world point lies in the rectangle (edges included).
  bool ContainsWorldPoint(Vector2 world) const;

  // rect() and localPosition() against a given parent rectangle (what a walk down the
  // hierarchy already has, so it need not work the parents out again).
  Rect RectIn(const Rect& parentRect) const;
  Vector3 LocalPositionIn(const Rect& parentRect) const;

  // ---- Local position is derived from the anchors; setting it moves the anchored position
  Vector3 localPosition() const override;
  void SetLocalPosition(const Vector3& p) override;

 private:
  Rect ParentRect() const;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 extraSize_{100, 100};
  Vector2 offset_{};
};

}  // namespace engine
