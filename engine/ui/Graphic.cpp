/*
 * Turns graphics into triangles for the renderer. A Draw method computes a colour and local
 * geometry and hands them to DrawContext, which submits them under localToScreen, hashes them into
 * a frame fingerprint when print is set, or does both. Image draws a shape, a sprite or a plain
 * rectangle; RawImage draws a texture over its whole rectangle. Image's hit test uses the same
 * DrawRect and ShapeToLocal as its drawing, so a change to either moves both the picture and the
 * hit area.
 */
#include "engine/ui/Graphic.h"

#include <cstring>

#include <algorithm>
#include <cmath>

namespace engine {

// ---- DrawContext -------------------------------------------------------------------
namespace {
// r must stay between 1 and 63, since a shift by 64 is undefined; the calls here use 1 to 31.
std::uint64_t Rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
}  // namespace

// A fast hash of bytes (four lanes of multiply-rotate rounds over 8-byte words), folded
// into `h`: the fingerprint of a frame's draw calls, over a few MB a frame.
void DrawContext::PrintBytes(std::uint64_t& h, const void* data, std::size_t size) {
  constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full;
  const auto* p = static_cast<const unsigned char*>(data);
  // The lanes start from the incoming h, so successive calls chain and their order matters. An
  // input of 70 bytes takes two rounds of 32 and then 6 bytes one at a time.
  std::uint64_t lane[4] = {h + kP1, h ^ kP2, h + size, ~h};
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) {
      std::uint64_t w;
      std::memcpy(&w, p + i + 8 * static_cast<std::size_t>(k), 8);
      lane[k] = Rotl(lane[k] + w * kP2, 31) * kP1;
    }
  std::uint64_t acc = Rotl(lane[0], 1) + Rotl(lane[1], 7) + Rotl(lane[2], 12) + Rotl(lane[3], 18);
  for (; i < size; ++i) acc = (acc ^ p[i]) * kP1;
  acc ^= acc >> 33;
  acc *= kP2;
  h = acc ^ (acc >> 29);
}

void DrawContext::Print(const Vector2* local, int count, const int* indices, int indexCount, Color32 color,
                        const std::shared_ptr<Texture2D>& texture, const Vector2* uv) {
  // The counts go in ahead of the arrays, so the same bytes split differently between vertices and
  // indices make a different input. The colour is packed as r, g, b, a from high to low byte.
  const std::uint64_t head[] = {static_cast<std::uint64_t>(count), static_cast<std::uint64_t>(indexCount),
                                (std::uint64_t{color.r} << 24) | (std::uint64_t{color.g} << 16) |
                                    (std::uint64_t{color.b} << 8) | color.a,
                                texture != nullptr, uv != nullptr};
  PrintBytes(*print, head, sizeof head);
  // A texture by its contents: another one may come to live at the same address.
  if (texture) {
    const std::uint64_t size[] = {static_cast<std::uint64_t>(texture->width()), static_cast<std::uint64_t>(texture->height())};
    PrintBytes(*print, size, sizeof size);
    PrintBytes(*print, texture->pixels().data(), texture->pixels().size() * sizeof(Color32));
  }
  // The matrix is hashed along with the local points, so moving a graphic changes the print though
  // its mesh stays the same.
  PrintBytes(*print, &localToScreen, sizeof localToScreen);
  PrintBytes(*print, local, static_cast<std::size_t>(count) * sizeof(Vector2));
  PrintBytes(*print, indices, static_cast<std::size_t>(indexCount) * sizeof(int));
  if (uv) PrintBytes(*print, uv, static_cast<std::size_t>(count) * sizeof(Vector2));
}

void DrawContext::Draw(const Vector2* local, int count, const int* indices, int indexCount, Color32 color,
                       const std::shared_ptr<Texture2D>& texture, const Vector2* uv) {
  // Invisible calls leave before the print step, so they do not alter the fingerprint.
  if (count <= 0 || color.a == 0) return;
  if (print) {
    Print(local, count, indices, indexCount, color, texture, uv);
    if (!printAndDraw) return;
  }
  scratch.resize(static_cast<size_t>(count));
  const Affine2D& m = localToScreen;
  for (int i = 0; i < count; ++i) {
    RenderVertex& v = scratch[static_cast<size_t>(i)];
    const Vector2 p = local[i];
    v.x = m.a * p.x + m.c * p.y + m.tx;
    v.y = m.b * p.x + m.d * p.y + m.ty;
    v.color = color;
    if (uv) {
      v.u = uv[i].x;
      v.v = uv[i].y;
    }
  }
  renderer->DrawTriangles(scratch.data(), count, indices, indexCount, texture);
}

