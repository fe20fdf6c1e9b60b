// Scenes: the app's build order, and the only place where the layers are wired together.
//
//   0 "SceneCustomCode"  the start-up scene: the bootstrapper (CustomCode::CustomResourcesManager)
//   1 "SceneData"        the user data store, the word lists' controller and LoadOnInit, which
//                        moves on once the store has loaded; the analytics front and the
//                        scheduler of the app's own interstitial windows, which survive it
//   2 "SceneMap"         the world map with its scene parts (app/MapScene.h): the scheme bar,
//                        the app's controls, the events parts, the network ads' pacing and
//                        banner (app/AdPacing.h), then the interstitial windows over them
//   3 "SceneImagePickerTest" the image picker's developer test screen (app/PickerTestScene.h),
//                        which nothing loads
#pragma once

namespace app {

// Sets the engine's build order to the app's scenes. Call before loading build index 0.
void RegisterScenes();

}  // namespace app
