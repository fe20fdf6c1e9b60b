#include "engine/render/VectorShape.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <cmath>
#include <limits>
#include <numeric>

namespace engine {

namespace {

double Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

double SignedArea(const std::vector<Vector2>& ring) {
  double s = 0;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    s += (static_cast<double>(ring[j].x) * ring[i].y) - (static_cast<double>(ring[i].x) * ring[j].y);
  return s * 0.5;
}

// Drops repeated consecutive points (and a closing point equal to the first).
std::vector<Vector2> Clean(const std::vector<Vector2>& ring) {
  std::vector<Vector2> out;
  out.reserve(ring.size());
  for (const Vector2& p : ring)
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
  while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
  return out;
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  // Proper crossing or touching in the interior of both; shared end points do not count.
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool PointInTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
  // a, b, c counter-clockwise; edges count as inside.
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// The polygon being clipped: a ring of point indices as a doubly linked list.
struct Ring {
  const std::vector<Vector2>* pts;
  std::vector<int> point, prev, next;
  int Add(int pointIndex, int after) {
    const int n = static_cast<int>(point.size());
    point.push_back(pointIndex);
    if (after < 0) {
      prev.push_back(n);
      next.push_back(n);
    } else {
      prev.push_back(after);
      next.push_back(next[after]);
      prev[next[after]] = n;
      next[after] = n;
    }
    return n;
  }
  Vector2 P(int node) const { return (*pts)[point[node]]; }
  // The live nodes in ring order, from `start` round to it.
  std::vector<int> Nodes(int start) const {
    std::vector<int> nodes;
    int n = start;
    do {
      nodes.push_back(n);
      n = next[n];
    } while (n != start);
    return nodes;
  }
  void Remove(int node) {
    next[prev[node]] = next[node];
    prev[next[node]] = prev[node];
  }
};

// Direction from node a towards point m lies inside the polygon's angle at a (CCW ring).
bool LocallyInside(const Ring& r, int a, Vector2 m) {
  const Vector2 p = r.P(a), pa = r.P(r.prev[a]), pb = r.P(r.next[a]);
  const Vector2 d{m.x - p.x, m.y - p.y};
  const Vector2 toA{pa.x - p.x, pa.y - p.y}, toB{pb.x - p.x, pb.y - p.y};
  auto cr = [](Vector2 u, Vector2 v) { return static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x; };
  if (Cross(pa, p, pb) > 0) return cr(toB, d) > 0 && cr(d, toA) > 0;
  return !(cr(toA, d) > 0 && cr(d, toB) > 0);
}

// The live nodes of a ring in a uniform grid over their box, for box queries.
class NodeGrid {
 public:
  NodeGrid(const Ring& ring, int start) {
    const std::vector<int> nodes = ring.Nodes(start);
    x0_ = y0_ = std::numeric_limits<float>::max();
    float x1 = -x0_, y1 = -y0_;
    for (int node : nodes) {
      const Vector2 p = ring.P(node);
      x0_ = std::min(x0_, p.x), y0_ = std::min(y0_, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    const double w = std::max(1e-9, static_cast<double>(x1) - x0_), h = std::max(1e-9, static_cast<double>(y1) - y0_);
    const double count = static_cast<double>(nodes.size());
    nx_ = std::clamp(static_cast<int>(std::sqrt(count * w / h)), 1, 1024);
    ny_ = std::clamp(static_cast<int>(count / nx_), 1, 1024);
    sx_ = nx_ / w, sy_ = ny_ / h;
    start_.assign(static_cast<size_t>(nx_) * ny_ + 1, 0);
    for (int node : nodes) ++start_[Cell(ring.P(node)) + 1];
    for (size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    items_.resize(nodes.size());
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int node : nodes) items_[static_cast<size_t>(fill[Cell(ring.P(node))]++)] = node;
  }
  // Calls f(node) for the nodes in the cells that the box touches, until f answers false.
  template <class F>
  void ForEachIn(float xa, float ya, float xb, float yb, F&& f) const {
    const int cx0 = Col(xa), cx1 = Col(xb), cy0 = Row(ya), cy1 = Row(yb);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx) {
        const size_t c = static_cast<size_t>(cy) * nx_ + cx;
        for (int i = start_[c]; i < start_[c + 1]; ++i)
          if (!f(items_[static_cast<size_t>(i)])) return;
      }
  }

 private:
  int Col(float x) const { return std::clamp(static_cast<int>((x - x0_) * sx_), 0, nx_ - 1); }
  int Row(float y) const { return std::clamp(static_cast<int>((y - y0_) * sy_), 0, ny_ - 1); }
  size_t Cell(Vector2 p) const { return static_cast<size_t>(Row(p.y)) * nx_ + Col(p.x); }
  float x0_, y0_;
  double sx_ = 1, sy_ = 1;
  int nx_ = 1, ny_ = 1;
  std::vector<int> start_, items_;
};

// Lawson flips towards a Delaunay triangulation of the same outline: ear clipping leaves
// long slivers, and a sliver costs a renderer its whole bounding box in pixel tests.
// An inner edge is flipped when the quad around it is convex and the far corner lies in
// the circumcircle; ring edges are never flipped (they have one triangle only).
void ImproveTriangles(const std::vector<Vector2>& pts, std::vector<int>& idx, size_t first) {
  const size_t triCount = (idx.size() - first) / 3;
  if (triCount < 2) return;
  auto key = [](int a, int b) {
    const auto lo = static_cast<std::uint64_t>(std::min(a, b)), hi = static_cast<std::uint64_t>(std::max(a, b));
    return (lo << 32) | hi;
  };
  std::unordered_map<std::uint64_t, std::array<int, 2>> edges;
  edges.reserve(triCount * 3);
  auto T = [&](int t, int k) -> int& { return idx[first + static_cast<size_t>(t) * 3 + static_cast<size_t>(k)]; };
  for (int t = 0; t < static_cast<int>(triCount); ++t)
    for (int k = 0; k < 3; ++k) {
      auto [it, fresh] = edges.try_emplace(key(T(t, k), T(t, (k + 1) % 3)), std::array<int, 2>{t, -1});
      if (!fresh) it->second[1] = t;
    }
  std::vector<std::uint64_t> stack;
  stack.reserve(edges.size());
  for (auto& [k, tris] : edges)
    if (tris[1] >= 0) stack.push_back(k);
  auto opposite = [&](int t, int a, int b) {
    for (int k = 0; k < 3; ++k)
      if (T(t, k) != a && T(t, k) != b) return T(t, k);
    return -1;
  };
  auto replace = [&](std::uint64_t k, int from, int to) {
    auto it = edges.find(k);
    if (it == edges.end()) return;
    if (it->second[0] == from) it->second[0] = to;
    else if (it->second[1] == from) it->second[1] = to;
  };
  size_t budget = triCount * 64;  // flips end on their own; this only bounds broken input
  while (!stack.empty() && budget-- > 0) {
    const std::uint64_t k = stack.back();
    stack.pop_back();
    auto it = edges.find(k);
    if (it == edges.end() || it->second[1] < 0) continue;
    int t1 = it->second[0], t2 = it->second[1];
    const int ea = static_cast<int>(k >> 32), eb = static_cast<int>(k & 0xffffffffu);
    // Orient: t1 holds the directed edge a -> b.
    int a = ea, b = eb;
    bool t1HasAB = false;
    for (int q = 0; q < 3; ++q)
      if (T(t1, q) == a && T(t1, (q + 1) % 3) == b) t1HasAB = true;
    if (!t1HasAB) std::swap(a, b);
    const int c = opposite(t1, a, b), d = opposite(t2, a, b);
    if (c < 0 || d < 0 || c == d) continue;
    const Vector2 pa = pts[static_cast<size_t>(a)], pb = pts[static_cast<size_t>(b)];
    const Vector2 pc = pts[static_cast<size_t>(c)], pd = pts[static_cast<size_t>(d)];
    // Convex quad: c and d on opposite sides of a-b, a and b on opposite sides of c-d.
    const double s1 = Cross(pc, pd, pa), s2 = Cross(pc, pd, pb);
    if (!((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0))) continue;
    // d inside the circumcircle of (a, b, c), with a, b, c counter-clockwise.
    const double adx = pa.x - pd.x, ady = pa.y - pd.y, bdx = pb.x - pd.x, bdy = pb.y - pd.y, cdx = pc.x - pd.x,
                 cdy = pc.y - pd.y;
    const double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) - (bdx * bdx + bdy * bdy) * (adx * cdy - cdx * ady) +
                       (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
    const double scale = (adx * adx + ady * ady + bdx * bdx + bdy * bdy + cdx * cdx + cdy * cdy);
    if (det <= 1e-9 * scale * scale) continue;
    // Flip a-b to c-d: t1 = (c, a, d), t2 = (d, b, c).
    T(t1, 0) = c; T(t1, 1) = a; T(t1, 2) = d;
    T(t2, 0) = d; T(t2, 1) = b; T(t2, 2) = c;
    edges.erase(it);
    edges[key(c, d)] = {t1, t2};
    replace(key(a, d), t2, t1);
    replace(key(b, c), t1, t2);
    for (std::uint64_t e : {key(a, c), key(a, d), key(b, c), key(b, d)}) stack.push_back(e);
  }
}

}  // namespace

bool TriangulatePolygon(const ShapePolygon& polygon, ShapeMesh& out) {
  std::vector<Vector2> outer = Clean(polygon.outer);
  if (outer.size() < 3 || std::fabs(SignedArea(outer)) <= 0) return false;
  if (SignedArea(outer) < 0) std::reverse(outer.begin(), outer.end());
  std::vector<std::vector<Vector2>> holes;
  for (const auto& h : polygon.holes) {
    auto c = Clean(h);
    if (c.size() < 3 || SignedArea(c) == 0) continue;
    if (SignedArea(c) > 0) std::reverse(c.begin(), c.end());  // holes run clockwise
    holes.push_back(std::move(c));
  }

  // Points as they go out: outer ring, then the holes.
  std::vector<Vector2> pts = outer;
  std::vector<int> holeStart;
  for (const auto& h : holes) {
    holeStart.push_back(static_cast<int>(pts.size()));
    pts.insert(pts.end(), h.begin(), h.end());
  }

  Ring ring;
  ring.pts = &pts;
  int last = -1;
  for (int i = 0; i < static_cast<int>(outer.size()); ++i) last = ring.Add(i, last);
  const int start = 0;

  // Bridge holes into the outer ring, rightmost hole first, each from its rightmost
  // point to the nearest ring point that it can see without crossing an edge.
  std::vector<int> order(holes.size());
  std::iota(order.begin(), order.end(), 0);
  auto maxX = [&](int h) {
    return std::max_element(holes[h].begin(), holes[h].end(), [](Vector2 a, Vector2 b) { return a.x < b.x; }) -
           holes[h].begin();
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return holes[a][maxX(a)].x > holes[b][maxX(b)].x; });
  std::vector<bool> merged(holes.size(), false);
  for (int h : order) {
    const int mi = static_cast<int>(maxX(h));
    const Vector2 m = holes[h][mi];
    // Candidate ring nodes by distance.
    std::vector<int> nodes = ring.Nodes(start);
    std::sort(nodes.begin(), nodes.end(), [&](int a, int b) {
      const Vector2 pa = ring.P(a), pb = ring.P(b);
      return (pa - m).sqrMagnitude() < (pb - m).sqrMagnitude();
    });
    int bridge = -1;
    for (int cand : nodes) {
      const Vector2 p = ring.P(cand);
      if (!LocallyInside(ring, cand, m)) continue;
      bool blocked = false;
      for (int e : nodes) {  // edges of the ring so far
        if (SegmentsCross(p, m, ring.P(e), ring.P(ring.next[e]))) {
          blocked = true;
          break;
        }
      }
      for (size_t o = 0; o < holes.size() && !blocked; ++o) {  // edges of holes not yet merged (and this one)
        if (merged[o]) continue;
        const auto& hr = holes[o];
        for (size_t i = 0, j = hr.size() - 1; i < hr.size(); j = i++)
          if (SegmentsCross(p, m, hr[j], hr[i])) {
            blocked = true;
            break;
          }
      }
      if (!blocked) {
        bridge = cand;
        break;
      }
    }
    if (bridge < 0) bridge = nodes.front();  // broken input: bridge anyway, the cover stays whole
    // ring: ... bridge, m, hole..., m, bridge, next...
    int at = bridge;
    const int hs = static_cast<int>(holes[h].size());
    for (int k = 0; k <= hs; ++k) at = ring.Add(holeStart[h] + (mi + k) % hs, at);
    ring.Add(ring.point[bridge], at);
    merged[h] = true;
  }

  // Ear clipping.
  const size_t firstIndex = out.indices.size();
  const int base = static_cast<int>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), pts.begin(), pts.end());
  auto emit = [&](int a, int b, int c) {
    out.indices.push_back(base + ring.point[a]);
    out.indices.push_back(base + ring.point[b]);
    out.indices.push_back(base + ring.point[c]);
  };
  int remaining = 0;
  {
    int n = start;
    do {
      ++remaining;
      n = ring.next[n];
    } while (n != start);
  }
  // The ear test asks which ring points lie in a candidate triangle. A uniform grid of the
  // ring's nodes (about one per cell) answers from the cells the triangle's box covers, so
  // a coastline of thousands of points does not cost a full ring walk per candidate.
  NodeGrid grid(ring, start);
  std::vector<bool> removed(ring.point.size(), false);
  auto isEar = [&](int b) {
    const int a = ring.prev[b], c = ring.next[b];
    const Vector2 pa = ring.P(a), pb = ring.P(b), pc = ring.P(c);
    if (Cross(pa, pb, pc) <= 0) return false;  // reflex or flat
    bool intruded = false;
    grid.ForEachIn(std::min({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}), std::max({pa.x, pb.x, pc.x}),
                   std::max({pa.y, pb.y, pc.y}), [&](int p) {
                     if (removed[static_cast<size_t>(p)] || p == a || p == b || p == c) return true;
                     const Vector2 pp = ring.P(p);
                     if ((pp.x == pa.x && pp.y == pa.y) || (pp.x == pb.x && pp.y == pb.y) ||
                         (pp.x == pc.x && pp.y == pc.y))
                       return true;
                     if (Cross(ring.P(ring.prev[p]), pp, ring.P(ring.next[p])) > 0) return true;  // only reflex points can intrude
                     if (!PointInTriangle(pa, pb, pc, pp)) return true;
                     intruded = true;
                     return false;
                   });
    return !intruded;
  };
  int node = start, stop = start;
  while (remaining > 3) {
    if (isEar(node)) {
      emit(ring.prev[node], node, ring.next[node]);
      const int nx = ring.next[node];
      ring.Remove(node);
      removed[static_cast<size_t>(node)] = true;
      --remaining;
      node = stop = nx;
      continue;
    }
    node = ring.next[node];
    if (node != stop) continue;
    // A whole turn without an ear: drop a flat point, else clip any convex corner, else
    // the current one. Only broken (self-touching) input gets here.
    int pick = -1;
    int n = node;
    do {
      if (Cross(ring.P(ring.prev[n]), ring.P(n), ring.P(ring.next[n])) == 0) {
        pick = n;
        break;
      }
      n = ring.next[n];
    } while (n != node);
    if (pick >= 0) {
      const int nx = ring.next[pick];
      ring.Remove(pick);
      removed[static_cast<size_t>(pick)] = true;
      --remaining;
      node = stop = nx;
      continue;
    }
    n = node;
    do {
      if (Cross(ring.P(ring.prev[n]), ring.P(n), ring.P(ring.next[n])) > 0) {
        pick = n;
        break;
      }
      n = ring.next[n];
    } while (n != node);
    if (pick < 0) pick = node;
    emit(ring.prev[pick], pick, ring.next[pick]);
    const int nx = ring.next[pick];
    ring.Remove(pick);
      removed[static_cast<size_t>(pick)] = true;
    --remaining;
    node = stop = nx;
  }
  if (remaining == 3 && Cross(ring.P(ring.prev[node]), ring.P(node), ring.P(ring.next[node])) != 0)
    emit(ring.prev[node], node, ring.next[node]);
  ImproveTriangles(out.vertices, out.indices, firstIndex);
  return true;
}

