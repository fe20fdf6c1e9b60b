// Scenes: the app's build order, and the only place where the layers are wired together.
//
//   0 "SceneCustomCode"  the start-up scene: the bootstrapper (CustomCode::CustomResourcesManager)
//   1 "SceneData"        the user data store, the word lists' controller and LoadOnInit, which
//                        moves on once the store has loaded
//   2 "SceneMap"         the world map with its scene parts (app/MapScene.h)
#pragma once

namespace app {

// Sets the engine's build order to the app's scenes. Call before loading build index 0.
void RegisterScenes();

}  // namespace app
