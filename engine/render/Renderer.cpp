#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cwchar>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/ParallelBands.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {
[[noreturn]] void Misuse(const char* what) {
  std::fprintf(stderr, "engine misuse: %s\n", what);
  std::abort();
}

RenderTexture* gActive = nullptr;
GL_STATIC_RESET([] { gActive = nullptr; });
}  // namespace

// ---- Creation ----------------------------------------------------------------------
std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height) {
  if (width < 1 || height < 1) Misuse("Renderer::CreateSoftware: size below 1");
  std::unique_ptr<Renderer> r(new Renderer());
  r->software_ = true;
  r->name_ = "software";
  r->Resize(width, height);
  if (!r->renderer_) return nullptr;
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool preferAccelerated) {
  std::unique_ptr<Renderer> r(new Renderer());
  SDL_Renderer* sdl = nullptr;
  if (preferAccelerated) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl) {
    Debug::LogError(std::string("Renderer: no renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdl, &info);
  r->renderer_ = sdl;
  r->ownsWindowRenderer_ = true;
  r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  r->name_ = info.name ? info.name : "unknown";
  r->SyncOutputSize();
  return r;
}

Renderer::~Renderer() {
  DropStrips();
  textures_.Clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::Resize(int width, int height) {
  if (ownsWindowRenderer_) Misuse("Renderer::Resize: a window renderer follows its window");
  if (width < 1 || height < 1) Misuse("Renderer::Resize: size below 1");
  DropStrips();
  textures_.Clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Debug::LogError(std::string("Renderer: no surface: ") + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Debug::LogError(std::string("Renderer: no software renderer: ") + SDL_GetError());
    return;
  }
  width_ = width;
  height_ = height;
}

void Renderer::SyncOutputSize() {
  int w = 0, h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
    width_ = w;
    height_ = h;
  }
}

// ---- Drawing -----------------------------------------------------------------------
void Renderer::Clear(const Color& color) {
  Flush();
  const Color32 c(color);
  if (surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // Off screen the picture is ours: its rows are cleared in bands on the helper threads
    // (a whole frame's clear is as long as a memset of it on one core), to the value SDL's
    // own clear writes.
    SDL_RenderFlush(renderer_);
    ClearPixels(c);
  } else {
    SDL_Rect old;
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &old);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    if (clipped) SDL_RenderSetClipRect(renderer_, &old);
  }
  textures_.EvictDead();
  for (auto& strip : strips_) strip->textures.EvictDead();
}

void Renderer::SetClip(const Rect* rect) {
  Flush();
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    return;
  }
  // Bounded to just past the picture before the conversion, so any finite rectangle works.
  auto bounded = [](float v, int size) { return std::clamp(v, -1.0f, static_cast<float>(size) + 1.0f); };
  const int x0 = static_cast<int>(std::floor(bounded(rect->xMin(), width_)));
  const int x1 = static_cast<int>(std::ceil(bounded(rect->xMax(), width_)));
  const int y0 = static_cast<int>(std::floor(bounded(rect->yMin(), height_)));
  const int y1 = static_cast<int>(std::ceil(bounded(rect->yMax(), height_)));
  SDL_Rect r{x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // clip everything away
  SDL_RenderSetClipRect(renderer_, &r);
  clipOn_ = true;
  clipX0_ = r.x;
  clipY0_ = r.y;
  clipX1_ = r.x + r.w;
  clipY1_ = r.y + r.h;
}

namespace {

// How far past the picture's edges geometry is kept as it is. A triangle reaching
// further (or holding a coordinate that is not finite) is clipped to this band first,
// in double precision, so the rasterisers only ever see coordinates a few thousand
// pixels from the picture, where float steps are exact enough and every conversion to
// int is in range. The band, not the picture itself, keeps an edge shared with a
// neighbour that stays unclipped exactly where the neighbour has it, so no seam opens.
constexpr double kGuardPixels = 1024;

struct ClipVertex {
  double x, y, r, g, b, a, u, v;
};

ClipVertex ToClip(const RenderVertex& v) {
  return {v.x, v.y, double(v.color.r), double(v.color.g), double(v.color.b), double(v.color.a), v.u, v.v};
}

RenderVertex FromClip(const ClipVertex& c) {
  auto channel = [](double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); };
  return {static_cast<float>(c.x), static_cast<float>(c.y),
          Color32{channel(c.r), channel(c.g), channel(c.b), channel(c.a)}, static_cast<float>(c.u),
          static_cast<float>(c.v)};
}

// The point of segment (in, out) on the plane, worked out from the inside end, so two
// triangles sharing the edge get the same point whichever way they walk it.
ClipVertex Crossing(const ClipVertex& in, const ClipVertex& out, double dIn, double dOut) {
  const double t = dIn / (dIn - dOut);
  auto lerp = [t](double a, double b) { return a + (b - a) * t; };
  return {lerp(in.x, out.x), lerp(in.y, out.y), lerp(in.r, out.r), lerp(in.g, out.g),
          lerp(in.b, out.b), lerp(in.a, out.a), lerp(in.u, out.u), lerp(in.v, out.v)};
}

// Sutherland-Hodgman against the band [x0, x1] x [y0, y1]; answers the polygon's vertex
// count (0 when nothing is left; at most 7).
int ClipToBand(const ClipVertex (&triangle)[3], double x0, double x1, double y0, double y1, ClipVertex (&out)[8]) {
  ClipVertex a[8], b[8];
  int n = 3;
  std::copy(std::begin(triangle), std::end(triangle), a);
  // Signed distance inside each plane: x - x0, x1 - x, y - y0, y1 - y.
  auto distance = [&](int plane, const ClipVertex& p) {
    switch (plane) {
      case 0: return p.x - x0;
      case 1: return x1 - p.x;
      case 2: return p.y - y0;
      default: return y1 - p.y;
    }
  };
  ClipVertex* from = a;
  ClipVertex* to = b;
  for (int plane = 0; plane < 4 && n > 0; ++plane) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const ClipVertex& p = from[i];
      const ClipVertex& q = from[(i + 1) % n];
      const double dp = distance(plane, p), dq = distance(plane, q);
      if (dp >= 0) to[m++] = p;
      if ((dp >= 0) != (dq >= 0)) to[m++] = dp >= 0 ? Crossing(p, q, dp, dq) : Crossing(q, p, dq, dp);
    }
    n = m;
    std::swap(from, to);
  }
  std::copy(from, from + n, out);
  return n;
}

}  // namespace

