/*
 * Computes where objects sit in a 2D tree. Affine2D carries the x and y maps, Transform combines
 * local values up the parent chain, and RectFrame derives its size and local position from its
 * parent's rectangle. Transform's world methods go through the virtual localPosition and
 * SetLocalPosition, so they serve a RectFrame too, whose setter shifts offset_ instead of storing
 * x and y. Depth z stays out of the matrices and is added along the chain.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/KindCache.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

[[noreturn]] void Misuse(const char* what) {
  std::fprintf(stderr, "engine misuse: %s\n", what);
  std::abort();
}
}  // namespace

// ---- Affine2D ----------------------------------------------------------------------
Affine2D Affine2D::Rotate(float degrees) {
  const float r = degrees * kDegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

// Scales first, then rotates, then translates. With t (5, 0), 90 degrees and s (2, 1), the point
// (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Affine2D Affine2D::TRS(Vector2 t, float degrees, Vector2 s) {
  if (degrees == 0.0f) return {s.x, 0, 0, s.y, t.x, t.y};
  const float r = degrees * kDegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2D Affine2D::Inverse() const {
  const float det = Determinant();
  // Avoids dividing by a determinant near zero; a uniform scale of 1e-11 already ends up here.
  if (std::fabs(det) < 1e-20f) return Identity();
  const float id = 1.0f / det;
  Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
  // The translation is the negated offset sent through the inverted linear part, so that (tx, ty)
  // maps back to the origin.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// ---- Lookups -----------------------------------------------------------------------
namespace {

// Whether a component is a Transform (1) or a RectFrame (3): placements are worked
// out up the parent chain several times per graphic and frame (see KindCache.h).
unsigned ClassifyTransform(const Component* c) {
  // RectFrame is tested first because it would also pass the Transform test.
  return dynamic_cast<const RectFrame*>(c) ? 3u : dynamic_cast<const Transform*>(c) ? 1u : 0u;
}
unsigned TransformKindOf(const Component* c) { return KindCache<ClassifyTransform>::Of(c); }

}  // namespace

Transform* Transform::Find(const Object& object) {
  for (const auto& c : ComponentAccess::Components(object))
    if (!c->IsDestroyed() && TransformKindOf(c.get()))
      return static_cast<Transform*>(c.get());  // Transform derives from Component without virtual inheritance
  return nullptr;
}

RectFrame* RectFrame::Find(const Object& object) {
  // The first live transform decides: a plain one ends the search with none.
  for (const auto& c : ComponentAccess::Components(object))
    if (!c->IsDestroyed())
      if (const unsigned kind = TransformKindOf(c.get()))
        return kind == 3 ? static_cast<RectFrame*>(c.get()) : nullptr;
  return nullptr;
}

// ---- Transform ---------------------------------------------------------------------
Transform& Transform::Of(Object& object) {
  if (auto* t = Find(object)) return *t;
  return *object.AddComponent<Transform>();
}

Affine2D Transform::LocalMatrix() const {
  const Vector3 p = localPosition();
  return Affine2D::TRS({p.x, p.y}, rotationDegrees_, {localScale_.x, localScale_.y});
}

// Looks at the direct parent only. An object without a transform between two others ends the
// chain, so the lower one is placed like a root.
Transform* Transform::parentTransform() const {
  Object* p = gameObject().parent();
  return p ? Find(*p) : nullptr;
}

Affine2D Transform::LocalToWorld() const {
  Affine2D m = LocalMatrix();
  // Each parent multiplies from the left, so a point passes through its own map first and the
  // root's last.
  for (Transform* p = parentTransform(); p; p = p->parentTransform()) m = p->LocalMatrix() * m;
  return m;
}

Vector3 Transform::position() const {
  const Affine2D m = LocalToWorld();
  float z = localPosition().z;
  for (Transform* p = parentTransform(); p; p = p->parentTransform()) z += p->localPosition().z;
  return {m.tx, m.ty, z};
}

void Transform::SetPosition(const Vector3& world) {
  Transform* parent = parentTransform();
  if (!parent) {
    SetLocalPosition(world);
    return;
  }
  // Undoes the parent's map: under a parent at x 10 with scale 2, world x 14 becomes local x 2.
  const Vector2 local = parent->WorldToLocal().Apply({world.x, world.y});
  SetLocalPosition({local.x, local.y, world.z - parent->position().z});
}

float Transform::rotation() const {
  float r = rotationDegrees_;
  for (Transform* p = parentTransform(); p; p = p->parentTransform()) r += p->rotationDegrees_;
  return r;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parentTransform(); p; p = p->parentTransform()) {
    s.x *= p->localScale_.x;
    s.y *= p->localScale_.y;
    s.z *= p->localScale_.z;
  }
  return s;
}

void Transform::RotateAround(const Vector3& worldPoint, float degrees) {
  const Vector3 pos = position();
  const Vector2 off = Affine2D::Rotate(degrees).ApplyVector({pos.x - worldPoint.x, pos.y - worldPoint.y});
  SetPosition({worldPoint.x + off.x, worldPoint.y + off.y, pos.z});
  // Rotations add up along the chain, so adding to the local angle turns the world angle by the
  // same amount.
  rotationDegrees_ += degrees;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  const Vector2 w = LocalToWorld().Apply({local.x, local.y});
  return {w.x, w.y, position().z + local.z};
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Vector2 l = WorldToLocal().Apply({world.x, world.y});
  return {l.x, l.y, world.z - position().z};
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) Misuse("Transform::GetChild: index out of range");
  return Find(*gameObject().GetChild(static_cast<size_t>(index)));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (!worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr);
    return;
  }
  // World values are read before the object moves, since they are computed from the current parent
  // chain and would otherwise describe the new one.
  const Vector3 pos = position();
  const float rot = rotation();
  const Vector3 scale = lossyScale();
  gameObject().SetParent(parent ? &parent->gameObject() : nullptr);
  Transform* p = parentTransform();
  if (!p) {
    rotationDegrees_ = rot;
    localScale_ = scale;
  } else {
    rotationDegrees_ = rot - p->rotation();
    const Vector3 ps = p->lossyScale();
    // Divides out the new parent's scale: world scale 6 under a parent of 2 gives 3. A zero parent
    // component leaves the world value, which avoids a division by zero.
    localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                   ps.z != 0 ? scale.z / ps.z : scale.z};
  }
  SetPosition(pos);
}

// ---- RectFrame -----------------------------------------------------------------
RectFrame& RectFrame::Of(Object& object) {
  if (Transform::Find(object)) {
    auto* r = Find(object);
    if (!r) Misuse("RectFrame::Of: the object already has a plain Transform");
    return *r;
  }
  return *object.AddComponent<RectFrame>();
}

// Calls the parent's rect(), which asks for its own parent's rectangle in turn, so the cost grows
// with depth. The empty result reduces the size in RectIn to extraSize_ alone.
Rect RectFrame::ParentRect() const {
  Object* p = gameObject().parent();
  if (!p) return {};
  auto* pr = Find(*p);
  return pr ? pr->rect() : Rect{};
}

Rect RectFrame::rect() const { return RectIn(ParentRect()); }

// For a parent width of 200, anchors 0.25 to 0.75 and extra size 20, the width is 100 + 20 = 120;
// pivot 0.5 then puts the left edge at -60.
Rect RectFrame::RectIn(const Rect& pr) const {
  const Vector2 span{pr.width * (anchorMax_.x - anchorMin_.x), pr.height * (anchorMax_.y - anchorMin_.y)};
  const Vector2 size = span + extraSize_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector3 RectFrame::localPosition() const { return LocalPositionIn(ParentRect()); }

Vector3 RectFrame::LocalPositionIn(const Rect& pr) const {
  const Vector2 amin{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
  const Vector2 amax{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
  // The reference point lies at the pivot's fraction between the anchor corners: corners at -50
  // and 50 with pivot 0.5 give 0, to which offset_ is added.
  const Vector2 ref = amin + (amax - amin) * pivot_;
  return {ref.x + offset_.x, ref.y + offset_.y, localPosition_.z};
}

void RectFrame::SetLocalPosition(const Vector3& p) {
  const Vector3 now = localPosition();
  offset_ += Vector2{p.x - now.x, p.y - now.y};
  localPosition_.z = p.z;
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and offset 0, changing the minimum from -50 to -30 gives size 80 and offset 10, so the maximum
// is still 50.
void RectFrame::SetOffsetMin(Vector2 v) {
  const Vector2 delta = v - offsetMin();
  extraSize_ -= delta;
  offset_ += delta * (Vector2::one - pivot_);
}

// The mirror case: the size grows by delta and the pivot by its share of it, which keeps offsetMin
// unchanged.
void RectFrame::SetOffsetMax(Vector2 v) {
  const Vector2 delta = v - offsetMax();
  extraSize_ += delta;
  offset_ += delta * pivot_;
}

// Solves RectIn for the extra size: a parent width of 200 with anchors 0 to 1 and a wanted size of
// 150 stores -50.
void RectFrame::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect pr = ParentRect();
  if (axis == 0)
    extraSize_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else
    extraSize_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
}

void RectFrame::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
  const int axis = (edge == 2 || edge == 3) ? 1 : 0;
  const bool end = edge == 1 || edge == 2;  // right or top
  const float anchor = end ? 1.0f : 0.0f;
  if (axis == 0) {
    anchorMin_.x = anchorMax_.x = anchor;
    extraSize_.x = size;
    // The offset leads from the edge to the pivot. On the right edge, inset 10, size 50 and pivot
    // 0.5 give -10 - 25 = -35, so the rectangle spans -60 to -10 from that edge.
    offset_.x = end ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
  } else {
    anchorMin_.y = anchorMax_.y = anchor;
    extraSize_.y = size;
    offset_.y = end ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
  }
}

void RectFrame::Stretch() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  extraSize_ = {0, 0};
  offset_ = {0, 0};
}

std::array<Vector3, 4> RectFrame::GetLocalCorners() const {
  const Rect r = rect();
  const float z = 0;
  return {Vector3{r.xMin(), r.yMin(), z}, Vector3{r.xMin(), r.yMax(), z}, Vector3{r.xMax(), r.yMax(), z},
          Vector3{r.xMax(), r.yMin(), z}};
}

std::array<Vector3, 4> RectFrame::GetWorldCorners() const {
  auto c = GetLocalCorners();
  const Affine2D m = LocalToWorld();
  const float z = position().z;
  for (auto& v : c) {
    const Vector2 w = m.Apply({v.x, v.y});
    v = {w.x, w.y, z};
  }
  return c;
}

// Tests in local space, where the sides follow the axes, so a rotated rectangle is matched exactly
// and not by its bounding box.
bool RectFrame::ContainsWorldPoint(Vector2 world) const {
  const Vector2 l = WorldToLocal().Apply(world);
  const Rect r = rect();
  return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

}  // namespace engine
