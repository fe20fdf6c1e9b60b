// GetLocalization: shows one word of the word lists (LocalizationController) in the UI
// text of its object, and shows it again whenever the language changes.
//
// Subscribes to LanguageChange when created and leaves when destroyed, so it follows a
// change even while its object is inactive. At its first run and on every change it reads
// word LocalizationId into `text`; unless valueOnly is on, the object's Text shows it,
// upper-cased (Unicode's default mapping, whatever the user's locale) when toUpper is on.
// Without a Text on its object it only keeps `text`.
#pragma once

#include <string>

#include "core/LocalizationController.h"
#include "engine/scene/Object.h"

namespace Localization {

class GetLocalization : public engine::Component {
 public:
  // ---- Scene settings
  int LocalizationId = 0;  // the word's line number (core/WordId.h)
  bool valueOnly = false;  // keep the word in `text` without showing it
  bool toUpper = false;    // show it upper-cased

  std::string text;  // the word as last read

  void OnLanguageChange(Language newLanguage);

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Refresh();
};

}  // namespace Localization
