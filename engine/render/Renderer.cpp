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
  textures_.Clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::Resize(int width, int height) {
  if (ownsWindowRenderer_) Misuse("Renderer::Resize: a window renderer follows its window");
  if (width < 1 || height < 1) Misuse("Renderer::Resize: size below 1");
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
  SDL_Rect old;
  const bool clipped = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderGetClipRect(renderer_, &old);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  if (clipped) SDL_RenderSetClipRect(renderer_, &old);
  textures_.EvictDead();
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
  if (texture != batchTexture_ || blended != batchBlended_ || xy_.size() > 2 * 1'000'000) Flush();
  batchTexture_ = texture;
  batchBlended_ = blended;
  const int base = static_cast<int>(xy_.size() / 2);
  const float h = static_cast<float>(height_);
  const float bandX0 = static_cast<float>(-kGuardPixels), bandX1 = static_cast<float>(width_ + kGuardPixels);
  const float bandY0 = static_cast<float>(-kGuardPixels), bandY1 = static_cast<float>(height_ + kGuardPixels);
  // False for NaN too.
  auto inBand = [&](const RenderVertex& v) { return v.x >= bandX0 && v.x <= bandX1 && v.y >= bandY0 && v.y <= bandY1; };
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
    const int n = ClipToBand(triangle, bandX0, bandX1, bandY0, bandY1, polygon);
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
  if (indices_.empty()) {
    xy_.clear();
    colors_.clear();
    uv_.clear();
    batchTexture_.reset();
    return;
  }
  SDL_Texture* tex = batchTexture_ ? Upload(batchTexture_) : nullptr;
  if (!batchTexture_ && !batchBlended_ && surface_ && FillOpaqueSpans()) {
    // drawn
  } else if (!batchTexture_ || tex) {
    if (!tex) SDL_SetRenderDrawBlendMode(renderer_, batchBlended_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const int n = static_cast<int>(xy_.size() / 2);
    SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(Color32),
                          tex ? uv_.data() : nullptr, 2 * sizeof(float), n, indices_.data(),
                          static_cast<int>(indices_.size()), sizeof(int));
    ++batches_;
  }
  xy_.clear();
  colors_.clear();
  uv_.clear();
  indices_.clear();
  batchTexture_.reset();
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
  const float* xy;
  const Color32* colors;
  const int* indices;
  size_t triangles;
  std::uint8_t* base;
  int pitch;
  int x0Limit, x1Limit, y0Limit, y1Limit;
};

// A triangle that holds at least one pixel-centre row, set up once: corners sorted by y,
// its rows (within the limits) and the slopes of its edges.
struct SpanTriangle {
  float x0, y0, x1, y1;  // the top corner and the middle one (the bottom one is in the slopes)
  float sLong, sTop, sBottom;
  int yStart, yMid, yEnd;
  Uint32 value;
};

