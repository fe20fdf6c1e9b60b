/*
 * Recolours one image from two sources, the colour-change event and the store's own colour, both
 * ending in ChangeBack. The waiting flag records whether the store's init listener is still
 * attached.
 */
#include "map/BackgroundChanger.h"

#include "map/DataBase.h"
#include "map/MapBackGroundController.h"

namespace GLD {

void BackgroundChanger::OnEnable() {
  UI::MapBackGroundController::ChangeMapColour().Add(this, &BackgroundChanger::ChangeBack);
  if (DataBase::IsInited()) {
    if (DataBase* store = DataBase::Instance()) ChangeBack(store->BackColor());
  } else {
    DataBase::OnInit().Add(this, &BackgroundChanger::OnStoreInited);
    waitingForStore_ = true;
  }
}

void BackgroundChanger::OnDisable() {
  UI::MapBackGroundController::ChangeMapColour().Remove(this, &BackgroundChanger::ChangeBack);
  // Needed when disabled before the store loads; once OnStoreInited has run, it has already
  // detached itself.
  if (waitingForStore_) DataBase::OnInit().Remove(this, &BackgroundChanger::OnStoreInited);
  waitingForStore_ = false;
}

void BackgroundChanger::OnStoreInited() {
  DataBase::OnInit().Remove(this, &BackgroundChanger::OnStoreInited);
  waitingForStore_ = false;
  if (DataBase* store = DataBase::Instance()) ChangeBack(store->BackColor());
}

void BackgroundChanger::ChangeBack(engine::Color color) {
  // Without an image the colour is dropped, not kept for later.
  if (image) image->SetColor(color);
}

}  // namespace GLD
