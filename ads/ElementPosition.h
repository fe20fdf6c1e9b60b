// ElementPosition and its kinds: put the cross-promotion window's countdown and close
// cross in their configured corners.
//
// - CurrentPosition(p): the local position of the corner anchor p names: top_right,
//   bottom_left, bottom_right their own; random one of the four, picked uniformly at each
//   call (engine::Random); top_left and every other value topLeft. A missing anchor gives
//   the origin. The anchors and the element share a parent, so the element lands on it.
// - CrossElementPosition and TimerElementPosition take their own rectangle when created
//   and, each time they are enabled (each opening of the window), move it to the corner of
//   CrossOptions::crossPosition or TimerOptions::timerPosition (top_left without options).
//
// Main thread only.
#pragma once

#include <memory>

#include "ads/CrossPromoOptions.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace GameDev::InterstitialManager::Extensions {

class ElementPosition : public engine::Component {
 public:
  static constexpr int POSITION_COUNT = 4;

  engine::Ref<engine::RectFrame> topLeft, topRight, bottomLeft, bottomRight;

  engine::Vector3 CurrentPosition(ObjectPosition objectPosition) const;

 protected:
  void OnCreated() override;
  // Moves the element to the corner `position` names.
  void Place(ObjectPosition position);

 private:
  engine::Ref<engine::RectFrame> rect_;
};

class CrossElementPosition : public ElementPosition {
 public:
  std::shared_ptr<CrossOptions> crossOptions;

 protected:
  void OnEnable() override;
};

class TimerElementPosition : public ElementPosition {
 public:
  std::shared_ptr<TimerOptions> timerOptions;

 protected:
  void OnEnable() override;
};

}  // namespace GameDev::InterstitialManager::Extensions
