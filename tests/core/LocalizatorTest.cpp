// The XML string table: import precedence, faults, hostile files, language tokens,
// lookups and Localize.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Localizator.h"
#include "core/QBConfigHolders.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "support/LoopbackServer.h"

namespace {

using engine::LogType;
using engine::SystemLanguage;
using Localization::Localizator;
using QBConfigsParser::QBAppConfigInside;

// Checks how Localizator builds its string table from up to three XML files, settles a default
// language from the configuration's tokens and the device, and answers lookups from both. A test
// writes its files below a temporary asset root and sets tokens and device, then calls Init or
// lets the first lookup load the table, and finally reads the static state and the captured log.
// That state is shared by the whole process, so SetUp restores five known tokens. The
// parameterised suites derive from this fixture and take one case struct per row.
class LocalizatorTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    assets_.Use();
    SetTokens({"EN", "DE", "ES", "FR", "RU"});
  }

  // Fills the configuration directly instead of reading a file. The loaded flag goes with the
  // list, because Init reports the tokens as not read yet when the configuration is unloaded.
  static void SetTokens(std::vector<std::string> tokens) {
    QBAppConfigInside::availableLanguages = std::move(tokens);
    QBAppConfigInside::_loaded = true;
  }
  // Writes Resources/<name>.xml.
  void Put(const std::string& name, const std::string& xml) {
    // Binary mode writes the bytes exactly as given, which the byte offsets in the expected errors
    // rely on. The temporary stream is closed at the end of the statement, so the file is complete
    // before Init reads it.
    std::ofstream(assets_.Root() / "Resources" / (name + ".xml"), std::ios::binary) << xml;
  }
  // Copies the fixture table (loc, user_loc, fake_update_loc).
  void UseFixtureTable() {
    // copy_file fails when the target exists, so call this once per test and not after Put has
    // written one of the three names.
    for (const char* name : {"loc", "user_loc", "fake_update_loc"})
      std::filesystem::copy_file(std::filesystem::path(GL_TEST_FIXTURES) / "loc" / (std::string(name) + ".xml"),
                                 assets_.Root() / "Resources" / (std::string(name) + ".xml"));
  }
  // Reads the table directly, without GetString's fallbacks and without its effect on the default
  // language. An unknown key and a known key with no text in that language both give nullopt.
  static std::optional<std::string> Text(const std::string& key, SystemLanguage language) {
    const auto& table = Localizator::GetStrings();
    const auto entry = table.find(key);
    if (entry == table.end()) return std::nullopt;
    const auto text = entry->second.find(language);
    if (text == entry->second.end()) return std::nullopt;
    return text->second;
  }
  // Errors alone, so that a case can compare the complete list without the ordinary lines that
  // Init logs.
  std::vector<std::string> Errors() { return Log().Of(LogType::Error); }

  coretest::TempAssets assets_;
};

// A base file with the five languages around the given lines.
std::string Base(const std::string& lines) {
  // The given lines start at byte 168 of the file. After them, the 19 bytes of a Line start tag
  // with a one-letter key and an EN tag put the text at 187, so in "a &nbsp; b" the entity is
  // reported at offset 189. A change to this header shifts the offsets in the expected errors.
  return R"(<?xml version="1.0" encoding="utf-8"?>
<body><Languages><English tag="EN"/><German tag="DE"/><Spanish tag="ES"/><French tag="FR"/><Russian tag="RU"/></Languages>
<Text>)" + lines + "</Text></body>";
}
// Declares no languages, because the tags come from the base file. The lines start at byte 12, so
// the text of a first line with a one-letter key starts at 31.
std::string Extension(const std::string& lines) { return "<body><Text>" + lines + "</Text></body>"; }

// ---- Import -------------------------------------------------------------------------

