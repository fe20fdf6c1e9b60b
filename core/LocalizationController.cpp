/*
 * Keeps the current language and its word list in one static state and serves words by line
 * number. Start settles the language from the editor override, the stored choice or the device,
 * and hands it to SetLanguage, which stores it, loads the list and announces it. GetWord also
 * works without that step, since it loads the English list itself when none has been loaded.
 */
#include "core/LocalizationController.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/QBLogger.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/base/Statics.h"

namespace Localization {

namespace {

const QBLogging::QBLogger& Logger() {
  static const QBLogging::QBLogger logger = QBLogging::QBLogger::GetInstance("LocalizationController: ");
  return logger;
}

struct State {
  Language language = Language::EN;
  std::vector<std::string> arrays;
  // Kept apart from arrays because a missing resource leaves an empty list: the flag stops GetWord
  // from loading, and logging the error, again at each call.
  bool loaded = false;
};

// Built on first use, so static initialisers elsewhere can call in whatever their order.
State& S() {
  static State state;
  return state;
}

engine::Event<Language>& ChangeEvent() {
  static engine::Event<Language> event;
  return event;
}

GL_STATIC_RESET([] {
  S() = State{};
  ChangeEvent().Clear();
});

// Never returns, which is what lets LanguageName end without a value after its switch.
[[noreturn]] void Misuse(int value) {
  std::fprintf(stderr, "Localization: %d names no language (EN 0, RU 1, DE 2, FR 3)\n", value);
  std::abort();
}

// Lines at line feeds only; a text ending in a line feed ends with an empty line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    // The rest after the last line feed is a line too: "A\nB" gives two lines, and an empty text
    // gives one empty line.
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::vector<std::string> LoadList(Language language) {
  auto asset = LocalizationController::GetLocalizationFile(language);
  if (!asset) {
    Logger().LogError(std::string("the word list \"Localization/") + LanguageName(language) + "\" is missing");
    return {};
  }
  return SplitLines(asset->Text());
}

std::string WithLineBreaks(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  for (size_t i = 0; i < word.size(); ++i) {
    // A backslash as the last character, or before anything but n, is copied as it is. The pair
    // cannot be escaped: of two backslashes followed by n, the first is copied and the second
    // still forms a line break.
    if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(word[i]);
    }
  }
  return out;
}

}  // namespace

const char* LanguageName(Language language) {
  switch (language) {
    case Language::EN: return "EN";
    case Language::RU: return "RU";
    case Language::DE: return "DE";
    case Language::FR: return "FR";
  }
  Misuse(static_cast<int>(language));
}

bool IsLanguage(int value) { return value >= 0 && value < kLanguageCount; }

engine::Event<Language>& LocalizationController::LanguageChange() { return ChangeEvent(); }

Language LocalizationController::language() { return S().language; }

void LocalizationController::SetLanguage(Language value) {
  // Checked before anything is written, so a bad value never reaches the preferences.
  if (!IsLanguage(static_cast<int>(value))) Misuse(static_cast<int>(value));
  engine::Prefs::SetInt(languagePrefsKey, static_cast<int>(value));
  S().arrays = LoadList(value);
  // Set before the event, otherwise a subscriber calling GetWord would load the English list over
  // the new one.
  S().loaded = true;
  if (ChangeEvent().HasSubscribers()) ChangeEvent().Raise(value);
  S().language = value;
}

const std::vector<std::string>& LocalizationController::arrays() { return S().arrays; }

std::string LocalizationController::GetWord(int wordId) {
  State& s = S();
  if (!s.loaded) {
    s.arrays = LoadList(Language::EN);
    s.loaded = true;
  }
  if (wordId < 0 || static_cast<size_t>(wordId) >= s.arrays.size()) return {};
  // A reference, so the converted word lands in the list and the next lookup finds no marker left
  // to convert.
  std::string& word = s.arrays[static_cast<size_t>(wordId)];
  if (word.find("\\n") != std::string::npos) word = WithLineBreaks(word);
  return word;
}

std::string LocalizationController::GetWord(int wordId, Language lng) {
  if (!IsLanguage(static_cast<int>(lng))) Misuse(static_cast<int>(lng));
  // Loads and splits the whole resource on each call, which makes this overload costly for
  // repeated lookups.
  const std::vector<std::string> list = LoadList(lng);
  if (wordId < 0 || static_cast<size_t>(wordId) >= list.size()) return {};
  return WithLineBreaks(list[static_cast<size_t>(wordId)]);
}

std::shared_ptr<engine::TextAsset> LocalizationController::GetLocalizationFile(Language value) {
  return engine::Resources::LoadText(std::string("Localization/") + LanguageName(value));
}

Language LocalizationController::deviceLanguage() const {
  switch (engine::Application::GetSystemLanguage()) {
    case engine::SystemLanguage::French: return Language::FR;
    case engine::SystemLanguage::German: return Language::DE;
    case engine::SystemLanguage::Russian: return Language::RU;
    default: return Language::EN;
  }
}

void LocalizationController::Start() {
  // Worked out first because it serves both when nothing is stored and when the stored value is
  // rejected.
  Language chosen = deviceLanguage();
  if (engine::Application::IsEditor() && overrideLanguage) {
    chosen = overrideTo;
  } else if (engine::Prefs::HasKey(languagePrefsKey)) {
    // The default -1 lies outside 0..3, so an entry that cannot be read as an int fails the
    // IsLanguage test below.
    const int stored = engine::Prefs::GetInt(languagePrefsKey, -1);
    if (IsLanguage(stored)) {
      chosen = static_cast<Language>(stored);
    } else {
      Logger().LogWarning(std::string("the stored \"") + languagePrefsKey + "\" names no language; using the device language " +
                          LanguageName(chosen));
    }
  }
  SetLanguage(chosen);
}

}  // namespace Localization
