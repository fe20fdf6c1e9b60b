// The three configuration parsers: required keys with their exact messages, structural
// errors, optional keys with their defaults and warnings, locale independence, snapshots.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include "CoreTestSupport.h"
#include "core/QBParseJsonConfig.h"
#include "engine/device/Device.h"

namespace {

using engine::LogType;
using json = nlohmann::ordered_json;
using namespace QBConfigsParser;

using QBConfigParsersTest = coretest::CoreTest;

// Feeds the three configuration parsers altered copies of valid sample documents and checks the
// log lines, the quit request and the static holders they fill. A File value picks the sample, the
// parser and the loaded flag together, and a Mutation changes the JSON before it is dumped to text
// and parsed. The holders are static and shared by the tests, so most table loops reset the world
// before a row and attach a new log recorder after the reset.
enum class File { Project, Builds, AppConfig };

// Returns the document by value, so a row can change its copy without touching the sample the next
// row gets.
json Sample(File f) {
  switch (f) {
    case File::Project: return coretest::ProjectJson();
    case File::Builds: return coretest::BuildsJson();
    case File::AppConfig: return coretest::AppConfigJson();
  }
  // Reached for no named File value; it gives a null document so that every path returns
  // something.
  return {};
}
// The parse functions return void, so returning the call is legal and leaves the switch without a
// break. Exceptions pass through to the caller, which the tests of structural errors rely on.
void Parse(File f, const std::string& text) {
  switch (f) {
    case File::Project: return QBParseJsonConfig::parseProjectInfo(text);
    case File::Builds: return QBParseJsonConfig::parseBuildParams(text);
    case File::AppConfig: return QBParseJsonConfig::parseAppConfig(text);
  }
}
// The tests expect this flag to stay false after a reported error as well as after a throw, so it
// is what tells a complete holder from a half-filled one.
bool Loaded(File f) {
  switch (f) {
    case File::Project: return QBProjectInfoInside::_loaded;
    case File::Builds: return QBBuildParamsInside::_loaded;
    case File::AppConfig: return QBAppConfigInside::_loaded;
  }
  return false;
}

using Mutation = std::function<void(json&)>;
// Indexing by JSON pointer adds a missing object member or overwrites an existing one, so the same
// helper serves both. The path and the value are held by the closure, and the value is copied in
// on each call, so a mutation can be run again.
Mutation Set(const char* pointer, json value) {
  return [p = std::string(pointer), v = std::move(value)](json& j) { j[json::json_pointer(p)] = v; };
}
// Splits the path into parent and last key: "/project_info/banner_position/x" erases "x" from the
// object at "/project_info/banner_position". For "/kfg" the parent pointer is empty and means the
// whole document. The parent has to be an object, since erasing by key throws on other kinds.
Mutation Erase(const char* pointer) {
  return [p = std::string(pointer)](json& j) {
    const json::json_pointer ptr(p);
    j[ptr.parent_pointer()].erase(ptr.back());
  };
}
// Replaces the whole document. An empty text is no valid JSON and would throw in json::parse, so
// it becomes null here, and the loop over the fail cases turns null back into an empty text.
Mutation Text(const char* raw) {
  return [r = std::string(raw)](json& j) { j = json::parse(r.empty() ? "null" : r); };
}

// One row of the table below: the mutation is applied to a new sample of the file, and the parse
// of the result must log this line as its single error.
struct FailCase {
  File file;
  Mutation mutate;
  std::string line;  // the one error line, exactly
};

// Every required key, in file order: missing, empty and not allowed, with the exact line.
TEST_F(QBConfigParsersTest, EachRequiredKeyFailsWithItsMessageAndAQuit) {
  // Prefixes for errors below the outer key. Rows where project_info or build_params itself is
  // missing or of the wrong kind spell their line out, because there the name is followed by "
  // field" and not by a colon.
  const std::string P = "QBConfigParser: qb_project.txt: project_info: ";
  const std::string B = "QBConfigParser: qb_builds.txt: build_params: ";
  const std::string A = "In file app_config.json, key ";
  // The wrong-kind rows use an array where project_info must be an object, and an object where
  // build_params must be an array. An empty array for build_params is of the right kind and is not
  // listed here: it throws, as the next test shows.
  const FailCase cases[] = {
      {File::Project, Text(""), "QBConfigParser: qb_project.txt field parsing failed!"},
      {File::Project, Text("[1, 2]"), "QBConfigParser: qb_project.txt field parsing failed!"},
      {File::Project, Erase("/project_info"), "QBConfigParser: qb_project.txt: project_info field parsing failed!"},
      {File::Project, Set("/project_info", json::array()), "QBConfigParser: qb_project.txt: project_info field parsing failed!"},
      {File::Project, Set("/project_info/available_languages", "EN"), P + "available_languages field parsing failed!"},
      {File::Project, Erase("/project_info/banner_method"), P + "banner_method field parsing failed!"},
      {File::Project, Set("/project_info/banner_method", ""), P + "banner_method field is empty!"},
      {File::Project, Set("/project_info/banner_method", "None"), P + "banner_method field has invalid value!"},
      {File::Project, Set("/project_info/banner_position", "center"), P + "banner_position field parsing failed!"},
      {File::Project, Erase("/project_info/banner_position/x"), P + "banner_position: x field parsing failed!"},
      {File::Project, Set("/project_info/banner_position/x", ""), P + "banner_position: x field is empty!"},
      {File::Project, Set("/project_info/banner_position/x", "Left"), P + "banner_position: x field has invalid value!"},
      {File::Project, Erase("/project_info/banner_position/y"), P + "banner_position: y field parsing failed!"},
      {File::Project, Set("/project_info/banner_position/y", ""), P + "banner_position: y field is empty!"},
      {File::Project, Set("/project_info/banner_position/y", "left"), P + "banner_position: y field has invalid value!"},
      {File::Project, Erase("/project_info/orientation"), P + "orientation field parsing failed!"},
      {File::Project, Set("/project_info/orientation", ""), P + "orientation field is empty!"},
      {File::Project, Set("/project_info/orientation", "portrait"), P + "orientation field has invalid value!"},
      {File::Project, Erase("/project_info/resolutions"), P + "resolutions field parsing failed!"},

      {File::Builds, Text(""), "QBConfigParser: qb_builds.txt parsing failed!"},
      {File::Builds, Text("\"build\""), "QBConfigParser: qb_builds.txt parsing failed!"},
      {File::Builds, Erase("/build_params"), "QBConfigParser: qb_builds.txt: build_params field parsing failed!"},
      {File::Builds, Set("/build_params", json::object()), "QBConfigParser: qb_builds.txt: build_params field parsing failed!"},
      {File::Builds, Erase("/build_params/0/bundle"), B + "bundle field parsing failed!"},
      {File::Builds, Set("/build_params/0/bundle", ""), B + "bundle field is empty!"},
      {File::Builds, Erase("/build_params/0/innerID"), B + "innerID field parsing failed!"},
      {File::Builds, Set("/build_params/0/innerID", ""), B + "innerID field is empty!"},
      {File::Builds, Erase("/build_params/0/platform"), B + "platform field parsing failed!"},
      {File::Builds, Set("/build_params/0/platform", ""), B + "platform field is empty!"},
      {File::Builds, Set("/build_params/0/language", "EN"), B + "language field parsing failed!"},
      {File::Builds, Erase("/build_params/0/payment"), B + "payment field parsing failed!"},
      {File::Builds, Set("/build_params/0/payment", ""), B + "payment field is empty!"},
      {File::Builds, Erase("/build_params/0/build_type"), B + "build_type field parsing failed!"},
      {File::Builds, Set("/build_params/0/build_type", ""), B + "build_type field is empty!"},
      {File::Builds, Set("/build_params/0/build_type", "Release"), B + "build_type field has invalid value!"},

      {File::AppConfig, Text(""), A + "missing main_kfg_domain"},
      {File::AppConfig, Erase("/kfg"), A + "missing main_kfg_domain"},
      {File::AppConfig, Set("/kfg", "x"), A + "missing main_kfg_domain"},
      {File::AppConfig, Set("/kfg/main_kfg_domain", ""), A + "main_kfg_domain empty"},
      {File::AppConfig, Erase("/kfg/reserve_kfg_domain"), A + "missing reserve_kfg_domain"},
      {File::AppConfig, Set("/kfg/reserve_kfg_domain", ""), A + "reserve_kfg_domain empty"},
      {File::AppConfig, Erase("/build_params/build_type"), A + "missingbuild_type"},
      {File::AppConfig, Set("/build_params/build_type", ""), A + "build_type empty!"},
      {File::AppConfig, Erase("/build_params/inner_id"), A + "missing inner_id"},
      {File::AppConfig, Set("/build_params/inner_id", ""), A + "inner_id empty!"},
      {File::AppConfig, Erase("/build_params/available_languages"), A + "missing available_languages"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.line);
    // The reset comes before the recorder, because a world reset drops the subscribers of the log;
    // in the other order the recorder would see nothing.
    engine::World::Reset();
    coretest::LogCapture log;
    json j = Sample(c.file);
    c.mutate(j);
    // A null document stands for an empty file. Dumping it would give the four letters "null", so
    // the empty text is passed in its place.
    Parse(c.file, j.is_null() ? std::string() : j.dump());
    // Comparing whole vectors demands exactly one error line, so a parser that went on to report a
    // second key after the first failure would not pass.
    EXPECT_EQ(log.Of(LogType::Error), std::vector<std::string>{c.line});
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::QuitExitCode(), QBParseJsonConfig::kConfigErrorExitCode);
    EXPECT_FALSE(Loaded(c.file));
  }
}

