#include "map/BorderLines.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <algorithm>

namespace GLD {

using engine::Vector2;

namespace {

// The map's coordinates have two decimals; below that, simplifying changes nothing.
constexpr float kFinestTolerance = 0.005f;

// Douglas-Peucker over one polyline, end points kept.
std::vector<Vector2> Simplify(const std::vector<Vector2>& line, float tolerance) {
  if (line.size() < 3) return line;
  std::vector<bool> keep(line.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<size_t, size_t>> stack{{0, line.size() - 1}};
  const float tol2 = tolerance * tolerance;
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    if (b <= a + 1) continue;
    const Vector2 pa = line[a], ab = line[b] - pa;
    const float len2 = ab.sqrMagnitude();
    float worst = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      const Vector2 ap = line[i] - pa;
      float d2;
      if (len2 <= 0) {
        d2 = ap.sqrMagnitude();
      } else {
        const float cross = ab.x * ap.y - ab.y * ap.x;
        d2 = cross * cross / len2;
      }
      if (d2 > worst) worst = d2, at = i;
    }
    if (worst > tol2) {
      keep[at] = true;
      stack.push_back({a, at});
      stack.push_back({at, b});
    }
  }
  std::vector<Vector2> out;
  for (size_t i = 0; i < line.size(); ++i)
    if (keep[i]) out.push_back(line[i]);
  return out;
}

// The map's points have two decimals: a point is its coordinates in hundredths.
std::uint64_t PointKey(Vector2 p) {
  auto hundredths = [](float v) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 100.0f + (v >= 0 ? 0.5f : -0.5f)));
  };
  return (std::uint64_t{hundredths(p.x)} << 32) | hundredths(p.y);
}

// Every distinct edge of the map (its end points in either direction) with the lowest and
// the highest country that has it, in an open-addressing table: an edge is shared when the
// two differ, and then drawn by the highest (the one drawn last).
// Owner: the integer type of country numbers (16 bits for any real map: the table is the
// largest allocation of start-up).
template <class Owner>
class EdgeTable {
 public:
  // Room for `edges` at three quarters full, the slots in two arrays.
  explicit EdgeTable(size_t edges) : capacity_(std::max<size_t>(16, edges + edges / 3)) {
    keys_.resize(capacity_);
    owners_.assign(capacity_, Owners{});
  }
  // The slot of the edge a-b (a <= b), after noting that `country` has it.
  std::uint32_t Add(std::uint64_t a, std::uint64_t b, int country) {
    std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    // The hash's high bits scaled onto the capacity (no power of two needed).
    size_t i = static_cast<size_t>((static_cast<unsigned __int128>(h) * capacity_) >> 64);
    for (;; i = i + 1 == capacity_ ? 0 : i + 1) {
      Owners& o = owners_[i];
      if (o.lo < 0) {
        keys_[i] = {a, b};
        o = {static_cast<Owner>(country), static_cast<Owner>(country)};
        return static_cast<std::uint32_t>(i);
      }
      if (keys_[i].a == a && keys_[i].b == b) {
        o.lo = std::min(o.lo, static_cast<Owner>(country));
        o.hi = std::max(o.hi, static_cast<Owner>(country));
        return static_cast<std::uint32_t>(i);
      }
    }
  }
  // The country that draws the edge in that slot, or -1 (coastline: one country only).
  int Drawer(std::uint32_t slot) const {
    const Owners& o = owners_[slot];
    return o.lo != o.hi ? o.hi : -1;
  }

 private:
  struct Key {
    std::uint64_t a, b;
  };
  struct Owners {
    Owner lo = -1, hi = -1;  // the lowest and highest country; lo < 0: empty
  };
  size_t capacity_;
  std::vector<Key> keys_;
  std::vector<Owners> owners_;
};

}  // namespace

int BorderLines::LevelOf(float tolerance) {
  return tolerance < kFinestTolerance ? INT_MIN : static_cast<int>(std::floor(std::log2(tolerance)));
}

size_t BorderLines::pointCount() const {
  size_t n = 0;
  for (const auto& line : lines_) n += line.size();
  return n;
}

const engine::ShapeMesh* BorderLines::BuiltMesh(float width, float tolerance) const {
  auto it = meshes_.find(std::make_pair(width, LevelOf(tolerance)));
  return it != meshes_.end() ? &it->second : nullptr;
}