struct Expect {
  std::string key;
  SystemLanguage language;
  std::optional<std::string> text;  // nullopt: no text for that language
};
struct ImportCase {
  // Also becomes part of the test's name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  const char* name;
  // An empty optional means that the file is not written. A missing loc is an error that leaves
  // the table empty, while a missing extension passes silently.
  std::optional<std::string> loc, userLoc, fakeUpdateLoc;
  // Lists only the pairs worth checking; the key count catches additional keys. A key can be
  // present without any text: with no body in the base file no tag is known, yet the line in
  // user_loc still creates k, so one key is counted and its English text is nullopt.
  std::vector<Expect> expected;
  size_t keys;                      // how many keys the table holds
  std::vector<std::string> errors;  // every error line, exactly
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failure would print the struct as raw bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, because LocalizatorTest already brings in ::testing::Test and
// TestWithParam would bring it in a second time.
class LocalizatorImport : public LocalizatorTest, public ::testing::WithParamInterface<ImportCase> {};

// Files are written before Init, which reads loc, then user_loc, then fake_update_loc. Afterwards
// the table, the key count and the complete error list are compared.
TEST_P(LocalizatorImport, BuildsTheTableByItsPrecedence) {
  const ImportCase& c = GetParam();
  if (c.loc) Put("loc", *c.loc);
  if (c.userLoc) Put("user_loc", *c.userLoc);
  if (c.fakeUpdateLoc) Put("fake_update_loc", *c.fakeUpdateLoc);
  Localizator::Init();

  // Holds for the failing rows too: Init counts as done even when a fault in the base file leaves
  // the table empty.
  EXPECT_TRUE(Localizator::isInited);
  EXPECT_EQ(Localizator::GetStrings().size(), c.keys);
  for (const Expect& e : c.expected)
    EXPECT_EQ(Text(e.key, e.language), e.text) << e.key << " in " << engine::SystemLanguageName(e.language);
  EXPECT_EQ(Errors(), c.errors);
}

// These name languages, not tags. Which tag stands for a language is declared in the base file;
// one row gives Russian the tag R.
const SystemLanguage EN = SystemLanguage::English;
const SystemLanguage RU = SystemLanguage::Russian;
const SystemLanguage DE = SystemLanguage::German;

// Within a file a later text for the same key and language wins, while across files the earlier
// file wins, language by language. So k takes English from loc, Russian from user_loc and German
// from fake_update_loc. A parse fault in loc empties the whole table, whereas one in an extension
// loses that extension alone. Cutting the base file to 200 bytes ends it just after the closing
// Line tag, so the error points at byte 199, the last one kept.
INSTANTIATE_TEST_SUITE_P(
    Files, LocalizatorImport,
    ::testing::Values(
        ImportCase{"DuplicateLinesLaterWinsEarlierFills",
                   Base(R"(<Line text="k"><EN>early</EN><RU>рано</RU></Line><Line text="k"><EN>late</EN></Line>)"),
                   {}, {},
                   {{"k", EN, "late"}, {"k", RU, "рано"}},
                   1, {}},
        ImportCase{"BaseWinsOverUserLocWhichAddsWhatIsMissing",
                   Base(R"(<Line text="k"><EN>base</EN></Line>)"),
                   Extension(R"(<Line text="k"><EN>user</EN><RU>юзер</RU></Line><Line text="u"><EN>user only</EN></Line>)"),
                   Extension(R"(<Line text="k"><DE>update</DE></Line><Line text="u"><EN>update</EN></Line>)"),
                   {{"k", EN, "base"}, {"k", RU, "юзер"}, {"k", DE, "update"}, {"u", EN, "user only"}},
                   2, {}},
        ImportCase{"TwoChildrenWithOneTagTheLastCounts",
                   Base(R"(<Line text="k"><EN>first</EN><RU>один</RU><EN>second</EN></Line>)"), {}, {},
                   {{"k", EN, "second"}, {"k", RU, "один"}},
                   1, {}},
        ImportCase{"EmptyTextStoresTheKey",
                   Base(R"(<Line text="greeting"><EN></EN><RU/><DE>   </DE></Line>)"), {}, {},
                   {{"greeting", EN, "greeting"}, {"greeting", RU, "greeting"}, {"greeting", DE, "greeting"}},
                   1, {}},
        ImportCase{"UnknownTagsAreSkippedAndTheExtensionsLanguagesIgnored",
                   Base(R"(<Line text="k"><XX>none</XX><EN>en</EN></Line>)"),
                   R"(<body><Languages><Russian tag="XX"/></Languages><Text><Line text="k"><XX>still none</XX></Line></Text></body>)",
                   {},
                   {{"k", EN, "en"}, {"k", RU, std::nullopt}},
                   1, {}},
        ImportCase{"TheLastBodyAnywhere",
                   R"(<root><body><Languages><English tag="EN"/></Languages><Text><Line text="first"><EN>1</EN></Line></Text></body>
                      <wrap><body><Languages><Russian tag="R"/></Languages><Text><Line text="second"><R>2</R></Line></Text></body></wrap></root>)",
                   {}, {},
                   {{"second", RU, "2"}, {"first", EN, std::nullopt}},
                   1, {}},
        ImportCase{"TheLastLanguagesAndTextUnderTheBody",
                   R"(<body><Languages><English tag="A"/></Languages><Text><Line text="old"><A>x</A></Line></Text>
                      <Languages><English tag="B"/></Languages><Text><Line text="new"><A>a</A><B>b</B></Line></Text></body>)",
                   {}, {},
                   {{"new", EN, "b"}},
                   1, {}},
        ImportCase{"NoBodyInTheBaseFile",
                   R"(<root><Text><Line text="k"><EN>x</EN></Line></Text></root>)",
                   Extension(R"(<Line text="k"><EN>user</EN></Line>)"), {},
                   {{"k", EN, std::nullopt}},
                   1, {"Localizator: <body> tag in loc file could not found!"}},
        ImportCase{"NoBodyInAnExtensionFile",
                   Base(R"(<Line text="k"><EN>x</EN></Line>)"), R"(<root/>)", R"(<root/>)",
                   {{"k", EN, "x"}},
                   1,
                   {"Localizator: <body> tag in user_loc file could not found!",
                    "Localizator: <body> tag in user_loc file could not found!"}},
        ImportCase{"BaseFileMissing", {}, Extension(R"(<Line text="k"><EN>x</EN></Line>)"), {},
                   {},
                   0, {"Localizator: Can't load loc file! (loc: the text resource is missing)"}},
        ImportCase{"LanguagesChildNamingNoLanguageEmptiesTheTable",
                   R"(<body><Languages><English tag="EN"/><Englsh tag="EG"/></Languages><Text><Line text="k"><EN>x</EN></Line></Text></body>)",
                   {}, {},
                   {},
                   0, {"Localizator: Can't load loc file! (loc: <Englsh> names no system language)"}},
        ImportCase{"NoTextElementEmptiesTheTable",
                   R"(<body><Languages><English tag="EN"/></Languages></body>)", {}, {},
                   {},
                   0, {"Localizator: Can't load loc file! (loc: <Text> tag not found)"}},
        ImportCase{"TruncatedBaseFileEmptiesTheTable",
                   Base(R"(<Line text="k"><EN>x</EN></Line>)").substr(0, 200), {}, {},
                   {},
                   0, {"Localizator: Can't load loc file! (loc: Start-end tags mismatch at offset 199)"}},
        ImportCase{"TruncatedUserLocIsSkippedAlone",
                   Base(R"(<Line text="k"><EN>base</EN></Line>)"),
                   R"(<body><Text><Line text="u"><EN>lost</EN></Line>)",
                   Extension(R"(<Line text="f"><EN>update</EN></Line>)"),
                   {{"k", EN, "base"}, {"f", EN, "update"}},
                   2, {"Localizator: Can't load loc file! (user_loc: Start-end tags mismatch at offset 46)"}},
        ImportCase{"ReferencesAreExpanded",
                   Base(R"(<Line text="fish &amp; chips"><EN>&#x41;&#66;&lt;&#x1F600;&apos;</EN><RU>&quot;😀&quot;</RU></Line>)"),
                   {}, {},
                   {{"fish & chips", EN, "AB<😀'"}, {"fish & chips", RU, "\"😀\""}},
                   1, {}},
        // Texts the app draws hold valid UTF-8 of XML characters only: an undeclared entity
        // was kept as written, "&#0;" cut the text, a surrogate or a stray byte was kept.
        ImportCase{"AnUndeclaredEntityEmptiesTheTable",
                   Base(R"(<Line text="k"><EN>a &nbsp; b</EN></Line>)"), {}, {},
                   {},
                   0, {"Localizator: Can't load loc file! (loc: undeclared entity &nbsp; at offset 189)"}},
        ImportCase{"ANulReferenceEmptiesTheTable",
                   Base(R"(<Line text="k"><EN>before&#0;after</EN></Line>)"), {}, {},
                   {},
                   0, {"Localizator: Can't load loc file! (loc: the reference &#0; is not an XML character at offset 193)"}},
        ImportCase{"ASurrogateSkipsTheExtensionAlone",
                   Base(R"(<Line text="k"><EN>base</EN></Line>)"),
                   Extension(R"(<Line text="u"><EN>&#xD800;</EN></Line>)"),
                   Extension(R"(<Line text="f"><EN>update</EN></Line>)"),
                   {{"k", EN, "base"}, {"f", EN, "update"}, {"u", EN, std::nullopt}},
                   2, {"Localizator: Can't load loc file! (user_loc: the reference &#xD800; is not an XML character at offset 31)"}},
        ImportCase{"ABadByteInAKeySkipsTheExtensionAlone",
                   Base(R"(<Line text="k"><EN>base</EN></Line>)"), {},
                   Extension("<Line text=\"k\xff\"><EN>x</EN></Line>"),
                   {{"k", EN, "base"}},
                   1, {"Localizator: Can't load loc file! (fake_update_loc: in attribute text: malformed UTF-8 at offset 13)"}}),
    [](const ::testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

TEST_F(LocalizatorTest, ANormalInitWritesTheseLinesInThisOrder) {
  // XX stands for no language, so the run shows an invalid token being reported and dropped while
  // the others go on.
  SetTokens({"EN", "RU", "XX"});
  engine::Application::SetSystemLanguage(SystemLanguage::Russian);
  // The fixture files load without errors, so the list below can be the complete log of one Init.
  UseFixtureTable();
  Localizator::Init();
  std::vector<std::string> lines;
  // The level is put in front of the text, so a line logged at the wrong level fails as well.
  for (const auto& l : Log().lines) lines.push_back(std::string(engine::LogTypeName(l.type)) + " " + l.text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Log Localizator: available_tokens (app_config.txt): EN; RU; XX; ",
                       "Error Localizator: Language token XX is invalid!",
                       "Log Localizator: Languages converted: English; Russian; ",
                       "Log Localizator: Real SystemLanguage is Russian",
                       "Log Localizator: Safe SystemLanguage is Russian",
                       "Log Localizator: Default Language is Russian",
                   }));
}

