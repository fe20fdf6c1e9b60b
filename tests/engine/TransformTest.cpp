/*
 * Checks how RectFrame and Transform derive local and world placement from anchors, offsets,
 * parents, scale and rotation. A parent is placed first and a child is then laid out, moved or
 * reattached under it, with the expected numbers worked out by hand. A rect is measured from its
 * own pivot, while a local position is measured from the parent's pivot.
 */
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class Transforms : public testsupport::EngineTest {};

TEST_F(Transforms, RectLayoutFollowsAnchorsPivotAndSize) {
  Object* root = Object::Create("root");
  RectFrame& p = RectFrame::Of(*root);
  p.SetExtraSize({200, 100});  // parent rect (-100, -50, 200, 100) around its pivot
  Object* child = Object::Create("child", root);
  RectFrame& c = RectFrame::Of(*child);
  struct Case {
    const char* name;
    Vector2 amin, amax, pivot, extraSize, anchoredPos;
    Rect rect;
    Vector2 localPos;
  } cases[] = {
      {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {0, 0}, {-10, -5, 20, 10}, {0, 0}},
      {"top-left anchored, top-left pivot", {0, 1}, {0, 1}, {0, 1}, {30, 20}, {5, -5}, {0, -20, 30, 20}, {-95, 45}},
      {"stretched with offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0}},
      {"stretched across x only", {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 40}, {0, 0}, {0, 0, 200, 40}, {-100, 0}},
  };
  // One child serves all cases, so each case sets all four inputs and inherits nothing from the
  // one before.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    c.SetAnchors(k.amin, k.amax);
    c.SetPivot(k.pivot);
    c.SetExtraSize(k.extraSize);
    c.SetOffset(k.anchoredPos);
    EXPECT_EQ(c.rect(), k.rect);
    // For the top-left case the anchor is the parent's corner (-100, 50), and adding the offset
    // (5, -5) gives (-95, 45).
    EXPECT_EQ(Vector2(c.localPosition()), k.localPos);
  }
}

TEST_F(Transforms, OffsetsWorldCornersAndWorldPositionRoundTrip) {
  Object* root = Object::Create("root");
  RectFrame& p = RectFrame::Of(*root);
  p.SetExtraSize({100, 100});
  p.SetLocalScale({2, 2, 1});
  p.SetLocalPosition({10, 20, 5});
  Object* child = Object::Create("child", root);
  RectFrame& c = RectFrame::Of(*child);
  c.Stretch();
  c.SetOffsetMin({10, 0});
  c.SetOffsetMax({0, -30});
  // Stretched over 100 x 100, the offsets leave 100 - 10 = 90 by 100 - 30 = 70, centred on the
  // pivot.
  EXPECT_EQ(c.rect(), Rect(-45, -35, 90, 70));
  EXPECT_EQ(c.offsetMin(), Vector2(10, 0));
  EXPECT_EQ(c.offsetMax(), Vector2(0, -30));
  const auto corners = c.GetWorldCorners();
  // Parent's lower-left at world (10 - 100, 20 - 100) = (-90, -80); the child starts 10 in.
  EXPECT_EQ(Vector2(corners[0]), Vector2(-70, -80));
  // The upper-right corner is (50, 50 - 30) in the parent; scaled by 2 and moved by (10, 20) it is
  // (110, 60).
  EXPECT_EQ(Vector2(corners[2]), Vector2(110, 60));
  EXPECT_FLOAT_EQ(corners[0].z, 5);
  c.SetPosition({0, 0, 5});
  EXPECT_EQ(Vector2(c.position()), Vector2(0, 0));
  // The world target is taken back through the parent: (0 - 10) / 2 = -5 and (0 - 20) / 2 = -10.
  EXPECT_EQ(Vector2(c.localPosition()), Vector2(-5, -10));
  // Rotation about forward turns children with their parent.
  Object* t = Object::Create("t");
  Transform& tt = Transform::Of(*t);
  Object* k = Object::Create("k", t);
  Transform::Of(*k).SetLocalPosition({10, 0, 0});
  tt.SetLocalRotation(90);
  EXPECT_NEAR(Transform::Of(*k).position().x, 0, 1e-4);
  EXPECT_NEAR(Transform::Of(*k).position().y, 10, 1e-4);
  // A further quarter turn about the world origin takes (0, 10) to (-10, 0).
  Transform::Of(*k).RotateAround({0, 0, 0}, 90);
  EXPECT_NEAR(Transform::Of(*k).position().x, -10, 1e-4);
  EXPECT_NEAR(Transform::Of(*k).position().y, 0, 1e-4);
}

TEST_F(Transforms, SetParentKeepsTheWorldPlacement) {
  Object* a = Object::Create("a");
  Transform::Of(*a).SetLocalPosition({100, 0, 0});
  Transform::Of(*a).SetLocalScale({2, 2, 1});
  Object* b = Object::Create("b");
  Transform::Of(*b).SetLocalPosition({50, 50, 0});
  Transform::Of(*b).SetParent(&Transform::Of(*a));
  EXPECT_EQ(Vector2(Transform::Of(*b).position()), Vector2(50, 50));
  // The new parent's position and scale are divided out: (50 - 100) / 2 = -25 and 50 / 2 = 25. The
  // local scale halves for the same reason.
  EXPECT_EQ(Vector2(Transform::Of(*b).localPosition()), Vector2(-25, 25));
  EXPECT_FLOAT_EQ(Transform::Of(*b).localScale().x, 0.5f);
}

}  // namespace
