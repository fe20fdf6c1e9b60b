/*
 * Turns a block request into a true signal, a timed wait and a false signal. CallBlock raises a
 * private event, each enabled manager answers by running its own Block routine, and ActivateBlock
 * passes the state on to the views, so neither callers nor views hold a reference to a manager.
 */
#include "ads/BlockManager.h"

#include "engine/base/Statics.h"

namespace GameDev::InterstitialManager {

namespace {

struct Events {
  engine::Event<bool> activateBlock;
  engine::Event<> callBlock;
};
// Built at the first call, so a subscription does not depend on the order in which static objects
// are initialized.
Events& E() {
  static Events events;
  return events;
}
GL_STATIC_RESET([] { E() = Events{}; });

}  // namespace

engine::Event<bool>& BlockManager::OnActivateBlock() { return E().activateBlock; }
engine::Event<>& BlockManager::OnCallBlockOnDuration() { return E().callBlock; }

void BlockManager::CallBlock() {
  if (E().callBlock.HasSubscribers()) E().callBlock.Raise();
}

void BlockManager::ActivateBlock(bool status) {
  if (E().activateBlock.HasSubscribers()) E().activateBlock.Raise(status);
}

void BlockManager::OnEnable() { OnCallBlockOnDuration().Add(this, &BlockManager::StartBlock); }

void BlockManager::OnDisable() {
  OnCallBlockOnDuration().Remove(this, &BlockManager::StartBlock);
  // A deactivated object has had its routines stopped already: the flag tells.
  if (blocking_) {
    blocking_ = false;
    if (running_.IsRunning()) StopRoutine(running_);
    ActivateBlock(false);
  }
}

void BlockManager::StartBlock() {
  // The old wait is dropped without raising false: with a duration of 5, a second call at 3
  // seconds raises true again and the block lifts at 8.
  if (running_.IsRunning()) StopRoutine(running_);
  running_ = StartRoutine(Block());
}

engine::Routine BlockManager::Block() {
  blocking_ = true;
  ActivateBlock(true);
  co_await engine::WaitReal(duration);
  blocking_ = false;
  ActivateBlock(false);
}

}  // namespace GameDev::InterstitialManager

using GameDev::InterstitialManager::BlockManager;

void BlockView::OnEnable() { BlockManager::OnActivateBlock().Add(this, &BlockView::SetView); }

void BlockView::OnDisable() { BlockManager::OnActivateBlock().Remove(this, &BlockView::SetView); }

void BlockView::SetView(bool status) {
  if (view) view->SetActive(status);
}