TEST_F(LocalizatorTest, InitRaisesItsEventEveryTimeAndReloads) {
  Put("loc", Base(R"(<Line text="k"><EN>one</EN></Line>)"));
  int raised = 0;
  // Subscribed before the first Init, so both calls are counted.
  Localizator::onInitedEvent().Add(engine::Event<>::Fn([&] { ++raised; }));
  Localizator::Init();
  EXPECT_EQ(Text("k", EN), "one");
  // Empties the table without raising the event, which is why two Init calls give a count of
  // exactly 2.
  Localizator::InitStringsHard();
  // HasString looks at the table as it stands and does not load it, unlike GetString.
  EXPECT_FALSE(Localizator::HasString("k"));
  Localizator::Init();
  EXPECT_EQ(Text("k", EN), "one");
  EXPECT_EQ(raised, 2);
}

// ---- Hostile files --------------------------------------------------------------------

TEST_F(LocalizatorTest, AnExternalEntityIsNeverRead) {
  // The file exists and is readable, so a parser that followed the entity would succeed and put
  // the marker into the text of k.
  const auto marker = assets_.Root() / "secret.txt";
  std::ofstream(marker) << "MARKER-5d1c";
  Put("loc", R"(<?xml version="1.0"?>
<!DOCTYPE body [ <!ENTITY leak SYSTEM "file://)" + marker.string() + R"("> ]>
<body><Languages><English tag="EN"/></Languages><Text><Line text="k"><EN>&leak;</EN></Line></Text></body>)");
  Localizator::Init();
  // The reference names an entity the file cannot declare here: the file is refused.
  EXPECT_FALSE(Localizator::HasString("k"));
  // Only the start is compared, because the offset that follows depends on the length of the
  // temporary path inside the document.
  EXPECT_TRUE(Log().HasStarting(LogType::Error, "Localizator: Can't load loc file! (loc: undeclared entity &leak;"));
}

