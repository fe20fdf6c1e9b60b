// FontSizeAdjuster: gives the UI text of its object a font size per language (long German
// words, wide Cyrillic letters).
//
// At its first run the size is fontSizes[current language]; while enabled it follows
// LanguageChange (subscribed when enabled, left when disabled). fontSizes holds one entry
// per language, indexed by the Language value; a language without an entry leaves the size
// as it is.
#pragma once

#include <vector>

#include "core/LocalizationController.h"
#include "engine/scene/Object.h"

namespace Localization {

class FontSizeAdjuster : public engine::Component {
 public:
  std::vector<int> fontSizes;  // scene setting: EN, RU, DE, FR

  void OnLanguageChange(Language newLanguage);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(Language language);
};

}  // namespace Localization
