// The word lists: the language chosen at first run, the word lookup and its line rules,
// the order of a language change, and the two followers (GetLocalization, FontSizeAdjuster).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/FontSizeAdjuster.h"
#include "core/GetLocalization.h"
#include "core/LocalizationController.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using engine::Application;
using engine::Object;
using engine::Prefs;
using engine::SystemLanguage;
using Localization::Language;
using Localization::LocalizationController;
using testsupport::LogCapture;

// Each list: line 2 holds a backslash-n, line 3 ends in a carriage return, and the text
// ends in a line feed, so line 6 is the empty last word.
std::string List(const std::string& tag, const std::string& one) {
  // Six real line feeds split the text into seven words, ids 0 to 6. The doubled backslash puts
  // the two characters backslash and n into word 2, which the lookup has to turn into a line
  // break. The tag marks words 0, 2, 3 and 5 as belonging to one list, and word 1 differs by
  // language through the second argument.
  return "{0} " + tag + "\n" + one + "\ntwo\\nlines " + tag + "\ncarriage " + tag + "\r\nfour\nfive " + tag + "\n";
}

// No controller is created here, so each test decides what settles the language: StartController,
// a direct SetLanguage, or the first GetWord with nothing set.
class LocalizationTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteLists();
    // Lists are looked up below this root by a name without extension, so Localization/EN reads
    // Resources/Localization/EN.txt.
    engine::Resources::SetRoot(dir / "Resources");
    log.Attach();
  }
  void WriteLists() {
    dir.Put("Resources/Localization/EN.txt", List("EN", "one"));
    dir.Put("Resources/Localization/RU.txt", List("RU", "один"));
    dir.Put("Resources/Localization/DE.txt", List("DE", "eins"));
    dir.Put("Resources/Localization/FR.txt", List("FR", "un"));
  }
  // The override fields are filled in after AddComponent and before the frame, so the controller
  // must read them at its first run and not on being added.
  LocalizationController* StartController(bool overrideLanguage = false, Language overrideTo = Language::EN) {
    auto* c = Object::Create("LocalizationController")->AddComponent<LocalizationController>();
    c->overrideLanguage = overrideLanguage;
    c->overrideTo = overrideTo;
    // The choice of language happens in this frame; on return the language, the word list and the
    // stored value are ready to check.
    Frames(1);
    return c;
  }

  // Also holds prefs.sqlite in the tests that reopen the preferences.
  testsupport::ScratchDir dir;
  testsupport::LogCapture log;
};

// ---- The choice at first run ------------------------------------------------------------

struct ChoiceCase {
  const char* what;
  SystemLanguage device;
  // Empty means that nothing is stored, which is not the same as 0: a stored 0 names English and
  // beats the device.
  std::optional<int> storedInt;
  const char* storedText;  // a stored value of the wrong type
  bool editor;
  // Takes effect only together with editor; outside the editor the row expects the stored value or
  // the device to decide.
  bool overrideOn;
  Language overrideTo;
  Language expected;
  bool warns;
};