TEST_F(LocalizatorTest, AnExternalDocumentTypeIsNeverFetched) {
  gltest::LoopbackServer server;
  server.On("GET", "/evil.dtd", [](const gltest::RecordedRequest&) {
    gltest::Reply reply;
    // Had this been fetched, leak would be declared and the reference would expand, so k would be
    // in the table.
    reply.body = R"(<!ENTITY leak "MARKER-from-the-server">)";
    return reply;
  });
  server.Start();
  Put("loc", R"(<?xml version="1.0"?>
<!DOCTYPE body SYSTEM ")" + server.Url("/evil.dtd") + R"(">
<body><Languages><English tag="EN"/></Languages><Text><Line text="k"><EN>a &leak; b</EN></Line></Text></body>)");
  Localizator::Init();
  server.Stop();
  // Checked separately from the error: a parser could fetch the document type, ignore it, and
  // still report the entity as undeclared.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(Localizator::HasString("k"));
  EXPECT_TRUE(Log().HasStarting(LogType::Error, "Localizator: Can't load loc file! (loc: undeclared entity &leak;"));
}

TEST_F(LocalizatorTest, NestedEntitiesAreNotExpanded) {
  std::string doctype = "<!DOCTYPE body [ <!ENTITY e0 \"laugh\">";
  // Each entity holds ten references to the one before: e1 stands for 10 laughs, e2 for 100, and
  // e9 for 1,000,000,000, or about 5 GB at five bytes each.
  for (int i = 1; i <= 9; ++i) {
    doctype += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) doctype += "&e" + std::to_string(i - 1) + ";";
    doctype += "\">";
  }
  doctype += "]>";
  Put("loc", "<?xml version=\"1.0\"?>" + doctype +
                 R"(<body><Languages><English tag="EN"/></Languages><Text><Line text="k"><EN>&e9;</EN></Line></Text></body>)");
  Localizator::Init();
  // Ten to the ninth laughs would be gigabytes: the declarations are never read, so the
  // reference is to an undeclared entity and the file is refused, nothing expanded.
  EXPECT_FALSE(Localizator::HasString("k"));
  // The fault is in the base file, so the whole table stays empty, not just the line with the
  // reference.
  EXPECT_TRUE(Localizator::GetStrings().empty());
  EXPECT_TRUE(Log().HasStarting(LogType::Error, "Localizator: Can't load loc file! (loc: undeclared entity &e9;"));
}

