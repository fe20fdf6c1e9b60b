/*
 * Switches between two objects and announces each switch through one shared event, raised after
 * both have been set, so a listener finds the new state in place.
 */
#include "map/TutorialSwapper.h"

#include "engine/base/Statics.h"

engine::Event<bool>& TutorialSwapper::Swap() {
  static engine::Event<bool> e;
  // The static makes the registration happen once, however often Swap is called.
  static const bool resets = engine::Statics::OnReset([] { e.Clear(); });
  (void)resets;
  return e;
}

void TutorialSwapper::TutorialActive() {
  if (engine::Object* o = tutorial.get()) o->SetActive(true);
  if (engine::Object* o = main.get()) o->SetActive(false);
  Swap().Raise(true);
}

void TutorialSwapper::MainActive() {
  if (engine::Object* o = tutorial.get()) o->SetActive(false);
  if (engine::Object* o = main.get()) o->SetActive(true);
  Swap().Raise(false);
}