namespace {

// A batch goes to the picture before it passes this many vertices.
constexpr size_t kBatchVertices = 1'000'000;

// How the guard band (kGuardPixels) lies round a picture, in its pixels (y up).
struct GuardBand {
  float x0, x1, y0, y1;
  explicit GuardBand(int width, int height)
      : x0(static_cast<float>(-kGuardPixels)),
        x1(static_cast<float>(width + kGuardPixels)),
        y0(static_cast<float>(-kGuardPixels)),
        y1(static_cast<float>(height + kGuardPixels)) {}
  // False for NaN too.
  bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A mesh's point mapped into target pixels: the one rounding every path shares.
inline RenderVertex MapPoint(const PointMap& m, Vector2 p, Color32 color) {
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, color, 0, 0};
}

}  // namespace

void Renderer::DrawTriangles(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount,
                             const std::shared_ptr<Texture2D>& texture) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  bool blended = texture != nullptr;
  if (!blended)
    for (int i = 0; i < vertexCount; ++i)
      if (vertices[i].color.a != 255) {
        blended = true;
        break;
      }
  if (texture != batchTexture_ || blended != batchBlended_ || xy_.size() / 2 + meshVertices_ > kBatchVertices) Flush();
  batchTexture_ = texture;
  batchBlended_ = blended;
  const size_t before = indices_.size() / 3;
  AppendTriangles(vertices, vertexCount, indices, indexCount, texture);
  // Whether the span fill may draw the batch, worked out on what was appended (clipped).
  if (texture || blended || !surface_ || batchShaded_) return;
  for (size_t t = before, end = indices_.size() / 3; t < end && !batchShaded_; ++t) {
    const Color32 c = colors_[static_cast<size_t>(indices_[3 * t])];
    batchShaded_ = colors_[static_cast<size_t>(indices_[3 * t + 1])] != c || colors_[static_cast<size_t>(indices_[3 * t + 2])] != c;
  }
}

void Renderer::DrawMesh(const Vector2* local, int vertexCount, const int* indices, int indexCount, const PointMap& map,
                        Color32 color) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  if (batchTexture_ || batchBlended_ || xy_.size() / 2 + meshVertices_ > kBatchVertices) Flush();
  // Only the span fill reads a mesh in place; whatever else would draw it takes its points now.
  if (!surface_ || color.a != 255 || indexCount % 3 != 0 || batchShaded_) {
    DrawTriangles(MapMesh(meshScratch_, local, vertexCount, map, color), vertexCount, indices, indexCount, nullptr);
    return;
  }
  EndOwnRun();
  BatchPart mesh;
  mesh.local = local;
  mesh.indices = indices;
  mesh.vertexCount = vertexCount;
  mesh.count = static_cast<size_t>(indexCount / 3);
  mesh.map = map;
  mesh.color = color;
  parts_.push_back(mesh);
  meshVertices_ += static_cast<size_t>(vertexCount);
}

const RenderVertex* Renderer::MapMesh(std::vector<RenderVertex>& out, const Vector2* local, int vertexCount,
                                      const PointMap& map, Color32 color) {
  out.resize(static_cast<size_t>(vertexCount));
  for (int i = 0; i < vertexCount; ++i) out[static_cast<size_t>(i)] = MapPoint(map, local[i], color);
  return out.data();
}

void Renderer::EndOwnRun() {
  const size_t own = indices_.size() / 3;
  if (own <= partedTriangles_) return;
  BatchPart run;
  run.first = partedTriangles_;
  run.count = own - partedTriangles_;
  parts_.push_back(run);
  partedTriangles_ = own;
}

