/*
 * Tests the asset bundle loader in two layers. Plain tests check its paths, size rounding and
 * progress texts through static calls and bare Loader objects; the fixture's tests ship a package
 * with its info.json, run a loader on an object and watch scenes, log lines, reports and cache
 * files. A load reads info.json, looks for that version in the cache, otherwise loads the package
 * with progress reports and stores it, then goes to the named scene or falls back to build index
 * 1. Platform, folders, scenes and listeners are process-wide, so a run after Restart() calls
 * Prepare() again before it loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "NetTestSupport.h"
#include "core/CustomResourcesManager.h"
#include "core/CustomResourcesManagerAssetBundles.h"
#include "engine/storage/BundleCache.h"
#include "engine/storage/BundlePackage.h"
#include "engine/storage/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/base/Statics.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/time/Time.h"

namespace {

namespace fs = std::filesystem;
using CustomCode::CustomResourcesManagerAssetBundles;
using engine::LogType;
using Loader = CustomResourcesManagerAssetBundles;
using Unit = CustomResourcesManagerAssetBundles::SizeUnit;
using Bytes = std::vector<std::uint8_t>;

// Each row sets the platform and the editor flag, then asks for the folder twice: true gives the
// plain path, false puts the prefix in front. The Android player gives the same text both times,
// while the editor on Android adds the file scheme. A platform without a folder name, here Linux,
// ends at AssetBundles with no trailing slash.
TEST(AssetBundlePaths, EveryPlatformRowHasItsFolderAndPrefix) {
  using P = engine::RuntimePlatform;
  struct Row {
    P platform;
    bool editor;
    const char* folder;
    const char* prefix;
  };
  const Row rows[] = {
      {P::Android, false, "Android", ""},      {P::OSXPlayer, false, "OSX", "file://"},
      {P::WindowsPlayer, false, "Windows", ""}, {P::IPhonePlayer, false, "iOS", "file://"},
      {P::WSAPlayerX86, false, "WSA", "file://"}, {P::WSAPlayerX64, false, "WSA", "file://"},
      {P::WSAPlayerARM, false, "WSA", "file://"}, {P::tvOS, false, "tvOS", "file://"},
      {P::LinuxPlayer, false, "", ""},          {P::Android, true, "Android", "file://"},
      {P::WindowsPlayer, true, "Windows", "file://"},
  };
  engine::StreamingAssets::SetRoot("/apk/assets");
  for (const Row& r : rows) {
    SCOPED_TRACE(engine::RuntimePlatformName(r.platform) + std::string(r.editor ? " editor" : ""));
    engine::Application::SetPlatform(r.platform);
    engine::Application::SetIsEditor(r.editor);
    EXPECT_EQ(Loader::GetPlatform(), r.folder);
    EXPECT_EQ(Loader::StreamingAssetsPathPrefix(), r.prefix);
    const std::string folder = *r.folder ? std::string("/apk/assets/AssetBundles/") + r.folder : "/apk/assets/AssetBundles";
    EXPECT_EQ(Loader::GetAssetBundlePath(true), folder);
    EXPECT_EQ(Loader::GetAssetBundlePath(false), r.prefix + folder);
  }
  // A packed folder is an address already: no second scheme in front of it.
  engine::Application::SetPlatform(P::IPhonePlayer);
  engine::StreamingAssets::SetPacked(true);
  EXPECT_EQ(Loader::GetAssetBundlePath(false), "file:///apk/assets/AssetBundles/iOS");
  // A plain TEST has no fixture to clean up after it, so the platform, editor flag and folder set
  // above are put back here.
  engine::Statics::ResetAll();
}

// CalculateSize takes size in bytes and rewrites it in the largest unit that fits, with two
// decimals: 1000000 / 1024 = 976.5625, so 976.56 KB. GB is the last step, which is why 1024 GB
// stays 1024 GB. 1.125 and 1.375 are exact in binary, so they are true halves and really test the
// tie rule.
TEST(AssetBundleFigures, SizesScaleByStepsRoundingHalvesToEven) {
  struct Case {
    double bytes;
    double size;
    Unit unit;
  };
  const double KB = 1024, MB = KB * 1024, GB = MB * 1024;
  const Case cases[] = {
      {0, 0, Unit::B},          {1023, 1023, Unit::B},        {1024, 1, Unit::KB},
      {1536, 1.5, Unit::KB},    {1000000, 976.56, Unit::KB},  {50 * MB, 50, Unit::MB},
      {1152, 1.12, Unit::KB},   // 1.125: the half goes down to the even 1.12
      {1408, 1.38, Unit::KB},   // 1.375: up to the even 1.38
      {1024 * GB, 1024, Unit::GB}, {3 * 1024 * 1024 * GB, 3 * 1024 * 1024, Unit::GB},
  };
  for (const Case& c : cases) {
    // A new loader for each case, because the call overwrites its own input.
    Loader loader;
    loader.size = c.bytes;
    loader.CalculateSize();
    EXPECT_EQ(loader.size, c.size) << c.bytes;
    EXPECT_EQ(loader.sizeUnit, c.unit) << c.bytes;
  }
}

TEST(AssetBundleFigures, SpeedAndRemainingTimeTexts) {
  coretest::CommaLocaleScope comma;  // the texts never take the user's decimal mark
  std::vector<std::string> speeds, times;
  Loader::loadingSpeed.Add([&](const std::string& s) { speeds.push_back(s); });
  Loader::loadingTime.Add([&](const std::string& s) { times.push_back(s); });
  struct Case {
    double size;
    Unit unit;
    float progress;
    float seconds;
    const char* speed;
    const char* time;
  };
  const Case cases[] = {
      {50, Unit::MB, 0.5f, 5.01f, "5 MB/s", "00:05"},
      {50, Unit::MB, 0.05f, 5.01f, "499 KB/s", "01:35"},
      {500, Unit::KB, 0.5f, 1.01f, "241.7 KB/s", "00:01"},
      {50, Unit::MB, 0.5f, 10.01f, "2.5 MB/s", "00:10"},
      {50, Unit::MB, 0.5f, 70.01f, "357.1 KB/s", "01:10"},
      {2, Unit::GB, 0.5f, 1.01f, "1013.9 MB/s", "00:01"},
      {1000000, Unit::B, 1.0f, 1.01f, "944.2 KB/s", "00:00"},
      {50, Unit::MB, 0.0f, 1.01f, "0 KB/s", "00:00"},  // nothing loaded yet: no time to show
      {0, Unit::B, 0.5f, 1.01f, "0 KB/s", "00:00"},    // no size known
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Loader loader;
    loader.size = c.size;
    loader.sizeUnit = c.unit;
    loader.currentLoadingTime = c.seconds;
    speeds.clear();
    times.clear();
    loader.CalcLoadingSpeed(c.progress);
    loader.CalcLoadingTime(c.progress);
    // Exactly one text per call is expected, also for zero progress and zero size, where the speed
    // is 0 and the remaining time cannot be had by dividing by it.
    EXPECT_EQ(speeds, std::vector<std::string>{c.speed});
    EXPECT_EQ(times, std::vector<std::string>{c.time});
  }
  // The two handlers hold references to speeds and times, which die with this test, so they must
  // not outlast it.
  engine::Statics::ResetAll();
}

// ---- The loader on its road -------------------------------------------------------------

class AssetBundleRoadTest : public nettest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    Prepare();
  }
  // What every run needs (again after a restart): folders, scenes, the bundle's builder.
  void Prepare() {
    assets.Use();
    ASSERT_TRUE(engine::DataFolder::SetRoot((assets.Root() / "data").string()));
    // BundleScene is left out of the build order on purpose: it can then be reached through the
    // bundle alone, and SceneMap at index 1 shows that the fallback was taken.
    engine::SceneManager::SetBuildOrder({{"SceneCustomCode", [] {}}, {"SceneMap", [] { engine::Object::Create("MapRoot"); }}});
    engine::SceneManager::LoadScene(0);
    // The id must equal the one that Package() writes into its scene entry, or the loaded scene
    // would not find its builder.
    engine::AssetBundle::RegisterSceneBuilder("bundleScene", [] { engine::Object::Create("BundleSceneRoot"); });
    // Small chunks make progress visible: a package of 3.04 KB, rounded up to chunks of 256 bytes,
    // makes 13, the least number of reports the first-run test accepts.
    engine::BundleCache::SetChunkBytes(256);
    // The frame number is kept with each value so that a test can tell one report a frame from
    // several in the same frame.
    Loader::loadingProgress.Add([this](float p) { progress.emplace_back(engine::Time::frameCount(), p); });
    Loader::loadingSpeed.Add([this](const std::string& s) { speeds.push_back(s); });
    Loader::loadingTime.Add([this](const std::string& s) { times.push_back(s); });
  }
  // This is the folder the loader picks on Android; under another platform it would look elsewhere
  // and miss what Ship() wrote.
  fs::path BundleFolder() const { return assets.Root() / "StreamingAssets" / "AssetBundles" / "Android"; }
  // Two entries: 3000 bytes of filler, enough to need several chunks, and a scene that carries the
  // builder id of Prepare(). The scene's name, BundleScene, comes from the file name in the
  // entry's path, not from that id.
  Bytes Package() const {
    std::string error;
    auto bytes = engine::BundlePackage::Write(
        {{engine::BundleEntryKind::Data, "Data/words.txt", Bytes(3000, 'w')},
         {engine::BundleEntryKind::Scene, "Scenes/BundleScene.scene", engine::BundlePackage::SceneEntryBytes("bundleScene")}},
        &error);
    EXPECT_TRUE(bytes) << error;
    return *bytes;
  }
  // Package and description are written independently, so a test can pair a package with a
  // description that does not fit it. The temporary streams close at the end of their statements,
  // which leaves both files complete before a loader runs.
  void Ship(const Bytes& package, const std::string& info) {
    fs::create_directories(BundleFolder());
    std::ofstream(BundleFolder() / "package", std::ios::binary).write(reinterpret_cast<const char*>(package.data()),
                                                                       static_cast<std::streamsize>(package.size()));
    std::ofstream(BundleFolder() / "info.json") << info;
  }
  // Size and checksum are taken from the very bytes shipped, so the description fits and a load
  // should succeed.
  void ShipGood(int version = 2) {
    const Bytes package = Package();
    Ship(package, engine::BundlePackage::InfoJson(package.size(), version, engine::Crc32(package)));
  }
  // A loader on a surviving object, as on the bootstrapper's; frames until it is gone.
  void RunLoader(const std::string& next = "BundleScene") {
    Loader::nextSceneName = next;
    auto* object = engine::Object::Create("CustomResourcesManager");
    // The loader changes the scene while it runs; without this its object would go with the old
    // scene and holder would test false afterwards.
    engine::Object::KeepAcrossLoads(object);
    object->AddComponent<Loader>();
    holder = object;
    // The cache finishes a load on its worker, beside the frames.
    ASSERT_TRUE(FramesUntil([&] { return object->GetComponent<Loader>() == nullptr; }));
    Frames(1);
  }
  std::vector<std::string> Logged(LogType type) const { return log->Texts(type); }
  // With the error code, a cache folder that does not exist gives an empty list instead of an
  // exception, so "nothing cached" holds whether or not the folder was made.
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(assets.Root() / "data" / engine::BundleCache::kFolder, ec))
      out.push_back(e.path().filename().string());
    return out;
  }

  coretest::TempAssets assets;
  // A Ref tests false once its object is destroyed, so a test can ask after the run whether the
  // object survived.
  engine::Ref<engine::Object> holder;
  std::vector<std::pair<long, float>> progress;
  std::vector<std::string> speeds, times;
};

// Follows one package through two runs. The first reads the shipped file, reports progress and
// leaves one cache entry; the second has no package file left, so reaching the scene without a
// report proves that the bundle came from the cache.
TEST_F(AssetBundleRoadTest, FirstRunLoadsWithProgressSecondRunTakesTheCache) {
  ShipGood();
  fs::create_directories(assets.Root() / "data" / engine::BundleCache::kFolder);
  // A leftover entry whose name and version both differ from the bundle's, to show that storing
  // the new one clears the folder.
  ASSERT_TRUE(engine::DataFolder::Write(std::string(engine::BundleCache::kFolder) + "/0123456789abcdef_v1.bundle", "old"));
  RunLoader();

  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "BundleScene");
  EXPECT_NE(engine::Object::Find("BundleSceneRoot"), nullptr);
  EXPECT_TRUE(holder);  // the object stays; only the loader went
  EXPECT_FALSE(Loader::Instance);
  EXPECT_EQ(Loader::outputPath, (assets.Root() / "StreamingAssets" / "AssetBundles" / "Android").string());
  EXPECT_EQ(Logged(LogType::Log),
            (std::vector<std::string>{"CustomResourceManager: AssetBundle size: 3.04 KB, version: 2",
                                      "CustomResourceManager: AssetBundle successfully cached: \n/BundleScene.scene\n"}));
  EXPECT_TRUE(Logged(LogType::Error).empty()) << Logged(LogType::Error).front();
  // The stale entry went with the cleared cache; the new one is stored.
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{engine::BundleCache::EntryFileName(Loader::outputPath + "/package", 2)});

  // One report a frame, from 0 up to 1, each with its speed and remaining time.
  ASSERT_GE(progress.size(), (Package().size() + 255) / 256);
  EXPECT_EQ(progress.front().second, 0.0f);
  EXPECT_EQ(progress.back().second, 1.0f);
  for (size_t i = 1; i < progress.size(); ++i) {
    // Consecutive frame numbers show that no frame in the run lacks a report and none has two.
    // Progress may stand still from one to the next, but it must not go back.
    EXPECT_EQ(progress[i].first, progress[i - 1].first + 1);
    EXPECT_GE(progress[i].second, progress[i - 1].second);
  }
  EXPECT_EQ(speeds.size(), progress.size());
  EXPECT_EQ(times.size(), progress.size());
  EXPECT_EQ(times.back(), "00:00");

  // The next run finds the bundle in the cache: no reports at all.
  Restart();
  // The fixture's lists outlive Restart(), so the first run's reports must go before the second
  // run can be checked for having none.
  progress.clear();
  speeds.clear();
  times.clear();
  Prepare();
  // The description stays in place, because the version it names is part of the cache entry's file
  // name.
  fs::remove(BundleFolder() / "package");  // the cache is all it needs
  RunLoader();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "BundleScene");
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(speeds.empty());
  EXPECT_TRUE(times.empty());
  EXPECT_EQ(CacheFiles().size(), 1u);
  EXPECT_TRUE(Logged(LogType::Error).empty());
}

// An entry is named after the package path and version, and both are the same here, so the
// checksum in info.json is all that tells the old copy from the new package. The old copy must be
// dropped and the shipped file read instead, without the run failing.
TEST_F(AssetBundleRoadTest, APackageReplacedUnderTheSameVersionIsLoadedAndCachedAfresh) {
  ShipGood(2);
  RunLoader();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "BundleScene");

  // The next run ships another package under version 2: the cached copy fails its checksum.
  Restart();
  Prepare();
  std::string error;
  const Bytes changed = *engine::BundlePackage::Write(
      {{engine::BundleEntryKind::Data, "Data/words.txt", Bytes(4000, 'v')},
       {engine::BundleEntryKind::Scene, "Scenes/BundleScene.scene", engine::BundlePackage::SceneEntryBytes("bundleScene")}},
      &error);
  Ship(changed, engine::BundlePackage::InfoJson(changed.size(), 2, engine::Crc32(changed)));
  RunLoader();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "BundleScene");
  EXPECT_NE(engine::Object::Find("BundleSceneRoot"), nullptr);
  EXPECT_TRUE(Logged(LogType::Error).empty()) << Logged(LogType::Error).front();
  // The mismatch is a warning and not an error, since the loader recovers from it by reading the
  // shipped package.
  EXPECT_EQ(log->Count("was removed (checksum mismatch", LogType::Warning), 1);
  const std::vector<std::string> files = CacheFiles();
  ASSERT_EQ(files.size(), 1u);
  std::ifstream in(assets.Root() / "data" / engine::BundleCache::kFolder / files[0], std::ios::binary);
  const Bytes cached((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Equal checksums over the whole file show that the cache now holds the new package byte for
  // byte, not the old one under the same name.
  EXPECT_EQ(engine::Crc32(cached), engine::Crc32(changed));
}

// Size and checksum describe the cut file correctly, so it is the package's own layout that gives
// it away. The first entry's 3000 bytes end at byte 3092 and so start at 92; a cut at 100 leaves 8
// of them. With no bundle the named scene is unknown, which gives the second error and the move to
// index 1.
TEST_F(AssetBundleRoadTest, ABadPackageIsLoggedAndBuildIndexOneFollows) {
  const Bytes package = Package();
  const Bytes cut(package.begin(), package.begin() + 100);
  Ship(cut, engine::BundlePackage::InfoJson(cut.size(), 1, engine::Crc32(cut)));
  RunLoader();
  const auto errors = Logged(LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "CustomResourceManager: Cannot load the bundle " + Loader::outputPath +
                           "/package: truncated at byte 100 (entry 0 \"Data/words.txt\" ends at byte 3092)");
  EXPECT_EQ(errors[1], "CustomResourceManager: The scene BundleScene is neither in the build order nor in the "
                       "bundle; loading build index 1 instead");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  // A package that cannot be loaded must not enter the cache, or later runs would meet it again.
  EXPECT_TRUE(CacheFiles().empty());
}

// A bad member of info.json costs that member alone: it gets an error line and keeps its default
// (size 0, version 1, checksum 0), while the others are still read.
TEST_F(AssetBundleRoadTest, DescriptionMembersFailOneByOne) {
  struct Case {
    const char* info;
    double size;
    Unit unit;
    int version;
    std::uint32_t checksum;
    std::vector<std::string> failing;  // members with an error line, in order
  };
  // Numbers may also come as text. Fractions and negative values fail, and so does anything out of
  // range: 2147483648 is one above the largest int version, 4294967296 one above the largest
  // 32-bit checksum. As text, "1e999" spoils the size alone; as a bare number it makes the whole
  // JSON unreadable, so all three members fail.
  const std::vector<Case> cases = {
      {R"({"size": 52428800, "version": 3, "checksum": 12})", 50, Unit::MB, 3, 12, {}},
      {R"({"size": "1536", "version": "4", "checksum": "4294967295"})", 1.5, Unit::KB, 4, 4294967295u, {}},
      {R"({"size": 1023, "version": 2})", 1023, Unit::B, 2, 0, {"checksum"}},
      {"not json", 0, Unit::B, 1, 0, {"size", "version", "checksum"}},
      {R"([1, 2])", 0, Unit::B, 1, 0, {"size", "version", "checksum"}},
      {R"({"size": "NaN", "version": 1.5, "checksum": -1})", 0, Unit::B, 1, 0, {"size", "version", "checksum"}},
      {R"({"size": "1e999", "version": 2, "checksum": 4294967296})", 0, Unit::B, 2, 0, {"size", "checksum"}},
      {R"({"size": 1e999, "version": 2, "checksum": 1})", 0, Unit::B, 1, 0, {"size", "version", "checksum"}},
      {R"({"size": 1, "version": 2147483648, "checksum": 1})", 1, Unit::B, 1, 1, {"version"}},
      {R"({"size": -5, "version": 2, "checksum": 1})", 0, Unit::B, 2, 1, {"size"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    // Each case needs an empty log, because the wait below ends at the first plain log line.
    Restart();
    Prepare();
    // The package is empty because these cases look at the description alone.
    Ship(Bytes{}, c.info);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto* loader = engine::Object::Create("CustomResourcesManager")->AddComponent<Loader>();
    Loader::nextSceneName = "";
    // The first plain line is the one with size and version, written once the description has been
    // read and the size scaled; until then the fields are not ready to compare.
    for (int i = 0; i < 5 && log->Texts(LogType::Log).empty(); ++i) Frames(1);
    ASSERT_FALSE(log->Texts(LogType::Log).empty());
    EXPECT_EQ(loader->size, c.size);
    EXPECT_EQ(loader->sizeUnit, c.unit);
    EXPECT_EQ(loader->version, c.version);
    EXPECT_EQ(loader->checksum, c.checksum);
    std::vector<std::string> failing;
    // Collects the member lines alone, in log order, so an error about something else, such as the
    // empty package, does not disturb the comparison.
    for (const std::string& e : Logged(LogType::Error))
      for (const char* member : {"size", "version", "checksum"})
        if (e.rfind(std::string("CustomResourceManager: Key '") + member + "' not found at info.json!\n", 0) == 0)
          failing.push_back(member);
    EXPECT_EQ(failing, c.failing);
  }
  // No description at all: its request error, then the defaults.
  Restart();
  Prepare();
  fs::remove_all(BundleFolder());
  engine::Object::Create("CustomResourcesManager")->AddComponent<Loader>();
  Frames(3);
  // Stops here if there is no error line, since the next check reads the first one.
  ASSERT_FALSE(Logged(LogType::Error).empty());
  EXPECT_NE(Logged(LogType::Error)[0].find("info.json"), std::string::npos);
  EXPECT_EQ(Logged(LogType::Log).at(0), "CustomResourceManager: AssetBundle size: 0 B, version: 1");
}

TEST_F(AssetBundleRoadTest, ALaterLoaderRemovesOnlyItselfAndAnEmptyNameLoadsNothing) {
  ShipGood();
  auto* object = engine::Object::Create("CustomResourcesManager");
  auto* first = object->AddComponent<Loader>();
  // Gives the first loader a frame to become the Instance before the second one is added; the
  // second then finds the place taken and removes itself, leaving the object they share.
  Frames(1);
  engine::Ref<Loader> second = object->AddComponent<Loader>();
  Frames(1);
  EXPECT_EQ(Loader::Instance.get(), first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(object->IsDestroyed());
  // The first loader still finishes its load and goes, undisturbed by the second.
  EXPECT_TRUE(FramesUntil([&] { return object->GetComponent<Loader>() == nullptr; }));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "SceneCustomCode");  // no next scene named
  EXPECT_TRUE(engine::SceneManager::HasScene("BundleScene"));                 // yet the bundle is loaded
}

// ---- Through the start-up scene ---------------------------------------------------------

TEST_F(AssetBundleRoadTest, StartUpWithBundlesOnReachesTheBundleSceneOrTheMap) {
  // Runs the real bootstrapper with bundles enabled, once with a good package and once with its
  // last byte missing. The test adds no loader itself: the bootstrapper has to bring one, hand it
  // the scene name and be left standing when it goes.
  for (const bool intact : {true, false}) {
    SCOPED_TRACE(intact ? "intact package" : "truncated package");
    Restart();
    Prepare();
    coretest::TempAssets startup;
    // From here this folder replaces the one Prepare() put in use. Ship() still writes under the
    // fixture's own assets, which is why the bundle files are written by hand below.
    startup.WithValidConfigs().Use();
    const Bytes package = Package();
    const Bytes shipped = intact ? package : Bytes(package.begin(), package.end() - 1);
    fs::create_directories(startup.Root() / "StreamingAssets" / "AssetBundles" / "Android");
    std::ofstream(startup.Root() / "StreamingAssets" / "AssetBundles" / "Android" / "package", std::ios::binary)
        .write(reinterpret_cast<const char*>(shipped.data()), static_cast<std::streamsize>(shipped.size()));
    // The cut package gets checksum 0, and the error expected first is still the truncation, not a
    // mismatch.
    std::ofstream(startup.Root() / "StreamingAssets" / "AssetBundles" / "Android" / "info.json")
        << engine::BundlePackage::InfoJson(shipped.size(), 1, intact ? engine::Crc32(package) : 0);
    Loader::Bind();
    engine::SceneManager::SetBuildOrder({
        {"SceneCustomCode",
         [] {
           auto* boot = engine::Object::Create("CustomResourcesManager")->AddComponent<CustomCode::CustomResourcesManager>();
           // Set inside the scene's builder, right after the component is added, so the
           // bootstrapper has both values before its first frame.
           boot->enableAssetBundles = true;
           boot->assetBundlesNextSceneName = "BundleScene";
         }},
        {"SceneMap", [] { engine::Object::Create("MapRoot"); }},
    });
    engine::SceneManager::LoadScene(0);
    const std::string wanted = intact ? "BundleScene" : "SceneMap";
    // The result is not checked here: if the wait runs out, the next line fails and names the
    // scene that was active instead.
    FramesUntil([&] { return engine::SceneManager::GetActiveScene().name == wanted; });
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, wanted);
    EXPECT_EQ(Loader::nextSceneName, "BundleScene");  // pushed by the bootstrapper
    EXPECT_TRUE(CustomCode::CustomResourcesManager::isInit);
    auto* boot = CustomCode::CustomResourcesManager::Instance();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->gameObject().GetComponent<Loader>(), nullptr);
    const auto errors = Logged(LogType::Error);
    if (intact) {
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      ASSERT_FALSE(errors.empty());
      EXPECT_NE(errors[0].find("truncated at byte " + std::to_string(shipped.size())), std::string::npos) << errors[0];
    }
    // Ends this run while startup is still in scope, so nothing goes on using its folder after the
    // loop body closes.
    Restart();
  }
}

}  // namespace