// Errors without a message of their own leave the parser for the reading routine to report.
TEST_F(QBConfigParsersTest, StructuralErrorsThrow) {
  // These rows differ from the table above in their outcome: a number as banner_method, an empty
  // build_params list or a missing has_banner throws and has no log line of its own. Code that
  // calls the parsers must therefore expect exceptions as well as a quit request.
  const std::pair<File, Mutation> cases[] = {
      {File::Project, Set("/project_info/banner_method", 3)},
      {File::Project, Set("/project_info/banner_position/x", true)},
      {File::Builds, Set("/build_params/0/bundle", 5)},
      {File::Builds, Set("/build_params", json::array())},
      {File::Builds, Set("/build_params/0", "flat")},
      {File::Builds, Erase("/build_params/0/has_banner")},
      {File::Builds, Set("/build_params/0/has_banner", "true")},
  };
  for (const auto& [file, mutate] : cases) {
    json j = Sample(file);
    mutate(j);
    EXPECT_ANY_THROW(Parse(file, j.dump())) << j.dump();
    // The world is not reset between these rows, so the check also shows that no earlier row has
    // set the flag.
    EXPECT_FALSE(Loaded(file));
  }
  // Text that is not JSON throws in all three parsers, whereas an empty text gives a logged error
  // and a quit request.
  for (File f : {File::Project, File::Builds, File::AppConfig}) EXPECT_ANY_THROW(Parse(f, "{ not json"));
}