// Hands the matrix to the renderer instead of transforming the vertices here. Its print is the
// same as that of an untextured Draw of the same mesh.
void DrawContext::DrawKept(const ShapeMesh& mesh, Color32 color) {
  const int count = static_cast<int>(mesh.vertices.size()), indexCount = static_cast<int>(mesh.indices.size());
  if (count <= 0 || color.a == 0) return;
  if (print) {
    Print(mesh.vertices.data(), count, mesh.indices.data(), indexCount, color, nullptr, nullptr);
    if (!printAndDraw) return;
  }
  const Affine2D& m = localToScreen;
  renderer->DrawMesh(mesh.vertices.data(), count, mesh.indices.data(), indexCount, {m.a, m.b, m.c, m.d, m.tx, m.ty}, color);
}

void DrawContext::DrawQuad(const Rect& r, Color32 color, const std::shared_ptr<Texture2D>& texture, const Rect& uv) {
  const Vector2 p[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
  const Vector2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  Draw(p, 4, idx, 6, color, texture, texture ? t : nullptr);
}

// ---- Graphic -----------------------------------------------------------------------
void Graphic::OnCreated() { RectFrame::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().FindInParents<Canvas>(); }

Color32 Graphic::DrawColor(float alpha) const {
  Color c = color_ * tint_;
  // Alphas multiply: 0.8 after the tint, a context alpha of 0.5 and a fade of 0.5 give 0.2.
  c.a *= alpha * fadeAlpha_;
  return Color32(c);
}

bool Graphic::IsRaycastLocationValid(Vector2) const { return true; }

void Graphic::SetNativeSize() {
  RectFrame& rt = rectFrame();
  const float w = preferredWidth(), h = preferredHeight();
  // A negative preferred size means the graphic has none, and that axis keeps its size.
  if (w >= 0) rt.SetSizeWithCurrentAnchors(0, w);
  if (h >= 0) rt.SetSizeWithCurrentAnchors(1, h);
}

// ---- Image -------------------------------------------------------------------------
Rect Image::DrawRect() const {
  Rect r = rectFrame().rect();
  if (!preserveAspect) return r;
  float sw = 0, sh = 0;
  if (sprite) {
    sw = sprite->rect().width;
    sh = sprite->rect().height;
  } else if (shape) {
    sw = shape->bounds().width;
    sh = shape->bounds().height;
  }
  if (sw <= 0 || sh <= 0 || r.width <= 0 || r.height <= 0) return r;
  // A 200 x 100 source in a 100 x 100 rectangle has ra 2 > rr 1, so the height becomes 50 and y
  // moves up by 25 to centre it.
  const float ra = sw / sh, rr = r.width / r.height;
  if (ra > rr) {
    const float h = r.width / ra;
    r.y += (r.height - h) * 0.5f;
    r.height = h;
  } else {
    const float w = r.height * ra;
    r.x += (r.width - w) * 0.5f;
    r.width = w;
  }
  return r;
}

namespace {

Rect SpriteUv(const Sprite& s) {
  const Texture2D& t = *s.texture();
  const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
  // A 64 x 64 sprite at (64, 0) in a 256 x 128 texture gives x 0.25, y 0, width 0.25 and height
  // 0.5.
  return {s.rect().x / w, s.rect().y / h, s.rect().width / w, s.rect().height / h};
}

// Maps the shape's bounds onto the rectangle.
Affine2D ShapeToLocal(const VectorShape& shape, const Rect& r) {
  const Rect& b = shape.bounds();
  // A flat shape gets scale 0 on that axis instead of a division by zero. The offset below cancels
  // the scaled origin of the bounds: b.x maps to b.x * sx + r.x - b.x * sx, which is r.x.
  const float sx = b.width > 0 ? r.width / b.width : 0;
  const float sy = b.height > 0 ? r.height / b.height : 0;
  return {sx, 0, 0, sy, r.x - b.x * sx, r.y - b.y * sy};
}

void DrawRadial(DrawContext& ctx, const Rect& r, const Rect& uv, float amount, int origin, bool clockwise,
                Color32 color, const std::shared_ptr<Texture2D>& tex) {
  if (amount <= 0) return;
  const Vector2 c = r.center();
  // Origin 0 starts at the bottom, 1 at the right, 2 at the top and any other value at the left.
  // Angles grow counter-clockwise, hence the negative sweep for clockwise.
  const float start = (origin == 0 ? -90.0f : origin == 1 ? 0.0f : origin == 2 ? 90.0f : 180.0f);
  const float sweep = 360.0f * amount * (clockwise ? -1.0f : 1.0f);
  // A quarter fill sweeps 90 degrees in 18 steps of 5, giving 19 border points besides the centre.
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 5.0f)));
  std::vector<Vector2> pts{c};
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  for (int i = 0; i <= steps; ++i) {
    const float a = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * 3.14159265f / 180.0f;
    const float dx = std::cos(a), dy = std::sin(a);
    // Ray from the centre to the rectangle's border.
    const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
    // 1e30 marks a border the ray runs parallel to, so the minimum takes the other one.
    const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    pts.push_back({c.x + dx * t, c.y + dy * t});
  }
  std::vector<Vector2> uvs;
  uvs.reserve(pts.size());
  for (const Vector2& p : pts)
    uvs.push_back({uv.x + (p.x - r.x) / std::max(1e-6f, r.width) * uv.width,
                   uv.y + (p.y - r.y) / std::max(1e-6f, r.height) * uv.height});
  std::vector<int> idx;
  for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  ctx.Draw(pts.data(), static_cast<int>(pts.size()), idx.data(), static_cast<int>(idx.size()), color, tex,
           tex ? uvs.data() : nullptr);
}

}  // namespace