// ---- VectorShape -------------------------------------------------------------------
std::shared_ptr<VectorShape> VectorShape::Create(std::vector<ShapePolygon> polygons) {
  return std::make_shared<VectorShape>(std::move(polygons));
}

std::shared_ptr<VectorShape> VectorShape::FromRing(std::vector<Vector2> ring) {
  std::vector<ShapePolygon> p(1);
  p[0].outer = std::move(ring);
  return Create(std::move(p));
}

VectorShape::VectorShape(std::vector<ShapePolygon> polygons) : polygons_(std::move(polygons)) {
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const auto& poly : polygons_) {
    float px0 = std::numeric_limits<float>::max(), py0 = px0, px1 = -px0, py1 = -px0;
    for (const Vector2& p : poly.outer) {
      px0 = std::min(px0, p.x);
      py0 = std::min(py0, p.y);
      px1 = std::max(px1, p.x);
      py1 = std::max(py1, p.y);
    }
    polygonBounds_.push_back(px0 <= px1 ? Rect::MinMaxRect(px0, py0, px1, py1) : Rect{});
    x0 = std::min(x0, px0), y0 = std::min(y0, py0), x1 = std::max(x1, px1), y1 = std::max(y1, py1);
  }
  bounds_ = x0 <= x1 ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect{};
  // Below a tenth of the mean point spacing, simplifying removes next to nothing.
  double perimeter = 0;
  size_t points = 0;
  for (const auto& poly : polygons_) {
    for (size_t i = 0, j = poly.outer.empty() ? 0 : poly.outer.size() - 1; i < poly.outer.size(); j = i++)
      perimeter += (poly.outer[i] - poly.outer[j]).magnitude();
    points += poly.outer.size();
    pointCount_ += poly.outer.size();
    for (const auto& h : poly.holes) pointCount_ += h.size();
  }
  minSpacing_ = points ? static_cast<float>(perimeter / static_cast<double>(points)) * 0.1f : 0;
}

