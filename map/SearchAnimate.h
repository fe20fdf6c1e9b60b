// SearchAnimate: slides the search bar open and closed by moving its right anchor.
//
// Each Animate() starts a slide towards ActiveRightPositionX when the bar is closed and
// towards InactiveRightPositionX when it is open, then flips IsActive. A slide sets the
// anchor `steps` times, once at the start and then every deltaTime (1/steps) seconds of
// scaled game time counted from its start (so it takes one second, ends exactly on its
// target, and stands still while the time scale is 0). A running slide is never stopped: two calls in a row run two slides
// towards opposite targets, the later one moving last in each frame. Enabling resets
// IsActive to false (closed); the slides end with the object (deactivated or destroyed).
#pragma once

#include <cstdint>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/scene/Transform.h"

class SearchAnimate : public engine::Component {
 public:
  // ---- Settings
  float InactiveRightPositionX = 0;  // the bar's right anchor x when closed
  float ActiveRightPositionX = 1;    // ... and when open
  engine::Ref<engine::RectFrame> targetSearchBar;
  std::uint8_t steps = 30;

  // ---- State
  bool IsActive = false;  // open
  float deltaTime = 0;    // seconds per step

  void Animate();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Slide(float target);
};
