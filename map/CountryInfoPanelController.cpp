/*
 * Drives the country panel around one shared record, currentCountryData. ChangeView replaces that
 * record and refills the view, photo strip and picker from the store; the button handlers then
 * edit it in memory, and SaveData writes marks and notes back. DiffersFromStored compares memory
 * with storage so that a switch of country can save pending edits first. Until a ChangeView
 * succeeds there is no record, and the handlers that need one return early.
 */
#include "map/CountryInfoPanelController.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "engine/format/JsonNode.h"
#include "engine/base/Log.h"
#include "engine/storage/Prefs.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/DataBase.h"

namespace GLD::CountryDisplay {

void CountryInfoPanelController::Start() {
  CountryDataHolderAndHandler::CountryToShow().Add(this, &CountryInfoPanelController::ChangeView);
  if (CountryInfoLayoutSetter* view = layoutSetter.get()) view->gameObject().SetActive(false);
  if (engine::ColorPicker* picker = colorPicker.get())
    picker->onValueChanged.Add(this, &CountryInfoPanelController::ApplyColor);
  // Tells OnDestroy that there is something to detach; an object destroyed before its Start leaves
  // this false and skips the removal.
  attached_ = true;
}

void CountryInfoPanelController::OnDestroy() {
  if (!attached_) return;
  CountryDataHolderAndHandler::CountryToShow().Remove(this, &CountryInfoPanelController::ChangeView);
  if (engine::ColorPicker* picker = colorPicker.get())
    picker->onValueChanged.Remove(this, &CountryInfoPanelController::ApplyColor);
  attached_ = false;
}

bool CountryInfoPanelController::IsShown() const {
  const CountryInfoLayoutSetter* view = layoutSetter.get();
  return view && view->gameObject().activeOwn();
}

// Needs a non-null currentCountryData, which the caller tests first. A mark never stored reads as
// 0, so as false. Without a view or a store the marks alone decide.
bool CountryInfoPanelController::DiffersFromStored() const {
  const CountryData& c = *currentCountryData;
  const bool visited = engine::Prefs::GetInt(c.VisitedStrKey(), 0) == 1;
  const bool wanted = engine::Prefs::GetInt(c.WhantedStrKey(), 0) == 1;
  if (c.Visited != visited || c.WhantToVisit != wanted) return true;
  const CountryInfoLayoutSetter* view = layoutSetter.get();
  return view && DataBase::Instance() && view->Notes() != DataBase::Instance()->LoadCountrynotes(c.key);
}

void CountryInfoPanelController::ChangeView(const std::string& country) {
  DataBase* store = DataBase::Instance();
  std::shared_ptr<CountryData> next = store ? store->GetCountryData(country) : nullptr;
  if (!next) {
    engine::Debug::LogError("CountryInfoPanelController: no country '" + country + "' in the store");
    return;
  }
  CountryInfoLayoutSetter* view = layoutSetter.get();
  if (!view) {
    engine::Debug::LogError("CountryInfoPanelController: no layoutSetter");
    return;
  }
  // Must precede the lines below: SaveData takes the key from currentCountryData and the text from
  // the view, and both are about to be replaced. Load would also overwrite unsaved marks when the
  // same country is opened again.
  if (IsShown() && currentCountryData && DiffersFromStored()) SaveData();

  currentCountryData = std::move(next);                                // 1
  view->gameObject().SetActive(true);                                  // 2
  view->SetNotes("");                                                  // 3
  Load(country);                                                       // 4
  ChangeNotesState(currentCountryData->HasNotes);                      // 5
  view->UpdateButtons(*currentCountryData);                            // 6
  if (GLD::UI::PhotoController* strip = photoController.get()) {  // 7
    strip->SetCountryData(currentCountryData);
    strip->Init();
  }
  const std::string flagKey = currentCountryData->IsColorDefaultKey();  // 8
  // Read before SetColor, whose report passes through ApplyColor and sets the flag to 1; a later
  // read would take the scheme's colour for the country's own.
  const bool ownColour = engine::Prefs::GetInt(flagKey, 0) != 0;
  if (engine::ColorPicker* picker = colorPicker.get())
    picker->SetColor(ownColour ? currentCountryData->color : store->CountryColor());
  if (!ownColour) engine::Prefs::SetInt(flagKey, 0);
}

void CountryInfoPanelController::Load(const std::string& country) {
  DataBase* store = DataBase::Instance();
  if (!store || !currentCountryData) return;
  currentCountryData->LoadVisitedAndWishData();
  const std::string name = CountryName(store->Translation(), country, store->LanguageCode());
  if (CountryInfoLayoutSetter* view = layoutSetter.get())
    view->SetInfo(currentCountryData->sprite(), name, store->LoadCountrynotes(country));
}

std::string CountryInfoPanelController::CountryName(const std::string& translates, const std::string& country,
                                                    const std::string& code) {
  // With {"FR":{"EN":"France"}}, code "DE" falls through to "France", while country "XX" has no
  // names at all and comes back as "XX".
  const engine::JsonNode names = engine::JsonNode::Parse(translates)[country];
  if (names.HasMember(code)) return names[code].Value();
  if (names.HasMember(DataBase::DEFAULT_LANG)) return names[DataBase::DEFAULT_LANG].Value();
  return country;
}

// U8_NEXT advances i itself, so the loop has no increment. Empty text never enters the loop and is
// blank; " a" fails at its second character. Ill-formed UTF-8 gives a negative c and counts as
// content, not as blank.
bool CountryInfoPanelController::IsBlank(const std::string& text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) return false;
  }
  return true;
}

