/*
 * Draws the dot of a small state and decides which taps its markers accept. Draw records the map
 * scale and screen scale, and IsRaycastLocationValid reuses them, so hits follow the last drawn
 * frame. Both ask ShownAt first, which also guarantees a positive pixelsPerUnit_ for the divisions
 * that follow. Accepted pointer events are handed to the country's own handler.
 */
#include "map/CountryMarker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "map/CountryDataHolderAndHandler.h"

namespace GLD {

using engine::Vector2;

namespace {

constexpr int kSegments = 24;
constexpr float kRimPixels = 1.5f;  // the dot's darker rim, reference pixels

// A unit circle as a fan: the centre, then the rim points.
const std::array<Vector2, kSegments + 1>& UnitCircle() {
  static const auto points = [] {
    std::array<Vector2, kSegments + 1> p{};
    for (int i = 0; i < kSegments; ++i) {
      const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
      p[static_cast<size_t>(i) + 1] = {std::cos(t), std::sin(t)};
    }
    return p;
  }();
  return points;
}

const std::array<int, kSegments * 3>& FanIndices() {
  static const auto indices = [] {
    std::array<int, kSegments * 3> ix{};
    for (int i = 0; i < kSegments; ++i) {
      ix[static_cast<size_t>(i) * 3] = 0;
      ix[static_cast<size_t>(i) * 3 + 1] = i + 1;
      // The modulo closes the fan: for i = 23 the triangle is 0, 24, 1, joining the last rim point
      // to the first.
      ix[static_cast<size_t>(i) * 3 + 2] = (i + 1) % kSegments + 1;
    }
    return ix;
  }();
  return indices;
}

}  // namespace

// 1280 x 720 gives 1 and 2560 x 1440 gives sqrt(2 * 2) = 2. A screen without a size falls back to
// 1.
float CountryMarker::PixelScaleFor(float width, float height) {
  if (width <= 0 || height <= 0) return 1;
  return std::sqrt(width / 1280.0f * (height / 720.0f));
}

bool CountryMarker::ShownAt(float area, float pixelsPerUnit, float pixelScale) const {
  if (pixelsPerUnit <= 0) return false;
  // Diameter of the disc with the same area; a negative area is clamped so the root stays defined.
  // Area 314.16 gives about 20 units: at 2 pixels per unit that is 40, under 44, so shown; at 2.5
  // it is 50, so hidden.
  const float diameterPixels = 2 * std::sqrt(std::max(area, 0.0f) / std::numbers::pi_v<float>) * pixelsPerUnit;
  return diameterPixels < targetPixels * pixelScale;
}

void CountryMarker::Draw(engine::DrawContext& ctx) {
  // Stored before the layer test because a Sea marker draws nothing yet needs the scale for its
  // hit test.
  pixelsPerUnit_ = ctx.pixelsPerUnit;
  if (ctx.renderer)
    pixelScale_ = PixelScaleFor(static_cast<float>(ctx.renderer->width()), static_cast<float>(ctx.renderer->height()));
  if (layer != Layer::Land || !ShownAt(landArea, pixelsPerUnit_, pixelScale_)) return;
  CountryDataHolderAndHandler* holder = country.get();
  const engine::Image* image = holder ? holder->image : nullptr;
  if (!image) return;
  // The country's own fill, inside a rim of its border colour, so the dot stands out on a
  // neighbour of the same colour.
  const engine::Color fill = image->color();
  const engine::Color rim = image->outlineColor;
  const float radius = std::min(landRadiusPixels * pixelScale_ / pixelsPerUnit_, kReach);
  // At scale 1 and 2 pixels per unit, radius is 2.5 and inner 1.75. At 0.05, radius is cut from
  // 100 to 32 and the rim would take 30, so the half-radius floor keeps inner at 16.
  const float inner = std::max(radius - kRimPixels * pixelScale_ / pixelsPerUnit_, radius * 0.5f);
  const auto& circle = UnitCircle();
  const auto& indices = FanIndices();
  std::array<Vector2, kSegments + 1> points{};
  for (const auto& [r, colour] : {std::pair{radius, rim}, std::pair{inner, fill}}) {
    for (size_t i = 0; i < circle.size(); ++i) points[i] = circle[i] * r;
    engine::Color c = colour;
    c.a *= ctx.alpha;
    ctx.Draw(points.data(), static_cast<int>(points.size()), indices.data(), static_cast<int>(indices.size()),
             engine::Color32(c));
  }
}

bool CountryMarker::IsRaycastLocationValid(Vector2 p) const {
  if (!ShownAt(landArea, pixelsPerUnit_, pixelScale_)) return false;
  const float radiusPixels = layer == Layer::Land ? landRadiusPixels : seaRadiusPixels;
  const float radius = std::min(radiusPixels * pixelScale_ / pixelsPerUnit_, kReach);
  const float distance2 = p.sqrMagnitude();
  if (distance2 > radius * radius) return false;
  if (!sites) return true;
  // Distances to every centre are measured from the same map point, this one's included.
  const Vector2 map = centre + p;
  const float own = (map - centre).sqrMagnitude();
  // Only a strictly nearer centre takes the point away, so on an exact tie this marker still
  // accepts it. States whose markers are not shown do not compete.
  for (const MarkerSite& s : *sites)
    if (s.centre != centre && (map - s.centre).sqrMagnitude() < own && ShownAt(s.landArea, pixelsPerUnit_, pixelScale_))
      return false;
  return true;
}

void CountryMarker::OnPointerDown(engine::PointerEventData& e) {
  if (CountryDataHolderAndHandler* holder = country.get()) holder->OnPointerDown(e);
}

void CountryMarker::OnPointerClick(engine::PointerEventData& e) {
  if (CountryDataHolderAndHandler* holder = country.get()) holder->OnPointerClick(e);
}

}  // namespace GLD
