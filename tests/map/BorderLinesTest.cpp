// Border lines: which country draws which edge, the runs they form, and the strips.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "map/BorderLines.h"

namespace {

using engine::Vector2;
using GLD::BorderInput;
using GLD::BuildBorderLines;

std::vector<Vector2> Square(float x, float y, float size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

TEST(BorderLines, ASharedEdgeIsDrawnOnceByTheLaterCountryAndCoastlinesNot) {
  // A and B side by side share the edge x = 10 (B lists it the other way round), C is an
  // island, D a round micro-state drawn over A, E an enclave in B's hole.
  std::vector<BorderInput> in(5);
  in[0].rings = {Square(0, 0, 10)};
  in[1].rings = {{{10, 10}, {10, 0}, {20, 0}, {20, 10}}, {{12, 2}, {14, 2}, {14, 4}, {12, 4}}};
  in[2].rings = {Square(40, 0, 5)};
  in[3].rings = {Square(3, 3, 1)};
  in[3].drawsWholeOutline = true;
  in[4].rings = {{{12, 2}, {14, 2}, {14, 4}, {12, 4}}};
  in[4].drawsWholeOutline = true;
  const auto lines = BuildBorderLines(in);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0]->empty());  // its only shared edge is B's to draw
  ASSERT_EQ(lines[1]->lines().size(), 1u);  // the hole's edges are E's: E comes later
  EXPECT_EQ(lines[1]->lines()[0], (std::vector<Vector2>{{10, 10}, {10, 0}}));
  EXPECT_TRUE(lines[2]->empty());
  ASSERT_EQ(lines[3]->lines().size(), 1u);
  EXPECT_EQ(lines[3]->lines()[0].size(), 5u);  // closed: the first point again at the end
  ASSERT_EQ(lines[4]->lines().size(), 1u);
  EXPECT_EQ(lines[4]->lines()[0].size(), 5u);
}

TEST(BorderLines, RunsOfDrawnEdgesBecomeOnePolylineEachEvenAcrossTheRingsStart) {
  // A U-shaped country holds a square on three sides; the square, drawn later, lists its
  // ring from the middle of that run (right, top, left = coast, bottom).
  std::vector<BorderInput> in(2);
  in[0].rings = {{{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, -5}, {20, -5}, {20, 15}, {0, 15}}};
  in[1].rings = {{{10, 0}, {10, 10}, {0, 10}, {0, 0}}};
  const auto lines = BuildBorderLines(in);
  EXPECT_TRUE(lines[0]->empty());
  ASSERT_EQ(lines[1]->lines().size(), 1u);
  EXPECT_EQ(lines[1]->lines()[0], (std::vector<Vector2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
}

TEST(BorderLines, StripsAreOneQuadPerSegmentAndCoarserLevelsHaveFewer) {
  std::vector<Vector2> wiggle;
  for (int i = 0; i <= 100; ++i) wiggle.push_back({static_cast<float>(i), (i % 2) ? 0.01f : 0.0f});
  GLD::BorderLines lines({wiggle});
  const auto& exact = lines.Mesh(0.5f, 0);
  EXPECT_EQ(exact.indices.size(), 100u * 6);
  EXPECT_EQ(exact.vertices.size(), 100u * 4);
  const auto& coarse = lines.Mesh(0.5f, 0.1f);
  EXPECT_EQ(coarse.indices.size(), 6u);  // the wiggle is within the tolerance: one segment
  EXPECT_EQ(&lines.Mesh(0.5f, 0.12f), &coarse);  // the same power-of-two step, kept
  // The strip is the width wide and half a width longer at each end.
  float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
  for (const Vector2& v : coarse.vertices) {
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  EXPECT_NEAR(maxY - minY, 0.5f, 1e-4);
  EXPECT_NEAR(minX, -0.25f, 1e-4);
  EXPECT_NEAR(maxX, 100.25f, 1e-4);
}

}  // namespace
