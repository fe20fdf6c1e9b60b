#include "app/Scenes.h"

#include "engine/SceneManager.h"

namespace app {

void RegisterScenes() {
  engine::SceneManager::SetBuildOrder({
      {"SceneCustomCode", [] {}},
  });
}

}  // namespace app