const ShapeMesh& VectorShape::fill() const {
  if (!filled_) {
    filled_ = true;
    for (const auto& poly : polygons_) TriangulatePolygon(poly, fill_);
  }
  return fill_;
}

bool VectorShape::Contains(Vector2 p) const {
  if (p.x < bounds_.xMin() || p.x > bounds_.xMax() || p.y < bounds_.yMin() || p.y > bounds_.yMax()) return false;
  bool inside = false;
  auto ring = [&](const std::vector<Vector2>& r) {
    for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
      const Vector2 a = r[i], b = r[j];
      if ((a.y > p.y) != (b.y > p.y)) {
        const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x) inside = !inside;
      }
    }
  };
  for (size_t k = 0; k < polygons_.size(); ++k) {
    // A polygon's holes lie inside its outline: outside the outline's box it counts nothing.
    const Rect& b = polygonBounds_[k];
    if (p.x < b.xMin() || p.x > b.xMax() || p.y < b.yMin() || p.y > b.yMax()) continue;
    const auto& poly = polygons_[k];
    if (poly.outer.size() >= 3) ring(poly.outer);
    for (const auto& h : poly.holes)
      if (h.size() >= 3) ring(h);
  }
  return inside;
}

namespace {

// Douglas-Peucker over a closed ring; keeps at least three points when it can.
std::vector<Vector2> Simplify(const std::vector<Vector2>& ring, float tolerance) {
  const size_t n = ring.size();
  if (n <= 4) return ring;
  // Split at the first point and the point farthest from it.
  size_t far = 0;
  float best = -1;
  for (size_t i = 1; i < n; ++i) {
    const float d = (ring[i] - ring[0]).sqrMagnitude();
    if (d > best) {
      best = d;
      far = i;
    }
  }
  std::vector<bool> keep(n, false);
  keep[0] = keep[far] = true;
  const float tol2 = tolerance * tolerance;
  std::vector<std::pair<size_t, size_t>> stack{{0, far}, {far, n}};  // n stands for index 0 again
  while (!stack.empty()) {
    auto [a, b] = stack.back();
    stack.pop_back();
    if (b - a < 2) continue;
    const Vector2 pa = ring[a], pb = ring[b % n];
    const Vector2 ab = pb - pa;
    const float len2 = ab.sqrMagnitude();
    size_t idx = 0;
    float maxD = -1;
    for (size_t i = a + 1; i < b; ++i) {
      const Vector2 ap = ring[i] - pa;
      float d2;
      if (len2 <= 0) {
        d2 = ap.sqrMagnitude();
      } else {
        const float cr = ab.x * ap.y - ab.y * ap.x;
        d2 = cr * cr / len2;
      }
      if (d2 > maxD) {
        maxD = d2;
        idx = i;
      }
    }
    if (maxD > tol2) {
      keep[idx] = true;
      stack.push_back({a, idx});
      stack.push_back({idx, b});
    }
  }
  std::vector<Vector2> out;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(ring[i]);
  return out;
}

}  // namespace

