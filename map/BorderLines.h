// BorderLines: the border lines one country image draws over its fill, as polylines in map
// units, with their strip meshes per line width and level of detail.
//
// Neighbours share their border vertices exactly, so a border is found once for the
// whole map (BuildBorderLines): an edge that two countries share is drawn by the one
// drawn later (its strip then lies over both fills and nothing draws over it); an edge of
// one country alone is coastline and is not drawn; a country drawn over its neighbours
// (a micro-state's round minimum shape, an enclave) draws its whole outline.
//
// Meshes: each segment becomes a quad `width` wide, lengthened by half the width at both
// ends so segments meet without notches. For a picture where one map unit is small on
// screen the polylines are first simplified (Douglas-Peucker, end points kept) to a
// tolerance in map units, rounded down to a power of two; meshes are built on first use
// per width and tolerance step and kept. Main thread only, but for MakeMesh.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/VectorShape.h"

namespace GLD {

class BorderLines {
 public:
  explicit BorderLines(std::vector<std::vector<engine::Vector2>> lines) : lines_(std::move(lines)) {}

  const std::vector<std::vector<engine::Vector2>>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }

  // The strips of every line, `width` wide, simplified to `tolerance` (see banner).
  const engine::ShapeMesh& Mesh(float width, float tolerance) const;
  // The mesh Mesh would give, when it is built already; else null.
  const engine::ShapeMesh* BuiltMesh(float width, float tolerance) const;
  // The built mesh nearest to it among those at most one power of two off in width and
  // at most `maxCoarser` levels coarser (any finer); null when there is none. For drawing
  // while that mesh is still to be made.
  const engine::ShapeMesh* NearestBuiltMesh(float width, float tolerance, int maxCoarser) const;
  size_t pointCount() const;  // of all lines: what building a mesh works through

  // What Mesh(width, tolerance) builds, from the lines alone (which never change), so
  // any thread may call it; AdoptMesh (main thread, like every other call) keeps it
  // unless that mesh was built meanwhile.
  engine::ShapeMesh MakeMesh(float width, float tolerance) const;
  void AdoptMesh(float width, float tolerance, engine::ShapeMesh mesh) const;

 private:
  static int LevelOf(float tolerance);
  std::vector<std::vector<engine::Vector2>> lines_;
  mutable std::map<std::pair<float, int>, engine::ShapeMesh> meshes_;
};

// One country's rings (each polygon's outline and holes) for BuildBorderLines.
struct BorderInput {
  std::vector<std::vector<engine::Vector2>> rings;
  bool drawsWholeOutline = false;  // drawn over its neighbours
};

// The lines of each country, given in drawing order (later ones drawn over earlier ones).
std::vector<std::shared_ptr<const BorderLines>> BuildBorderLines(const std::vector<BorderInput>& countries);

}  // namespace GLD
