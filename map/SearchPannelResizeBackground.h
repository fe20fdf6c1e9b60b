// SearchPannelResizeBackground: fits the search results' background to the number of rows
// shown, every frame.
//
// At its first run it takes its own rectangle, makes it fill its parent (both offsets 0)
// and measures that full height (DefaultHeight). Each frame, with n the children of
// ContentTransform whose own active flag is set: no height for n = 0; the full height from
// MaxAmountOfChildsToShow rows on; otherwise the height of the fixed part plus n rows and
// the n - 1 gaps between them (120, 205, 290 for 1, 2, 3 rows with the defaults), the top
// edge staying where it is.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

class SearchPannelResizeBackground : public engine::Component {
 public:
  // ---- Settings (spellings kept from the scenes that set them)
  engine::Ref<engine::Transform> ContentTransform;  // the parent of the result rows
  float DefaultContentHeight = 50;                  // the background's fixed part
  int MaxAmountOfChildsToShow = 4;                  // from this many rows on: full height
  float DefultChildHeigth = 70;                     // one row
  float DefaultOffset = 15;                         // the gap between two rows

  // ---- Measured at the first run
  float DefaultHeight = 0;  // the full height
  engine::RectFrame* myRecttransform = nullptr;

 protected:
  void Start() override;
  void Update() override;
};
