// SpriteRenderer: a sprite placed in the world by its object's transform, with a colour.
//
// - The sprite's rectangle covers rect / pixelsPerUnit world units (100 pixels a unit
//   unless the sprite says otherwise), times the transform's world scale (its size taken
//   positive), centred on the transform's world position. bounds() is that box.
// - Only what the app's helpers read and write: the sprite, its colour (alpha included),
//   the box. Nothing draws it: no scene of the app shows one.
// Main thread only.
#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"

namespace engine {

// An axis-aligned box in the world: its centre and its whole size.
struct WorldBox {
  Vector3 center;
  Vector3 size;
  Vector3 extents() const { return size * 0.5f; }  // the half-size
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
};

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white;

  // The box the sprite covers in the world (a zero box without a sprite).
  WorldBox bounds() const;
};

}  // namespace engine
