/*
 * Connects three buttons to an image picker on the same object and shows the outcome. Requests go
 * out through the button handlers, and results come back through the picker's two events. The
 * view's texture links the two directions: a loaded picture is put there, and saving takes it from
 * there.
 */
#include "map/InterfaceTest.h"

void InterfaceTest::ShowResult(const std::string& text) {
  if (engine::Text* line = saveResult.get()) line->SetText(text);
}

void InterfaceTest::Start() {
  ImagePickerInterface* picker = GetComponent<ImagePickerInterface>();
  imPicker = picker;
  if (!picker) {
    ShowResult("ImagePickerInterface is NULL!");
    return;
  }
  if (engine::RawImage* view = imageHolder.get()) {
    view->texture = nullptr;
    aspectFitter = view->gameObject().GetComponent<engine::AspectRatioFitter>();
  }
  ShowResult("");
  picker->OnImageLoadingDone.Add(this, &InterfaceTest::OnLoaded);
  picker->OnImageSavingDone.Add(this, &InterfaceTest::OnSaved);
  if (engine::Button* b = galleryBtn.get()) b->onClick.Add(this, &InterfaceTest::OnGallery);
  if (engine::Button* b = cameraBtn.get()) b->onClick.Add(this, &InterfaceTest::OnCamera);
  if (engine::Button* b = saveBtn.get()) b->onClick.Add(this, &InterfaceTest::OnSave);
}

void InterfaceTest::OnLoaded(const std::shared_ptr<engine::Texture2D>& texture) {
  ShowResult("Loaded");
  if (engine::RawImage* view = imageHolder.get()) view->texture = texture;
  // A null texture still reaches the view, but leaves the ratio alone. The casts prevent integer
  // division: 1920 x 1080 gives about 1.78, not 1.
  if (engine::AspectRatioFitter* fitter = aspectFitter.get(); fitter && texture)
    fitter->SetAspectRatio(static_cast<float>(texture->width()) / static_cast<float>(texture->height()));
}

void InterfaceTest::OnSaved(bool success, const std::string& path) {
  ShowResult(std::string(success ? "Success!" : "Fail!") + " callback: " + path);
}

void InterfaceTest::OnGallery() {
  // Emptied before the call, so a result raised during the call stays on the line.
  ShowResult("");
  if (ImagePickerInterface* picker = imPicker.get()) picker->GetGalleryImage();
}

void InterfaceTest::OnCamera() {
  ShowResult("");
  if (ImagePickerInterface* picker = imPicker.get()) picker->GetCameraImage();
}

void InterfaceTest::OnSave() {
  engine::RawImage* view = imageHolder.get();
  if (!view || !view->texture) {
    ShowResult("Can't save NULL!");
    return;
  }
  if (ImagePickerInterface* picker = imPicker.get()) picker->SaveImageToGallery(view->texture);
}
