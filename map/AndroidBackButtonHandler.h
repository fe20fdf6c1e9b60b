// AndroidBackButtonHandler: the phone's back key (Escape in the window, `key escape` in an
// --input script) clicks the button of the newest handler on screen.
//
// The handlers form a stack threaded through their previousBackButtonHandler links, with
// the static currentBackButtonHandler on top. Each step runs inside the enable or disable
// that caused it (the engine calls OnEnable / OnDisable at once):
//   1. Enabled: when another handler is on top, this one remembers it as its previous
//      handler and disables it (that one stays in the stack, below); otherwise it has no
//      previous handler. This one goes on top.
//   2. Each frame the top handler, when the back key went down this frame, raises its
//      `button`'s onClick (the button's listeners run, interactable or not; no pointer is
//      faked).
//   3. Disabled (its object deactivated or destroyed too): it leaves the stack. When it was
//      on top, the nearest handler below it that can still answer goes on top and is
//      enabled again.
//
// Where the plain stack of links would misbehave, these hold at any depth:
// - Only the top handler answers: the one displaced by a newer handler is disabled and
//   stays so until everything above it has left, so a third handler never leaves the
//   first one enabled beside it.
// - A handler that is disabled, deactivated or destroyed leaves the stack wherever it
//   sits: one in the middle is spliced out (its successor links past it); one whose object
//   was deactivated while it lay below is skipped when the stack unwinds, and is enabled
//   again without answering, so that showing its object again puts it back on top.
// - One press, one click: a press that made a handler click is answered by no other
//   handler, even one put on top by that very click within the frame.
// - A handler enabled again while it lies in the stack moves to the top.
// Main thread only. A statics reset empties the stack.
#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

class AndroidBackButtonHandler : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  // The handler this one displaced (the next one down the stack), or none.
  engine::Ref<AndroidBackButtonHandler> previousBackButtonHandler;

  // The top of the stack: the handler that answers the back key, or none.
  static engine::Ref<AndroidBackButtonHandler>& currentBackButtonHandler();

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Leave();
  // Raw identities survive the moment between a destroy and its end-of-frame hooks, when a
  // Ref already reads as none.
  static AndroidBackButtonHandler* Raw(const engine::Ref<AndroidBackButtonHandler>& ref) {
    return ref.Weak().lock().get();
  }
  // The nearest handler at or below `from` that can answer again.
  static AndroidBackButtonHandler* NearestLive(AndroidBackButtonHandler* from);
  bool inStack_ = false;
  bool displaced_ = false;  // disabled by the handler above it, still in the stack
  bool resuming_ = false;   // being enabled again by the stack itself
};