TEST_F(QBConfigParsersTest, ValidFilesFillTheHolders) {
  Parse(File::Project, Sample(File::Project).dump());
  Parse(File::Builds, Sample(File::Builds).dump());
  Parse(File::AppConfig, Sample(File::AppConfig).dump());
  // The samples must stay free of errors and warnings, since the other tests count the lines that
  // one change to a sample brings.
  EXPECT_TRUE(Log().Of(LogType::Error).empty());
  EXPECT_TRUE(Log().Of(LogType::Warning).empty());
  EXPECT_FALSE(engine::Application::IsQuitRequested());

  using P = QBProjectInfoInside;
  ASSERT_TRUE(P::_loaded);
  EXPECT_EQ(P::availableLanguages, (std::vector<std::string>{"EN", "DE", "ES", "FR", "RU"}));
  // An ASSERT and not an EXPECT: a shorter list must end the test before the next lines index
  // element 1.
  ASSERT_EQ(P::customQualitySettings.size(), 2u);
  EXPECT_EQ(P::customQualitySettings[1].ram, 4096);
  EXPECT_EQ(P::customQualitySettings[1].qualityLevel, 3);
  EXPECT_EQ(P::customQualitySettings[0].masterTextureLimit, 1);
  EXPECT_EQ(P::bannerMethod, "none");
  EXPECT_EQ(P::bannerPosition.x, "center");
  EXPECT_EQ(P::bannerPosition.y, "bottom");
  EXPECT_EQ(P::orientation, "p");
  EXPECT_EQ(P::resolutions, std::vector<std::string>{"1080x1920"});
  EXPECT_EQ(P::app_id, 11);
  EXPECT_EQ(P::balancer_app_id, 12);
  EXPECT_EQ(P::offers_app_id, 13);
  EXPECT_FLOAT_EQ(P::startScreenOpacity, 0.8f);
  // The two switches are kept as text in different spellings: this one in lower case,
  // customCodeDebug with a capital first letter. Code that compares them has to use the matching
  // form.
  EXPECT_EQ(P::enableQBLoggerConsole, "true");
  EXPECT_EQ(P::customCodeDebug, "False");
  EXPECT_EQ(P::interstitialDelay, 45);
  // Checked first because the list may be absent, and the next line dereferences it.
  ASSERT_TRUE(P::autoInterstitialScenes);
  EXPECT_EQ(*P::autoInterstitialScenes, std::vector<std::string>{"SceneMap"});

  using B = QBBuildParamsInside;
  ASSERT_TRUE(B::_loaded);
  EXPECT_EQ(B::bundle, "com.example.map");
  EXPECT_EQ(B::innerID, "map_desktop");
  EXPECT_EQ(B::platform, "linux");
  EXPECT_EQ(B::language, (std::vector<std::string>{"EN", "RU"}));
  EXPECT_EQ(B::payment, "direct");
  EXPECT_TRUE(B::hasBanner);
  EXPECT_EQ(B::build_type, "release");

  using A = QBAppConfigInside;
  ASSERT_TRUE(A::_loaded);
  EXPECT_EQ(A::main_kfg_domain, "http://127.0.0.1:1");
  EXPECT_EQ(A::reserve_kfg_domain, "http://127.0.0.1:2");
  EXPECT_EQ(A::build_type, "release");
  EXPECT_EQ(A::inner_id, "map_desktop");
  EXPECT_EQ(A::availableLanguages.size(), 5u);
}

