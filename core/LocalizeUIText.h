// LocalizeUIText: localizes the UI text of its object once, through the string table
// (Localizator::Localize), then removes itself.
//
// - Created (OnCreated): it takes the Text of its object.
// - First run (Start): with the table loaded it localizes at once; otherwise it subscribes
//   to Localizator::onInitedEvent and calls Localizator::Init, whose raise localizes it.
// - Localizing sets the text to Localize of its current text, then applies the formats:
//   upperText upper-cases the whole text; firstToUpper lower-cases it and upper-cases its
//   first character (case mapping by Unicode's root rules, whatever the device's language).
//   Then the component destroys itself (also when that happens inside the raise).
// - Destroyed: it unsubscribes when subscribed.
// - Main thread only.
#pragma once

#include <string>

#include "engine/scene/Object.h"

namespace engine {
class Text;
}

namespace Localization {

class LocalizeUIText : public engine::Component {
 public:
  bool upperText = false;
  bool firstToUpper = false;

  // The formats on a text, in this order: upper case (upper), then lower case with an
  // upper-case first character (firstToUpper).
  static std::string Format(const std::string& text, bool upper, bool firstToUpper);

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Localize();
  engine::Ref<engine::Text> text;
  bool subscribed = false;
};

}  // namespace Localization
