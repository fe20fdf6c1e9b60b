#include "app/Scenes.h"

#include "app/DataScene.h"
#include "engine/SceneManager.h"

namespace app {

void RegisterScenes() {
  engine::SceneManager::SetBuildOrder({
      {"SceneCustomCode", [] {}},
      {app::kDataSceneName, app::BuildDataScene},
  });
}

}  // namespace app
