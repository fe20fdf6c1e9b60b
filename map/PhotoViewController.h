// PhotoViewController: one thumbnail of the photo strip (a row of PhotoController's pool).
//
// Init gives it its controller and its picture; a wide picture shows its centre square,
// any other the whole picture. DeleteClick (bound to `deleteButton` in the thumbnail
// template) clears the picture, deletes photo PhotoID through the controller with this
// thumbnail's child position, and deactivates the thumbnail.
//
// Main thread only.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/render/Texture.h"

namespace GLD::UI {

class PhotoController;

class PhotoViewController : public engine::Component {
 public:
  // ---- Template data
  engine::Ref<engine::Image> photo;
  engine::Ref<engine::Button> deleteButton;
  // ---- State
  engine::Ref<PhotoController> photoController;
  int PhotoID = 0;  // the index of the photo whose files it shows

  // Sets the controller, then the picture (SetTexture).
  void Init(std::shared_ptr<engine::Texture2D> texture, int id, PhotoController* pController);
  void DeleteClick();

 private:
  void SetTexture(std::shared_ptr<engine::Texture2D> texture, int id);
};

}  // namespace GLD::UI
