// ClearDataButtonHandler: the clear-all button. While the component is enabled, a click of
// `button` calls DataBase::Instance()->ClearData() (attached when enabled, detached when
// disabled); nothing without a store. It asks nothing itself: the scene puts it behind a
// confirmation (the app's ClearDataWindow), so one tap cannot wipe a traveller's map.
#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

namespace GLD::UI {

class ClearDataButtonHandler : public engine::Component {
 public:
  engine::Ref<engine::Button> button;  // scene data

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Clear();
  engine::Ref<engine::Button> attached_;
};

}  // namespace GLD::UI
