/*
 * Resizes a background by moving its bottom edge: Start measures the full height, and Update
 * subtracts the height needed from it.
 */
#include "map/SearchPannelResizeBackground.h"

void SearchPannelResizeBackground::Start() {
  myRecttransform = &engine::RectFrame::Of(gameObject());
  myRecttransform->SetOffsetMin({0, 0});
  myRecttransform->SetOffsetMax({0, 0});
  // Measured after the offsets are zeroed, since they change the height.
  DefaultHeight = myRecttransform->rect().height;
}

void SearchPannelResizeBackground::Update() {
  if (!myRecttransform || !ContentTransform) return;
  int n = 0;
  const engine::Object& content = ContentTransform->gameObject();
  for (size_t i = 0; i < content.ChildCount(); ++i) n += content.GetChild(i)->activeOwn() ? 1 : 0;
  if (n == 0) {
    myRecttransform->SetOffsetMin({0, DefaultHeight});
  } else if (n >= MaxAmountOfChildsToShow) {
    myRecttransform->SetOffsetMin({0, 0});
    myRecttransform->SetOffsetMax({0, 0});
  } else {
    const float shown = DefaultContentHeight + DefultChildHeigth * static_cast<float>(n) +
                        DefaultOffset * static_cast<float>(n - 1);
    // With a full height of 400 and two rows at the defaults, the bottom offset is 400 - 205 =
    // 195.
    myRecttransform->SetOffsetMin({0, DefaultHeight - shown});
  }
}