void Renderer::AppendMeshParts() {
  if (parts_.empty()) return;
  static std::vector<int> own;  // reused: the batch's own indices, put back in drawing order
  own.swap(indices_);
  indices_.clear();
  for (const BatchPart& part : parts_) {
    if (!part.local) {
      indices_.insert(indices_.end(), own.begin() + static_cast<std::ptrdiff_t>(3 * part.first),
                      own.begin() + static_cast<std::ptrdiff_t>(3 * (part.first + part.count)));
      continue;
    }
    AppendTriangles(MapMesh(partScratch_, part.local, part.vertexCount, part.map, part.color), part.vertexCount,
                    part.indices, static_cast<int>(3 * part.count), nullptr);
  }
  indices_.insert(indices_.end(), own.begin() + static_cast<std::ptrdiff_t>(3 * partedTriangles_), own.end());
  own.clear();
}

void Renderer::AppendTriangles(const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount,
                               const std::shared_ptr<Texture2D>& texture) {
  const int base = static_cast<int>(xy_.size() / 2);
  const float h = static_cast<float>(height_);
  const GuardBand band(width_, height_);
  auto inBand = [&](const RenderVertex& v) { return band.Holds(v.x, v.y); };
  // Grow geometrically: an exact reserve per call would copy the whole batch each time.
  auto grow = [](auto& v, size_t more) {
    if (v.size() + more > v.capacity()) v.reserve(std::max(v.capacity() * 2, v.size() + more));
  };
  auto push = [&](const RenderVertex& v) {
    xy_.push_back(v.x);
    xy_.push_back(h - v.y);
    colors_.push_back(v.color);
    if (texture) {
      uv_.push_back(v.u);
      uv_.push_back(v.v);  // rows are uploaded bottom first, so v maps straight through
    }
  };
  grow(xy_, 2 * static_cast<size_t>(vertexCount));
  grow(colors_, static_cast<size_t>(vertexCount));
  if (texture) grow(uv_, 2 * static_cast<size_t>(vertexCount));
  bool allInBand = true;
  for (int i = 0; i < vertexCount; ++i) {
    if (inBand(vertices[i])) {
      push(vertices[i]);
    } else {
      // Only triangles that are clipped below use it, and they take their own vertices.
      allInBand = false;
      push(RenderVertex{0, 0, vertices[i].color, 0, 0});
    }
  }
  grow(indices_, static_cast<size_t>(indexCount));
  for (int i = 0; i < indexCount; ++i) {
    const int k = indices[i];
    if (k < 0 || k >= vertexCount) Misuse("Renderer::DrawTriangles: index out of range");
  }
  if (allInBand) {
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    return;
  }
  for (int t = 0; t + 2 < indexCount; t += 3) {
    const RenderVertex* corner[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
    if (inBand(*corner[0]) && inBand(*corner[1]) && inBand(*corner[2])) {
      for (int k = 0; k < 3; ++k) indices_.push_back(base + indices[t + k]);
      continue;
    }
    bool finite = true;
    for (const RenderVertex* c : corner) finite = finite && std::isfinite(c->x) && std::isfinite(c->y);
    if (!finite) continue;  // a corner at infinity spans no definite area
    const ClipVertex triangle[3] = {ToClip(*corner[0]), ToClip(*corner[1]), ToClip(*corner[2])};
    ClipVertex polygon[8];
    const int n = ClipToBand(triangle, band.x0, band.x1, band.y0, band.y1, polygon);
    if (n < 3) continue;
    const int first = static_cast<int>(xy_.size() / 2);
    for (int k = 0; k < n; ++k) push(FromClip(polygon[k]));
    for (int k = 1; k + 1 < n; ++k) {
      indices_.push_back(first);
      indices_.push_back(first + k);
      indices_.push_back(first + k + 1);
    }
  }
}

void Renderer::FillRect(const Rect& rect, Color32 color) {
  const RenderVertex v[4] = {{rect.xMin(), rect.yMin(), color, 0, 0},
                             {rect.xMax(), rect.yMin(), color, 1, 0},
                             {rect.xMax(), rect.yMax(), color, 1, 1},
                             {rect.xMin(), rect.yMax(), color, 0, 1}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(v, 4, idx, 6, nullptr);
}

void Renderer::Flush() {
  if (!indices_.empty() || !parts_.empty()) {
    if (!parts_.empty()) EndOwnRun();
    DrawBatch();
  }
  xy_.clear();
  colors_.clear();
  uv_.clear();
  indices_.clear();
  parts_.clear();
  partedTriangles_ = 0;
  meshVertices_ = 0;
  batchShaded_ = false;
  batchTexture_.reset();
}

void Renderer::DrawBatch() {
  SDL_Texture* tex = batchTexture_ ? Upload(renderer_, textures_, batchTexture_) : nullptr;
  if (!batchTexture_ && !batchBlended_ && surface_ && !batchShaded_) {
    FillOpaqueSpans();
  } else if (!batchTexture_ || tex) {
    AppendMeshParts();
    if (!tex) SDL_SetRenderDrawBlendMode(renderer_, batchBlended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const int n = static_cast<int>(xy_.size() / 2);
    ++batches_;
    if (surface_ && sdlStrips_ && DrawSdlBatchInStrips(n, tex)) return;
    SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(Color32),
                          tex ? uv_.data() : nullptr, 2 * sizeof(float), n, indices_.data(),
                          static_cast<int>(indices_.size()), sizeof(int));
  }
}

static_assert(sizeof(wchar_t) == sizeof(Uint32), "the span fill writes pixels with wmemset");

namespace {
// ceil for coordinates of a picture (DrawTriangles keeps them within the guard band, well
// inside the int range): a cast and a compare, where std::ceil costs a library call
// without SSE4.1.
inline int CeilToInt(float v) {
  const int i = static_cast<int>(v);
  return i + (v > static_cast<float>(i) ? 1 : 0);
}
}  // namespace

namespace {

// What the span fill works on: the batch's triangles and the picture's pixels.
struct SpanBatch {
  const float* xy;  // the batch's own triangles: flipped points, colours, indices
  const Color32* colors;
  const int* indices;
  std::uint8_t* base;
  int pitch;
  int x0Limit, x1Limit, y0Limit, y1Limit;
  float height;  // a mesh's points are flipped as the batch's own are
  GuardBand band;
};

// A triangle that holds at least one pixel-centre row, set up once: corners sorted by y,
// its rows (within the limits) and the slopes of its edges.
struct SpanTriangle {
  float x0, y0, x1, y1;  // the top corner and the middle one (the bottom one is in the slopes)
  float sLong, sTop, sBottom;
  int yStart, yMid, yEnd;
  Uint32 value;
};

// The set-up of one triangle (corners in SDL pixels, y down), over `ceilToInt` (exact
// either way, so both versions below give the same pixels). Most triangles of a
// whole-world map hold no pixel-centre row at all; they are dropped here, once, not once
// per band.
struct SpanPoint {
  float x, y;
};
// Where set-up triangles go: to the list of each band of rows they reach (band k holds the
// rows [y0 + rows * k / count, y0 + rows * (k + 1) / count)), so a band's fill reads only its own.
struct SpanBands {
  std::vector<SpanTriangle>* bands;
  int count, y0, rows;
};
template <class Ceil>
inline void SetUpSpans(SpanPoint v[3], Uint32 value, int y0Limit, int y1Limit, Ceil ceilToInt, const SpanBands& out) {
  if (v[1].y < v[0].y) std::swap(v[0], v[1]);
  if (v[2].y < v[1].y) std::swap(v[1], v[2]);
  if (v[1].y < v[0].y) std::swap(v[0], v[1]);
  if (!(v[2].y > v[0].y)) return;  // flat (or not a number)
  const int yStart = std::max(y0Limit, ceilToInt(v[0].y - 0.5f));
  const int yEnd = std::min(y1Limit, ceilToInt(v[2].y - 0.5f));
  if (yStart >= yEnd) return;
  SpanTriangle s;
  s.value = value;
  // Edges are stepped from their upper end with a slope worked out once, so two
  // triangles sharing an edge agree on every row and leave no gap between them.
  s.sLong = (v[2].x - v[0].x) / (v[2].y - v[0].y);
  s.sTop = v[1].y > v[0].y ? (v[1].x - v[0].x) / (v[1].y - v[0].y) : 0.0f;
  s.sBottom = v[2].y > v[1].y ? (v[2].x - v[1].x) / (v[2].y - v[1].y) : 0.0f;
  // Rows above v[1] take the top edge, the others the bottom one (yc < v[1].y exactly
  // when y < ceil(v[1].y - 0.5)), so each row runs without the choice.
  s.yMid = v[1].y > -1e9f && v[1].y < 1e9f ? std::clamp(ceilToInt(v[1].y - 0.5f), yStart, yEnd) : yStart;
  s.yStart = yStart;
  s.yEnd = yEnd;
  s.x0 = v[0].x, s.y0 = v[0].y, s.x1 = v[1].x, s.y1 = v[1].y;
  const int first = out.count * (yStart - out.y0) / out.rows, last = out.count * (yEnd - 1 - out.y0) / out.rows;
  for (int band = first; band <= last; ++band) out.bands[band].push_back(s);
}

inline Uint32 SpanValue(Color32 c) { return (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b}; }

// Triangles [from, to) of one part of the batch, set up in their order. A mesh's points
// are mapped and clipped here exactly as DrawTriangles maps and clips a batch's own.
template <class Ceil>
inline void PrepareSpansWith(const SpanBatch& b, const Renderer::BatchPart& part, size_t from, size_t to,
                             Ceil ceilToInt, const SpanBands& out) {
  const int y0Limit = b.y0Limit, y1Limit = b.y1Limit;
  if (!part.local) {
    for (size_t t = part.first + from; t < part.first + to; ++t) {
      SpanPoint v[3];
      for (int k = 0; k < 3; ++k) {
        const size_t i = static_cast<size_t>(b.indices[3 * t + static_cast<size_t>(k)]);
        v[k] = {b.xy[2 * i], b.xy[2 * i + 1]};
      }
      SetUpSpans(v, SpanValue(b.colors[static_cast<size_t>(b.indices[3 * t])]), y0Limit, y1Limit, ceilToInt, out);
    }
    return;
  }
  const Uint32 value = SpanValue(part.color);
  for (size_t t = from; t < to; ++t) {
    RenderVertex corner[3];
    bool inBand = true;
    for (int k = 0; k < 3; ++k) {
      const int i = part.indices[3 * t + static_cast<size_t>(k)];
      if (i < 0 || i >= part.vertexCount) Misuse("Renderer::DrawMesh: index out of range");
      corner[k] = MapPoint(part.map, part.local[i], part.color);
      inBand = inBand && b.band.Holds(corner[k].x, corner[k].y);
    }
    if (inBand) {
      SpanPoint v[3];
      for (int k = 0; k < 3; ++k) v[k] = {corner[k].x, b.height - corner[k].y};
      SetUpSpans(v, value, y0Limit, y1Limit, ceilToInt, out);
      continue;
    }
    bool finite = true;
    for (const RenderVertex& c : corner) finite = finite && std::isfinite(c.x) && std::isfinite(c.y);
    if (!finite) continue;  // a corner at infinity spans no definite area
    const ClipVertex triangle[3] = {ToClip(corner[0]), ToClip(corner[1]), ToClip(corner[2])};
    ClipVertex polygon[8];
    const int n = ClipToBand(triangle, b.band.x0, b.band.x1, b.band.y0, b.band.y1, polygon);
    SpanPoint p[8];
    for (int k = 0; k < n; ++k) {
      const RenderVertex r = FromClip(polygon[k]);
      p[k] = {r.x, b.height - r.y};
    }
    for (int k = 1; k + 1 < n; ++k) {
      SpanPoint v[3] = {p[0], p[k], p[k + 1]};
      SetUpSpans(v, value, y0Limit, y1Limit, ceilToInt, out);
    }
  }
}

// The rows [rowFrom, rowTo) of the set-up triangles, in their order. Each row is worked
// out the same whichever band it falls in.
template <class Ceil>
inline void FillSpansWith(const SpanBatch& b, const SpanTriangle* tris, size_t count, int rowFrom, int rowTo,
                          Ceil ceilToInt) {
  const int x0Limit = b.x0Limit, x1Limit = b.x1Limit;
  auto* base = b.base;
  const int pitch = b.pitch;
  for (size_t t = 0; t < count; ++t) {
    const SpanTriangle& s = tris[t];
    if (s.yEnd <= rowFrom || s.yStart >= rowTo) continue;
    const Uint32 value = s.value;
    auto span = [&](int y, float xa, float xb) {
      const float xl = std::min(xa, xb), xr = std::max(xa, xb);
      const int x0 = std::max(x0Limit, ceilToInt(xl - 0.5f));
      const int x1 = std::min(x1Limit, ceilToInt(xr - 0.5f));
      if (x0 >= x1) return;
      Uint32* row = reinterpret_cast<Uint32*>(base + static_cast<size_t>(y) * static_cast<size_t>(pitch));
      // Most runs of a map's coastline are a few pixels; long runs (sea, inland) go to
      // glibc's vectorised 32-bit fill, which std::fill of a Uint32 run is not at -O2.
      if (x1 - x0 <= 16) {
        for (int x = x0; x < x1; ++x) row[x] = value;
      } else {
        std::wmemset(reinterpret_cast<wchar_t*>(row + x0), static_cast<wchar_t>(value), static_cast<size_t>(x1 - x0));
      }
    };
    for (int y = std::max(s.yStart, rowFrom), end = std::min(s.yMid, rowTo); y < end; ++y) {
      const float yc = static_cast<float>(y) + 0.5f;
      span(y, s.x0 + (yc - s.y0) * s.sLong, s.x0 + (yc - s.y0) * s.sTop);
    }
    for (int y = std::max(s.yMid, rowFrom), end = std::min(s.yEnd, rowTo); y < end; ++y) {
      const float yc = static_cast<float>(y) + 0.5f;
      span(y, s.x0 + (yc - s.y0) * s.sLong, s.x1 + (yc - s.y1) * s.sBottom);
    }
  }
}

// std::ceil is one instruction with SSE4.1 (a library call without it): where the processor
// has it, the fill is compiled for it; rows and triangle set-ups are where a map's frame
// spends its time.
[[gnu::target("sse4.1")]] void PrepareSpansSse41(const SpanBatch& b, const Renderer::BatchPart& part, size_t from,
                                                 size_t to, const SpanBands& out) {
  PrepareSpansWith(b, part, from, to, [](float v) { return static_cast<int>(std::ceil(v)); }, out);
}
void PrepareSpansPlain(const SpanBatch& b, const Renderer::BatchPart& part, size_t from, size_t to,
                       const SpanBands& out) {
  PrepareSpansWith(b, part, from, to, CeilToInt, out);
}
[[gnu::target("sse4.1")]] void FillSpansSse41(const SpanBatch& b, const SpanTriangle* t, size_t n, int from, int to) {
  FillSpansWith(b, t, n, from, to, [](float v) { return static_cast<int>(std::ceil(v)); });
}
void FillSpansPlain(const SpanBatch& b, const SpanTriangle* t, size_t n, int from, int to) {
  FillSpansWith(b, t, n, from, to, CeilToInt);
}

}  // namespace

namespace {

// Below this many triangles a batch is filled on the calling thread alone: waking the
// helpers would cost more than they save.
constexpr size_t kBandedTriangles = 4096;
constexpr int kBands = 8;
// A large batch's rows go in bands of about 34 rows of a full-HD picture (a quarter of a
// MB), so the rows a helper fills stay in its own cache while the batch's triangles come by.
constexpr int kFillBands = 32;

}  // namespace

void Renderer::ClearPixels(Color32 c) {
  auto* base = static_cast<std::uint8_t*>(surface_->pixels);
  const int pitch = surface_->pitch, w = width_, h = height_;
  const Uint32 value = SpanValue(c);
  ParallelBands::Run(kFillBands, [&](int band) {
    for (int y = h * band / kFillBands, end = h * (band + 1) / kFillBands; y < end; ++y)
      std::wmemset(reinterpret_cast<wchar_t*>(base + static_cast<size_t>(y) * static_cast<size_t>(pitch)),
                   static_cast<wchar_t>(value), static_cast<size_t>(w));
  });
}

void Renderer::FillOpaqueSpans() {
  SDL_RenderFlush(renderer_);  // what SDL still holds goes first
  const int x0Limit = clipOn_ ? std::max(0, clipX0_) : 0;
  const int x1Limit = clipOn_ ? std::min(width_, clipX1_) : width_;
  const int y0Limit = clipOn_ ? std::max(0, clipY0_) : 0;
  const int y1Limit = clipOn_ ? std::min(height_, clipY1_) : height_;
  if (x0Limit >= x1Limit || y0Limit >= y1Limit) return;
  const SpanBatch batch{xy_.data(),      colors_.data(), indices_.data(), static_cast<std::uint8_t*>(surface_->pixels),
                        surface_->pitch, x0Limit,        x1Limit,         y0Limit,
                        y1Limit,         static_cast<float>(height_), GuardBand(width_, height_)};
  // The batch's parts in drawing order: its own triangles alone, unless it holds meshes.
  BatchPart whole;
  whole.count = indices_.size() / 3;
  const BatchPart* parts = parts_.empty() ? &whole : parts_.data();
  const size_t partCount = parts_.empty() ? 1 : parts_.size();
  size_t tris = 0;
  for (size_t p = 0; p < partCount; ++p) tris += parts[p].count;
  static const bool sse41 = __builtin_cpu_supports("sse4.1");
  // Set up in chunks of triangles, then filled in bands of rows, each stage across the
  // helper threads for a large batch; each chunk keeps a list per band, and a band reads
  // its lists in the chunks' order, so the triangles keep the order they were drawn in.
  // Reused (no allocation per batch), each chunk on cache lines of its own: the threads
  // setting up neighbouring chunks would otherwise pass a line to and fro with every triangle.
  struct alignas(64) Chunk {
    std::vector<SpanTriangle> bands[kFillBands];
  };
  static Chunk chunks[kBands];
  const bool banded = tris >= kBandedTriangles && y1Limit - y0Limit >= 2 * kFillBands;
  const int chunkCount = banded ? kBands : 1;
  const int rows = y1Limit - y0Limit;
  auto prepare = [&](int chunk) {
    const size_t lo = tris * static_cast<size_t>(chunk) / static_cast<size_t>(chunkCount);
    const size_t hi = tris * static_cast<size_t>(chunk + 1) / static_cast<size_t>(chunkCount);
    for (auto& band : chunks[chunk].bands) band.clear();
    const SpanBands out{chunks[chunk].bands, banded ? kFillBands : 1, y0Limit, rows};
    size_t at = 0;  // the first triangle of part p in the whole batch
    for (size_t p = 0; p < partCount && at < hi; at += parts[p++].count) {
      const size_t from = std::max(lo, at), to = std::min(hi, at + parts[p].count);
      if (from >= to) continue;
      sse41 ? PrepareSpansSse41(batch, parts[p], from - at, to - at, out)
            : PrepareSpansPlain(batch, parts[p], from - at, to - at, out);
    }
  };
  auto fill = [&](int band, int from, int to) {
    for (int c = 0; c < chunkCount; ++c) {
      const std::vector<SpanTriangle>& list = chunks[c].bands[band];
      sse41 ? FillSpansSse41(batch, list.data(), list.size(), from, to) : FillSpansPlain(batch, list.data(), list.size(), from, to);
    }
  };
  if (!banded) {
    prepare(0);
    fill(0, y0Limit, y1Limit);
    return;
  }
  ParallelBands::Run(kBands, prepare);
  ParallelBands::Run(kFillBands, [&](int band) {
    fill(band, y0Limit + rows * band / kFillBands, y0Limit + rows * (band + 1) / kFillBands);
  });
}

namespace {
// SDL's software path for a textured or blended triangle works pixel by pixel over its
// box: a batch whose boxes cover fewer pixels than this stays on the calling thread.
constexpr long kStripPixels = 4096;
// The picture's own renderer draws the first strip; each other one is a renderer with
// copies of the batch's textures (the fonts' atlases, a few hundred KB in all while they
// hold what a screen shows): eight strips draw a moving map's controls about 0.1 ms
// sooner than two.
constexpr int kStrips = 8;
}  // namespace

bool Renderer::DrawSdlBatchInStrips(int n, SDL_Texture* tex) {
  // The batch's box in SDL pixels, within the picture and the clip.
  float bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
  double area = 0;
  bool any = false;
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    float tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
    for (int k = 0; k < 3; ++k) {
      const float x = xy_[2 * static_cast<size_t>(indices_[t + k])], y = xy_[2 * static_cast<size_t>(indices_[t + k]) + 1];
      if (k == 0) {
        tx0 = tx1 = x;
        ty0 = ty1 = y;
      }
      tx0 = std::min(tx0, x), tx1 = std::max(tx1, x), ty0 = std::min(ty0, y), ty1 = std::max(ty1, y);
    }
    area += (static_cast<double>(tx1) - tx0) * (static_cast<double>(ty1) - ty0);
    if (!any) bx0 = tx0, bx1 = tx1, by0 = ty0, by1 = ty1;
    any = true;
    bx0 = std::min(bx0, tx0), bx1 = std::max(bx1, tx1), by0 = std::min(by0, ty0), by1 = std::max(by1, ty1);
  }
  if (!any || area < kStripPixels) return false;
  // The guard band keeps the corners well inside the int range; a pixel of margin round
  // the box, since SDL rounds the corners on its own terms.
  int x0 = std::max(clipOn_ ? clipX0_ : 0, static_cast<int>(std::floor(bx0)) - 1);
  int x1 = std::min(clipOn_ ? clipX1_ : width_, static_cast<int>(std::ceil(bx1)) + 2);
  int y0 = std::max(clipOn_ ? clipY0_ : 0, static_cast<int>(std::floor(by0)) - 1);
  int y1 = std::min(clipOn_ ? clipY1_ : height_, static_cast<int>(std::ceil(by1)) + 2);
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width_), y1 = std::min(y1, height_);
  if (x0 >= x1 || y0 >= y1) return true;  // nothing of it is drawn
  while (strips_.size() + 1 < kStrips) {
    auto strip = std::make_unique<SdlStrip>();
    strip->surface = SDL_CreateRGBSurfaceWithFormatFrom(surface_->pixels, width_, height_, 32, surface_->pitch,
                                                        SDL_PIXELFORMAT_ARGB8888);
    strip->renderer = strip->surface ? SDL_CreateSoftwareRenderer(strip->surface) : nullptr;
    if (!strip->renderer) {
      if (strip->surface) SDL_FreeSurface(strip->surface);
      Debug::LogError(std::string("Renderer: no renderer for a strip: ") + SDL_GetError());
      DropStrips();
      sdlStrips_ = false;
      return false;
    }
    strips_.push_back(std::move(strip));
  }
  SDL_Renderer* renderers[kStrips] = {renderer_};
  SDL_Texture* textures[kStrips] = {tex};
  for (int i = 1; i < kStrips; ++i) {
    SdlStrip& strip = *strips_[static_cast<size_t>(i - 1)];
    renderers[i] = strip.renderer;
    if (!batchTexture_) continue;
    textures[i] = Upload(strip.renderer, strip.textures, batchTexture_);
    if (!textures[i]) return false;
  }
  SDL_RenderFlush(renderer_);  // what SDL still holds goes first
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  // Strips across the longer side of the box (a line of text is wide and low).
  const bool across = x1 - x0 >= y1 - y0;
  ParallelBands::Run(kStrips, [&](int i) {
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (across) {
      r.x = x0 + (x1 - x0) * i / kStrips;
      r.w = x0 + (x1 - x0) * (i + 1) / kStrips - r.x;
    } else {
      r.y = y0 + (y1 - y0) * i / kStrips;
      r.h = y0 + (y1 - y0) * (i + 1) / kStrips - r.y;
    }
    if (r.w <= 0 || r.h <= 0) return;
    SDL_RenderSetClipRect(renderers[i], &r);
    if (!textures[i])
      SDL_SetRenderDrawBlendMode(renderers[i], batchBlended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometryRaw(renderers[i], textures[i], xy_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(Color32),
                          textures[i] ? uv_.data() : nullptr, 2 * sizeof(float), n, indices_.data(),
                          static_cast<int>(indices_.size()), sizeof(int));
    SDL_RenderFlush(renderers[i]);
  });
  // The picture's renderer was the first strip's: its own clip comes back.
  SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip : nullptr);
  return true;
}

