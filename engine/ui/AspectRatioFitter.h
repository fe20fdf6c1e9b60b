// AspectRatioFitter: keeps its object's rectangle at one width-to-height ratio.
//
// - Modes: None leaves the rectangle alone; WidthControlsHeight sets the height from the
//   width, HeightControlsWidth the width from the height (both keep the anchors);
//   FitInParent makes the rectangle the largest of that ratio inside the parent's, shrunk
//   about its pivot (so centred with the default centre pivot), its anchors spanning the
//   parent so that it follows a resized parent.
// - Applied when enabled, when the ratio or mode is set, and in every update, so a parent
//   that changes size (a turned screen) is followed within the frame, before drawing.
// - A ratio that is not a positive finite number leaves the rectangle as it is.
// Main thread only.
#pragma once

#include "engine/scene/Object.h"

namespace engine {

class AspectRatioFitter : public Component {
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent };

  AspectMode aspectMode() const { return mode_; }
  void SetAspectMode(AspectMode mode);
  float aspectRatio() const { return ratio_; }  // width / height
  void SetAspectRatio(float ratio);
  // Lays the rectangle out now.
  void Apply();

 protected:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  AspectMode mode_ = AspectMode::None;
  float ratio_ = 1;
};

}  // namespace engine