// An override counts only in the editor, then a stored number that names a language, then the
// device, and English when the device's language has no list. With 7 stored on a Russian device, 7
// names no language, so a warning is logged and the result is Russian.
TEST_F(LocalizationTest, TheFirstRunChoosesByOverrideThenStoredThenDevice) {
  // Stored numbers are Language values: 0 is EN, 1 RU, 2 DE and 3 FR.
  const ChoiceCase cases[] = {
      {"German device, first run", SystemLanguage::German, {}, nullptr, false, false, Language::EN, Language::DE, false},
      {"Russian device, first run", SystemLanguage::Russian, {}, nullptr, false, false, Language::EN, Language::RU, false},
      {"French device, first run", SystemLanguage::French, {}, nullptr, false, false, Language::EN, Language::FR, false},
      {"Spanish device gets English", SystemLanguage::Spanish, {}, nullptr, false, false, Language::EN, Language::EN, false},
      {"Italian device gets English", SystemLanguage::Italian, {}, nullptr, false, false, Language::EN, Language::EN, false},
      {"stored beats the device", SystemLanguage::French, 2, nullptr, false, false, Language::EN, Language::DE, false},
      {"stored 0 is a choice too", SystemLanguage::Russian, 0, nullptr, false, false, Language::EN, Language::EN, false},
      {"stored 7 falls back to the device", SystemLanguage::Russian, 7, nullptr, false, false, Language::EN, Language::RU, true},
      {"stored -1 falls back", SystemLanguage::German, -1, nullptr, false, false, Language::EN, Language::DE, true},
      {"a stored text falls back", SystemLanguage::German, {}, "2", false, false, Language::EN, Language::DE, true},
      {"override in the editor", SystemLanguage::French, 2, nullptr, true, true, Language::RU, Language::RU, false},
      {"override outside the editor is ignored", SystemLanguage::French, {}, nullptr, false, true, Language::RU,
       Language::FR, false},
      {"editor without override keeps the stored", SystemLanguage::German, 3, nullptr, true, false, Language::RU,
       Language::FR, false},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row stores its choice, so the preferences must not survive into the next one: the
    // Russian first run would otherwise find the 2 left by the German row and choose German.
    engine::World::Reset();
    engine::Resources::SetRoot(dir / "Resources");
    log.Attach();
    log.Clear();
    Application::SetSystemLanguage(c.device);
    Application::SetIsEditor(c.editor);
    // Must be stored before StartController, since the controller consults the preferences at its
    // first run.
    if (c.storedInt) Prefs::SetInt(LocalizationController::languagePrefsKey, *c.storedInt);
    if (c.storedText) Prefs::SetString(LocalizationController::languagePrefsKey, c.storedText);

    StartController(c.overrideOn, c.overrideTo);
    EXPECT_EQ(LocalizationController::language(), c.expected);
    // The choice is written back even when it came from the device or the override. The fallback
    // -1 is no language's number, so a missing value cannot pass as English.
    EXPECT_EQ(Prefs::GetInt(LocalizationController::languagePrefsKey, -1), static_cast<int>(c.expected));
    // Word 0 ends in the list's tag, such as {0} DE, which proves that the list loaded belongs to
    // the chosen language.
    EXPECT_EQ(LocalizationController::GetWord(0), std::string("{0} ") + Localization::LanguageName(c.expected));
    // Compared in both directions: a usable or absent stored value must also stay silent.
    EXPECT_EQ(LogCapture::Contains(log.warnings, "names no language"), c.warns);
  }
}

TEST_F(LocalizationTest, TheStoredChoiceOutlivesARestartOnAnotherDevice) {
  const std::string prefs = dir / "prefs.sqlite";
  Prefs::Open(prefs);
  Application::SetSystemLanguage(SystemLanguage::German);
  StartController();
  Prefs::Close();  // the app's quit saves

  engine::World::Reset();
  engine::Resources::SetRoot(dir / "Resources");
  Prefs::Open(prefs);
  // The device now differs from the stored choice, so German can only come from the file; a first
  // run here would choose French.
  Application::SetSystemLanguage(SystemLanguage::French);
  StartController();
  EXPECT_EQ(LocalizationController::language(), Language::DE);
  EXPECT_EQ(LocalizationController::GetWord(1), "eins");
}

TEST_F(LocalizationTest, SettingTheLanguageStoresWithoutASave) {
  const std::string prefs = dir / "prefs.sqlite";
  Prefs::Open(prefs);
  // Works without a controller object in the scene.
  LocalizationController::SetLanguage(Language::FR);
  // The value can be read back at once, before anything has reached the file.
  EXPECT_EQ(Prefs::GetInt(LocalizationController::languagePrefsKey, -1), 3);
  engine::World::Reset();  // killed: what was not saved is gone
  Prefs::Open(prefs);
  EXPECT_FALSE(Prefs::HasKey(LocalizationController::languagePrefsKey));
}

// ---- Words --------------------------------------------------------------------------------