void Renderer::DropStrips() {
  for (auto& strip : strips_) {
    strip->textures.Clear();
    SDL_DestroyRenderer(strip->renderer);
    SDL_FreeSurface(strip->surface);
  }
  strips_.clear();
}

SDL_Texture* Renderer::Upload(SDL_Renderer* renderer, SdlTextureCache& cache, const std::shared_ptr<Texture2D>& texture) {
  SdlTextureCache::Entry& e = cache.For(texture);
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                  texture->height());
    if (!e.texture) {
      Debug::LogError(std::string("Renderer: texture upload failed: ") + SDL_GetError());
      cache.Erase(texture.get());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
  }
  if (e.updateCount != texture->updateCount()) {
    SDL_UpdateTexture(e.texture, nullptr, texture->pixels().data(), texture->width() * 4);
    e.updateCount = texture->updateCount();
  }
  return e.texture;
}

// ---- Results -----------------------------------------------------------------------
std::vector<Color32> Renderer::ReadPixels() {
  std::vector<Color32> out(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  ReadBlock(out.data(), width_, 0, 0, width_, height_);
  return out;
}

void Renderer::ReadBlock(Color32* dst, int dstWidth, int x, int y, int w, int h) {
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_ || (h > 0 && dstWidth < w))
    Misuse("Renderer::ReadBlock: the block does not fit");
  Flush();
  if (w == 0 || h == 0) return;
  // Blending into the picture's own alpha drifts it below 255 (SDL blends alpha too);
  // a picture is opaque, so the read-back says so.
  if (surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // Off screen the picture is our own surface: one pass over it, each row converted from
    // ARGB to RGBA bytes and put in its bottom-first place.
    SDL_RenderFlush(renderer_);
    const auto* base = static_cast<const std::uint8_t*>(surface_->pixels);
    const int pitch = surface_->pitch;
    auto rows = [&](int from, int to) {
      for (int row = from; row < to; ++row) {
        const auto* src = reinterpret_cast<const Uint32*>(base + static_cast<size_t>(height_ - 1 - (y + row)) *
                                                                     static_cast<size_t>(pitch)) + x;
        auto* out = reinterpret_cast<Uint32*>(dst + static_cast<size_t>(row) * static_cast<size_t>(dstWidth));
        for (int i = 0; i < w; ++i) {
          const Uint32 v = src[i];  // 0xAARRGGBB
          // RGBA bytes in memory, read as a little-endian word: 0xAABBGGRR.
          out[i] = 0xFF000000u | ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
        }
      }
    };
    // A whole picture (the share's 8 MB) goes in bands of rows on the helper threads.
    if (static_cast<long>(w) * h < 1L << 18) {
      rows(0, h);
    } else {
      ParallelBands::Run(kBands, [&](int band) { rows(h * band / kBands, h * (band + 1) / kBands); });
    }
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the read-back packs RGBA bytes as a little-endian word");
    return;
  }
  std::vector<Color32> top(static_cast<size_t>(w) * static_cast<size_t>(h));
  const SDL_Rect area{x, height_ - (y + h), w, h};
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, top.data(), w * 4) != 0) {
    Debug::LogError(std::string("Renderer: read-back failed: ") + SDL_GetError());
    for (int row = 0; row < h; ++row)
      std::fill_n(dst + static_cast<size_t>(row) * static_cast<size_t>(dstWidth), w, Color32{0, 0, 0, 255});
    return;
  }
  for (int row = 0; row < h; ++row) {
    Color32* out = dst + static_cast<size_t>(row) * static_cast<size_t>(dstWidth);
    std::memcpy(out, &top[static_cast<size_t>(h - 1 - row) * static_cast<size_t>(w)], static_cast<size_t>(w) * 4);
    for (int i = 0; i < w; ++i) out[i].a = 255;
  }
}

