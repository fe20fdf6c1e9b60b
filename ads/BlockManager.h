// BlockManager and BlockView: an input-blocking overlay, up for a fixed time while a
// delayed placement mark waits (Mark.h).
//
// - BlockManager::CallBlock(): every enabled block manager (re)starts its block: it raises
//   OnActivateBlock(true), waits `duration` seconds of real time and raises
//   OnActivateBlock(false). A call during a block restarts the wait, so the block lifts
//   `duration` after the last call. A manager disabled during a block lifts it at once, so
//   no overlay is left up with nothing to take it down.
// - BlockView, while enabled, shows its `view` on OnActivateBlock(true) and hides it on
//   false (the scene makes `view` a transparent full-screen target just below the windows).
//
// Main thread only. Statics::ResetAll clears the events.
#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager {

class BlockManager : public engine::Component {
 public:
  float duration = 5;  // seconds of real time

  static engine::Event<bool>& OnActivateBlock();
  static void CallBlock();
  static void ActivateBlock(bool status);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Event<>& OnCallBlockOnDuration();
  void StartBlock();
  engine::Routine Block();
  engine::RoutineHandle running_;
  bool blocking_ = false;
};

}  // namespace GameDev::InterstitialManager

class BlockView : public engine::Component {
 public:
  engine::Ref<engine::Object> view;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetView(bool status);
};
