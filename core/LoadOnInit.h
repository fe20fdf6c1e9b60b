// LoadOnInit: the hand-over of the data-loading scene. Once the user data store
// (GLD::DataBase, map/DataBase.h) has initialised, it loads the scene whose build index is
// the active scene's build index + 1 and disables itself.
//
// On its first run (Start) it moves on at once when the store already reports IsInited;
// otherwise it waits for DataBase::OnInit (raised once). When disabled it unsubscribes.
// The load itself happens at the end of the frame (engine/scene/SceneManager.h).
#pragma once

#include "engine/scene/Object.h"

class LoadOnInit : public engine::Component {
 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void OnStoreInited();
  void LoadNextScene();
};
