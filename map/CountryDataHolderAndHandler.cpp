/*
 * Paints one country's image from its record and turns a short press on it into two signals shared
 * by all instances. Enabling colours the image first and then attaches the handlers, and disabling
 * takes the same handlers off, so a handler added to one must be added to the other. Colour events
 * end in SetColor on the image, while taps and the record's move event meet in MoveCamera.
 */
#include "map/CountryDataHolderAndHandler.h"

#include "engine/storage/Prefs.h"
#include "engine/base/Statics.h"
#include "engine/time/Time.h"
#include "map/DataBase.h"
#include "map/MapBackGroundController.h"

namespace GLD {

namespace {

struct CountrySignals {
  engine::Event<engine::RectFrame&> moveToCountry;
  engine::Event<const std::string&> countryToShow;
};
CountrySignals& S() {
  static CountrySignals s;
  return s;
}
// Assigning a fresh struct drops the handlers still attached to both signals.
GL_STATIC_RESET([] { S() = CountrySignals{}; });

// Game time is a sum of frame steps, so a press held exactly MaxDelay can come out a hair
// shorter; within a microsecond it counts as held, never as a tap.
constexpr double kTimeSlack = 1e-6;

}  // namespace

engine::Event<engine::RectFrame&>& CountryDataHolderAndHandler::MoveToCountry() { return S().moveToCountry; }
engine::Event<const std::string&>& CountryDataHolderAndHandler::CountryToShow() { return S().countryToShow; }

void CountryDataHolderAndHandler::OnEnable() {
  image = GetComponent<engine::Image>();
  if (image) image->alphaHitTestMinimumThreshold = 0.5f;
  Transform = &engine::RectFrame::Of(gameObject());
  if (!_Data) return;  // a template without its record: nothing to colour or announce
  // Order matters: the record's colour goes on first, and the scheme colour below replaces it when
  // the own-colour flag is 0. A red record with flag 1 stays red.
  if (image && _Data->color != engine::Color::white) image->SetColor(_Data->color);
  if (DataBase::IsInited()) {
    if (DataBase* store = DataBase::Instance()) ChangeDefaultColor(store->CountryColor());
  } else {
    DataBase::OnInit().Add(this, &CountryDataHolderAndHandler::OnStoreInited);
    waitingForStore_ = true;
  }
  _Data->MoveToCountry.Add(this, &CountryDataHolderAndHandler::MoveCamera);
  UI::MapBackGroundController::ChangeDefaultCountriesColour().Add(this, &CountryDataHolderAndHandler::ChangeDefaultColor);
  _Data->ColorChanged.Add(this, &CountryDataHolderAndHandler::ChangeColor);
  DataBase::RefreshCountryView().Add(this, &CountryDataHolderAndHandler::CheckedColorChanger);
}

void CountryDataHolderAndHandler::OnDisable() {
  // Stands before the record check, so the wait is cancelled even if _Data has been cleared since
  // enabling.
  if (waitingForStore_) {
    DataBase::OnInit().Remove(this, &CountryDataHolderAndHandler::OnStoreInited);
    waitingForStore_ = false;
  }
  if (!_Data) return;
  _Data->MoveToCountry.Remove(this, &CountryDataHolderAndHandler::MoveCamera);
  UI::MapBackGroundController::ChangeDefaultCountriesColour().Remove(this,
                                                                     &CountryDataHolderAndHandler::ChangeDefaultColor);
  _Data->ColorChanged.Remove(this, &CountryDataHolderAndHandler::ChangeColor);
  DataBase::RefreshCountryView().Remove(this, &CountryDataHolderAndHandler::CheckedColorChanger);
}

void CountryDataHolderAndHandler::OnStoreInited() {
  DataBase::OnInit().Remove(this, &CountryDataHolderAndHandler::OnStoreInited);
  waitingForStore_ = false;
  if (DataBase* store = DataBase::Instance()) ChangeDefaultColor(store->CountryColor());
}

void CountryDataHolderAndHandler::MoveCamera() {
  if (!Transform) Transform = &engine::RectFrame::Of(gameObject());
  MoveToCountry().Raise(*Transform);
  // The key is passed by reference to a temporary, so a handler that needs it after the call must
  // copy it.
  CountryToShow().Raise(_Data ? _Data->key : std::string());
}

void CountryDataHolderAndHandler::ChangeDefaultColor(engine::Color color) {
  if (!image || !_Data) return;
  if (engine::Prefs::GetInt(_Data->IsColorDefaultKey(), 0) == 0) image->SetColor(color);
}

void CountryDataHolderAndHandler::ChangeColor() {
  if (image && _Data) image->SetColor(_Data->color);
}

void CountryDataHolderAndHandler::CheckedColorChanger(const std::string& key) {
  // The refresh event reaches all subscribed images, hence the key test.
  if (_Data && _Data->key == key) ChangeColor();
}

void CountryDataHolderAndHandler::OnPointerDown(engine::PointerEventData&) {
  // Holds a moment, not a duration; the click handler subtracts it from the current time.
  delay = engine::Time::time();
  Action.Raise();
}

void CountryDataHolderAndHandler::OnPointerClick(engine::PointerEventData&) {
  // Pressed at 5.00 s, a release at 5.08 gives 0.08 and counts as a tap; one at 5.10 gives 0.10,
  // which is not below 0.099999, and does nothing.
  if (engine::Time::time() - delay < MaxDelay - kTimeSlack) MoveCamera();
}

}  // namespace GLD
