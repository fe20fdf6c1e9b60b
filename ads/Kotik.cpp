#include "ads/Kotik.h"

#include "engine/base/Log.h"
#include "map/InappLoader.h"

void Kotik::Show() {
  engine::Debug::Log("Kotik Show");
  // Disarmed: nothing more until the pacing exists.
}

void Kotik::Close(const std::string&, bool) { InappLoader::Switch(false); }
