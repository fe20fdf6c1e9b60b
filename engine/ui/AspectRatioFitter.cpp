/*
 * Derives an object's rectangle from a ratio. Both setters store their value and end in Apply,
 * which starts from the current sizes, so repeated calls settle on the same result.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
  mode_ = mode;
  Apply();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  ratio_ = ratio;
  Apply();
}

void AspectRatioFitter::Apply() {
  if (mode_ == AspectMode::None || !std::isfinite(ratio_) || ratio_ <= 0) return;
  RectFrame& frame = RectFrame::Of(gameObject());
  switch (mode_) {
    case AspectMode::WidthControlsHeight:
      frame.SetSizeWithCurrentAnchors(1, frame.size().x / ratio_);
      break;
    case AspectMode::HeightControlsWidth:
      frame.SetSizeWithCurrentAnchors(0, frame.size().y * ratio_);
      break;
    case AspectMode::FitInParent: {
      Object* parent = gameObject().parent();
      RectFrame* parentFrame = parent ? RectFrame::Find(*parent) : nullptr;
      if (!parentFrame) return;
      const Vector2 room = parentFrame->size();
      // Tries the full width first. In a 400 x 300 parent, ratio 2 gives 400 x 200, which fits;
      // ratio 1 gives 400 x 400, so the height limits it to 300 x 300.
      Vector2 fitted{room.x, room.x / ratio_};
      if (fitted.y > room.y) fitted = {room.y * ratio_, room.y};
      frame.SetAnchors({0, 0}, {1, 1});
      frame.SetOffset({0, 0});
      // A size relative to the spanning anchors: zero or negative, such as (-100, 0).
      frame.SetExtraSize(fitted - room);
      break;
    }
    case AspectMode::None:
      break;
  }
}

}  // namespace engine
