/*
 * Builds a table of texts by key and language from XML resources and answers lookups from it.
 * Init, run by GetString when it has not run yet, settles the default language from the app
 * configuration, imports the base file, then the extra ones, and raises its event last. The base
 * file must come first because its language list fills the tag map by which ReadLines picks a
 * line's children. Localize sends each bracketed key through GetString, which tries several
 * languages before it gives back the key itself.
 */
#include "core/Localizator.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <stdexcept>

#include "core/QBConfigHolders.h"
#include "engine/base/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/base/Statics.h"
#include "engine/format/Xml.h"

namespace Localization {

using engine::SystemLanguage;

// Read after the base file and in this order. As the first stored text wins, an extra file can add
// keys and languages but cannot replace a text, and the earlier file beats the later one.
const std::vector<std::string> Localizator::ext_filenames = {"user_loc", "fake_update_loc"};

// Serves two ways: ConvertLanguage looks up a token, case-sensitively, so "en" is unknown while
// "EN" is English; CheckLang treats the values as the set of known languages. Several tokens may
// share a language.
const std::map<std::string, SystemLanguage> Localizator::LanguageKeyCompare = {
    {"US", SystemLanguage::English},  {"EN", SystemLanguage::English},    {"GB", SystemLanguage::English},
    {"AU", SystemLanguage::English},  {"DE", SystemLanguage::German},     {"ES", SystemLanguage::Spanish},
    {"FR", SystemLanguage::French},   {"CN", SystemLanguage::Chinese},    {"ZH", SystemLanguage::Chinese},
    {"JP", SystemLanguage::Japanese}, {"JA", SystemLanguage::Japanese},   {"RU", SystemLanguage::Russian},
    {"KR", SystemLanguage::Korean},   {"KO", SystemLanguage::Korean},     {"IT", SystemLanguage::Italian},
    {"PT", SystemLanguage::Portuguese},
};

bool Localizator::isInited = false;
SystemLanguage Localizator::DebugLanguage = SystemLanguage::English;
std::vector<SystemLanguage> Localizator::languages;
SystemLanguage Localizator::defaultLanguage = SystemLanguage::English;
// Gates errors as well as plain messages: with it off, a failed load shows only in the flags and
// in the texts that GetString returns.
bool Localizator::DebugMode = true;
// GetString prints this as "dl" in its not-found text.
bool Localizator::DefLangLoaded = false;

namespace {

using L = Localizator;

struct State {
  L::Table strings;
  std::map<std::string, SystemLanguage> languageTags;
  engine::Event<> onInited;
  State() { onInited.Add(engine::Event<>::Fn([] {})); }
};
State& S() {
  static State s;
  return s;
}
GL_STATIC_RESET([] {
  S() = State();
  L::isInited = false;
  L::DebugLanguage = SystemLanguage::English;
  L::languages.clear();
  L::defaultLanguage = SystemLanguage::English;
  L::DebugMode = true;
  L::DefLangLoaded = false;
});

constexpr const char* kPrefix = "Localizator: ";

void Log(const std::string& message) {
  if (L::DebugMode) engine::Debug::Log(kPrefix + message);
}
void LogError(const std::string& message) {
  if (L::DebugMode) engine::Debug::LogError(kPrefix + message);
}

std::string Name(SystemLanguage language) { return engine::SystemLanguageName(language); }

// A structural fault of a file: the whole table goes (see the header).
struct LocFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file that is not well-formed XML, named with the parser's words.
struct LocParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws a type of its own so that ImportTables can tell a file of which nothing was read from one
// that failed half-way.
engine::XmlDocument ParseFile(const std::string& fileName, const engine::TextAsset& asset) {
  const auto bytes = asset.Bytes();
  engine::XmlDocument document =
      engine::XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!document)
    throw LocParseError(fileName + ": " + document.ErrorText() + " at offset " + std::to_string(document.ErrorOffset()));
  return document;
}

// With several <body> elements the last one counts; with none the result is an empty node, which
// the callers test.
engine::XmlNode LastBody(const engine::XmlDocument& document) {
  const std::vector<engine::XmlNode> bodies = document.Elements("body");
  return bodies.empty() ? engine::XmlNode() : bodies.back();
}

void ReadLanguages(const engine::XmlNode& body, const std::string& fileName) {
  auto& tags = S().languageTags;
  // The map is rebuilt from the file at hand. An entry <German tag="de"/> maps "de" to German, and
  // a <de> child of a <Line> is then stored as the German text.
  tags.clear();
  const engine::XmlNode list = body.LastChild("Languages");
  if (!list) throw LocFileError(fileName + ": <Languages> tag not found");
  for (const engine::XmlNode& entry : list.Children()) {
    const auto language = engine::SystemLanguageFromName(entry.Name());
    if (!language) throw LocFileError(fileName + ": <" + entry.Name() + "> names no system language");
    if (!entry.HasAttribute("tag")) throw LocFileError(fileName + ": <" + entry.Name() + "> has no tag attribute");
    tags.emplace(entry.Attribute("tag"), *language);  // a tag mapped already keeps its language
  }
  tags[""] = SystemLanguage::English;
}

void ReadLines(const engine::XmlNode& body, const std::string& fileName) {
  const engine::XmlNode text = body.LastChild("Text");
  if (!text) throw LocFileError(fileName + ": <Text> tag not found");
  const std::vector<engine::XmlNode> lines = text.Children("Line");
  auto& strings = S().strings;
  const auto& tags = S().languageTags;
  // Walked backwards because the first stored text wins: within one file the last line with a
  // given key prevails. If two lines share the key "ok" with texts "A" and then "B" for one tag,
  // "B" is stored first and "A" is passed over.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    // A throw here leaves the lines stored so far in the table; ImportTables clears them.
    if (!line->HasAttribute("text")) throw LocFileError(fileName + ": a <Line> has no text attribute");
    const std::string key = line->Attribute("text");
    // Creates the entry even when no child has a known tag. HasString(key) is then true, and
    // GetString answers with the key.
    Localizator::Texts& texts = strings[key];
    for (const engine::XmlNode& child : line->Children()) {
      const auto tag = tags.find(child.Name());
      // A tag absent from the base file's list is passed over without an error.
      if (tag == tags.end()) continue;
      if (texts.count(tag->second)) continue;  // first stored wins
      // Of several children with one tag, the last counts.
      std::string value = line->LastChild(child.Name()).Text();
      // An empty text is stored as the key, so it counts as present: a lookup shows the key and
      // does not go on to another language.
      texts.emplace(tag->second, value.empty() ? key : std::move(value));
    }
  }
}

