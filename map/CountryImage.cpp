#include "map/CountryImage.h"

#include <algorithm>
#include <cmath>

#include "map/CountryDetailPreloader.h"

namespace GLD {

namespace {

// The Image's mapping of the shape's bounds onto the rectangle.
engine::Affine2D ShapeToLocal(const engine::VectorShape& shape, const engine::Rect& r) {
  const engine::Rect& b = shape.bounds();
  const float sx = b.width > 0 ? r.width / b.width : 0;
  const float sy = b.height > 0 ? r.height / b.height : 0;
  return {sx, 0, 0, sy, r.x - b.x * sx, r.y - b.y * sy};
}

// A stand-in may be one level coarser (two pixels off where one was asked for) or finer;
// a farther jump (a pinch across the whole range in one frame) builds what it needs.
constexpr int kStandInCoarser = 1;

// The fill at `tolerance`: the built one; else, while the preloader's worker runs, the
// nearest stand-in, the level asked of the worker; else built now.
const engine::ShapeMesh& FillFor(const std::shared_ptr<engine::VectorShape>& part, float tolerance) {
  if (const engine::ShapeMesh* built = part->BuiltFillForTolerance(tolerance)) return *built;
  if (CountryDetailPreloader::IsRunning())
    if (const engine::ShapeMesh* standIn = part->NearestBuiltFill(tolerance, kStandInCoarser)) {
      CountryDetailPreloader::Request(part, tolerance);
      return *standIn;
    }
  return part->FillForTolerance(tolerance);
}

const engine::ShapeMesh& BorderFor(const std::shared_ptr<const BorderLines>& lines, float width, float tolerance) {
  if (const engine::ShapeMesh* built = lines->BuiltMesh(width, tolerance)) return *built;
  if (CountryDetailPreloader::IsRunning())
    if (const engine::ShapeMesh* standIn = lines->NearestBuiltMesh(width, tolerance, kStandInCoarser)) {
      CountryDetailPreloader::Request(lines, width, tolerance);
      return *standIn;
    }
  return lines->Mesh(width, tolerance);
}

}  // namespace

void CountryImage::SetColor(const engine::Color& c) {
  engine::Image::SetColor(c);
  outlineColor = engine::Color(c.r * borderShade, c.g * borderShade, c.b * borderShade, c.a);
}

float CountryImage::BorderWidthFor(float pixelsPerUnit) const {
  if (pixelsPerUnit <= 0 || borderPixels <= 0) return 0;
  const float wanted = borderPixels / pixelsPerUnit;
  return std::clamp(std::exp2(std::round(std::log2(wanted))), 1.0f / 256, 8.0f);
}

void CountryImage::Draw(engine::DrawContext& ctx) {
  if (!shape) {
    engine::Image::Draw(ctx);
    return;
  }
  const engine::Affine2D shapeToScreen = ctx.localToScreen * ShapeToLocal(*shape, rectFrame().rect());
  const float pixelsPerUnit = std::sqrt(std::fabs(shapeToScreen.Determinant()));
  outlineWidth = BorderWidthFor(pixelsPerUnit);
  const float fillTolerance = pixelsPerUnit > 0 ? fillTolerancePixels / pixelsPerUnit : 0;
  const float borderTolerance = pixelsPerUnit > 0 ? borderTolerancePixels / pixelsPerUnit : 0;
  const engine::Color32 fill = DrawColor(ctx.alpha);
  engine::Color oc = outlineColor;
  oc.a *= ctx.alpha;
  const engine::Color32 border(oc);
  const engine::Affine2D saved = ctx.localToScreen;
  ctx.localToScreen = shapeToScreen;
  // The meshes are the shapes' kept ones: drawn by reference.
  auto draw = [&](const engine::ShapeMesh& m, engine::Color32 colour) { ctx.DrawKept(m, colour); };
  for (const auto* part : {&shape, &decor}) {
    if (!*part) continue;
    draw(FillFor(*part, fillTolerance), fill);
    if (outlineWidth > 0 && !borders) draw((*part)->OutlineForTolerance(outlineWidth, borderTolerance), border);
  }
  if (outlineWidth > 0 && borders && !borders->empty()) draw(BorderFor(borders, outlineWidth, borderTolerance), border);
  ctx.localToScreen = saved;
}

}  // namespace GLD
