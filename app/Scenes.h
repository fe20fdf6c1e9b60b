// Scenes: the app's build order. Index 0 is the start-up scene.
#pragma once

namespace app {

// Sets the engine's build order to the app's scenes.
void RegisterScenes();

}  // namespace app
