/*
 * Fills a row with a country and turns its button's click into that country's move event.
 * UpdateInfo sets the record that SendDataEvent later reads.
 */
#include "map/SearchResultCountryItem.h"

namespace GLD::Search {

void SearchResultCountryItem::UpdateInfo(std::shared_ptr<CountryData> data, const std::string& countryname) {
  Data = std::move(data);
  if (countryName) countryName->SetText(countryname);
  if (icon) icon->sprite = Data ? Data->sprite() : nullptr;
}

void SearchResultCountryItem::SendDataEvent() {
  // Held here: the raise may refill this row with another country.
  const std::shared_ptr<CountryData> chosen = Data;
  if (chosen) chosen->SendMoveEvent();
}

void SearchResultCountryItem::OnEnable() {
  if (button) button->onClick.Add(this, &SearchResultCountryItem::SendDataEvent);
}

void SearchResultCountryItem::OnDisable() {
  // Pairs with the Add in OnEnable, so a reused row that is enabled again does not send the event
  // twice per click.
  if (button) button->onClick.Remove(this, &SearchResultCountryItem::SendDataEvent);
}

}  // namespace GLD::Search
