// InterfaceTest: the developer screen of the picker route: a gallery button, a camera
// button, a save button, an image view with its aspect-ratio fitter and a result line.
//
// At its first run it takes the ImagePickerInterface of its own object (none: the line reads
// "ImagePickerInterface is NULL!" and the screen does nothing more), clears the view, takes
// the view's fitter and empties the line. A loaded image: the line reads "Loaded", the view
// shows it and the fitter's ratio becomes its width / height. A save: "Success!" or "Fail!",
// then " callback: " and the path. The gallery and camera buttons empty the line and pick;
// the save button saves the view's picture, or reads "Can't save NULL!" when it shows none.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/ImagePickerInterface.h"

class InterfaceTest : public engine::Component {
 public:
  engine::Ref<engine::Button> galleryBtn;
  engine::Ref<engine::Button> cameraBtn;
  engine::Ref<engine::Button> saveBtn;
  engine::Ref<engine::RawImage> imageHolder;
  engine::Ref<engine::Text> saveResult;
  engine::Ref<engine::AspectRatioFitter> aspectFitter;
  engine::Ref<ImagePickerInterface> imPicker;

 protected:
  void Start() override;

 private:
  void ShowResult(const std::string& text);
  void OnLoaded(const std::shared_ptr<engine::Texture2D>& texture);
  void OnSaved(bool success, const std::string& path);
  void OnGallery();
  void OnCamera();
  void OnSave();
};
