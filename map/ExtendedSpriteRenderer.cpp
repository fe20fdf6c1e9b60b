/*
 * Converts between world positions and texture pixels by measuring from the sprite's bottom-left
 * corner. Init caches the sizes and the texture once, while the corner is read from the renderer
 * at each call, so movement is followed but the cached sizes stay as they were. In the component,
 * float positions pass through Truncated and integer ones through Inside before the texture is
 * touched. The static versions cache nothing and measure the renderer they are given.
 */
#include "map/ExtendedSpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using engine::Color;
using engine::Vector2;

constexpr float kUnitsPerPixel = 0.01f;  // 100 texture pixels a world unit

// The half-size is taken off the object's position, so this is the corner of a sprite whose pivot
// is its centre.
Vector2 BottomLeft(const engine::SpriteRenderer& renderer) {
  const engine::Vector3 at = engine::Transform::Of(renderer.gameObject()).position();
  const engine::Vector3 half = renderer.bounds().extents();
  return {at.x - half.x, at.y - half.y};
}

// A coordinate truncated toward zero, or none when it is not a number or no int holds it.
std::optional<int> Truncated(float v) {
  // Casting a float outside int's range is undefined, so the test comes before the cast.
  // 2147483648 is the first float above the largest int; the lower test also turns away
  // -2147483648 itself. In range, 2.9 gives 2 and -0.5 gives 0.
  if (!std::isfinite(v) || v <= -2147483648.0f || v >= 2147483648.0f) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

void ExtendedSpriteRenderer::OnCreated() {
  inited = false;
  if (!disableAutoInit) Init();
}

void ExtendedSpriteRenderer::Init() {
  if (inited) return;
  // Set before the renderer is looked up, so an Init that finds no sprite is not tried again while
  // the flag stays true.
  inited = true;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  spriteRenderer = renderer;
  if (!renderer || !renderer->sprite) return;
  const engine::Vector3 size = renderer->bounds().size;
  boxSize = {size.x, size.y};
  textureSize = renderer->sprite->rect().size();
  tex = renderer->sprite->texture();
  texWidth = tex ? static_cast<float>(tex->width()) : 0;
  texHeight = tex ? static_cast<float>(tex->height()) : 0;
}

Vector2 ExtendedSpriteRenderer::worldBotLeftPosition() const {
  const engine::SpriteRenderer* renderer = spriteRenderer.get();
  return renderer ? BottomLeft(*renderer) : Vector2{};
}

Vector2 ExtendedSpriteRenderer::worldTopRightPosition() const {
  const engine::SpriteRenderer* renderer = spriteRenderer.get();
  if (!renderer) return {};
  const engine::Vector3 at = engine::Transform::Of(renderer->gameObject()).position();
  const engine::Vector3 half = renderer->bounds().extents();
  return {at.x + half.x, at.y + half.y};
}

Vector2 ExtendedSpriteRenderer::GetTexturePosition(Vector2 hitPoint) const {
  // Per axis. With boxSize 2 x 1 and textureSize 200 x 100, a hit 0.5 right of and 0.25 above the
  // corner gives (50, 25). The result is not bounded: a hit left of the corner gives a negative x.
  return (hitPoint - worldBotLeftPosition()) * textureSize / boxSize;
}

Vector2 ExtendedSpriteRenderer::GetTexturePosition(Vector2 hitPoint, int texX, int texY) const {
  return (hitPoint - worldBotLeftPosition()) * Vector2{static_cast<float>(texX), static_cast<float>(texY)} / boxSize;
}

Vector2 ExtendedSpriteRenderer::GetWorldPos(int x, int y) const {
  // Uses the fixed scale and not boxSize, so it is the inverse of GetTexturePosition only where
  // boxSize equals textureSize / 100.
  return worldBotLeftPosition() + Vector2{static_cast<float>(x) * kUnitsPerPixel, static_cast<float>(y) * kUnitsPerPixel};
}

bool ExtendedSpriteRenderer::Inside(int x, int y) const {
  // Asks the texture for its present size instead of the cached floats, and is false without a
  // texture, so callers may use tex once this is true.
  return tex && x >= 0 && x < tex->width() && y >= 0 && y < tex->height();
}

Color ExtendedSpriteRenderer::GetPixel(int x, int y) const { return Inside(x, y) ? tex->GetPixel(x, y) : Color::clear; }

Color ExtendedSpriteRenderer::GetPixel(Vector2 pos) const {
  const auto x = Truncated(pos.x), y = Truncated(pos.y);
  return x && y ? GetPixel(*x, *y) : Color::clear;
}

Color ExtendedSpriteRenderer::GetPixelClamped(int x, int y) const {
  if (!tex) return Color::clear;
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. At
  // width 256, x = 300 becomes 255; at width 0 it becomes 0 and GetPixel answers clear.
  x = std::clamp(x, 0, std::max(0, static_cast<int>(texWidth) - 1));
  y = std::clamp(y, 0, std::max(0, static_cast<int>(texHeight) - 1));
  return GetPixel(x, y);
}

void ExtendedSpriteRenderer::SetPixel(int x, int y, const Color& colour) {
  if (Inside(x, y)) tex->SetPixel(x, y, colour);
}

Color ExtendedSpriteRenderer::GetPixel32(int x, int y) const {
  return Inside(x, y) ? Color(tex->GetPixel32(x, y)) : Color::clear;
}

Color ExtendedSpriteRenderer::GetPixel32(Vector2 pos) const {
  const auto x = Truncated(pos.x), y = Truncated(pos.y);
  return x && y ? GetPixel32(*x, *y) : Color::clear;
}

Vector2 EraseExtensionMethods::GetTexturePosition(const engine::SpriteRenderer& renderer, Vector2 hitPoint) {
  const engine::Vector3 size = renderer.bounds().size;
  // Without a sprite the pixel size is zero, so a hit maps to (0, 0) as long as the bounds have a
  // size.
  const Vector2 pixels = renderer.sprite ? renderer.sprite->rect().size() : Vector2{};
  return (hitPoint - BottomLeft(renderer)) * pixels / Vector2{size.x, size.y};
}

Vector2 EraseExtensionMethods::GetWorldPos(const engine::SpriteRenderer& renderer, int x, int y) {
  return BottomLeft(renderer) + Vector2{static_cast<float>(x) * kUnitsPerPixel, static_cast<float>(y) * kUnitsPerPixel};
}

Color EraseExtensionMethods::GetPixel(const engine::Texture2D& tex, Vector2 vec) {
  const auto x = Truncated(vec.x), y = Truncated(vec.y);
  if (!x || !y) return Color::clear;
  // Unlike the component's GetPixel, a position outside takes the nearest edge pixel: (-3, 500) on
  // a 256 x 256 texture reads (0, 255).
  return tex.GetPixel(std::clamp(*x, 0, tex.width() - 1), std::clamp(*y, 0, tex.height() - 1));
}