void Renderer::KeepPicture(std::vector<std::uint32_t>& out) {
  if (!surface_) Misuse("Renderer::KeepPicture: only an off-screen picture can be kept");
  Flush();
  SDL_RenderFlush(renderer_);
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  out.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  const auto* base = static_cast<const std::uint8_t*>(surface_->pixels);
  for (int y = 0; y < height_; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * static_cast<size_t>(width_)], base + static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch), rowBytes);
}

void Renderer::PutBackPicture(const std::vector<std::uint32_t>& kept) {
  if (!surface_ || kept.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_))
    Misuse("Renderer::PutBackPicture: not a picture of this size");
  Flush();
  SDL_RenderFlush(renderer_);
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  auto* base = static_cast<std::uint8_t*>(surface_->pixels);
  for (int y = 0; y < height_; ++y)
    std::memcpy(base + static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch), &kept[static_cast<size_t>(y) * static_cast<size_t>(width_)], rowBytes);
}

void Renderer::Present() {
  Flush();
  if (ownsWindowRenderer_) SDL_RenderPresent(renderer_);
}

// ---- RenderTexture -----------------------------------------------------------------
RenderTexture::RenderTexture(int width, int height) : width_(width), height_(height) {
  if (width < 1 || height < 1) Misuse("RenderTexture: size below 1");
}

