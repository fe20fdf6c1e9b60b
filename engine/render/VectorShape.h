// VectorShape: a filled vector picture (polygons with holes), triangulated once, with its
// outline and a point-in-shape test.
//
// - A shape is one or more polygons, each an outer ring with any number of holes. Rings
//   are lists of points (closed implicitly; orientation does not matter, it is fixed on
//   creation). Coordinates are the shape's own; an Image that shows the shape stretches
//   the shape's bounds over its rectangle, as a sprite is stretched.
// - The fill is triangulated on first use (ear clipping, holes bridged into their outer
//   ring first) and kept, so drawing is a copy of the triangles and nothing else; a shape
//   only ever drawn at a coarser level of detail never pays for its exact mesh. Triangles
//   refer to the ring points themselves: the fill adds no vertices.
// - Outlines are built on first use for a width (in shape units) and kept.
// - Levels of detail: for a picture where one shape unit is small on screen, the rings
//   are simplified (Douglas-Peucker) to a tolerance in shape units, triangulated once
//   per tolerance step (powers of two) and kept; the renderer asks for the level that
//   stays within about a third of a pixel, so a whole-world view draws a few triangles
//   per pixel of coastline instead of dozens. Hit tests always use the exact rings.
// - Contains is the even-odd rule over every ring (holes included) after a bounding-box
//   test (of the shape, then of each polygon's outline): a point in a hole is outside, a point in an island inside a hole is inside. It
//   stands for the alpha hit test of an image: outside the shape is "transparent".
// - Immutable after creation, so one shape can be shared by many images. Its caches are
//   for the main thread; MakeFillDetail alone may run on any thread (it reads only the
//   rings), and its result is kept with AdoptFillDetail on the main thread.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

struct ShapePolygon {
  std::vector<Vector2> outer;
  std::vector<std::vector<Vector2>> holes;
};

// A triangle mesh in shape coordinates.
struct ShapeMesh {
  std::vector<Vector2> vertices;
  std::vector<int> indices;  // three per triangle
};

// Triangulates one polygon with holes into `out` (appending; indices refer to the points
// appended, outer ring first, then the holes in order). Returns false when the rings
// are degenerate (fewer than three distinct points) and nothing was added. A
// self-intersecting ring still gives a full (if imperfect) cover, never a hang.
bool TriangulatePolygon(const ShapePolygon& polygon, ShapeMesh& out);

class VectorShape {
 public:
  static std::shared_ptr<VectorShape> Create(std::vector<ShapePolygon> polygons);
  // A single ring without holes.
  static std::shared_ptr<VectorShape> FromRing(std::vector<Vector2> ring);

  const Rect& bounds() const { return bounds_; }
  const ShapeMesh& fill() const;  // the exact mesh (built on first use)
  const std::vector<ShapePolygon>& polygons() const { return polygons_; }
  size_t vertexCount() const { return fill().vertices.size(); }

  // Strip around every ring, `width` wide centred on the ring line (mitred corners).
  const ShapeMesh& Outline(float width) const;

  // The fill and the outline simplified to `tolerance` shape units (rounded down to a
  // power of two); the exact ones when simplifying would save little.
  const ShapeMesh& FillForTolerance(float tolerance) const;
  const ShapeMesh& OutlineForTolerance(float width, float tolerance) const;
  // The fill FillForTolerance would give, when it is built already; else null.
  const ShapeMesh* BuiltFillForTolerance(float tolerance) const;
  // The built fill whose level lies nearest the level of `tolerance` among those at most
  // `maxCoarser` levels coarser or any finer (the exact one counts as the finest); null
  // when there is none. For drawing while that level is still to be made.
  const ShapeMesh* NearestBuiltFill(float tolerance, int maxCoarser) const;
  // Points of all rings: what building a level of detail works through.
  size_t pointCount() const { return pointCount_; }

  // ---- Building a level of detail off the main thread
  // What FillForTolerance(tolerance) builds, made from the rings alone (which never
  // change), so any thread may call it; with `withExact` the exact mesh too, for a level
  // that turns out not worth simplifying. AdoptFillDetail (main thread, like every other
  // call) keeps it, unless that level was built meanwhile.
  struct FillDetail {
    int level = 0;
    bool exact = false;  // the level draws the exact mesh
    std::vector<ShapePolygon> polygons;
    ShapeMesh fill;
    bool hasExactFill = false;
    ShapeMesh exactFill;
  };
  FillDetail MakeFillDetail(float tolerance, bool withExact) const;
  void AdoptFillDetail(FillDetail detail) const;
  bool HasExactFill() const { return filled_; }

  // Even-odd over all rings, in shape coordinates (see banner).
  bool Contains(Vector2 p) const;

  explicit VectorShape(std::vector<ShapePolygon> polygons);  // use Create

 private:
  std::vector<ShapePolygon> polygons_;
  std::vector<Rect> polygonBounds_;  // of each polygon's outline, for Contains
  Rect bounds_;
  mutable ShapeMesh fill_;
  mutable bool filled_ = false;
  struct Level {
    std::vector<ShapePolygon> polygons;
    ShapeMesh fill;
    std::map<float, ShapeMesh> outlines;
    bool exact = false;  // simplifying saved too little: use the exact meshes
  };
  const Level& LevelFor(float tolerance) const;
  mutable std::map<float, ShapeMesh> outlines_;
  mutable std::map<int, Level> levels_;
  float minSpacing_ = 0;  // smallest tolerance worth simplifying for
  size_t pointCount_ = 0;
  static int LevelOf(float tolerance);
};

}  // namespace engine