// Also reached from SetColor inside ChangeView, so currentCountryData must already be the new
// country by then, or the colour would be stored under the previous key.
void CountryInfoPanelController::ApplyColor(engine::Color color) {
  DataBase* store = DataBase::Instance();
  if (!store || !currentCountryData) return;
  store->SavePlayerCountryColor(currentCountryData->key, color);
  currentCountryData->SendColorEvent();
  if (CountryInfoLayoutSetter* view = layoutSetter.get()) view->UpdateButtons(*currentCountryData);
}

void CountryInfoPanelController::WasHereStatus() {
  if (!currentCountryData) return;
  currentCountryData->Visited = !currentCountryData->Visited;
  if (CountryInfoLayoutSetter* view = layoutSetter.get()) view->UpdateButtons(*currentCountryData);
}

void CountryInfoPanelController::WhantToVisitStatus() {
  if (!currentCountryData) return;
  currentCountryData->WhantToVisit = !currentCountryData->WhantToVisit;
  if (CountryInfoLayoutSetter* view = layoutSetter.get()) view->UpdateButtons(*currentCountryData);
}

void CountryInfoPanelController::SaveData() {
  DataBase* store = DataBase::Instance();
  if (!store || !currentCountryData) return;
  const CountryInfoLayoutSetter* view = layoutSetter.get();
  currentNotes = view ? view->Notes() : std::string();
  currentCountryData->HasNotes = !IsBlank(currentNotes);
  currentCountryData->SaveVisitedAndWishData();
  store->AddUserDataStatus(currentCountryData->key);
  store->SaveCountryNotes(currentCountryData->key, currentNotes);
}

void CountryInfoPanelController::ClearNotes() {
  DataBase* store = DataBase::Instance();
  if (!store || !currentCountryData) return;
  currentCountryData->HasNotes = false;
  if (CountryInfoLayoutSetter* view = layoutSetter.get()) view->SetNotes("");
  // The view is emptied first because SaveData reads the notes back from it. SaveData also puts
  // the country on the saved list, so the removal has to come after it.
  SaveData();
  store->RemoveUserDataStatus(currentCountryData->key);
}

void CountryInfoPanelController::ChangeNotesState(bool status) {
  if (engine::Object* o = NotePanel.get()) o->SetActive(status);
  if (engine::Object* o = NoteButton.get()) o->SetActive(!status);
  if (engine::Object* o = NoteButtonPlug.get()) o->SetActive(status);
}

void CountryInfoPanelController::ClosePannel() {
  // Edits still unsaved here are not saved by the next ChangeView, which skips its save for a
  // hidden panel; reopening the country reloads its stored marks.
  if (CountryInfoLayoutSetter* view = layoutSetter.get()) view->gameObject().SetActive(false);
}

}  // namespace GLD::CountryDisplay
