/*
 * Works out the world box of a sprite from its pixel rectangle and its object's transform, afresh
 * on each call.
 */
#include "engine/ui/SpriteRenderer.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

WorldBox SpriteRenderer::bounds() const {
  const Transform& transform = Transform::Of(gameObject());
  WorldBox box;
  box.center = transform.position();
  if (!sprite) return box;
  const float perUnit = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100.0f;
  const Vector3 scale = transform.lossyScale();
  // A 200-pixel width at 100 pixels a unit and x scale -2 gives 4 units; without fabs, min() would
  // lie beyond max().
  box.size = {sprite->rect().width / perUnit * std::fabs(scale.x), sprite->rect().height / perUnit * std::fabs(scale.y),
              0.0f};
  return box;
}

}  // namespace engine
