// DynamicElementWidthSetter: copies one rectangle's width to a layout element and to another
// rectangle.
//
// Each time it is enabled: w = the width of TargetTransform's rectangle; layoutElement's
// preferred width becomes w; CurrentTransform's maximum offset (its upper-right corner from
// its anchors) becomes (w, 0); and w alone is written to the engine log as an error-level
// line (shortest form, '.' as the decimal point whatever the locale: "250", "250.5").
// Targets that are not set are skipped.
// Main thread only.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Layout.h"

class DynamicElementWidthSetter : public engine::Component {
 public:
  engine::Ref<engine::RectFrame> CurrentTransform;
  engine::Ref<engine::RectFrame> TargetTransform;
  engine::Ref<engine::LayoutElement> layoutElement;

 protected:
  void OnEnable() override;
};
