// PickerTestScene: the scene "SceneImagePickerTest" (build index 3), the developer screen of
// the image-picker route (map/InterfaceTest.h). Nothing in the app loads it; a tester starts
// the app in it with --scene SceneImagePickerTest (start-up skipped).
//
// One window of the shared rows (app/UiParts.h), centred on a landscape screen and the
// screen's width on a portrait one: a title, the Gallery and Camera buttons side by side,
// the image view (the picture fitted whole into its row, keeping its shape; nothing shows
// there before a pick), the Save button, the result line. It takes the stored day or night
// theme when built (it has no theme switch of its own). The object kPickerTestObjectName carries ImagePickerInterface
// and InterfaceTest (and the CustomImagePicker the interface adds): the plug-in's messages
// find it by that name, which no other object of the scene has.
#pragma once

namespace app {

inline constexpr const char* kPickerTestSceneName = "SceneImagePickerTest";
inline constexpr const char* kPickerTestObjectName = "ImagePickerTest";
// Names of the screen's controls a script or test can find.
inline constexpr const char* kPickerGalleryButtonName = "GalleryButton";
inline constexpr const char* kPickerCameraButtonName = "CameraButton";
inline constexpr const char* kPickerSaveButtonName = "SaveButton";
inline constexpr const char* kPickerImageName = "Image";
inline constexpr const char* kPickerResultName = "Result";

void BuildPickerTestScene();

}  // namespace app