// What a bracketed key may hold: letters, digits, "_" and white space, as Unicode has them.
bool IsKeyCodePoint(UChar32 c) { return c == '_' || u_isalpha(c) || u_isdigit(c) || u_isUWhiteSpace(c); }

}  // namespace

engine::Event<>& Localizator::onInitedEvent() { return S().onInited; }

// ------------------------------------------------------------------------------- Init

void Localizator::Init() {
  if (engine::Application::IsEditor() && IsEditorDebug()) {
    const std::string name = engine::Prefs::GetString(DebugLanguageEntry, "English");
    // A name that cannot be converted leaves DebugLanguage as it was. LoadDefaultLanguage runs
    // afterwards and may still replace it.
    if (const auto language = engine::SystemLanguageFromName(name)) {
      DebugLanguage = *language;
      Log("DebugLanguage is " + Name(DebugLanguage));
    } else {
      LogError("Cant set debug language");
    }
  }
  LoadDefaultLanguage();
  ImportTables();
  // Set before the event, so that a subscriber calling GetString does not start Init again.
  isInited = true;
  onInitedEvent().Raise();
}

// Takes the device language when the configured tokens include it, else English when they do, else
// the first valid token. With tokens "DE" and "EN", a German device gets German and a French one
// gets English. Init imports the tables whatever the outcome here.
void Localizator::LoadDefaultLanguage() {
  try {
    // The throw leads to the catch below, which sets the default to Unknown; the tokens must
    // therefore be read before the first lookup.
    if (!QBConfigsParser::QBAppConfigInside::_loaded)
      throw std::runtime_error("the language tokens of app_config.json are not read yet");
    const std::vector<std::string>& tokens = QBConfigsParser::QBAppConfigInside::availableLanguages;
    Log("available_tokens (app_config.txt): " + GetArrayString(tokens));

    std::vector<SystemLanguage> converted;
    std::vector<std::string> names;
    for (const std::string& token : tokens) {
      const SystemLanguage language = ConvertLanguage(token);
      // One bad token is logged and dropped; the others still count.
      if (language == SystemLanguage::Unknown) {
        LogError("Language token " + token + " is invalid!");
        continue;
      }
      converted.push_back(language);
      names.push_back(Name(language));
    }
    Log("Languages converted: " + GetArrayString(names));
    // Returns before `languages` is assigned, so that list keeps its earlier content.
    if (converted.empty()) {
      defaultLanguage = SystemLanguage::Unknown;
      DefLangLoaded = false;
      return;
    }

    const SystemLanguage device = engine::Application::GetSystemLanguage();
    Log("Real SystemLanguage is " + Name(device));
    const SystemLanguage safe = SafeConvertLanguage(device);
    Log("Safe SystemLanguage is " + Name(safe));

    languages = converted;
    bool matched = false;
    // Tokens such as "US" and "GB" both convert to English, so the list may hold duplicates. Going
    // on after a match only sets the same values again.
    for (SystemLanguage language : languages) {
      if (language != safe) continue;
      defaultLanguage = language;
      Log("Default Language is " + Name(defaultLanguage));
      DefLangLoaded = true;
      matched = true;
    }
    if (!matched) {
      Log("Default Language not loaded;");
      defaultLanguage = GetInconsistentDefualtLanguage(languages);
      Log(defaultLanguage == SystemLanguage::English ? "Inconsistent: Can set English"
                                                     : "Inconsistent: Can't set English, get first");
      // Replaces the language Init read from the preferences, so in the editor GetString(key) now
      // answers in this default.
      DebugLanguage = defaultLanguage;
      Log("Inconsistent: DefaultLanguage is " + Name(defaultLanguage));
      DefLangLoaded = true;
    }
  } catch (const std::exception& e) {
    defaultLanguage = SystemLanguage::Unknown;
    DefLangLoaded = false;
    LogError("Can't load default language!");
    LogError(e.what());
  }
}