TEST_F(QBConfigParsersTest, AdSettingsInsideProjectInfoAreNotFound) {
  json j = Sample(File::Project);
  json top = json::object();
  // Moves every top-level key except project_info into a separate object. The erase invalidates
  // the iterator and returns the one after the removed entry, so the loop steps forward by hand
  // only when it keeps an entry.
  for (auto it = j.begin(); it != j.end();)
    if (it.key() != "project_info") {
      top[it.key()] = it.value();
      it = j.erase(it);
    } else {
      ++it;
    }
  for (auto& [k, v] : top.items()) j["project_info"][k] = v;
  Parse(File::Project, j.dump());
  using P = QBProjectInfoInside;
  ASSERT_TRUE(P::_loaded);
  // The parser looks for these keys beside project_info, so the moved ones count as absent and
  // take their defaults: the opacity is 0.95 and not the sample's 0.8, the delay 60 and not 45.
  // Absence brings no warning, unlike an unusable value.
  EXPECT_FALSE(P::disableAutoInterstitial);
  EXPECT_FALSE(P::crossAd);
  EXPECT_TRUE(P::advertisingAtTheStart);
  EXPECT_FLOAT_EQ(P::startScreenOpacity, 0.95f);
  EXPECT_EQ(P::interstitialDelay, 60);
  EXPECT_FALSE(P::autoInterstitialScenes);
  EXPECT_FALSE(P::enableQBLoggerConsole);
  EXPECT_EQ(P::customCodeDebug, "");
  EXPECT_TRUE(P::debugModeForPlugins.empty());
  EXPECT_FALSE(P::eventConsole);
  EXPECT_EQ(P::app_id, 0);
  EXPECT_TRUE(Log().Of(LogType::Warning).empty());
}

