#include "map/AndroidBackButtonHandler.h"

#include "engine/base/Statics.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace {

// The frame whose back-key press has made a handler click.
long gAnsweredFrame = -1;

}  // namespace

engine::Ref<AndroidBackButtonHandler>& AndroidBackButtonHandler::currentBackButtonHandler() {
  static engine::Ref<AndroidBackButtonHandler> current;
  return current;
}

GL_STATIC_RESET([] {
  AndroidBackButtonHandler::currentBackButtonHandler().reset();
  gAnsweredFrame = -1;
});

AndroidBackButtonHandler* AndroidBackButtonHandler::NearestLive(AndroidBackButtonHandler* from) {
  AndroidBackButtonHandler* handler = from;
  while (handler) {
    AndroidBackButtonHandler* below = Raw(handler->previousBackButtonHandler);
    if (handler->IsDestroyed() || !handler->inStack_) {
      handler = below;
      continue;
    }
    if (!handler->gameObject().activeInTree()) {
      // Its object went away while it lay below: it leaves the stack, enabled again so that
      // showing its object puts it back on top (no hook runs on an inactive object).
      handler->inStack_ = false;
      handler->displaced_ = false;
      handler->previousBackButtonHandler.reset();
      handler->SetEnabled(true);
      handler = below;
      continue;
    }
    return handler;
  }
  return nullptr;
}

void AndroidBackButtonHandler::OnEnable() {
  auto& current = currentBackButtonHandler();
  if (resuming_) {
    resuming_ = false;
    displaced_ = false;
    current = this;
    return;
  }
  if (inStack_) Leave();  // enabled again from below: it moves to the top
  AndroidBackButtonHandler* top = NearestLive(Raw(current));
  if (top && top != this) {
    previousBackButtonHandler = top;
    top->displaced_ = true;
    top->SetEnabled(false);
  } else {
    previousBackButtonHandler.reset();
  }
  inStack_ = true;
  displaced_ = false;
  current = this;
}

void AndroidBackButtonHandler::Update() {
  if (Raw(currentBackButtonHandler()) != this) return;
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  const long frame = engine::Time::frameCount();
  if (gAnsweredFrame == frame) return;
  gAnsweredFrame = frame;
  if (engine::Button* target = button.get()) target->onClick.Raise();
}

void AndroidBackButtonHandler::OnDisable() {
  if (displaced_) return;  // disabled by the handler above: it stays in the stack
  Leave();
}

void AndroidBackButtonHandler::OnDestroy() { Leave(); }

void AndroidBackButtonHandler::Leave() {
  if (!inStack_) return;
  inStack_ = false;
  displaced_ = false;
  AndroidBackButtonHandler* below = Raw(previousBackButtonHandler);
  previousBackButtonHandler.reset();
  auto& current = currentBackButtonHandler();
  if (Raw(current) == this) {
    AndroidBackButtonHandler* next = NearestLive(below);
    current = next;
    if (next) {
      next->resuming_ = true;
      next->SetEnabled(true);
      next->resuming_ = false;
    }
    return;
  }
  // From the middle: its successor links past it.
  for (AndroidBackButtonHandler* above = Raw(current); above; above = Raw(above->previousBackButtonHandler)) {
    if (Raw(above->previousBackButtonHandler) == this) {
      above->previousBackButtonHandler = below;
      return;
    }
  }
}
