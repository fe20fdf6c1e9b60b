#include "map/SearchAnimate.h"

#include "engine/time/Time.h"
#include "engine/time/Wait.h"

void SearchAnimate::OnEnable() {
  IsActive = false;
  deltaTime = 1.0f / static_cast<float>(steps);
}

void SearchAnimate::Animate() {
  StartRoutine(Slide(IsActive ? InactiveRightPositionX : ActiveRightPositionX));
  IsActive = !IsActive;
}

engine::Routine SearchAnimate::Slide(float target) {
  if (!targetSearchBar) co_return;
  const float start = targetSearchBar->anchorMax().x;
  const int count = steps;
  const double begin = engine::Time::time();
  for (int i = 1; i <= count; ++i) {
    if (!targetSearchBar) co_return;
    const float x = i == count ? target : start + (target - start) * static_cast<float>(i) / static_cast<float>(count);
    targetSearchBar->SetAnchorMax({x, targetSearchBar->anchorMax().y});
    // Step i ends i x deltaTime after the start. Counting from the start, with a microsecond
    // of slack, keeps the float step (a hair longer than 1/steps) and frames that do not
    // divide it from stretching the slide: 30 steps take one second at 60 frames a second.
    const double due = begin + static_cast<double>(deltaTime) * i - 1e-6;
    co_await engine::WaitUntil([due] { return engine::Time::time() >= due; });
  }
}
