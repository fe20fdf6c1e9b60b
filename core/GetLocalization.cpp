/*
 * Keeps a localized word in text and on the object's label; the first run and the language event
 * both go through Refresh.
 */
#include "core/GetLocalization.h"

#include "engine/ui/Text.h"
#include "engine/base/UnicodeText.h"

namespace Localization {

void GetLocalization::OnCreated() { LocalizationController::LanguageChange().Add(this, &GetLocalization::OnLanguageChange); }

void GetLocalization::OnDestroy() {
  LocalizationController::LanguageChange().Remove(this, &GetLocalization::OnLanguageChange);
}

void GetLocalization::Start() { Refresh(); }

void GetLocalization::OnLanguageChange(Language) { Refresh(); }

void GetLocalization::Refresh() {
  // Read before the valueOnly exit, so text follows the language even when no label is touched.
  text = LocalizationController::GetWord(LocalizationId);
  if (valueOnly) return;
  // Only the label gets the upper-cased form; text keeps the word as read.
  if (auto* label = GetComponent<engine::Text>())
    label->SetText(toUpper ? engine::UnicodeText::ToUpperInvariant(text) : text);
}

}  // namespace Localization