// ---- Languages from the tokens ---------------------------------------------------------

struct TokenCase {
  const char* name;
  // In configuration order, which matters when neither the device's language nor English is among
  // them: the first valid one becomes the default.
  std::vector<std::string> tokens;
  SystemLanguage device;
  // Unknown goes together with expectedLoaded false, when no token yields a language.
  SystemLanguage expectedDefault;
  bool expectedLoaded;
  std::vector<std::string> expectedLines;  // each must be logged (any level)
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class LocalizatorTokens : public LocalizatorTest, public ::testing::WithParamInterface<TokenCase> {};

// The device's language is the default if the tokens include it, otherwise English if they do,
// otherwise the first language converted. A Japanese device with DE and FR matches neither of the
// first two steps and ends with German.
TEST_P(LocalizatorTokens, SettleTheDefaultLanguage) {
  const TokenCase& c = GetParam();
  SetTokens(c.tokens);
  engine::Application::SetSystemLanguage(c.device);
  // A valid file without lines, so no fault of the table mixes with the messages about languages.
  Put("loc", Base(""));
  Localizator::Init();
  EXPECT_EQ(Localizator::defaultLanguage, c.expectedDefault);
  EXPECT_EQ(Localizator::DefLangLoaded, c.expectedLoaded);
  // Each line must appear exactly once, so a message repeated within one Init fails too.
  for (const std::string& line : c.expectedLines) EXPECT_EQ(Log().Count(line), 1u) << line;
}

// Tokens are case-sensitive, so en is as invalid as XX. A Traditional Chinese device is first
// reduced to Chinese and then matches ZH, and the log shows both the real and the safe language.
INSTANTIATE_TEST_SUITE_P(
    Devices, LocalizatorTokens,
    ::testing::Values(
        TokenCase{"RussianDevice", {"EN", "RU", "XX"}, SystemLanguage::Russian, SystemLanguage::Russian, true,
                  {"Localizator: Language token XX is invalid!", "Localizator: Default Language is Russian"}},
        TokenCase{"SpanishDevice", {"EN", "RU", "XX"}, SystemLanguage::Spanish, SystemLanguage::English, true,
                  {"Localizator: Language token XX is invalid!", "Localizator: Default Language not loaded;",
                   "Localizator: Inconsistent: Can set English",
                   "Localizator: Inconsistent: DefaultLanguage is English"}},
        TokenCase{"JapaneseDevice", {"DE", "FR"}, SystemLanguage::Japanese, SystemLanguage::German, true,
                  {"Localizator: Inconsistent: Can't set English, get first",
                   "Localizator: Inconsistent: DefaultLanguage is German"}},
        TokenCase{"TraditionalChineseDevice", {"ZH"}, SystemLanguage::ChineseTraditional, SystemLanguage::Chinese,
                  true,
                  {"Localizator: Real SystemLanguage is ChineseTraditional",
                   "Localizator: Safe SystemLanguage is Chinese", "Localizator: Default Language is Chinese"}},
        TokenCase{"OnlyInvalidTokens", {"XX", "en"}, SystemLanguage::English, SystemLanguage::Unknown, false,
                  {"Localizator: Language token XX is invalid!", "Localizator: Language token en is invalid!",
                   "Localizator: Languages converted: "}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST_F(LocalizatorTest, AConfigurationNotYetReadLeavesTheDefaultUnknownWithTwoErrors) {
  // Undoes what SetUp did: the list is emptied and the loaded flag cleared, as before the
  // configuration has been read.
  QBAppConfigInside::availableLanguages.clear();
  QBAppConfigInside::_loaded = false;
  Put("loc", Base(R"(<Line text="k"><EN>x</EN></Line>)"));
  Localizator::Init();
  EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::Unknown);
  EXPECT_FALSE(Localizator::DefLangLoaded);
  // An exact list, so the table's own loading must not add an error of its own.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Localizator: Can't load default language!",
                                                "Localizator: the language tokens of app_config.json are not read yet"}));
  // The line with the available tokens is left out entirely rather than logged with an empty list.
  EXPECT_FALSE(Log().HasStarting(LogType::Log, "Localizator: available_tokens"));
  EXPECT_TRUE(Localizator::HasString("k"));  // the table loads all the same
}

