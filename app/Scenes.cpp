#include "app/Scenes.h"

#include "app/DataScene.h"
#include "app/MapScene.h"
#include "core/CustomResourcesManager.h"
#include "core/CustomResourcesManagerAssetBundles.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"

namespace app {

namespace {

// The bootstrapper with the start-up scene's settings (its defaults serve this app).
void BuildSceneCustomCode() {
  engine::Object::Create("CustomResourcesManager")->AddComponent<CustomCode::CustomResourcesManager>();
}

}  // namespace

void RegisterScenes() {
  // Plug-in types of the layers above core are bound here, before start-up, with
  // CustomCode::CustomResourcesManager::BindPlugin; the quality setup is bound by core.
  // The asset-bundle loader is bound too; the start-up scene leaves its switch off.
  CustomCode::CustomResourcesManagerAssetBundles::Bind();
  engine::SceneManager::SetBuildOrder({
      {"SceneCustomCode", BuildSceneCustomCode},
      {app::kDataSceneName, app::BuildDataScene},
      {app::kMapSceneName, [] {
         // The parts of the map scene, in order; each subsystem that shows something on
         // the map joins here.
         app::BuildMapScene({app::BuildSchemeBar});
       }},
  });
}

}  // namespace app