// Optional values: what each kind of value gives, and whether it earns a warning.
TEST_F(QBConfigParsersTest, OptionalValuesTakeTheirDefaultWithAWarningWhenUnusable) {
  using P = QBProjectInfoInside;
  // The check is a function because the holder fields differ in type; it reads the static field
  // after the parse.
  struct Case {
    const char* key;
    json value;
    std::function<void()> check;
    bool warns;
  };
  // Whole numbers are taken from text too, with blanks around them allowed: "30" gives 30 and " 7
  // " gives 7. A fraction such as 12.5, a word, or 99999999999.0, which is whole but above
  // 2147483647, falls back to the default with a warning. An empty auto_interstitial_scenes list
  // is a value of its own and differs from an absent one.
  const Case cases[] = {
      {"cross_ad", true, [] { EXPECT_TRUE(P::crossAd); }, false},
      {"cross_ad", "true", [] { EXPECT_FALSE(P::crossAd); }, true},
      {"advertising_at_the_start", 0, [] { EXPECT_TRUE(P::advertisingAtTheStart); }, true},
      {"event-console", true, [] { EXPECT_TRUE(P::eventConsole); }, false},
      {"interstitial_delay", "30", [] { EXPECT_EQ(P::interstitialDelay, 30); }, false},
      {"interstitial_delay", 12.5, [] { EXPECT_EQ(P::interstitialDelay, 60); }, true},
      {"interstitial_delay", "soon", [] { EXPECT_EQ(P::interstitialDelay, 60); }, true},
      {"app_id", " 7 ", [] { EXPECT_EQ(P::app_id, 7); }, false},
      {"app_id", 99999999999.0, [] { EXPECT_EQ(P::app_id, 0); }, true},
      {"start_screen_opacity", "0.5", [] { EXPECT_FLOAT_EQ(P::startScreenOpacity, 0.5f); }, false},
      {"start_screen_opacity", "0,5", [] { EXPECT_FLOAT_EQ(P::startScreenOpacity, 0.95f); }, true},
      {"start_screen_opacity", nullptr, [] { EXPECT_FLOAT_EQ(P::startScreenOpacity, 0.95f); }, true},
      {"enable_qblogger_console", "false", [] { EXPECT_EQ(P::enableQBLoggerConsole, "false"); }, false},
      {"enable_qblogger_console", true, [] { EXPECT_EQ(P::enableQBLoggerConsole, "true"); }, false},
      {"enable_qblogger_console", "TRUE", [] { EXPECT_EQ(P::enableQBLoggerConsole, "true"); }, false},
      {"enable_qblogger_console", "yes", [] { EXPECT_FALSE(P::enableQBLoggerConsole); }, true},
      {"custom_code_debug", true, [] { EXPECT_EQ(P::customCodeDebug, "True"); }, false},
      {"custom_code_debug", "false", [] { EXPECT_EQ(P::customCodeDebug, "False"); }, false},
      {"custom_code_debug", 1, [] { EXPECT_EQ(P::customCodeDebug, ""); }, true},
      {"debug_mode_for_plugins", json::array({"EventTally", 5}),
       [] { EXPECT_EQ(P::debugModeForPlugins, (std::vector<std::string>{"EventTally", "5"})); }, false},
      {"debug_mode_for_plugins", "EventTally", [] { EXPECT_TRUE(P::debugModeForPlugins.empty()); }, true},
      {"auto_interstitial_scenes", json::array(),
       [] { ASSERT_TRUE(P::autoInterstitialScenes); EXPECT_TRUE(P::autoInterstitialScenes->empty()); }, false},
      {"auto_interstitial_scenes", "SceneMap", [] { EXPECT_FALSE(P::autoInterstitialScenes); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    engine::World::Reset();
    coretest::LogCapture log;
    json j = Sample(File::Project);
    // Set at the top level, beside project_info, where it replaces the sample's own value if there
    // is one.
    j[c.key] = c.value;
    Parse(File::Project, j.dump());
    ASSERT_TRUE(P::_loaded);
    c.check();
    const auto warnings = log.Of(LogType::Warning);
    if (c.warns) {
      ASSERT_EQ(warnings.size(), 1u);
      // Searching backwards from position 0 can match only at position 0, so this tests how the
      // line starts. The rest of the warning is left open.
      EXPECT_EQ(warnings[0].rfind(std::string("QBConfigParser: qb_project.txt: ") + c.key + " should be ", 0), 0u)
          << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty()) << (warnings.empty() ? "" : warnings[0]);
    }
    // An unusable optional value must not end the program; the parse goes on and the holder still
    // counts as loaded.
    EXPECT_FALSE(engine::Application::IsQuitRequested());
  }
}

TEST_F(QBConfigParsersTest, TheConsolePasswordIsATypableTextElseTheDefaultAndNeverLogged) {
  using P = QBProjectInfoInside;
  // The two texts show what the limit of 25 counts. The emoji text has only 13 characters but 26
  // UTF-16 units and is refused; the Cyrillic one has 50 bytes but 25 units and is accepted.
  // Counting characters or bytes would get one of them wrong.
  std::string emoji;
  for (int i = 0; i < 13; ++i) emoji += "\xF0\x9F\x94\x91";  // 13 keys: 26 UTF-16 units
  std::string cyrillic;
  for (int i = 0; i < 25; ++i) cyrillic += "\xD0\xAF";  // 25 units in 50 bytes
  struct Case {
    std::optional<json> value;  // nullopt: key absent
    std::string expected;
    bool warns;
  };
  const std::string fallback = P::DEFAULT_QBLOGGER_CONSOLE_PASSWORD;
  // The plain rows sit on both sides of the limit, with 25 letters accepted and 26 refused. An
  // absent key gives the default silently, while a present but unusable value, null included,
  // gives it with a warning.
  const Case cases[] = {
      {std::nullopt, fallback, false},
      {json("Open-Sesame-7"), "Open-Sesame-7", false},
      {json(std::string(25, 'k')), std::string(25, 'k'), false},
      {json(cyrillic), cyrillic, false},
      {json(std::string(26, 'k')), fallback, true},
      {json(emoji), fallback, true},
      {json(""), fallback, true},
      {json(12345), fallback, true},
      {json(nullptr), fallback, true},
      {json::array({"a"}), fallback, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value->dump() : "absent");
    engine::World::Reset();
    // Turns the trace lines on, so the search below covers them as well as the warnings.
    QBParseJsonConfig::printDebug = true;
    coretest::LogCapture log;
    json j = Sample(File::Project);
    if (c.value) j[P::QBLOGGER_CONSOLE_PASSWORD_KEY] = *c.value;
    Parse(File::Project, j.dump());
    ASSERT_TRUE(P::_loaded);
    EXPECT_EQ(P::qbLoggerConsolePassword, c.expected);
    const auto warnings = log.Of(LogType::Warning);
    if (c.warns) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0].rfind("QBConfigParser: qb_project.txt: qblogger_console_password should be a text of 1 to "
                                  "25 characters, ", 0), 0u) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty());
    }
    for (const auto& line : log.lines) {
      // An empty text is found in every line and would fail the check each time, so it is left
      // out, as are values that are not text.
      if (c.value && c.value->is_string() && !c.value->get<std::string>().empty()) {
        EXPECT_EQ(line.text.find(c.value->get<std::string>()), std::string::npos) << line.text;
      }
      // Searched for in each row, also where the default was not used.
      EXPECT_EQ(line.text.find(fallback), std::string::npos) << line.text;
    }
  }
  // The shipped file names none: the default applies.
  std::ifstream shipped(std::string(GL_ASSETS_DIR) + "/StreamingAssets/qb_project.txt");
  // Stops here when the file can't be opened, so the parse below does not fail on an unreadable
  // stream instead.
  ASSERT_TRUE(shipped);
  EXPECT_FALSE(json::parse(shipped).contains(P::QBLOGGER_CONSOLE_PASSWORD_KEY));
}

