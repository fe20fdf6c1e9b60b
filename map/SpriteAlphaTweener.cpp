/*
 * Fades a sprite's alpha frame by frame in a routine. StartTween finds or adds the tweener and
 * stores the new fade's handle, the only one StopTween can reach.
 */
#include "map/SpriteAlphaTweener.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/time/Wait.h"
#include "engine/ui/SpriteRenderer.h"

void SpriteAlphaTweener::Start() {
  if (!setStartAlpha) return;
  if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->color.a = startAlpha;
}

void SpriteAlphaTweener::StartTween(engine::Object* obj, float to, float time) {
  if (!obj || obj->IsDestroyed()) return;
  auto* tweener = obj->GetComponent<SpriteAlphaTweener>();
  if (!tweener) {
    tweener = obj->AddComponent<SpriteAlphaTweener>();
    tweener->setStartAlpha = false;
  }
  tweener->fade_ = tweener->StartRoutine(tweener->Fade(to, time));
}

void SpriteAlphaTweener::StopTween(engine::Object* obj) {
  if (!obj) return;
  auto* tweener = obj->GetComponent<SpriteAlphaTweener>();
  if (tweener && tweener->fade_) tweener->StopRoutine(tweener->fade_);
}

engine::Routine SpriteAlphaTweener::Fade(float to, float time) {
  // Held as a Ref because the loop tests it again after each frame's wait and ends if the renderer
  // has been destroyed.
  engine::Ref<engine::SpriteRenderer> renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer) co_return;
  const double t0 = engine::Time::time();
  const double end = t0 + time;
  const float a0 = renderer->color.a;
  while (renderer) {
    const double now = engine::Time::time();
    // Testing the end first keeps a time of 0 away from the division below.
    if (now >= end) {
      renderer->color.a = to;
      co_return;
    }
    const float t = std::clamp(static_cast<float>((now - t0) / time), 0.0f, 1.0f);
    // Fading from 1 to 0 over 2 s, at 0.5 s t is 0.25 and alpha 0.75.
    renderer->color.a = a0 + (to - a0) * t;
    co_await engine::WaitFrame();
  }
}