void Localizator::ImportTables() {
  // Starts from an empty table; texts kept from an earlier import would win over the newly read
  // ones.
  InitStringsHard();
  try {
    const auto base = engine::Resources::LoadText(basic_filename);
    if (!base) throw LocFileError(std::string(basic_filename) + ": the text resource is missing");
    const engine::XmlDocument document = ParseFile(basic_filename, *base);
    if (const engine::XmlNode body = LastBody(document)) {
      ReadLanguages(body, basic_filename);
      ReadLines(body, basic_filename);
    } else {
      LogError("<body> tag in loc file could not found!");
    }
  } catch (const std::exception& e) {
    // A half-read base file is dropped whole, and the extra files are not tried.
    InitStringsHard();
    LogError(std::string("Can't load loc file! (") + e.what() + ")");
    return;
  }

  for (const std::string& fileName : ext_filenames) {
    try {
      const auto asset = engine::Resources::LoadText(fileName);
      // Extra files are optional: a missing one is skipped without a message.
      if (!asset) continue;
      const engine::XmlDocument document = ParseFile(fileName, *asset);
      if (const engine::XmlNode body = LastBody(document)) ReadLines(body, fileName);
      else LogError("<body> tag in user_loc file could not found!");
    } catch (const LocParseError& e) {
      // Not XML at all: nothing of it was read, so the texts already held stay.
      LogError(std::string("Can't load loc file! (") + e.what() + ")");
    } catch (const std::exception& e) {
      // Clears the base texts too, not just those of this file, and the remaining extra files are
      // not read.
      InitStringsHard();
      LogError(std::string("Can't load loc file! (") + e.what() + ")");
      return;
    }
  }
}

// A later import assigns into the same table object, so the reference stays valid while the
// entries behind it are replaced.
const Localizator::Table& Localizator::GetStrings() { return S().strings; }
void Localizator::InitStringsHard() { S().strings = Table(); }

