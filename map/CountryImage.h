// CountryImage: the image of one country on the world map: an engine Image showing the
// country's tappable land (its `shape`), plus its far overseas parts (`decor`) in the same
// colour, with a thin border a shade darker than the fill so that neighbours of one
// colour stay apart (its border lines, BorderLines.h: each shared border is drawn once,
// by the country drawn later, and coastlines not at all).
//
// - `shape` and `decor` share one coordinate system (map units); the shape's bounds are
//   stretched over the rectangle as an Image does, and decor follows the same mapping, so
//   it is drawn outside the rectangle. Decor is never hit: hits are the Image's (the
//   rectangle, then the shape with its holes, at an alpha hit-test threshold above 0).
// - The border keeps about `borderPixels` on screen at every zoom: its width in map units
//   is chosen per frame from the zoom, rounded to a power of two so only a few outline
//   meshes are ever built. SetColor also sets the border colour (the fill's rgb times
//   `borderShade`, opaque when the fill is).
// - Levels of detail are built ahead by CountryDetailPreloader's worker. One still missing
//   when drawn is, while that worker runs, stood in for by the nearest built level (one
//   level coarser at most, or finer) and asked of the worker, so a zoom never waits for
//   ~200 builds in one frame; without a running worker, or when no such stand-in exists
//   (a jump across several levels), the image builds it at once.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/render/VectorShape.h"
#include "map/BorderLines.h"

namespace GLD {

class CountryImage : public engine::Image {
 public:
  std::shared_ptr<engine::VectorShape> decor;  // far parts, in `shape`'s units; none when none
  // The border lines to draw, in `shape`'s units; without them the whole outline of shape
  // and decor is drawn.
  std::shared_ptr<const BorderLines> borders;
  float borderPixels = 1.0f;                   // border width on screen
  float borderShade = 0.82f;                   // border rgb = fill rgb x this
  // How far the drawn outlines may stray from the exact ones, in screen pixels (the shapes
  // keep simplified levels of detail; coarser levels draw fewer triangles).
  float fillTolerancePixels = 1.0f;
  float borderTolerancePixels = 1.5f;

  void SetColor(const engine::Color& c) override;
  void Draw(engine::DrawContext& ctx) override;
  bool DrawsInsideRect() const override { return decor == nullptr; }

  // The border width in map units for `pixelsPerUnit` (a power of two).
  float BorderWidthFor(float pixelsPerUnit) const;
};

}  // namespace GLD