TEST_F(LocalizatorTest, TheNotFoundTextSaysWhetherADefaultWasSettled) {
  // Has no lines, so each key asked for below is missing from the table.
  Put("loc", Base(""));
  Localizator::Init();
  // The text is returned to the caller and also logged as an error with the class prefix. The dl
  // part shows whether a default language has been settled.
  EXPECT_EQ(Localizator::GetString("nope", EN), "String 'nope' not found (dl: True)");
  EXPECT_TRUE(Log().Has(LogType::Error, "Localizator: String 'nope' not found (dl: True)"));

  // With no valid token the second Init must clear the flag that the first one set, otherwise the
  // text would still say True.
  SetTokens({"XX"});
  Localizator::Init();
  EXPECT_EQ(Localizator::GetString("nope"), "String 'nope' not found (dl: False)");
}

// ---- Lookups ---------------------------------------------------------------------------

TEST_F(LocalizatorTest, GetStringFallsBackToTheDefaultThenEnglishThenTheKey) {
  UseFixtureTable();
  // Set before the first lookup; with no Init call here, that lookup both loads the table and
  // takes its default from the device.
  engine::Application::SetSystemLanguage(SystemLanguage::Russian);
  EXPECT_EQ(Localizator::GetString("visited"), "Посещено");  // the first lookup loads the table
  EXPECT_EQ(Localizator::GetString("visited", SystemLanguage::German), "Besucht");
  EXPECT_EQ(Localizator::GetString("visited", SystemLanguage::Spanish), "Visitado");  // from user_loc
  EXPECT_EQ(Localizator::GetString("wanted", SystemLanguage::French), "Souhaité");    // from fake_update_loc
  // There is no Japanese text for this key, so the default language is tried next.
  EXPECT_EQ(Localizator::GetString("wanted", SystemLanguage::Japanese), "Хочу");      // the default, Russian
  // Neither Japanese nor Russian has a text here, which leaves English as the last language tried.
  EXPECT_EQ(Localizator::GetString("update_only", SystemLanguage::Japanese), "From the update");  // English
  // A key that is in the table but has no usable text comes back as itself; only a key absent from
  // the table gives the not found text.
  EXPECT_EQ(Localizator::GetString("german_only", SystemLanguage::French), "german_only");  // no fallback holds it
}

// Init picks the default from the tokens, but each GetString takes it again from the device,
// without regard to the tokens. The default read after a lookup can therefore differ from the one
// Init settled.
TEST_F(LocalizatorTest, EveryGetStringReplacesTheDefaultLanguage) {
  UseFixtureTable();
  SetTokens({"EN", "RU"});
  engine::Application::SetSystemLanguage(SystemLanguage::Italian);
  Localizator::Init();
  EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::English);
  EXPECT_EQ(Localizator::GetString("visited"), "Visited");  // Italian has no text; English
  // Italian is not among the tokens EN and RU, yet it replaces the English that Init had settled.
  EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::Italian);
  engine::Application::SetSystemLanguage(SystemLanguage::Hindi);  // outside the token table
  // Called only for its effect on the default: Hindi is not a supported language, so English takes
  // its place.
  Localizator::GetString("visited");
  EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::English);
}