const engine::ShapeMesh* BorderLines::NearestBuiltMesh(float width, float tolerance, int maxCoarser) const {
  const int level = LevelOf(tolerance);
  const engine::ShapeMesh* best = nullptr;
  double bestDistance = 0;
  for (const auto& [key, mesh] : meshes_) {
    const double widthSteps = std::fabs(std::log2(key.first / width));
    if (widthSteps > 1.01) continue;
    // The unsimplified lines count as the finest level.
    const double built = key.second == INT_MIN ? -1e9 : key.second, wanted = level == INT_MIN ? -1e9 : level;
    if (built - wanted > maxCoarser) continue;
    // A width off by a power of two weighs as much as many levels: the border's look
    // matters more than its detail.
    const double distance = 64.0 * widthSteps + std::min(64.0, std::fabs(built - wanted));
    if (!best || distance < bestDistance) best = &mesh, bestDistance = distance;
  }
  return best;
}

const engine::ShapeMesh& BorderLines::Mesh(float width, float tolerance) const {
  const auto key = std::make_pair(width, LevelOf(tolerance));
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  AdoptMesh(width, tolerance, MakeMesh(width, tolerance));
  return meshes_.at(key);
}

void BorderLines::AdoptMesh(float width, float tolerance, engine::ShapeMesh mesh) const {
  meshes_.try_emplace(std::make_pair(width, LevelOf(tolerance)), std::move(mesh));
}

engine::ShapeMesh BorderLines::MakeMesh(float width, float tolerance) const {
  const int level = LevelOf(tolerance);
  engine::ShapeMesh mesh;
  const float half = width * 0.5f;
  for (const auto& original : lines_) {
    const std::vector<Vector2> line = level == INT_MIN ? original : Simplify(original, std::exp2(static_cast<float>(level)));
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Vector2 a = line[i], b = line[i + 1];
      const Vector2 along = (b - a).normalized() * half;
      if (along == Vector2::zero) continue;
      const Vector2 across{-along.y, along.x};
      const Vector2 a0 = a - along, b0 = b + along;
      const int base = static_cast<int>(mesh.vertices.size());
      mesh.vertices.insert(mesh.vertices.end(), {a0 - across, b0 - across, b0 + across, a0 + across});
      mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  return mesh;
}

namespace {

template <class Owner>
std::vector<std::shared_ptr<const BorderLines>> BuildWith(const std::vector<BorderInput>& countries) {
  size_t edgeCount = 0;
  for (const BorderInput& country : countries)
    for (const auto& ring : country.rings) edgeCount += ring.size();
  EdgeTable<Owner> table(edgeCount);
  std::vector<std::uint32_t> slotOf;  // by position in the walk over every ring
  slotOf.reserve(edgeCount);
  for (int c = 0; c < static_cast<int>(countries.size()); ++c)
    for (const auto& ring : countries[static_cast<size_t>(c)].rings)
      for (size_t i = 0; i < ring.size(); ++i) {
        std::uint64_t a = PointKey(ring[i]), b = PointKey(ring[(i + 1) % ring.size()]);
        if (b < a) std::swap(a, b);
        slotOf.push_back(table.Add(a, b, c));
      }
  std::vector<std::shared_ptr<const BorderLines>> out;
  out.reserve(countries.size());
  std::uint32_t id = 0;
  for (int c = 0; c < static_cast<int>(countries.size()); ++c) {
    const BorderInput& country = countries[static_cast<size_t>(c)];
    std::vector<std::vector<Vector2>> lines;
    for (const auto& ring : country.rings) {
      const size_t n = ring.size();
      std::vector<bool> drawn(n);
      size_t count = 0;
      for (size_t i = 0; i < n; ++i, ++id) {
        drawn[i] = country.drawsWholeOutline || table.Drawer(slotOf[id]) == c;
        count += drawn[i] ? 1 : 0;
      }
      if (n < 2 || count == 0) continue;
      if (count == n) {  // the whole ring, closed
        std::vector<Vector2> line(ring.begin(), ring.end());
        line.push_back(ring.front());
        lines.push_back(std::move(line));
        continue;
      }
      // Runs of drawn edges, starting after an edge that is not drawn so no run wraps.
      size_t start = 0;
      while (drawn[start]) ++start;
      std::vector<Vector2> line;
      for (size_t k = 1; k <= n; ++k) {
        const size_t i = (start + k) % n;
        if (drawn[i]) {
          if (line.empty()) line.push_back(ring[i]);
          line.push_back(ring[(i + 1) % n]);
        } else if (!line.empty()) {
          lines.push_back(std::move(line));
          line.clear();
        }
      }
      if (!line.empty()) lines.push_back(std::move(line));
    }
    out.push_back(std::make_shared<const BorderLines>(std::move(lines)));
  }
  return out;
}

}  // namespace

std::vector<std::shared_ptr<const BorderLines>> BuildBorderLines(const std::vector<BorderInput>& countries) {
  if (countries.size() < 32768) return BuildWith<std::int16_t>(countries);
  return BuildWith<int>(countries);
}

}  // namespace GLD
