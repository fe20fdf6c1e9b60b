/*
 * Writes a country's details and marks into the panel's widgets, testing each reference before use
 * so a partly wired panel still works.
 */
#include "map/CountryInfoLayoutSetter.h"

namespace GLD::CountryDisplay {

std::string CountryInfoLayoutSetter::Notes() const {
  const engine::Text* t = notesDisplayed.get();
  return t ? t->text() : std::string();
}

void CountryInfoLayoutSetter::SetInfo(const std::shared_ptr<engine::Sprite>& flagSprite, const std::string& name,
                                      const std::string& notes) {
  // A null sprite is assigned as well, so a country without a flag does not keep the previous
  // one's picture.
  if (engine::Image* f = flag.get()) f->sprite = flagSprite;
  if (engine::Text* n = countryName.get()) n->SetText(name);
  SetNotes(notes);
}

void CountryInfoLayoutSetter::SetNotes(const std::string& notes) {
  if (engine::InputField* input = inputField.get()) input->SetTextWithoutNotify(notes);
  if (engine::Text* shown = notesDisplayed.get()) shown->SetText(notes);
}

void CountryInfoLayoutSetter::UpdateButtons(const CountryData& countryData) {
  if (UI::ButtonColorSwithcer* v = Visited.get()) v->SetStatus(countryData.Visited);
  if (UI::ButtonColorSwithcer* w = WhantHere.get()) w->SetStatus(countryData.WhantToVisit);
  if (UI::ButtonColorSelectorView* c = colorButton.get()) c->ChangeColor(countryData.color);
  // Either mark is enough, and both areas follow this one value: wanted but not visited shows
  // them, and clearing the last mark hides them together.
  const bool marked = countryData.Visited || countryData.WhantToVisit;
  if (engine::Object* s = spacingPannel.get()) s->SetActive(marked);
  if (engine::Object* c = colorPannel.get()) c->SetActive(marked);
}

}  // namespace GLD::CountryDisplay
