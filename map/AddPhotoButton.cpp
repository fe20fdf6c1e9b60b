#include "map/AddPhotoButton.h"

namespace GLD::UI {

void AddPhotoButton::Start() {
  if (!photoButton) return;
  photoButton->onClick.Add(this, &AddPhotoButton::AddPhoto);
  listenedTo_ = photoButton;
}

void AddPhotoButton::OnDestroy() {
  if (listenedTo_) listenedTo_->onClick.Remove(this, &AddPhotoButton::AddPhoto);
}

void AddPhotoButton::AddPhoto() {
  if (!imageDownloader || !photoController) return;
  // The last pick is not counted yet: a new one would take its index.
  if (photoController->IsAddingPhoto()) return;
  imageDownloader->StartGalleryUpload(photoController->CountryId(), photoController->GetPhotoNum());
}

}  // namespace GLD::UI
