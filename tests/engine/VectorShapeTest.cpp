#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>

#include "engine/render/VectorShape.h"

using engine::ShapeMesh;
using engine::ShapePolygon;
using engine::Vector2;
using engine::VectorShape;

namespace {

double RingArea(const std::vector<Vector2>& r) {
  double s = 0;
  for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) s += double(r[j].x) * r[i].y - double(r[i].x) * r[j].y;
  return std::fabs(s) * 0.5;
}

// Sum of the triangles' areas, and whether every triangle is counter-clockwise.
double MeshArea(const ShapeMesh& m, bool* allCcw = nullptr) {
  double s = 0;
  bool ccw = true;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vector2 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
    const double cr = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    if (cr < -1e-9) ccw = false;
    s += cr * 0.5;
  }
  if (allCcw) *allCcw = ccw;
  return s;
}

std::vector<Vector2> Square(float x, float y, float size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// A wobbly star-shaped ring of n points: concave almost everywhere.
std::vector<Vector2> Blob(int n, float cx, float cy, float r, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> jitter(0.45f, 1.0f);
  std::vector<Vector2> pts;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * i / n;
    const float rr = r * jitter(rng);
    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  return pts;
}

struct AreaCase {
  const char* name;
  ShapePolygon polygon;
};

TEST(VectorShapeTriangulation, CoversExactlyTheAreaWithCounterClockwiseTriangles) {
  std::vector<AreaCase> cases;
  cases.push_back({"square", {Square(0, 0, 10), {}}});
  cases.push_back({"clockwise square", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {}}});
  cases.push_back({"L shape", {{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, {}}});
  cases.push_back({"comb", {{{0, 0}, {9, 0}, {9, 5}, {8, 5}, {8, 1}, {6, 1}, {6, 5}, {5, 5}, {5, 1}, {3, 1}, {3, 5},
                             {2, 5}, {2, 1}, {1, 1}, {1, 5}, {0, 5}}, {}}});
  cases.push_back({"collinear and repeated points", {{{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {}}});
  cases.push_back({"square with a hole", {Square(0, 0, 10), {Square(3, 3, 4)}}});
  cases.push_back({"square with two holes", {Square(0, 0, 20), {Square(2, 2, 5), Square(12, 10, 6)}}});
  cases.push_back({"holes side by side on one line", {Square(0, 0, 30), {Square(5, 10, 5), Square(15, 10, 5)}}});
  cases.push_back({"blob of 400 points", {Blob(400, 0, 0, 100, 7), {}}});
  cases.push_back({"blob with a hole", {Blob(300, 0, 0, 100, 3), {Square(-10, -10, 20)}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeMesh m;
    ASSERT_TRUE(engine::TriangulatePolygon(c.polygon, m));
    double expected = RingArea(c.polygon.outer);
    for (const auto& h : c.polygon.holes) expected -= RingArea(h);
    bool ccw = false;
    EXPECT_NEAR(MeshArea(m, &ccw), expected, expected * 1e-6);
    EXPECT_TRUE(ccw);
    // The fill adds no vertices of its own.
    size_t points = c.polygon.outer.size();
    for (const auto& h : c.polygon.holes) points += h.size();
    EXPECT_LE(m.vertices.size(), points);
  }
}

TEST(VectorShapeTriangulation, DegenerateRingsAddNothingAndBrokenOnesStillEnd) {
  ShapeMesh m;
  EXPECT_FALSE(engine::TriangulatePolygon({{{0, 0}, {1, 1}}, {}}, m));
  EXPECT_FALSE(engine::TriangulatePolygon({{{0, 0}, {1, 1}, {2, 2}}, {}}, m));  // flat
  EXPECT_TRUE(m.indices.empty());
  // A bow tie crosses itself: no exact cover exists, but the call must finish.
  EXPECT_TRUE(engine::TriangulatePolygon({{{0, 0}, {10, 10}, {10, 0}, {0, 4}, {3, 9}}, {}}, m));
}

TEST(VectorShapeHitTest, EvenOddOverRingsWithHolesAndIslands) {
  ShapePolygon outer{Square(0, 0, 10), {Square(3, 3, 4)}};
  ShapePolygon island{Square(4, 4, 2), {}};
  ShapePolygon far{Square(20, 0, 2), {}};
  auto shape = VectorShape::Create({outer, island, far});
  struct Case {
    Vector2 p;
    bool inside;
  } cases[] = {
      {{1, 1}, true},     {{9.5f, 5}, true},  {{3.5f, 3.5f}, false},  // in the hole
      {{5, 5}, true},                                                   // on the island inside the hole
      {{6.5f, 6.5f}, false}, {{-1, 5}, false}, {{11, 5}, false},       // outside
      {{15, 1}, false},                                                 // between the parts, inside the bounds
      {{21, 1}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(shape->Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
  EXPECT_FLOAT_EQ(shape->bounds().xMax(), 22);
}

TEST(VectorShapeOutline, StripsEveryRingOncePerWidth) {
  auto shape = VectorShape::Create({{Square(0, 0, 10), {Square(3, 3, 4)}}});
  const ShapeMesh& o = shape->Outline(1);
  EXPECT_EQ(o.vertices.size(), 16u);  // two per corner, two rings of four
  EXPECT_EQ(o.indices.size(), 48u);   // two triangles per edge
  EXPECT_EQ(&shape->Outline(1), &o);
  // A square's stroke of width 1 has area perimeter x width.
  ShapeMesh single{o.vertices, {o.indices.begin(), o.indices.begin() + 24}};
  EXPECT_NEAR(std::fabs(MeshArea(single)), 40.0, 1e-3);
}

}  // namespace

namespace {

TEST(VectorShapeDetail, CoarserLevelsHaveFewerTrianglesAndKeepTheArea) {
  // A wiggly coastline of 2000 points, radius 100.
  std::vector<Vector2> ring;
  for (int i = 0; i < 2000; ++i) {
    const float a = 6.2831853f * i / 2000;
    const float r = 100 * (0.8f + 0.1f * std::sin(5 * a) + 0.02f * std::sin(60 * a));
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  ShapePolygon poly{ring, {Square(-10, -10, 20)}};
  auto shape = VectorShape::Create({poly});
  const double exact = MeshArea(shape->fill());
  // Tolerances far below the point spacing give the exact mesh itself.
  EXPECT_EQ(&shape->FillForTolerance(0.001f), &shape->fill());
  size_t lastCount = shape->fill().indices.size();
  for (float tol : {0.25f, 1.0f, 4.0f}) {
    SCOPED_TRACE(tol);
    const ShapeMesh& m = shape->FillForTolerance(tol);
    EXPECT_LT(m.indices.size(), lastCount);
    lastCount = m.indices.size();
    // Every point moves by at most the tolerance: the area changes by at most
    // perimeter x tolerance (the perimeter is under 700 here).
    EXPECT_NEAR(MeshArea(m), exact, 700 * tol);
    EXPECT_EQ(&shape->FillForTolerance(tol * 1.5f), &m);  // same power-of-two step
  }
  // Hit tests stay exact whatever level is drawn.
  EXPECT_FALSE(shape->Contains({0, 0}));  // in the hole
  EXPECT_TRUE(shape->Contains({50, 0}));
}

// A level made on another thread and adopted is the level built in place; a stand-in is
// only a built level, at most the asked number of levels coarser.
TEST(VectorShapeDetail, ALevelMadeElsewhereIsTheOneBuiltInPlaceAndStandInsAreNear) {
  std::vector<ShapePolygon> polys(1);
  polys[0].outer = Blob(2000, 0, 0, 100, 7);
  polys[0].holes.push_back(Blob(200, 0, 0, 20, 8));
  auto inPlace = VectorShape::Create(polys);
  auto adopted = VectorShape::Create(polys);
  for (float tol : {4.0f, 1.0f, 0.25f, 1e-4f}) {
    SCOPED_TRACE(tol);
    if (tol == 4.0f) {
      EXPECT_EQ(adopted->BuiltFillForTolerance(tol), nullptr);
    }
    VectorShape::FillDetail d;
    std::thread([&] { d = adopted->MakeFillDetail(tol, !adopted->HasExactFill()); }).join();
    adopted->AdoptFillDetail(std::move(d));
    const ShapeMesh* made = adopted->BuiltFillForTolerance(tol);
    ASSERT_NE(made, nullptr);
    const ShapeMesh& built = inPlace->FillForTolerance(tol);
    EXPECT_EQ(made->vertices.size(), built.vertices.size());
    EXPECT_EQ(made->indices, built.indices);
  }
  auto fresh = VectorShape::Create(polys);
  EXPECT_EQ(fresh->NearestBuiltFill(1.0f, 1), nullptr);
  fresh->FillForTolerance(4.0f);  // two levels coarser than 1
  EXPECT_EQ(fresh->NearestBuiltFill(1.0f, 1), nullptr);
  EXPECT_EQ(fresh->NearestBuiltFill(1.0f, 2), &fresh->FillForTolerance(4.0f));
  fresh->FillForTolerance(0.25f);  // finer: always a fair stand-in
  EXPECT_EQ(fresh->NearestBuiltFill(1.0f, 1), &fresh->FillForTolerance(0.25f));
}

}  // namespace
