/*
 * Sizes the label on its own object for the current language, in Start and again on each
 * LanguageChange raised while enabled.
 */
#include "core/FontSizeAdjuster.h"

#include "engine/ui/Text.h"

namespace Localization {

void FontSizeAdjuster::Start() { Apply(LocalizationController::language()); }

void FontSizeAdjuster::OnEnable() {
  LocalizationController::LanguageChange().Add(this, &FontSizeAdjuster::OnLanguageChange);
}

void FontSizeAdjuster::OnDisable() {
  LocalizationController::LanguageChange().Remove(this, &FontSizeAdjuster::OnLanguageChange);
}

void FontSizeAdjuster::OnLanguageChange(Language newLanguage) { Apply(newLanguage); }

void FontSizeAdjuster::Apply(Language language) {
  const auto index = static_cast<size_t>(language);
  // With two sizes, values 0 and 1 are served and value 2 stops here, before the lookup could run
  // past the end.
  if (index >= fontSizes.size()) return;
  if (auto* label = GetComponent<engine::Text>()) label->fontSize = fontSizes[index];
}

}  // namespace Localization
