/*
 * Connects a button's click to wiping the store for as long as the component is enabled.
 */
#include "map/ClearDataButtonHandler.h"

#include "map/DataBase.h"

namespace GLD::UI {

void ClearDataButtonHandler::OnEnable() {
  if (!button) return;
  button->onClick.Add(this, &ClearDataButtonHandler::Clear);
  // Remembers the button actually subscribed to, so OnDisable detaches from that one even if
  // `button` was changed meanwhile.
  attached_ = button;
}

void ClearDataButtonHandler::OnDisable() {
  if (attached_) attached_->onClick.Remove(this, &ClearDataButtonHandler::Clear);
  attached_.reset();
}

void ClearDataButtonHandler::Clear() {
  if (DataBase* store = DataBase::Instance()) store->ClearData();
}

}  // namespace GLD::UI