Renderer& RenderTexture::renderer() {
  if (!renderer_) renderer_ = Renderer::CreateSoftware(width_, height_);
  if (!renderer_) Misuse("RenderTexture: SDL could not make the picture");
  return *renderer_;
}

RenderTexture* RenderTexture::active() { return gActive; }
void RenderTexture::SetActive(RenderTexture* target) { gActive = target; }

std::vector<Color32> RenderTexture::GetPixels() { return renderer().ReadPixels(); }

void RenderTexture::ReadPixels(Texture2D& texture, const Rect& source, int destX, int destY) {
  if (!gActive) Misuse("RenderTexture::ReadPixels: no active render target");
  const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
  const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  if (sx < 0 || sy < 0 || w < 0 || h < 0 || sx + w > gActive->width_ || sy + h > gActive->height_ || destX < 0 ||
      destY < 0 || destX + w > texture.width() || destY + h > texture.height())
    Misuse("RenderTexture::ReadPixels: the block does not fit");
  // Straight into the texture's rows, flipped on the way: no picture-sized copy between.
  auto dst = texture.pixels();
  gActive->renderer().ReadBlock(&dst[static_cast<size_t>(destY) * static_cast<size_t>(texture.width()) + destX],
                                texture.width(), sx, sy, w, h);
}

void RenderTexture::Release() { renderer_.reset(); }

}  // namespace engine