int VectorShape::LevelOf(float tolerance) {
  return static_cast<int>(std::floor(std::log2(std::max(tolerance, 1e-30f))));
}

const ShapeMesh* VectorShape::BuiltFillForTolerance(float tolerance) const {
  const int e = LevelOf(tolerance);
  auto it = levels_.find(e);
  if (it == levels_.end()) {
    // A level below the spacing worth simplifying is the exact mesh, known without a build.
    if (std::ldexp(1.0f, e) < minSpacing_) return filled_ ? &fill_ : nullptr;
    return nullptr;
  }
  if (it->second.exact) return filled_ ? &fill_ : nullptr;
  return &it->second.fill;
}

const ShapeMesh* VectorShape::NearestBuiltFill(float tolerance, int maxCoarser) const {
  const int e = LevelOf(tolerance);
  const ShapeMesh* best = nullptr;
  long bestDistance = 0;
  auto consider = [&](const ShapeMesh* mesh, long level) {
    if (!mesh || level - e > maxCoarser) return;
    const long distance = std::labs(level - e);
    if (!best || distance < bestDistance) best = mesh, bestDistance = distance;
  };
  for (const auto& [level, l] : levels_) consider(l.exact ? (filled_ ? &fill_ : nullptr) : &l.fill, level);
  // The exact mesh stands below the finest level worth simplifying for.
  if (filled_) consider(&fill_, static_cast<long>(LevelOf(minSpacing_)) - 1);
  return best;
}

