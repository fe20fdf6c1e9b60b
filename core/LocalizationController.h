// LocalizationController: the app's own words, one word list per language, each a text
// resource "Localization/<name>" with one word or sentence per line; a word is named by
// its line number (core/WordId.h lists the app's). It chooses the language once, at its
// first run, keeps the current list and announces a change through LanguageChange.
//
// - The state is static and outlives the component and scene loads: the component is
//   needed only for the choice at start (it sits in the data scene at build index 1).
//   Before any choice the language is EN and no list is loaded; the first GetWord(id)
//   then loads the English list (the language stays as it is).
// - A list is split at line feeds only: a carriage return stays in its word. The two
//   characters backslash and n inside a line stand for a line break.
// - The choice at first run: inside the editor with overrideLanguage on, overrideTo; else
//   the stored "LANGUAGE"; else the device language (French FR, German DE, Russian RU,
//   any other EN). A stored value that names no language (not 0..3, or not an int) is
//   treated as absent, with a warning; the choice then overwrites it. The choice is
//   stored, so later runs keep it whatever the device language.
// - A missing word list is a packaging error: logged, and its words read as "".
// - Main thread only. Statics::ResetAll brings back the state before any choice.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/storage/Resources.h"

namespace Localization {

// The name of a value is also the name of its word list.
enum class Language : int { EN = 0, RU = 1, DE = 2, FR = 3 };
inline constexpr int kLanguageCount = 4;
// "EN", "RU", "DE", "FR"; misuse (no such language) asserts.
const char* LanguageName(Language language);
// True for the four values above.
bool IsLanguage(int value);

class LocalizationController : public Singleton<LocalizationController> {
 public:
  static constexpr const char languagePrefsKey[] = "LANGUAGE";

  // ---- Language
  // Raised with the new language when `language` is set, after the new list is loaded and
  // before `language` changes: a subscriber reads the new words through GetWord but takes
  // the new language from the argument.
  static engine::Event<Language>& LanguageChange();
  static Language language();
  // Stores the value under "LANGUAGE" (no save), loads its list as the current one,
  // raises LanguageChange, then makes it the current language.
  static void SetLanguage(Language value);
  // The lines of the current list; empty until a list is loaded.
  static const std::vector<std::string>& arrays();

  // ---- Words
  // Word `wordId` of the current list (the English list is loaded first when none is);
  // "" for an id outside the list. A backslash-n becomes a line break, and the word is
  // kept that way in the list.
  static std::string GetWord(int wordId);
  // The same lookup in the list of `lng`, read afresh; the current list and language
  // are left alone.
  static std::string GetWord(int wordId, Language lng);
  // The text resource "Localization/<name>"; none when it is missing.
  static std::shared_ptr<engine::TextAsset> GetLocalizationFile(Language value);

  // ---- Scene settings (honoured only inside the editor)
  bool overrideLanguage = false;
  Language overrideTo = Language::EN;

  // The device's system language mapped to a word list.
  Language deviceLanguage() const;

 protected:
  void Start() override;  // the choice (see banner)
};

}  // namespace Localization
