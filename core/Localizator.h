// Localizator: the XML string table. Texts are keyed by a text key, with one text per
// system language, read from the XML text resources "loc" (the base file), "user_loc" and
// "fake_update_loc" (extensions, each optional).
//
// - Static state for the whole run: not loaded until the first Init, which any lookup
//   (and LocalizeUIText) triggers; each Init reloads. Nothing unloads it.
// - Languages: the build's tokens ("EN", "RU", ...) come from
//   QBAppConfigInside::availableLanguages (the "available_languages" of app_config.json).
//   Init settles defaultLanguage from them and the device language; a configuration not
//   yet read leaves defaultLanguage Unknown with two error lines.
// - Files: the last `body` element anywhere in the document is read. The base file's last
//   `Languages` child of `body` maps tags to languages: each of its children is named after
//   a system language ("English", "Russian", ...) and carries `tag`, the element name the
//   lines use for that language. The last `Text` child of `body` holds `Line` elements,
//   each with the key in its `text` attribute and one child per tag holding the text.
// - Precedence: a (key, language) pair is never overwritten, lines are read last to first,
//   and the files in the order base, "user_loc", "fake_update_loc": so the last line of a
//   key in a file wins, earlier lines only fill languages it lacks, and an extension file
//   only adds keys and languages that are missing. An empty text stands for the key.
// - Faults never reach the caller. A structural fault (base file missing, no `Languages`
//   or `Text` element, a `Languages` child naming no language, a `Languages` child
//   without `tag`, a `Line` without `text`) empties the whole table. A file that is not
//   well-formed XML is never read: the base file empties the table, a broken extension
//   file is skipped alone. Files are parsed from their bytes with no external entity or
//   document type processing, so nothing outside the resource is read; a file holding
//   a text that is not valid XML characters in UTF-8 (an undeclared entity, "&#0;", a
//   surrogate, a malformed byte) is not well-formed, so every text of the table is
//   valid UTF-8.
// - Every diagnostic line goes straight to the engine log, beginning "Localizator: ".
// - Inside the editor only: "debug_language" (a system language name) picks the language
//   every GetString(key) shows, while "localizator_editor_debug" is 1.
// - Main thread only. Statics::ResetAll empties the table and puts every field back.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/device/Device.h"
#include "engine/base/Event.h"

namespace Localization {

class Localizator {
 public:
  using SystemLanguage = engine::SystemLanguage;
  using Texts = std::map<SystemLanguage, std::string>;
  using Table = std::unordered_map<std::string, Texts>;

  // ---- Constants
  static constexpr const char* DebugLanguageEntry = "debug_language";       // editor preference
  static constexpr const char* EditorDebugEntry = "localizator_editor_debug";  // editor preference, 1 = on
  static constexpr const char* basic_filename = "loc";
  static const std::vector<std::string> ext_filenames;  // "user_loc", "fake_update_loc"
  // The build's tokens and the languages they stand for.
  static const std::map<std::string, SystemLanguage> LanguageKeyCompare;

  // ---- State
  static bool isInited;                      // the table is loaded
  static SystemLanguage DebugLanguage;       // the language shown inside the editor
  static std::vector<SystemLanguage> languages;  // the build's languages, in token order
  static SystemLanguage defaultLanguage;     // fallback of a lookup; English at start
  static bool DebugMode;                     // gates every diagnostic line; always on
  static bool DefLangLoaded;                 // a default language was settled from the tokens
  // Raised at the end of every Init; holds one empty handler from the start.
  static engine::Event<>& onInitedEvent();

  // ---- Loading
  // Settles the languages, imports the files, sets isInited, raises onInitedEvent.
  static void Init();
  static const Table& GetStrings();
  static void InitStringsHard();  // replaces the table by an empty one

  // ---- Lookups (each runs Init first while the table is not loaded)
  // The text in the device language (Chinese variants as Chinese, a language outside the
  // token table as English); that language also becomes defaultLanguage, on every call.
  // Inside the editor, DebugLanguage is looked up instead.
  static std::string GetString(const std::string& key);
  // The text in `language`, else in defaultLanguage, else in English, else the key itself.
  // A key not in the table: "String '<key>' not found (dl: True|False)", logged as an error.
  static std::string GetString(const std::string& key, SystemLanguage language);
  // `source` with every "[key]" (letters, digits, "_" and white space between the
  // brackets, none at all included) replaced by GetString(key). One scan over `source`:
  // a replacement is never scanned again.
  static std::string Localize(const std::string& source);
  static bool HasString(const std::string& key);
  static bool HasString(const std::string& key, SystemLanguage language);

  // ---- Languages
  static SystemLanguage CheckLang(SystemLanguage language);           // a token language, else English
  static SystemLanguage SafeConvertLanguage(SystemLanguage language);  // Chinese variants -> Chinese
  static bool IsEastLanguage(SystemLanguage language);                // Chinese, Japanese, Korean
  static SystemLanguage ConvertLanguage(const std::string& token);    // Unknown for no token
  // English when the list holds it, else its first language (Unknown for an empty list).
  static SystemLanguage GetInconsistentDefualtLanguage(const std::vector<SystemLanguage>& list);
  // A language name, or names separated by ";" (see the source for the rules).
  static void SetLanguages(const std::string& s);

  // ---- Editor debugging
  static void SetEditorDebug(bool state);  // logs and stores 1 or 0
  static bool IsEditorDebug();             // the stored value (default 1) is 1

  // ---- Text helpers
  static std::string GetArrayString(const std::vector<std::string>& array);  // "a; b; "
  static std::string WriteArray(const std::vector<std::string>& array);      // "["a"; "b"; ]"
  // One log line per element, "<prefix> <element>", while DebugMode is on.
  static void WriteArrayToLog(const std::string& prefix, const std::vector<std::string>& array);

 private:
  static void LoadDefaultLanguage();
  static void ImportTables();
};

}  // namespace Localization
