// AddPhotoButton: the photo strip's add button. A click on `photoButton` starts a gallery
// pick stored under the strip's country at the index equal to its current count (there is
// no limit on the number of photos). While the last pick's thumbnail is still being placed
// (a frame or two, its count not yet raised) a click does nothing, so two photos never
// share an index. The click listener is added at the first run (Start)
// and removed when the component is destroyed. All three fields are scene data.
//
// Main thread only.
#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"
#include "map/ImageDownloader.h"
#include "map/PhotoController.h"

namespace GLD::UI {

class AddPhotoButton : public engine::Component {
 public:
  engine::Ref<engine::Button> photoButton;
  engine::Ref<ImagePicking::ImageDownloader> imageDownloader;
  engine::Ref<PhotoController> photoController;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void AddPhoto();
  engine::Ref<engine::Button> listenedTo_;
};

}  // namespace GLD::UI