VectorShape::FillDetail VectorShape::MakeFillDetail(float tolerance, bool withExact) const {
  FillDetail d;
  d.level = LevelOf(tolerance);
  const float tol = std::ldexp(1.0f, d.level);
  auto exact = [&] {
    d.exact = true;
    d.polygons.clear();
    if (withExact)
      for (const auto& poly : polygons_) TriangulatePolygon(poly, d.exactFill);
    d.hasExactFill = withExact;
    return d;
  };
  if (tol < minSpacing_) return exact();
  size_t before = 0, after = 0;
  for (const auto& poly : polygons_) {
    before += poly.outer.size();
    ShapePolygon p;
    // A part smaller than the tolerance is below a pixel: it goes.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector2& v : poly.outer) {
      x0 = std::min(x0, v.x);
      y0 = std::min(y0, v.y);
      x1 = std::max(x1, v.x);
      y1 = std::max(y1, v.y);
    }
    if (x1 - x0 < tol && y1 - y0 < tol) continue;
    p.outer = Simplify(poly.outer, tol);
    after += p.outer.size();
    for (const auto& h : poly.holes) {
      before += h.size();
      auto sh = Simplify(h, tol);
      if (sh.size() >= 3) {
        after += sh.size();
        p.holes.push_back(std::move(sh));
      }
    }
    d.polygons.push_back(std::move(p));
  }
  if (after * 10 > before * 8) return exact();  // less than a fifth saved: not worth a second mesh
  for (const auto& p : d.polygons) TriangulatePolygon(p, d.fill);
  return d;
}

