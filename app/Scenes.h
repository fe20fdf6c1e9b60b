// Scenes: the app's build order, and the only place where the layers are wired together.
//
//   0 "SceneCustomCode"  the start-up scene: the bootstrapper (CustomCode::CustomResourcesManager)
//   1 "SceneInit"        the scene the bootstrapper hands over to (filled by the data store)
#pragma once

namespace app {

// Sets the engine's build order to the app's scenes. Call before loading build index 0.
void RegisterScenes();

}  // namespace app
