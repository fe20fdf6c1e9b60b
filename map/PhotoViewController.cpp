/*
 * Shows a texture as a thumbnail sprite and passes its deletion on to the controller. Init stores
 * the controller before the picture; DeleteClick later uses that controller with the stored
 * PhotoID.
 */
#include "map/PhotoViewController.h"

#include "map/PhotoController.h"

namespace GLD::UI {

void PhotoViewController::Init(std::shared_ptr<engine::Texture2D> texture, int id, PhotoController* pController) {
  photoController = pController;
  SetTexture(std::move(texture), id);
}

void PhotoViewController::SetTexture(std::shared_ptr<engine::Texture2D> texture, int id) {
  // Stored before the early return, so DeleteClick has the right id even when there is no picture
  // to show.
  PhotoID = id;
  if (!texture || !photo) return;
  const int w = texture->width(), h = texture->height();
  // A 1920 x 1080 picture gives x = 960 - 540 = 420 and a 1080 square.
  const engine::Rect rect = w >= h ? engine::Rect(static_cast<float>(w / 2 - h / 2), 0, static_cast<float>(h),
                                                  static_cast<float>(h))
                                   : engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
  photo->sprite = engine::Sprite::Create(std::move(texture), rect, {0.5f, 0.5f});
}

void PhotoViewController::DeleteClick() {
  if (photo) photo->sprite = nullptr;
  if (photoController) photoController->DeletePhoto(PhotoID, gameObject().SiblingIndex());
  gameObject().SetActive(false);
}

}  // namespace GLD::UI
