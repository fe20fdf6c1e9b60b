/*
 * Checks the simulated device: the facts held by Device and Application, and the JSON settings
 * that change them. These facts are static, so the fixture resets them around each test, and
 * several tests also reset midway to prove that the defaults return. Settings calls answer with an
 * error text, where an empty string means success, and unknown keys only produce a warning.
 * Expected messages are compared in full, so a change of wording in the engine has to be made here
 * too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "engine/base/Statics.h"

namespace {

using engine::Application;
using engine::Device;
using engine::NetworkReachability;
using engine::RuntimePlatform;
using engine::ScreenOrientation;
using engine::SystemLanguage;

// Captures log output for each test. The capture is attached after the reset, so whatever the
// reset clears is gone before warnings are counted.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Statics::ResetAll();
    log.Attach();
  }
  void TearDown() override { engine::Statics::ResetAll(); }

  testsupport::LogCapture log;
  // A short name for the list inside log. It is bound when the fixture is built, so it belongs
  // after log.
  std::vector<std::string>& warnings = log.warnings;
};

TEST_F(DeviceTest, DefaultsAreASensiblePhoneAndResetRestoresThem) {
  // Kept as a lambda so that exactly the same checks run on the untouched state and again after
  // the reset.
  auto expectDefaults = [] {
    EXPECT_EQ(Device::SystemMemorySizeMB(), 3072);
    EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::English);
    EXPECT_EQ(Device::ScreenWidth(), 1080);
    EXPECT_EQ(Device::ScreenHeight(), 1920);
    EXPECT_EQ(Device::Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
    EXPECT_EQ(Application::Version(), "1.0");
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_FALSE(Application::IsDesktopOpenerEnabled());
  };
  expectDefaults();
  // Changes facts of different kinds (a number, an enum, a flag, a list of addresses and the quit
  // request), so the second round of checks fails if ResetAll misses one of them.
  Device::SetSystemMemorySizeMB(1024);
  Application::SetSystemLanguage(SystemLanguage::Russian);
  Application::SetIsEditor(true);
  // Only recorded: the desktop opener is off by default, as checked above, so no browser starts.
  Application::OpenURL("https://example.org");
  Application::Quit(3);
  engine::Statics::ResetAll();
  expectDefaults();
}

// Checks the name functions in both directions, since settings files refer to these values by
// name.
TEST_F(DeviceTest, NamesAreTheEnginesAndParseExactly) {
  struct Case {
    SystemLanguage language;
    const char* name;
  };
  for (const Case& c : {Case{SystemLanguage::English, "English"}, Case{SystemLanguage::Russian, "Russian"},
                        Case{SystemLanguage::ChineseSimplified, "ChineseSimplified"},
                        Case{SystemLanguage::ChineseTraditional, "ChineseTraditional"},
                        Case{SystemLanguage::Chinese, "Chinese"}, Case{SystemLanguage::Unknown, "Unknown"}}) {
    EXPECT_STREQ(engine::SystemLanguageName(c.language), c.name);
    // "Unknown" is a proper name and parses to the enum value Unknown; it is not the same as a
    // failed parse, which gives nullopt.
    EXPECT_EQ(engine::SystemLanguageFromName(c.name), c.language);
  }
  // Parsing respects case, so "english" is refused and not mapped to English.
  EXPECT_EQ(engine::SystemLanguageFromName("english"), std::nullopt);
  EXPECT_EQ(engine::SystemLanguageFromName(""), std::nullopt);
  EXPECT_STREQ(engine::ScreenOrientationName(ScreenOrientation::LandscapeLeft), "LandscapeLeft");
  EXPECT_STREQ(engine::ScreenOrientationName(ScreenOrientation::Unknown), "Unknown");
  EXPECT_STREQ(engine::RuntimePlatformName(RuntimePlatform::IPhonePlayer), "IPhonePlayer");
  EXPECT_EQ(engine::RuntimePlatformFromName("WSAPlayerX64"), RuntimePlatform::WSAPlayerX64);
  EXPECT_EQ(engine::NetworkReachabilityFromName("ReachableViaCarrierDataNetwork"),
            NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(DeviceTest, SettingsFileSetsEveryFactItNames) {
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's file.
  const auto path = std::filesystem::temp_directory_path() / ("gl_device_" + std::to_string(::getpid()) + ".json");
  {
    // The inner block closes the stream, which flushes the text to disk before LoadSettings opens
    // the file.
    std::ofstream out(path);
    // Nearly all values differ from the defaults, so a key that was silently skipped shows up as a
    // failed check. The last key is unknown on purpose.
    out << R"({"memoryMB": 1500, "systemLanguage": "German", "screenWidth": 2048, "screenHeight": 1536,
               "orientation": "LandscapeLeft", "platform": "IPhonePlayer", "version": "2.3.1", "isEditor": true,
               "isDevelopmentBuild": true, "reachability": "NotReachable", "qualityLevel": 1,
               "qualityLevels": ["Low", "High"], "masterTextureLimit": 1, "targetFrameRate": 30,
               "deviceModel": "Tab 9", "deviceName": "Anna's tablet", "region": "DE",
               "grantedPermissions": ["android.permission.CAMERA"], "permissionRequestAnswer": false,
               "favouriteColour": "green"})";
  }
  EXPECT_EQ(Device::LoadSettings(path.string()), "");
  // The facts are already in memory, so the file can go before the checks and is not left behind
  // when one fails.
  std::filesystem::remove(path);

  EXPECT_EQ(Device::SystemMemorySizeMB(), 1500);
  EXPECT_EQ(Application::GetSystemLanguage(), SystemLanguage::German);
  EXPECT_EQ(Device::ScreenWidth(), 2048);
  EXPECT_EQ(Device::ScreenHeight(), 1536);
  EXPECT_EQ(Device::Orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Application::Platform(), RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Application::Version(), "2.3.1");
  EXPECT_TRUE(Application::IsEditor());
  EXPECT_TRUE(Application::IsDevelopmentBuild());
  EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
  // The level is checked against the names of the same file, whatever the key order.
  EXPECT_EQ(Device::QualityLevelNames(), (std::vector<std::string>{"Low", "High"}));
  EXPECT_EQ(Device::GetQualityLevel(), 1);
  EXPECT_EQ(Device::MasterTextureLimit(), 1);
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  EXPECT_EQ(Device::DeviceModel(), "Tab 9");
  EXPECT_EQ(Device::DeviceName(), "Anna's tablet");
  EXPECT_EQ(Device::Region(), "DE");
  EXPECT_TRUE(Device::HasUserAuthorizedPermission("android.permission.CAMERA"));
  // The file set the answer to false, so this request must leave the permission ungranted. CAMERA
  // was granted directly by the list and needed no request.
  Device::RequestUserPermission("android.permission.READ_EXTERNAL_STORAGE");
  EXPECT_FALSE(Device::HasUserAuthorizedPermission("android.permission.READ_EXTERNAL_STORAGE"));
  // The unknown key gives one warning that names the file and the key, while the other keys still
  // take effect.
  EXPECT_EQ(warnings, std::vector<std::string>{"device settings \"" + path.string() +
                                               "\": unknown key \"favouriteColour\" ignored"});
}

// Settings are taken whole or not at all: each bad text must return its exact message and leave
// the defaults in place.
TEST_F(DeviceTest, BadSettingsAreReportedAndChangeNothing) {
  struct Case {
    // A std::string and not a char pointer, because one case carries a zero byte.
    std::string json;
    const char* error;  // the whole message after the source name
  };
  // The cases go from broken JSON through wrong types and ranges to values that are wrong only in
  // combination. The one with a zero byte gives its length, 18 + 1 + 7 = 26, so the text after the
  // zero is part of the input. Height 1000000 alone fails because it is multiplied by the default
  // width: 1080 x 1000000 = 1080000000 pixels.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"memoryMB\": 3072,", "not valid JSON"},
      {std::string("{\"memoryMB\": 2048}\0garbage", 26), "not valid JSON"},
      {"[1, 2]", "the settings must be one JSON object"},
      {R"({"memoryMB": "3072"})", "\"memoryMB\" must be a whole number from 1 to 1000000000 (got \"3072\")"},
      {R"({"memoryMB": 3.5})", "\"memoryMB\" must be a whole number from 1 to 1000000000 (got 3.5)"},
      {R"({"memoryMB": 0})", "\"memoryMB\" must be a whole number from 1 to 1000000000 (got 0)"},
      {R"({"screenWidth": -1080})", "\"screenWidth\" must be a whole number from 1 to 1000000000 (got -1080)"},
      {R"({"memoryMB": 99999999999})", "\"memoryMB\" must be a whole number from 1 to 1000000000 (got 99999999999)"},
      // Each side is fine, but the picture they make is not (40000 x 40000 took 6.4 GB).
      {R"({"screenWidth": 40000, "screenHeight": 40000})",
       "the screen 40000 x 40000 has 1600000000 pixels, more than the largest screen of 67108864 (8192 x 8192)"},
      {R"({"screenHeight": 1000000})",
       "the screen 1080 x 1000000 has 1080000000 pixels, more than the largest screen of 67108864 (8192 x 8192)"},
      {R"({"screenWidth": 2147483647})", "\"screenWidth\" must be a whole number from 1 to 1000000000 (got 2147483647)"},
      {R"({"systemLanguage": "english"})", "\"systemLanguage\" must be the name of a system language (got \"english\")"},
      {R"({"systemLanguage": 10})", "\"systemLanguage\" must be the name of a system language (got 10)"},
      {R"({"orientation": "Sideways"})", "\"orientation\" must be the name of a screen orientation (got \"Sideways\")"},
      {R"({"platform": "Linux"})", "\"platform\" must be the name of a runtime platform (got \"Linux\")"},
      {R"({"reachability": "wifi"})", "\"reachability\" must be the name of a network reachability (got \"wifi\")"},
      {R"({"isEditor": 1})", "\"isEditor\" must be true or false (got 1)"},
      {R"({"version": 1.0})", "\"version\" must be a text (got 1.0)"},
      {R"({"qualityLevels": []})", "\"qualityLevels\" must be a non-empty array of texts (got [])"},
      {R"({"qualityLevels": ["Low", 2]})", "\"qualityLevels\" must be a non-empty array of texts (got [\"Low\",2])"},
      {R"({"qualityLevel": 6})", "\"qualityLevel\" 6 is not an index into the 6 quality levels"},
      {R"({"qualityLevels": ["A", "B"], "qualityLevel": 2})", "\"qualityLevel\" 2 is not an index into the 2 quality levels"},
      {R"({"masterTextureLimit": -1})", "\"masterTextureLimit\" must be a whole number from 0 to 1000000000 (got -1)"},
      {R"({"targetFrameRate": -2})", "\"targetFrameRate\" must be a whole number from -1 to 1000000000 (got -2)"},
      {R"({"hosts": "127.0.0.1:8080"})",
       "\"hosts\" must be an object of service names to hosts (name or address, optional :port) (got \"127.0.0.1:8080\")"},
      {R"({"hosts": {"worldClock": "http://127.0.0.1"}})",
       "\"hosts\" must be an object of service names to hosts (name or address, optional :port) "
       "(got {\"worldClock\":\"http://127.0.0.1\"})"},
      {R"({"hosts": {"worldClock": "host/path?x"}})",
       "\"hosts\" must be an object of service names to hosts (name or address, optional :port) "
       "(got {\"worldClock\":\"host/path?x\"})"},
      {R"({"hosts": {"worldClock": ""}})",
       "\"hosts\" must be an object of service names to hosts (name or address, optional :port) "
       "(got {\"worldClock\":\"\"})"},
      {R"({"hosts": {"worldClock": 8080}})",
       "\"hosts\" must be an object of service names to hosts (name or address, optional :port) "
       "(got {\"worldClock\":8080})"},
      {R"({"analytics": "absent"})",
       "\"analytics\" must be an object with \"absent\" (true or false) and \"record\" (a file name) (got \"absent\")"},
      {R"({"analytics": {"absent": "yes"}})", "\"analytics.absent\" must be true or false (got \"yes\")"},
      {R"({"analytics": {"record": 5}})", "\"analytics.record\" must be a text (got 5)"},
      {R"({"analytics": {"record": "../calls.jsonl"}})",
       "\"analytics.record\" must be a file name in the data folder (no '/', not \".\" or \"..\") (got \"../calls.jsonl\")"},
      {R"({"analytics": {"record": ".."}})",
       "\"analytics.record\" must be a file name in the data folder (no '/', not \".\" or \"..\") (got \"..\")"},
      {R"({"grantedPermissions": "android.permission.CAMERA"})",
       "\"grantedPermissions\" must be an array of texts (got \"android.permission.CAMERA\")"},
  };
  for (const Case& c : cases) {
    // A good key before the bad one must not slip through.
    std::string json = c.json;
    // {"isEditor": 1} becomes {"memoryMB": 512, "isEditor": 1}. Where the case sets memoryMB
    // itself the key appears twice, and the expected messages show that the later value is the one
    // judged. The size test comes first so that front() is not called on the empty text, and the
    // array case is left as it is.
    if (json.size() > 2 && json.front() == '{') json = "{\"memoryMB\": 512, " + json.substr(1);
    EXPECT_EQ(Device::ApplySettingsJson(json, "test.json"), std::string("test.json: ") + c.error) << json;
    // Still the default and not 512, so the good key was not applied before the bad one was found.
    EXPECT_EQ(Device::SystemMemorySizeMB(), 3072) << json;
    // Matters for the case with names A and B and level 2: the list is valid in itself, but must
    // not stay when the level fails. It also explains why level 6 alone is refused, since six
    // default names allow 0 to 5.
    EXPECT_EQ(Device::QualityLevelNames().size(), 6u) << json;
    EXPECT_EQ(Device::ScreenWidth(), 1080) << json;
  }
  // The largest screen is still taken.
  EXPECT_EQ(Device::ApplySettingsJson(R"({"screenWidth": 8192, "screenHeight": 8192})"), "");
  // The limit is inclusive: 8192 x 8192 = 67108864 is accepted, and the product still fits in an
  // int.
  EXPECT_EQ(Device::ScreenWidth() * Device::ScreenHeight(), Device::kMaxScreenPixels);
  const std::string missing = (std::filesystem::temp_directory_path() / "gl_no_such_settings.json").string();
  // A file that cannot be opened is returned as an error text like any other, with the path in it.
  EXPECT_EQ(Device::LoadSettings(missing), "device settings \"" + missing + "\": cannot be opened");
}

// Follows service hosts from unset, through the settings and the setter, back to unset after a
// reset.
TEST_F(DeviceTest, ServiceHostsComeFromSettingsAndOnlyNamedOnesAreSet) {
  // With nothing set the answer is nullopt, so a caller can tell "no host given" from a host.
  EXPECT_EQ(Application::ServiceHost("worldClock"), std::nullopt);
  // The IPv6 address stands in brackets, which keeps its own colons apart from the one before the
  // port.
  EXPECT_EQ(Device::ApplySettingsJson(R"({"hosts": {"worldClock": "127.0.0.1:8080", "probe": "[::1]:81"}})"), "");
  EXPECT_EQ(Application::ServiceHost("worldClock"), "127.0.0.1:8080");
  EXPECT_EQ(Application::ServiceHost("probe"), "[::1]:81");
  // Setting two services says nothing about a third one.
  EXPECT_EQ(Application::ServiceHost("maker"), std::nullopt);
  // Adds a host from code, beside those that came from the settings.
  Application::SetServiceHost("maker", "example.org");
  EXPECT_EQ(Application::ServiceHost("maker"), "example.org");
  // A host is a bare name or address with an optional port. Each of these is empty or holds a
  // character that does not belong there: a space, '@', '#', a backslash or a slash.
  for (const char* bad : {"", "a b", "user@host", "host#x", "host\\x", "host/"}) EXPECT_FALSE(Application::IsServiceHost(bad)) << bad;
  engine::Statics::ResetAll();
  EXPECT_EQ(Application::ServiceHost("worldClock"), std::nullopt);
}

// Covers the two analytics facts: whether the plug-in is missing, and the file name its calls are
// recorded under, where empty means no recording.
TEST_F(DeviceTest, TheAnalyticsPlugInIsInstalledAndUnrecordedUnlessTheSettingsSay) {
  EXPECT_FALSE(Device::AnalyticsPlugin().absent);
  EXPECT_EQ(Device::AnalyticsPlugin().record, "");
  // The unknown nested key does not spoil the call; it is reported below under its dotted path. No
  // source name is passed here, so the warning starts with the default "settings".
  EXPECT_EQ(Device::ApplySettingsJson(R"({"analytics": {"absent": true, "record": "calls.jsonl", "colour": 1}})"), "");
  EXPECT_TRUE(Device::AnalyticsPlugin().absent);
  EXPECT_EQ(Device::AnalyticsPlugin().record, "calls.jsonl");
  EXPECT_EQ(warnings, std::vector<std::string>{"settings: unknown key \"analytics.colour\" ignored"});
  // Back to installed, so a test that removes the plug-in does not affect the next one.
  engine::Statics::ResetAll();
  EXPECT_FALSE(Device::AnalyticsPlugin().absent);
}

// Out-of-range levels are moved to the nearest valid one and warned about, unlike in a settings
// file, where they are an error.
TEST_F(DeviceTest, QualityLevelIsBoundedToTheKnownLevels) {
  Device::SetQualityLevel(4);
  EXPECT_EQ(Device::GetQualityLevel(), 4);
  EXPECT_TRUE(warnings.empty());
  // Six levels give indexes 0 to 5, so 9 becomes 5 and the -1 below becomes 0.
  Device::SetQualityLevel(9);
  EXPECT_EQ(Device::GetQualityLevel(), 5);
  Device::SetQualityLevel(-1);
  EXPECT_EQ(Device::GetQualityLevel(), 0);
  // One warning for each of the two corrected calls. It is counted before the names change, so it
  // says nothing about whether that change warns.
  EXPECT_EQ(warnings.size(), 2u);
  // Set to the last level first, so that shortening the list to two names leaves the index out of
  // range and it has to drop to 1.
  Device::SetQualityLevel(5);
  Device::SetQualityLevelNames({"Fast", "Good"});
  EXPECT_EQ(Device::GetQualityLevel(), 1);
  Device::SetMasterTextureLimit(2);
  EXPECT_EQ(Device::MasterTextureLimit(), 2);
}

// No real dialog is involved: the stored answer decides at once what a request does, so the result
// can be checked on the next line.
TEST_F(DeviceTest, PermissionRequestsTakeTheSimulatedUsersAnswer) {
  const std::string storage = "android.permission.READ_EXTERNAL_STORAGE";
  EXPECT_FALSE(Device::HasUserAuthorizedPermission(storage));
  Device::SetPermissionRequestAnswer(false);
  Device::RequestUserPermission(storage);
  EXPECT_FALSE(Device::HasUserAuthorizedPermission(storage));
  // The answer is read at each request, so an earlier refusal does not block a later grant.
  Device::SetPermissionRequestAnswer(true);
  Device::RequestUserPermission(storage);
  EXPECT_TRUE(Device::HasUserAuthorizedPermission(storage));
  // Refused and granted requests are both recorded, in order and without merging repeats.
  EXPECT_EQ(Device::PermissionRequests(), (std::vector<std::string>{storage, storage}));
  // Takes the permission back directly, without a request.
  Device::SetPermissionGranted(storage, false);
  EXPECT_FALSE(Device::HasUserAuthorizedPermission(storage));
}

// Addresses are recorded in call order whatever their scheme, mailto included. The opener is
// checked to be off, so the calls start nothing on the desktop.
TEST_F(DeviceTest, OpenUrlRecordsEveryAddressAndTheOpenerIsOff) {
  Application::OpenURL("https://example.org/privacy");
  Application::OpenURL("mailto:someone@example.org");
  EXPECT_EQ(Application::OpenedUrls(),
            (std::vector<std::string>{"https://example.org/privacy", "mailto:someone@example.org"}));
  EXPECT_FALSE(Application::IsDesktopOpenerEnabled());
}

// Checks the filter that decides which addresses may be handed to the desktop's opener.
TEST_F(DeviceTest, DesktopOpenerTakesOnlyPlainWebAddresses) {
  struct Case {
    const char* url;
    bool openable;
  };
  // Only http and https pass, in either letter case, and something must follow the "//". "httpx"
  // shows that the scheme has to match as a whole. Spaces, line breaks and the DEL character are
  // refused anywhere in the address, and a text such as "--help" could otherwise be read by a
  // command as an option.
  for (const Case& c : {
           Case{"https://example.org/terms?a=1&b=2", true},
           Case{"http://example.org", true},
           Case{"HTTPS://EXAMPLE.ORG", true},
           Case{"https://", false},
           Case{"", false},
           Case{"file:///etc/passwd", false},
           Case{"javascript:alert(1)", false},
           Case{"mailto:a@b.c", false},
           Case{"--help", false},
           Case{"/usr/bin/xterm", false},
           Case{"httpx://example.org", false},
           Case{" https://example.org", false},
           Case{"https://example.org/a b", false},
           Case{"https://example.org/\n--version", false},
           Case{"https://example.org/\x7f", false},
       }) {
    // The filter only answers and does not log: the count of one below holds after all these
    // refusals.
    EXPECT_EQ(Application::IsDesktopOpenableUrl(c.url), c.openable) << c.url;
  }
  // A refused address never reaches the spawn, and says so once.
  EXPECT_FALSE(Application::OpenWithDesktopOpener("file:///etc/passwd"));
  EXPECT_EQ(warnings.size(), 1u);
}

// Quit does not end the process, or the test could not go on; it sets a flag and an exit code to
// be read later.
TEST_F(DeviceTest, QuitIsARequestTheHostReads) {
  EXPECT_FALSE(Application::IsQuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  // Quit without an argument asks for exit code 0.
  EXPECT_EQ(Application::QuitExitCode(), 0);
  // A second request replaces the code of the first.
  Application::Quit(2);
  EXPECT_EQ(Application::QuitExitCode(), 2);
}

}  // namespace
