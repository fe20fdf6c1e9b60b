/*
 * Turns two events, a text change and a country choice, into opposite active states for one list
 * of objects, ignoring the text and the frame that the events carry.
 */
#include "map/InputFeildListener.h"

#include "map/CountryDataHolderAndHandler.h"

namespace GLD {

void InputFeildListener::Show(const std::string&) {
  for (auto& pair : ObjectsToshow)
    if (pair.ObjectToManipulate) pair.ObjectToManipulate->SetActive(!pair.inverse);
}

void InputFeildListener::Hide(engine::RectFrame&) {
  for (auto& pair : ObjectsToshow)
    if (pair.ObjectToManipulate) pair.ObjectToManipulate->SetActive(pair.inverse);
}

void InputFeildListener::OnEnable() {
  if (inputFeild) inputFeild->onValueChanged.Add(this, &InputFeildListener::Show);
  CountryDataHolderAndHandler::MoveToCountry().Add(this, &InputFeildListener::Hide);
}

// Takes off what OnEnable attached, so neither event changes the objects while the component is
// disabled.
void InputFeildListener::OnDisable() {
  if (inputFeild) inputFeild->onValueChanged.Remove(this, &InputFeildListener::Show);
  CountryDataHolderAndHandler::MoveToCountry().Remove(this, &InputFeildListener::Hide);
}

}  // namespace GLD
