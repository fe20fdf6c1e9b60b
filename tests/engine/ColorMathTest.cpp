/*
 * Pins the arithmetic of colours, vectors and rectangles to values worked out by hand. EXPECT_EQ
 * goes through the operator== of each type, which for Color and Vector2 accepts a difference of
 * 1e-6 and rejects 1e-4, so their expected values may carry float rounding. Many cases sit on a
 * boundary: a clamp, a tie, a wrap or an edge.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// A channel is scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.498 gives 126.99 and so
// 127. NaN is a case of its own, since ordered comparisons with it are false and casting it to an
// integer is undefined; it must come out as 0.
TEST(Color, ConvertsToBytesByRoundingClampedValues) {
  for (int v = 0; v < 256; ++v) {
    const Color32 c(static_cast<std::uint8_t>(v), 0, 0, 255);
    ASSERT_EQ(Color32(Color(c)), c) << v;  // every byte survives the trip through float
  }
  struct Case {
    float in;
    int out;
  } cases[] = {
      {0.5f, 128}, {0.498f, 127},
      {0.2f, 51},  {1.7f, 255},  // clamped
      {-0.3f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Color32(Color(c.in, 0, 0, 0)).r, c.out) << c.in;
}

TEST(Color, ComparesApproximatelyAndLerps) {
  EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1.0f), Color::gray);
  EXPECT_EQ(Color(0.5f + 1e-6f, 0.5f, 0.5f, 1.0f), Color::gray);
  EXPECT_NE(Color(0.5f + 1e-4f, 0.5f, 0.5f, 1.0f), Color::gray);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);  // t clamped
  EXPECT_EQ(Color::LerpUnclamped(Color::black, Color::white, 2.0f), Color(2, 2, 2, 1));
  // Scaling takes alpha along with the other channels.
  EXPECT_EQ(Color::red * 0.5f, Color(0.5f, 0, 0, 0.5f));
  EXPECT_EQ(Color::white * Color(0.5f, 0.25f, 1, 0), Color(0.5f, 0.25f, 1, 0));
  // Bytes lerp by truncation.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 10, 3), 0.5f), Color32(127, 127, 5, 1));
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), -1.0f), Color32(0, 0, 0, 0));
}

// Hue is a fraction of the full circle. For (1, 0, 0.5) red is largest, so the hue is (0 - 0.5) /
// 6 = -1/12, which wraps to 11/12.
TEST(Color, HsvMatchesTheHexconeModel) {
  struct Case {
    Color rgb;
    float h, s, v;
  } cases[] = {
      {Color::red, 0.0f, 1.0f, 1.0f},
      {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
      {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
      {Color(1.0f, 1.0f, 0.0f), 1.0f / 6.0f, 1.0f, 1.0f},
      {Color(1.0f, 0.0f, 0.5f), 11.0f / 12.0f, 1.0f, 1.0f},  // below red: wraps to just under 1
      {Color(0.2f, 0.4f, 0.4f), 0.5f, 0.5f, 0.4f},           // g and b tie: green's sector
      {Color(0.5f, 0.5f, 0.5f), 0.0f, 0.0f, 0.5f},           // grey: no hue, no saturation
      {Color::black, 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    // Starts outside the valid range, so an output left unwritten fails even where 0 is expected.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    const Color back = Color::HSVToRGB(h, s, v);
    // HSV carries no alpha, so the way back yields an opaque colour.
    EXPECT_EQ(back, Color(c.rgb.r, c.rgb.g, c.rgb.b, 1.0f)) << back.r << "," << back.g << "," << back.b;
  }
  EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red);  // hue 1 is red again
  EXPECT_EQ(Color::HSVToRGB(-0.5f, 1.0f, 1.0f), Color::cyan);
  // The last argument lets the value exceed 1: true keeps red at 2, false clamps it to 1.
  EXPECT_EQ(Color::HSVToRGB(0.0f, 1.0f, 2.0f, true), Color(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(Color::HSVToRGB(0.0f, 1.0f, 2.0f, false), Color::red);
}

TEST(Math, VectorsAndRects) {
  const Vector2 a(3, 4);
  EXPECT_FLOAT_EQ(a.magnitude(), 5.0f);
  EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
  EXPECT_EQ(a + Vector2(1, 1), Vector2(4, 5));
  EXPECT_EQ(a - Vector2(1, 1), Vector2(2, 3));
  EXPECT_EQ(a * 2.0f, Vector2(6, 8));
  EXPECT_EQ(2.0f * a / 4.0f, Vector2(1.5f, 2));
  EXPECT_EQ(a.normalized(), Vector2(0.6f, 0.8f));
  // Too short to give a direction, so the result is zero and not a unit vector.
  EXPECT_EQ(Vector2(1e-7f, 0).normalized(), Vector2::zero);
  EXPECT_EQ(Vector2::Lerp(Vector2::zero, a, 2.0f), a);
  EXPECT_EQ(Vector2::LerpUnclamped(Vector2::zero, a, 2.0f), Vector2(6, 8));
  EXPECT_EQ(Vector2(1, 1), Vector2(1 + 1e-6f, 1));  // approximate
  EXPECT_NE(Vector2(1, 1), Vector2(1 + 1e-4f, 1));

  const Vector3 w = Vector2(1, 2);  // widening sets z = 0
  EXPECT_EQ(w, Vector3(1, 2, 0));
  EXPECT_EQ(Vector2(Vector3(7, 8, 9)), Vector2(7, 8));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 2, 3), Vector3(1, 2, 3) + Vector3(2, 3, 6)), 7.0f);
  EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);

  // Built from x, y, width and height, so the far edges are 10 + 30 = 40 and 20 + 40 = 60;
  // MinMaxRect takes those edges directly.
  const Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.center(), Vector2(25, 40));
  EXPECT_FLOAT_EQ(r.xMax(), 40);
  EXPECT_FLOAT_EQ(r.yMax(), 60);
  EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
  // With half-open edges, two rectangles that share the edge x = 40 never both contain a point on
  // it.
  struct Case {
    Vector2 p;
    bool inside;
  } cases[] = {
      {{10, 20}, true},                           // minimum corner is inside
      {{39.9f, 59.9f}, true}, {{40, 30}, false},  // maximum edges are outside
      {{20, 60}, false},      {{9.9f, 30}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

}  // namespace
