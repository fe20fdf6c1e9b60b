/*
 * Translates a corner name into an anchor's local position and moves the component's own rectangle
 * there; the subclasses differ only in the option they read. OnCreated has to find the rectangle
 * before OnEnable places it, and changed options take effect at the next enabling.
 */
#include "ads/ElementPosition.h"

#include "engine/base/Random.h"

namespace GameDev::InterstitialManager::Extensions {

engine::Vector3 ElementPosition::CurrentPosition(ObjectPosition objectPosition) const {
  // Relies on the four corners having the values 0 to 3: a draw of 2 becomes bottom_left, and 0
  // reaches the default branch, which keeps topLeft.
  if (objectPosition == ObjectPosition::random)
    objectPosition = static_cast<ObjectPosition>(engine::Random::Range(0, POSITION_COUNT));
  const engine::Ref<engine::RectFrame>* anchor = &topLeft;
  switch (objectPosition) {
    case ObjectPosition::top_right: anchor = &topRight; break;
    case ObjectPosition::bottom_left: anchor = &bottomLeft; break;
    case ObjectPosition::bottom_right: anchor = &bottomRight; break;
    default: break;
  }
  return *anchor ? (*anchor)->localPosition() : engine::Vector3{};
}

void ElementPosition::OnCreated() { rect_ = engine::RectFrame::Find(gameObject()); }

void ElementPosition::Place(ObjectPosition position) {
  if (rect_) rect_->SetLocalPosition(CurrentPosition(position));
}

void CrossElementPosition::OnEnable() {
  Place(crossOptions ? crossOptions->crossPosition : CrossOptions{}.crossPosition);
}

void TimerElementPosition::OnEnable() {
  Place(timerOptions ? timerOptions->timerPosition : TimerOptions{}.timerPosition);
}

}  // namespace GameDev::InterstitialManager::Extensions