TEST_F(LocalizatorTest, TheEditorShowsTheStoredDebugLanguageOnlyInTheEditor) {
  UseFixtureTable();
  // Stored before Init, which is what reads it; outside the editor it must have no effect on the
  // log or the lookups.
  engine::Prefs::SetString(Localizator::DebugLanguageEntry, "German");
  Localizator::Init();
  EXPECT_FALSE(Log().HasStarting(LogType::Log, "Localizator: DebugLanguage"));
  EXPECT_EQ(Localizator::GetString("visited"), "Visited");

  engine::Application::SetIsEditor(true);
  // The stored language is read during Init, so switching to the editor needs another one before
  // lookups use German.
  Localizator::Init();
  EXPECT_TRUE(Log().Has(LogType::Log, "Localizator: DebugLanguage is German"));
  EXPECT_EQ(Localizator::GetString("visited"), "Besucht");

  Localizator::SetEditorDebug(false);
  EXPECT_TRUE(Log().Has(LogType::Log, "Localizator: Editor Debug Set State: False"));
  // The switch is kept in the preferences as a number, 0 for off.
  EXPECT_EQ(engine::Prefs::GetInt(Localizator::EditorDebugEntry), 0);
  engine::Prefs::SetString(Localizator::DebugLanguageEntry, "Klingon");
  Localizator::Init();
  // While debugging is off the stored name is not even examined, so Klingon causes no error yet.
  EXPECT_FALSE(Log().Has(LogType::Error, "Localizator: Cant set debug language"));
  Localizator::SetEditorDebug(true);
  Localizator::Init();
  EXPECT_TRUE(Log().Has(LogType::Error, "Localizator: Cant set debug language"));
  // A name that cannot be parsed leaves the previous debug language in place.
  EXPECT_EQ(Localizator::DebugLanguage, SystemLanguage::German);
}

// ---- Localize --------------------------------------------------------------------------

struct LocalizeCase {
  const char* name;
  SystemLanguage device;
  // Brackets mark the keys; everything outside them must come through unchanged.
  std::string source;
  std::string expected;
};

void PrintTo(const LocalizeCase& c, std::ostream* os) { *os << c.name; }

class LocalizatorLocalize : public LocalizatorTest, public ::testing::WithParamInterface<LocalizeCase> {};

// No Init is called, so the table is loaded in the course of Localize itself. The device is set
// beforehand because it decides which language replaces the keys.
TEST_P(LocalizatorLocalize, ReplacesEachBracketedKeyOnce) {
  UseFixtureTable();
  engine::Application::SetSystemLanguage(GetParam().device);
  EXPECT_EQ(Localizator::Localize(GetParam().source), GetParam().expected);
}

// An opening bracket inside a key starts the key anew: in [a[visited] the first [a is copied as
// plain text and visited is looked up, giving [aVisited. A hyphen or the end of the text means
// there is no key. Empty brackets do count as one, so the not found text for an empty key is
// inserted. Inserted text is not searched again, so brackets within a translation stay.
INSTANTIATE_TEST_SUITE_P(
    Texts, LocalizatorLocalize,
    ::testing::Values(
        LocalizeCase{"NoBrackets", SystemLanguage::English, "plain text, no keys", "plain text, no keys"},
        LocalizeCase{"LongerAndShorterTexts", SystemLanguage::English, "<[a]> and <[long_key_name]>!",
                     "<A much longer text> and <x>!"},
        LocalizeCase{"LongerAndShorterTextsInRussian", SystemLanguage::Russian, "[a] — [long_key_name].",
                     "Гораздо более длинный текст — ы."},
        LocalizeCase{"EmptyBrackets", SystemLanguage::English, "x[]y", "xString '' not found (dl: True)y"},
        LocalizeCase{"AnOpenBracketInsideAKey", SystemLanguage::English, "[a[visited]", "[aVisited"},
        LocalizeCase{"APunctuationMarkEndsNoKey", SystemLanguage::English, "[a-b] stays", "[a-b] stays"},
        LocalizeCase{"ATranslationHoldingAKeyIsNotRescanned", SystemLanguage::English, "[nested] [visited]",
                     "holds [visited] inside Visited"},
        LocalizeCase{"CyrillicKeyAndText", SystemLanguage::Russian, "«[привет]», [visited] [countries]",
                     "«привет», Посещено стран"},
        LocalizeCase{"WhiteSpaceInAKey", SystemLanguage::Russian, "[two words]", "ключ с пробелом"},
        LocalizeCase{"UnclosedBracketAtTheEnd", SystemLanguage::English, "[visited] [a", "Visited [a"}),
    [](const ::testing::TestParamInfo<LocalizeCase>& info) { return std::string(info.param.name); });

