/*
 * Moves on to the next scene in build order as soon as the data store is ready, either straight
 * from Start or through a subscription that ends with its first call.
 */
#include "core/LoadOnInit.h"

#include "engine/scene/SceneManager.h"
#include "map/DataBase.h"

void LoadOnInit::Start() {
  if (GLD::DataBase::IsInited()) {
    LoadNextScene();
    return;
  }
  GLD::DataBase::OnInit().Add(this, &LoadOnInit::OnStoreInited);
}

void LoadOnInit::OnDisable() { GLD::DataBase::OnInit().Remove(this, &LoadOnInit::OnStoreInited); }

void LoadOnInit::OnStoreInited() {
  GLD::DataBase::OnInit().Remove(this, &LoadOnInit::OnStoreInited);
  LoadNextScene();
}

void LoadOnInit::LoadNextScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex + 1);
  SetEnabled(false);
}