void Image::Draw(DrawContext& ctx) {
  const Color32 col = DrawColor(ctx.alpha);
  const Rect r = DrawRect();
  if (shape) {
    // The shape path changes the context's matrix, which must be put back before returning because
    // the caller's context is shared. Fill settings do not apply to shapes.
    const Affine2D saved = ctx.localToScreen;
    ctx.localToScreen = saved * ShapeToLocal(*shape, r);
    // A third of a pixel, in shape units: the coarsest outline that still looks exact.
    const float pixelsPerUnit = std::sqrt(std::fabs(ctx.localToScreen.Determinant()));
    // At 100 pixels per shape unit the tolerance is 0.0035 units; a collapsed matrix passes 0.
    const float tolerance = pixelsPerUnit > 0 ? 0.35f / pixelsPerUnit : 0;
    const ShapeMesh& f = shape->FillForTolerance(tolerance);
    ctx.Draw(f.vertices.data(), static_cast<int>(f.vertices.size()), f.indices.data(),
             static_cast<int>(f.indices.size()), col);
    if (outlineWidth > 0) {
      const ShapeMesh& o = shape->OutlineForTolerance(outlineWidth, tolerance);
      Color oc = outlineColor;
      oc.a *= ctx.alpha;
      ctx.Draw(o.vertices.data(), static_cast<int>(o.vertices.size()), o.indices.data(),
               static_cast<int>(o.indices.size()), Color32(oc));
    }
    ctx.localToScreen = saved;
    return;
  }
  const std::shared_ptr<Texture2D> tex = sprite ? sprite->texture() : nullptr;
  const Rect uv = sprite ? SpriteUv(*sprite) : Rect(0, 0, 1, 1);
  if (type == Type::Simple || fillAmount_ >= 1) {
    ctx.DrawQuad(r, col, tex, uv);
    return;
  }
  if (fillAmount_ <= 0) return;
  if (fillMethod == FillMethod::Radial360) {
    DrawRadial(ctx, r, uv, fillAmount_, fillOrigin, fillClockwise, col, tex);
    return;
  }
  // Rectangle and uv are cut by the same fraction, so the picture is cropped, not squeezed. At
  // 0.25 with origin 1, a rectangle 200 wide shows its last 50 units with the last quarter of the
  // uv.
  Rect q = r, u = uv;
  const float f = fillAmount_;
  if (fillMethod == FillMethod::Horizontal) {
    q.width *= f;
    u.width *= f;
    if (fillOrigin == 1) {
      q.x = r.xMax() - q.width;
      u.x = uv.xMax() - u.width;
    }
  } else {
    q.height *= f;
    u.height *= f;
    if (fillOrigin == 1) {
      q.y = r.yMax() - q.height;
      u.y = uv.yMax() - u.height;
    }
  }
  ctx.DrawQuad(q, col, tex, u);
}

bool Image::IsRaycastLocationValid(Vector2 p) const {
  if (alphaHitTestMinimumThreshold <= 0) return true;
  const Rect r = DrawRect();
  // A shape is tested by its geometry in its own units; the threshold only switches the test on.
  if (shape) return shape->Contains(ShapeToLocal(*shape, r).Inverse().Apply(p));
  if (!sprite || !sprite->texture()) return true;
  if (r.width <= 0 || r.height <= 0) return false;
  const float nx = (p.x - r.x) / r.width, ny = (p.y - r.y) / r.height;
  if (nx < 0 || nx > 1 || ny < 0 || ny > 1) return false;
  const Texture2D& t = *sprite->texture();
  const Rect& sr = sprite->rect();
  // An nx of 1 lands one column past the sprite, so the clamp keeps the read inside the texture.
  const int x = std::clamp(static_cast<int>(sr.x + nx * sr.width), 0, t.width() - 1);
  const int y = std::clamp(static_cast<int>(sr.y + ny * sr.height), 0, t.height() - 1);
  return t.GetPixel32(x, y).a / 255.0f >= alphaHitTestMinimumThreshold;
}

float Image::preferredWidth() const {
  if (sprite) return sprite->rect().width;
  return -1;
}
float Image::preferredHeight() const {
  if (sprite) return sprite->rect().height;
  return -1;
}

// ---- RawImage ----------------------------------------------------------------------
void RawImage::Draw(DrawContext& ctx) {
  // Without a texture DrawQuad drops the uvs, which leaves a flat rectangle in the draw colour.
  ctx.DrawQuad(rectFrame().rect(), DrawColor(ctx.alpha), texture, uvRect);
}

}  // namespace engine