// The set-up pass, over `ceilToInt` (exact either way, so both versions below give the
// same pixels). Most triangles of a whole-world map hold no pixel-centre row at all; they
// are dropped here, once, not once per band.
template <class Ceil>
inline void PrepareSpansWith(const SpanBatch& b, Ceil ceilToInt, std::vector<SpanTriangle>& out) {
  const int y0Limit = b.y0Limit, y1Limit = b.y1Limit;
  struct P {
    float x, y;
  };
  for (size_t t = 0; t < b.triangles; ++t) {
    P v[3];
    for (int k = 0; k < 3; ++k) {
      const size_t i = static_cast<size_t>(b.indices[3 * t + static_cast<size_t>(k)]);
      v[k] = {b.xy[2 * i], b.xy[2 * i + 1]};
    }
    if (v[1].y < v[0].y) std::swap(v[0], v[1]);
    if (v[2].y < v[1].y) std::swap(v[1], v[2]);
    if (v[1].y < v[0].y) std::swap(v[0], v[1]);
    if (!(v[2].y > v[0].y)) continue;  // flat (or not a number)
    const int yStart = std::max(y0Limit, ceilToInt(v[0].y - 0.5f));
    const int yEnd = std::min(y1Limit, ceilToInt(v[2].y - 0.5f));
    if (yStart >= yEnd) continue;
    const Color32 c = b.colors[static_cast<size_t>(b.indices[3 * t])];
    SpanTriangle& s = out.emplace_back();
    s.value = (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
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
[[gnu::target("sse4.1")]] void PrepareSpansSse41(const SpanBatch& b, std::vector<SpanTriangle>& out) {
  PrepareSpansWith(b, [](float v) { return static_cast<int>(std::ceil(v)); }, out);
}
void PrepareSpansPlain(const SpanBatch& b, std::vector<SpanTriangle>& out) { PrepareSpansWith(b, CeilToInt, out); }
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

}  // namespace

bool Renderer::FillOpaqueSpans() {
  const size_t tris = indices_.size() / 3;
  for (size_t t = 0; t < tris; ++t) {
    const Color32 c = colors_[static_cast<size_t>(indices_[3 * t])];
    if (colors_[static_cast<size_t>(indices_[3 * t + 1])] != c || colors_[static_cast<size_t>(indices_[3 * t + 2])] != c)
      return false;
  }
  SDL_RenderFlush(renderer_);  // what SDL still holds goes first
  const int x0Limit = clipOn_ ? std::max(0, clipX0_) : 0;
  const int x1Limit = clipOn_ ? std::min(width_, clipX1_) : width_;
  const int y0Limit = clipOn_ ? std::max(0, clipY0_) : 0;
  const int y1Limit = clipOn_ ? std::min(height_, clipY1_) : height_;
  if (x0Limit >= x1Limit || y0Limit >= y1Limit) return true;
  const SpanBatch batch{xy_.data(), colors_.data(), indices_.data(), tris, static_cast<std::uint8_t*>(surface_->pixels),
                        surface_->pitch, x0Limit, x1Limit, y0Limit, y1Limit};
  static const bool sse41 = __builtin_cpu_supports("sse4.1");
  // Set up in chunks of triangles, then filled in bands of rows, each stage across the
  // helper threads for a large batch; the chunks are read in their order, so the
  // triangles keep the order they were drawn in.
  static std::vector<SpanTriangle> chunks[kBands];  // reused: no allocation per batch
  const bool banded = tris >= kBandedTriangles && y1Limit - y0Limit >= 2 * kBands;
  const int chunkCount = banded ? kBands : 1;
  auto prepare = [&](int chunk) {
    SpanBatch part = batch;
    const size_t first = tris * static_cast<size_t>(chunk) / static_cast<size_t>(chunkCount);
    part.indices = batch.indices + 3 * first;
    part.triangles = tris * static_cast<size_t>(chunk + 1) / static_cast<size_t>(chunkCount) - first;
    chunks[chunk].clear();
    sse41 ? PrepareSpansSse41(part, chunks[chunk]) : PrepareSpansPlain(part, chunks[chunk]);
  };
  auto fill = [&](int from, int to) {
    for (int c = 0; c < chunkCount; ++c)
      sse41 ? FillSpansSse41(batch, chunks[c].data(), chunks[c].size(), from, to)
            : FillSpansPlain(batch, chunks[c].data(), chunks[c].size(), from, to);
  };
  if (!banded) {
    prepare(0);
    fill(y0Limit, y1Limit);
    return true;
  }
  const int rows = y1Limit - y0Limit;
  ParallelBands::Run(kBands, prepare);
  ParallelBands::Run(kBands, [&](int band) { fill(y0Limit + rows * band / kBands, y0Limit + rows * (band + 1) / kBands); });
  return true;
}

SDL_Texture* Renderer::Upload(const std::shared_ptr<Texture2D>& texture) {
  SdlTextureCache::Entry& e = textures_.For(texture);
  if (!e.texture) {
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                  texture->height());
    if (!e.texture) {
      Debug::LogError(std::string("Renderer: texture upload failed: ") + SDL_GetError());
      textures_.Erase(texture.get());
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
