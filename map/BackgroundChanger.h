// BackgroundChanger: the map's background image takes the scheme's background colour.
//
// While enabled it answers MapBackGroundController::ChangeMapColour; when enabled it also
// takes the store's background colour, at once when the store has loaded, else at
// DataBase::OnInit (once). Disabling detaches both. Nothing here writes to the log.
#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"

namespace GLD {

class BackgroundChanger : public engine::Component {
 public:
  engine::Ref<engine::Image> image;  // the background image (scene data)

  // The background image takes the colour.
  void ChangeBack(engine::Color color);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStoreInited();
  bool waitingForStore_ = false;
};

}  // namespace GLD
