/*
 * Looks up what a window needs before it can open and stops with one warning at the first thing
 * missing. It changes nothing in the scene, so Open raises its event only once the lookup has
 * succeeded.
 */
#include "map/WindowContract.h"

#include <string>

#include "map/SceneCanvas.h"
#include "map/WindowManager.h"

const engine::Template* WindowContract::FindTemplate(engine::Template WindowData::*slot, const char* windowName,
                                                   const char* slotName, engine::Object*& parent) {
  parent = nullptr;
  const std::string prefix = std::string(windowName) + ": cannot open: ";
  WindowManager* manager = WindowManager::Instance();
  if (!manager) {
    engine::Debug::LogWarning(prefix + "no WindowManager in the scene");
    return nullptr;
  }
  if (!manager->data || !WindowData::IsSet((*manager->data).*slot)) {
    engine::Debug::LogWarning(prefix + "the WindowManager has no template '" + slotName + "'");
    return nullptr;
  }
  engine::Transform* canvas = manager->canvas();
  if (!canvas) {
    engine::Debug::LogWarning(prefix + "no SceneCanvas in the scene");
    return nullptr;
  }
  parent = &canvas->gameObject();
  // Points into the manager's own table, so it must not be used after that table is gone.
  return &((*manager->data).*slot);
}