// ---------------------------------------------------------------------------- Lookups

std::string Localizator::GetString(const std::string& key) {
  if (!isInited) Init();
  // Chinese variants become plain Chinese first, then a language without a token in
  // LanguageKeyCompare becomes English. A Polish device therefore looks up English.
  SystemLanguage language = CheckLang(SafeConvertLanguage(engine::Application::GetSystemLanguage()));
  // Kept: every lookup replaces the default settled by Init.
  defaultLanguage = language;
  // Comes after defaultLanguage is set, so in the editor the device's language is still the second
  // choice when the debug language has no text.
  if (engine::Application::IsEditor()) language = DebugLanguage;
  return GetString(key, language);
}

std::string Localizator::GetString(const std::string& key, SystemLanguage language) {
  if (!isInited) Init();
  const auto found = S().strings.find(key);
  if (found == S().strings.end()) {
    // The message is also the return value, so a missing key shows up where the text would have
    // been.
    const std::string text =
        "String '" + key + "' not found (dl: " + (DefLangLoaded ? "True" : "False") + ")";
    LogError(text);
    return text;
  }
  const Texts& texts = found->second;
  // Asked for Japanese with German as the default, this tries Japanese, German, then English. A
  // language that appears twice only costs a repeated lookup.
  for (SystemLanguage wanted : {language, defaultLanguage, SystemLanguage::English}) {
    if (const auto text = texts.find(wanted); text != texts.end()) return text->second;
  }
  return key;
}