void VectorShape::AdoptFillDetail(FillDetail detail) const {
  if (detail.hasExactFill && !filled_) {
    fill_ = std::move(detail.exactFill);
    filled_ = true;
  }
  if (levels_.count(detail.level)) return;  // built meanwhile
  Level& l = levels_[detail.level];
  l.exact = detail.exact;
  l.polygons = std::move(detail.polygons);
  l.fill = std::move(detail.fill);
}

const VectorShape::Level& VectorShape::LevelFor(float tolerance) const {
  const int e = LevelOf(tolerance);
  auto it = levels_.find(e);
  if (it != levels_.end()) return it->second;
  AdoptFillDetail(MakeFillDetail(tolerance, false));
  return levels_.at(e);
}

const ShapeMesh& VectorShape::FillForTolerance(float tolerance) const {
  const Level& l = LevelFor(tolerance);
  return l.exact ? fill() : l.fill;
}

namespace {
void BuildOutline(const std::vector<ShapePolygon>& polygons, float width, ShapeMesh& m);
}  // namespace

const ShapeMesh& VectorShape::OutlineForTolerance(float width, float tolerance) const {
  const Level& l = LevelFor(tolerance);
  if (l.exact) return Outline(width);
  auto& level = const_cast<Level&>(l);
  auto it = level.outlines.find(width);
  if (it != level.outlines.end()) return it->second;
  ShapeMesh& m = level.outlines[width];
  BuildOutline(level.polygons, width, m);
  return m;
}

