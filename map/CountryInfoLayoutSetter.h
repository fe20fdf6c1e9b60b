// CountryInfoLayoutSetter: the country panel's view. Its scene object is the panel that
// the controller shows and hides; every field is scene data.
//
// `notesDisplayed` holds the notes on show: what SaveData stores. The scene feeds it
// from the input's value-changed notification, so it follows typing even while the
// field has focus; SetInfo and SetNotes set the input without that notification and
// write `notesDisplayed` themselves. A part that is not set is skipped.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/render/Texture.h"
#include "map/ButtonColorSelectorView.h"
#include "map/ButtonColorSwithcer.h"
#include "map/CountryData.h"

namespace GLD::CountryDisplay {

class CountryInfoLayoutSetter : public engine::Component {
 public:
  // ---- Parts (scene data)
  engine::Ref<engine::Text> countryName;
  engine::Ref<engine::Image> flag;
  engine::Ref<engine::Text> notesDisplayed;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<UI::ButtonColorSwithcer> Visited;
  engine::Ref<UI::ButtonColorSwithcer> WhantHere;
  engine::Ref<UI::ButtonColorSelectorView> colorButton;
  engine::Ref<engine::Object> colorPannel;    // shown only for a visited or wanted country
  engine::Ref<engine::Object> spacingPannel;  // likewise

  // The text of notesDisplayed ("" without one).
  std::string Notes() const;

  // Flag image, name, and the notes (input without notification, and notesDisplayed).
  void SetInfo(const std::shared_ptr<engine::Sprite>& flagSprite, const std::string& name, const std::string& notes);
  void SetNotes(const std::string& notes);
  // The mark buttons' looks, the colour button's colour, and the colour area and spacer
  // shown when the country is visited or wanted.
  void UpdateButtons(const CountryData& countryData);
};

}  // namespace GLD::CountryDisplay