// Replaces each [key] by its text and copies the rest unchanged. For "Hi [name]!" the bracket is
// at byte 3 and the key ends at 8: "Hi " is copied, the text of "name" is added, and the tail from
// byte 9 is "!". The inserted text is not scanned for keys.
std::string Localizator::Localize(const std::string& source) {
  std::string result;
  result.reserve(source.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
  const int32_t length = static_cast<int32_t>(source.size());
  int32_t copied = 0;  // bytes of `source` already in `result`
  int32_t i = 0;
  while (i < length) {
    if (bytes[i] != '[') {
      UChar32 c;
      // Steps over a whole UTF-8 code point; an ill-formed byte yields a negative value but still
      // moves i on, so the loop ends.
      U8_NEXT(bytes, i, length, c);
      continue;
    }
    // A key runs from after the "[" to the first code point that cannot be part of one.
    int32_t end = i + 1;
    while (end < length) {
      // Decoded through a second index, so `end` stays on the code point that stopped the key and
      // can be compared with "]".
      int32_t next = end;
      UChar32 c;
      U8_NEXT(bytes, next, length, c);
      if (c < 0 || !IsKeyCodePoint(c)) break;
      end = next;
    }
    if (end < length && bytes[end] == ']') {
      result.append(source, static_cast<size_t>(copied), static_cast<size_t>(i - copied));
      // An unknown key puts GetString's not-found message into the result.
      result += GetString(source.substr(static_cast<size_t>(i + 1), static_cast<size_t>(end - i - 1)));
      i = end + 1;
      copied = i;
    } else {
      // `copied` is left alone, so the skipped bracket goes out later as plain text. In "[a[b]"
      // the second "[" stops the first key at byte 2, the scan resumes there, and only [b] is
      // replaced.
      i = end;  // what stopped the key may open the next one
    }
  }
  // Adds what follows the last replaced key, or the whole source when there was none.
  result.append(source, static_cast<size_t>(copied), std::string::npos);
  return result;
}

// Does not start Init, so the answer is false for a key until the tables have been imported.
bool Localizator::HasString(const std::string& key) { return S().strings.count(key) > 0; }

bool Localizator::HasString(const std::string& key, SystemLanguage language) {
  // Looks at the exact language only, without the fallbacks GetString uses.
  const auto found = S().strings.find(key);
  return found != S().strings.end() && found->second.count(language) > 0;
}

// -------------------------------------------------------------------------- Languages

SystemLanguage Localizator::CheckLang(SystemLanguage language) {
  for (const auto& [token, known] : LanguageKeyCompare)
    if (known == language) return language;
  return SystemLanguage::English;
}

SystemLanguage Localizator::SafeConvertLanguage(SystemLanguage language) {
  // The token map knows only plain Chinese, so either variant would otherwise match no configured
  // language.
  if (language == SystemLanguage::ChineseSimplified || language == SystemLanguage::ChineseTraditional)
    return SystemLanguage::Chinese;
  return language;
}

bool Localizator::IsEastLanguage(SystemLanguage language) {
  return language == SystemLanguage::Chinese || language == SystemLanguage::Japanese ||
         language == SystemLanguage::Korean;
}

SystemLanguage Localizator::ConvertLanguage(const std::string& token) {
  const auto found = LanguageKeyCompare.find(token);
  return found == LanguageKeyCompare.end() ? SystemLanguage::Unknown : found->second;
}

SystemLanguage Localizator::GetInconsistentDefualtLanguage(const std::vector<SystemLanguage>& list) {
  // English is preferred wherever it stands in the list; {German, French} gives German.
  if (std::find(list.begin(), list.end(), SystemLanguage::English) != list.end()) return SystemLanguage::English;
  return list.empty() ? SystemLanguage::Unknown : list.front();
}

// Takes system language names, not the tokens of LanguageKeyCompare. A single name sets only the
// default. A list separated by ";" also replaces `languages`: "German;French" gives French on a
// French device and German on a Japanese one.
void Localizator::SetLanguages(const std::string& s) {
  try {
    auto parse = [](const std::string& name) {
      const auto language = engine::SystemLanguageFromName(name);
      if (!language) throw std::invalid_argument(name);
      return *language;
    };
    if (s.find(';') == std::string::npos) {
      defaultLanguage = parse(s);
      return;
    }
    defaultLanguage = SystemLanguage::Unknown;
    languages.clear();
    const SystemLanguage safe = SafeConvertLanguage(engine::Application::GetSystemLanguage());
    bool matched = false;
    size_t start = 0;
    while (true) {
      const size_t stop = s.find(';', start);
      const SystemLanguage language = parse(s.substr(start, stop == std::string::npos ? stop : stop - start));
      languages.push_back(language);
      // The loop goes on after a match, so the rest of the list is stored too and a bad name
      // further on still fails the call.
      if (language == safe) {
        defaultLanguage = language;
        DefLangLoaded = true;
        matched = true;
      }
      if (stop == std::string::npos) break;
      start = stop + 1;
    }
    if (!matched) {
      // The loop has stored at least one language by now, so front() has an element.
      defaultLanguage = languages.front();
      DefLangLoaded = true;
    }
  } catch (const std::exception&) {
    // When a name in a list fails, `languages` keeps the ones parsed before it.
    defaultLanguage = SystemLanguage::Unknown;
    DefLangLoaded = false;
    LogError("Can't parse languages string!");
  }
}

// --------------------------------------------------------------------- Editor debugging

void Localizator::SetEditorDebug(bool state) {
  Log(std::string("Editor Debug Set State: ") + (state ? "True" : "False"));
  // Only stored here; Init reads it when it picks the debug language, so a change after Init does
  // not alter the current one.
  engine::Prefs::SetInt(EditorDebugEntry, state ? 1 : 0);
}

// Counts as on when nothing is stored; a stored number other than 1 means off.
bool Localizator::IsEditorDebug() { return engine::Prefs::GetInt(EditorDebugEntry, 1) == 1; }

// ------------------------------------------------------------------------ Text helpers

std::string Localizator::GetArrayString(const std::vector<std::string>& array) {
  std::string out;
  // The separator follows the last element too: "EN" and "DE" give "EN; DE; ".
  for (const std::string& element : array) out += element + "; ";
  return out;
}

std::string Localizator::WriteArray(const std::vector<std::string>& array) {
  std::string out = "[";
  for (const std::string& element : array) out += "\"" + element + "\"; ";
  return out + "]";
}

void Localizator::WriteArrayToLog(const std::string& prefix, const std::vector<std::string>& array) {
  if (!DebugMode) return;
  // Goes straight to the engine's log, so each line carries the caller's prefix and not kPrefix;
  // hence the DebugMode test above.
  for (const std::string& element : array) engine::Debug::Log(prefix + " " + element);
}

}  // namespace Localization
