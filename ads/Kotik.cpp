#include "ads/Kotik.h"

#include "engine/base/Log.h"

void Kotik::Show() {
  engine::Debug::Log("Kotik Show");
  // Disarmed: nothing more until the pacing exists.
}