const ShapeMesh& VectorShape::Outline(float width) const {
  auto it = outlines_.find(width);
  if (it != outlines_.end()) return it->second;
  ShapeMesh& m = outlines_[width];
  BuildOutline(polygons_, width, m);
  return m;
}

namespace {
void BuildOutline(const std::vector<ShapePolygon>& polygons, float width, ShapeMesh& m) {
  const float hw = width * 0.5f;
  auto addRing = [&](const std::vector<Vector2>& raw) {
    const std::vector<Vector2> r = Clean(raw);
    const int n = static_cast<int>(r.size());
    if (n < 2) return;
    const int base = static_cast<int>(m.vertices.size());
    for (int i = 0; i < n; ++i) {
      const Vector2 a = r[(i + n - 1) % n], p = r[i], b = r[(i + 1) % n];
      const Vector2 d0 = (p - a).normalized(), d1 = (b - p).normalized();
      const Vector2 n0{-d0.y, d0.x}, n1{-d1.y, d1.x};
      Vector2 miter = (n0 + n1).normalized();
      float dot = Vector2::Dot(miter, n1);
      if (miter.sqrMagnitude() == 0 || dot < 0.5f) {  // sharp turn: limit the mitre to twice the half width
        miter = miter.sqrMagnitude() == 0 ? n1 : miter;
        dot = 0.5f;
      }
      const Vector2 off = miter * (hw / dot);
      m.vertices.push_back(p + off);
      m.vertices.push_back(p - off);
    }
    for (int i = 0; i < n; ++i) {
      const int j = (i + 1) % n;
      const int a = base + 2 * i, b = base + 2 * i + 1, c = base + 2 * j, d = base + 2 * j + 1;
      m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
    }
  };
  for (const auto& poly : polygons) {
    addRing(poly.outer);
    for (const auto& h : poly.holes) addRing(h);
  }
}
}  // namespace

}  // namespace engine