TEST_F(QBConfigParsersTest, QualityTiersReadEachMemberAsAWholeNumber) {
  json j = Sample(File::Project);
  // Three entries of falling quality: one with a number as text, one that is no object at all, and
  // one with a fraction.
  j["project_info"]["quality_settings"] = json::parse(R"([{"ram": "1024", "quality_level": 2}, 7, {"ram": 3.5}])");
  Parse(File::Project, j.dump());
  const auto& tiers = QBProjectInfoInside::customQualitySettings;
  // The bare 7 still takes a place in the list, with zeros for its members, so the later tiers
  // keep their positions.
  ASSERT_EQ(tiers.size(), 3u);
  EXPECT_EQ(tiers[0].ram, 1024);
  EXPECT_EQ(tiers[0].qualityLevel, 2);
  EXPECT_EQ(tiers[0].masterTextureLimit, 0);
  EXPECT_EQ(tiers[1].ram, 0);
  EXPECT_EQ(tiers[2].ram, 0);
  // Members that are simply missing read as 0 without a warning: the first tier has no texture
  // limit and the third no quality level, yet neither adds to the count.
  EXPECT_EQ(Log().Of(LogType::Warning).size(), 2u);  // the bare 7 and the 3.5
  EXPECT_TRUE(QBProjectInfoInside::_loaded);
}