TEST_F(LocalizationTest, WordsFollowTheLineRules) {
  // Nothing is loaded until a word is asked for.
  EXPECT_TRUE(LocalizationController::arrays().empty());
  // Only the line feed separates words, so word 3 keeps its carriage return. Ids 7, -1 and 1000
  // lie outside the list and read as empty, just like the real but empty word 6; the size check
  // below tells the two apart.
  struct {
    int id;
    const char* word;
  } cases[] = {
      {0, "{0} EN"},          {1, "one"},  {2, "two\nlines EN"}, {3, "carriage EN\r"},
      {5, "five EN"},         {6, ""},  // the list ends in a line feed: an empty last word
      {7, ""},                {-1, ""}, {1000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(LocalizationController::GetWord(c.id), c.word);
  }
  // The first lookup loaded the English list and left the language as it was.
  EXPECT_EQ(LocalizationController::language(), Language::EN);
  ASSERT_EQ(LocalizationController::arrays().size(), 7u);
  // The line break is written back into the list.
  EXPECT_EQ(LocalizationController::arrays()[2], "two\nlines EN");
}

// Asking for a word with a language reads that language's list under the same line rules, without
// switching the language or replacing the loaded words.
TEST_F(LocalizationTest, AWordOfAnotherListLeavesTheCurrentOneAlone) {
  EXPECT_EQ(LocalizationController::GetWord(5), "five EN");
  EXPECT_EQ(LocalizationController::GetWord(5, Language::RU), "five RU");
  EXPECT_EQ(LocalizationController::GetWord(2, Language::RU), "two\nlines RU");
  EXPECT_EQ(LocalizationController::GetWord(9, Language::RU), "");
  EXPECT_EQ(LocalizationController::GetWord(5), "five EN");
  EXPECT_EQ(LocalizationController::language(), Language::EN);
  EXPECT_EQ(LocalizationController::arrays()[1], "one");
}

TEST_F(LocalizationTest, ASubscriberSeesTheNewWordsAndTheOldLanguage) {
  // Starting from Russian keeps the old language distinct from both the default English and the
  // new German.
  LocalizationController::SetLanguage(Language::RU);
  struct Seen {
    Language argument, current;
    std::string word;
  };
  std::vector<Seen> seen;
  auto* owner = Object::Create("Listener");
  LocalizationController::LanguageChange().Add(owner, owner, [&](Language l) {
    seen.push_back({l, LocalizationController::language(), LocalizationController::GetWord(1)});
  });
  // The new list is loaded first, then the event is raised, and only then does the current
  // language change. A subscriber must therefore use its argument, as language() still gives the
  // old value.
  LocalizationController::SetLanguage(Language::DE);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].argument, Language::DE);
  EXPECT_EQ(seen[0].current, Language::RU);
  EXPECT_EQ(seen[0].word, "eins");
  EXPECT_EQ(LocalizationController::language(), Language::DE);
  EXPECT_EQ(Prefs::GetInt(LocalizationController::languagePrefsKey), 2);
}

TEST_F(LocalizationTest, AMissingListIsLoggedAndReadsEmpty) {
  // Removed before any lookup, so the French list has never been loaded when SetLanguage asks for
  // it.
  std::filesystem::remove(dir / "Resources/Localization/FR.txt");
  LocalizationController::SetLanguage(Language::FR);
  EXPECT_TRUE(LogCapture::Contains(log.errors, "\"Localization/FR\" is missing"));
  EXPECT_EQ(LocalizationController::GetWord(0), "");
  // The change goes through despite the missing list.
  EXPECT_EQ(LocalizationController::language(), Language::FR);
}

// ---- Followers ------------------------------------------------------------------------------

struct Label {
  // Both pointers belong to the created object, not to Label, and must not be used once that
  // object is destroyed.
  engine::Text* text;
  Localization::GetLocalization* word;
};

// Runs no frame, so the caller sees the placeholder text until the component's first run, and the
// options are in place by then.
Label MakeLabel(int id, bool toUpper = false, bool valueOnly = false) {
  auto* o = Object::Create("Label");
  auto* text = o->AddComponent<engine::Text>();
  text->SetText("unset");
  auto* word = o->AddComponent<Localization::GetLocalization>();
  word->LocalizationId = id;
  word->toUpper = toUpper;
  word->valueOnly = valueOnly;
  return {text, word};
}

