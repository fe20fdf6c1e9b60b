// TutorialSwapper: shows the tutorial or the main screen in place of the other.
//
// When created it makes itself Singleton<TutorialSwapper>'s instance. TutorialActive()
// activates `tutorial`, deactivates `main` and raises Swap(true); MainActive() deactivates
// `tutorial`, activates `main` and raises Swap(false). Targets that are not set are skipped.
// Main thread only.
#pragma once

#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

class TutorialSwapper : public Singleton<TutorialSwapper> {
 public:
  engine::Ref<engine::Object> main;
  engine::Ref<engine::Object> tutorial;

  // One bool: true when the tutorial is shown.
  static engine::Event<bool>& Swap();

  void TutorialActive();
  void MainActive();

 protected:
  void OnCreated() override { SetSingleton(this); }
};