TEST_F(QBConfigParsersTest, NumbersIgnoreTheLocale) {
  // Under such a locale the C library's number functions stop at the point and would read "0.8" as
  // 0, so the test fails if the parser depends on them. It is skipped where no such locale is
  // installed.
  coretest::CommaLocaleScope comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // The number and the text are both tried, because the JSON library reads the first while the
  // second is still a string when the parser gets it.
  for (json opacity : {json(0.8), json("0.8")}) {
    engine::World::Reset();
    json j = Sample(File::Project);
    j["start_screen_opacity"] = opacity;
    j["interstitial_delay"] = "1500";
    Parse(File::Project, j.dump());
    EXPECT_FLOAT_EQ(QBProjectInfoInside::startScreenOpacity, 0.8f) << opacity.dump();
    EXPECT_EQ(QBProjectInfoInside::interstitialDelay, 1500);
  }
}

TEST_F(QBConfigParsersTest, AppConfigTakesNumbersAsTextAndAnyBuildType) {
  json j = Sample(File::AppConfig);
  // A number is accepted and stored as its text, "5". The build type is not compared with a list
  // in this file, whereas the builds file refuses "Release".
  j["kfg"]["main_kfg_domain"] = 5;
  j["build_params"]["build_type"] = "nightly";
  Parse(File::AppConfig, j.dump());
  EXPECT_TRUE(QBAppConfigInside::_loaded);
  EXPECT_EQ(QBAppConfigInside::main_kfg_domain, "5");
  EXPECT_EQ(QBAppConfigInside::build_type, "nightly");
  EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(QBConfigParsersTest, ValuesBeforeTheFailingKeyStay) {
  json j = Sample(File::Builds);
  // The payment key fails after bundle and language were stored and before has_banner is read. The
  // sample has has_banner true, so the false below shows that the parse stopped there. The holder
  // stays partly filled, and _loaded is what tells a reader so.
  j["build_params"][0]["payment"] = "";
  Parse(File::Builds, j.dump());
  EXPECT_EQ(QBBuildParamsInside::bundle, "com.example.map");
  EXPECT_EQ(QBBuildParamsInside::language.size(), 2u);
  EXPECT_FALSE(QBBuildParamsInside::hasBanner);
  EXPECT_FALSE(QBBuildParamsInside::_loaded);
}

TEST_F(QBConfigParsersTest, TracesOnlyWithPrintDebug) {
  Parse(File::Builds, Sample(File::Builds).dump());
  // With printDebug off a successful parse logs nothing at all, not even a success line.
  EXPECT_TRUE(Log().lines.empty());
  engine::World::Reset();
  coretest::LogCapture log;
  QBParseJsonConfig::printDebug = true;
  Parse(File::Builds, Sample(File::Builds).dump());
  Parse(File::AppConfig, Sample(File::AppConfig).dump());
  EXPECT_TRUE(log.Has(LogType::Log, "QBConfigParser: qb_builds.txt parse:"));
  // List positions in the traces count from 0: RU is the second of the two build languages, hence
  // [1], and the fifth of the app config's languages, hence [4] below.
  EXPECT_TRUE(log.Has(LogType::Log, "QBConfigParser: QBBuildParams.language[1] = RU"));
  EXPECT_TRUE(log.Has(LogType::Log, "QBConfigParser: QBBuildParams.hasBanner = True"));
  EXPECT_TRUE(log.Has(LogType::Log, "QBConfigParser: qb_builds.txt was parsed successfully!"));
  EXPECT_TRUE(log.Has(LogType::Log, "Main KFG Domain: http://127.0.0.1:1"));
  EXPECT_TRUE(log.Has(LogType::Log, "Available Languages[4]: RU"));
}

TEST_F(QBConfigParsersTest, SnapshotsAreCopiesAndAbsentUntilLoaded) {
  // Before any parse the getters return an empty result and not a snapshot full of defaults, so
  // callers must test it before use.
  EXPECT_FALSE(QBParseJsonConfig::GetQBBuildParams());
  EXPECT_FALSE(QBParseJsonConfig::GetQBProjectInfo());
  json project = Sample(File::Project);
  // Leaves out an optional key, so the snapshot must carry an empty tier list while the parse
  // still succeeds.
  project["project_info"].erase("quality_settings");
  Parse(File::Project, project.dump());
  Parse(File::Builds, Sample(File::Builds).dump());

  auto build = QBParseJsonConfig::GetQBBuildParams();
  ASSERT_TRUE(build);
  EXPECT_TRUE(build->_loaded);
  // Changes the snapshot alone: the holder must still have the two languages of the sample.
  build->language.push_back("XX");
  EXPECT_EQ(QBBuildParamsInside::language.size(), 2u);

  auto info = QBParseJsonConfig::GetQBProjectInfo();
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->customQualitySettings.empty());
  EXPECT_EQ(info->autoInterstitialScenes, QBProjectInfoInside::autoInterstitialScenes);  // shared, not copied
  EXPECT_EQ(info->interstitialDelay, 45);
}

TEST_F(QBConfigParsersTest, IsValidComparesExactly) {
  // The match takes in case and trailing blanks, so a config value has to be spelled exactly as in
  // the list. An empty value against an empty list is invalid too.
  EXPECT_TRUE(QBParseJsonConfig::IsValid("left", QBParseJsonConfig::validValuesBannerPositionX));
  EXPECT_FALSE(QBParseJsonConfig::IsValid("Left", QBParseJsonConfig::validValuesBannerPositionX));
  EXPECT_FALSE(QBParseJsonConfig::IsValid("left ", QBParseJsonConfig::validValuesBannerPositionX));
  EXPECT_FALSE(QBParseJsonConfig::IsValid("", {}));
}

}  // namespace