// ---- Small operations --------------------------------------------------------------------

TEST_F(LocalizatorTest, SetLanguagesReadsOneNameOrAList) {
  // Matters only for the lists below; a single name is taken as the default whatever the device
  // is.
  engine::Application::SetSystemLanguage(SystemLanguage::Russian);
  Localizator::SetLanguages("German");
  EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::German);

  // Takes full language names separated by semicolons, not tokens. The device's Russian is among
  // them and wins over the English listed first.
  Localizator::SetLanguages("English;Russian;French");
  EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::Russian);
  EXPECT_TRUE(Localizator::DefLangLoaded);
  EXPECT_EQ(Localizator::languages.size(), 3u);

  // Neither Russian nor English is in the list, so the first entry is taken.
  Localizator::SetLanguages("French;German");
  EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::French);

  // The trailing semicolon leaves an empty last name, which makes the whole string invalid: the
  // default falls to Unknown instead of staying French.
  Localizator::SetLanguages("French;");
  EXPECT_EQ(Localizator::defaultLanguage, SystemLanguage::Unknown);
  EXPECT_FALSE(Localizator::DefLangLoaded);
  EXPECT_TRUE(Log().Has(LogType::Error, "Localizator: Can't parse languages string!"));
}

TEST_F(LocalizatorTest, LanguageHelpers) {
  // CheckLang returns a supported language unchanged and gives English for any of the unsupported
  // ones tried here.
  EXPECT_EQ(Localizator::CheckLang(SystemLanguage::Korean), SystemLanguage::Korean);
  EXPECT_EQ(Localizator::CheckLang(SystemLanguage::Hindi), SystemLanguage::English);
  EXPECT_EQ(Localizator::CheckLang(SystemLanguage::ChineseSimplified), SystemLanguage::English);
  // Reduces the Chinese variant to plain Chinese. It has to come before CheckLang, which would
  // turn the unconverted variant into English.
  EXPECT_EQ(Localizator::SafeConvertLanguage(SystemLanguage::ChineseSimplified), SystemLanguage::Chinese);
  EXPECT_TRUE(Localizator::IsEastLanguage(SystemLanguage::Japanese));
  EXPECT_FALSE(Localizator::IsEastLanguage(SystemLanguage::Thai));
  // GB is accepted as a second token for English, but only in upper case.
  EXPECT_EQ(Localizator::ConvertLanguage("GB"), SystemLanguage::English);
  EXPECT_EQ(Localizator::ConvertLanguage("gb"), SystemLanguage::Unknown);
  // Each item is followed by a semicolon and a space, the last one included, so the closing
  // bracket comes after a separator.
  EXPECT_EQ(Localizator::WriteArray({"a", "b"}), "[\"a\"; \"b\"; ]");
  EXPECT_EQ(Localizator::GetArrayString({"a", "b"}), "a; b; ");
}

TEST_F(LocalizatorTest, TheShippedBaseFileDeclaresTheFiveLanguages) {
  // Uses the real base file for its Languages element only; nothing here depends on which lines it
  // holds.
  std::filesystem::copy_file(std::filesystem::path(GL_ASSETS_DIR) / "Resources" / "loc.xml",
                             assets_.Root() / "Resources" / "loc.xml");
  // The extension declares no tags, so its texts are kept only where the base file declares them.
  // A tag missing there would be skipped and the matching check below would get nullopt.
  Put("user_loc", Extension(R"(<Line text="k"><EN>en</EN><DE>de</DE><ES>es</ES><FR>fr</FR><RU>ru</RU></Line>)"));
  Localizator::Init();
  // Covers the shipped file parsing without a fault, and also the missing fake_update_loc, which
  // must not count as an error.
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Text("k", SystemLanguage::English), "en");
  EXPECT_EQ(Text("k", SystemLanguage::German), "de");
  EXPECT_EQ(Text("k", SystemLanguage::Spanish), "es");
  EXPECT_EQ(Text("k", SystemLanguage::French), "fr");
  EXPECT_EQ(Text("k", SystemLanguage::Russian), "ru");
}

}  // namespace