TEST_F(LocalizationTest, ALabelShowsItsWordAndFollowsEveryChange) {
  LocalizationController::SetLanguage(Language::RU);
  Label plain = MakeLabel(1);
  Label upper = MakeLabel(1, true);
  Label quiet = MakeLabel(5, false, true);
  Label twoLines = MakeLabel(2);
  EXPECT_EQ(plain.text->text(), "unset");  // shown at the first run
  Frames(1);
  EXPECT_EQ(plain.text->text(), "один");
  EXPECT_EQ(upper.text->text(), "ОДИН");  // Cyrillic upper case, whatever the locale
  // With valueOnly the word goes into the component's own text field and the visible Text is left
  // alone.
  EXPECT_EQ(quiet.text->text(), "unset");
  EXPECT_EQ(quiet.word->text, "five RU");
  EXPECT_EQ(twoLines.text->text(), "two\nlines RU");

  // No frame follows: the labels are updated within SetLanguage, through the event.
  LocalizationController::SetLanguage(Language::FR);
  EXPECT_EQ(plain.text->text(), "un");
  EXPECT_EQ(upper.text->text(), "UN");
  EXPECT_EQ(quiet.word->text, "five FR");
  EXPECT_EQ(quiet.text->text(), "unset");

  // Destroyed, it leaves the event.
  const size_t before = LocalizationController::LanguageChange().Count();
  Object::Destroy(&plain.word->gameObject());
  Frames(1);
  // Compared with the earlier count, so the check does not depend on how many other subscribers
  // there are.
  EXPECT_EQ(LocalizationController::LanguageChange().Count(), before - 1);
  LocalizationController::SetLanguage(Language::DE);
  EXPECT_EQ(upper.text->text(), "EINS");
}

TEST_F(LocalizationTest, UpperCaseKeepsAccentsAndSharpS) {
  // Written before German is first loaded, so these two lines are what SetLanguage reads.
  dir.Put("Resources/Localization/DE.txt", "Straße\nélan\n");
  LocalizationController::SetLanguage(Language::DE);
  Label sharp = MakeLabel(0, true);
  Label accent = MakeLabel(1, true);
  Frames(1);
  // One letter becomes two here, so upper case can lengthen a word and cannot be done letter by
  // letter in place.
  EXPECT_EQ(sharp.text->text(), "STRASSE");
  EXPECT_EQ(accent.text->text(), "ÉLAN");
}

TEST_F(LocalizationTest, AFontSizeFollowsTheLanguageOnlyWhileEnabled) {
  LocalizationController::SetLanguage(Language::RU);
  auto* o = Object::Create("Label");
  auto* text = o->AddComponent<engine::Text>();
  // 11 is not among the sizes below, so a later 20 must have come from the adjuster.
  text->fontSize = 11;
  auto* sizes = o->AddComponent<Localization::FontSizeAdjuster>();
  // Indexed by Language value: EN 10, RU 20, DE 30, FR 40.
  sizes->fontSizes = {10, 20, 30, 40};
  Frames(1);
  EXPECT_EQ(text->fontSize, 20);
  LocalizationController::SetLanguage(Language::DE);
  EXPECT_EQ(text->fontSize, 30);
  sizes->SetEnabled(false);
  LocalizationController::SetLanguage(Language::FR);
  // French would give 40; the disabled adjuster keeps the German 30.
  EXPECT_EQ(text->fontSize, 30);
  sizes->SetEnabled(true);
  LocalizationController::SetLanguage(Language::EN);
  EXPECT_EQ(text->fontSize, 10);

  // A language without an entry leaves the size as it is.
  sizes->fontSizes = {10, 20};
  // French has index 3 and the list now holds two entries, so the English 10 stays.
  LocalizationController::SetLanguage(Language::FR);
  EXPECT_EQ(text->fontSize, 10);
}

}  // namespace
