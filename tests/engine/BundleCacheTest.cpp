/*
 * Builds bundle packages in memory, offers them as files or over HTTP, loads them through the
 * versioned cache and then checks the error text, the bundle, the cache folder and the scene
 * manager. A load advances only while frames run: it reads a chunk a frame, and a worker then does
 * the checks and the cache write, so the tests step frames until IsDone. World::Reset plays the
 * start of a new run; the data folder and the scene builder are set again after it, and the same
 * folder lets the cached files be found. A checksum of 0 means that none is checked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/storage/BundleCache.h"
#include "engine/storage/DataFolder.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/FrameWatch.h"
#include "support/HostilePeer.h"
#include "support/HttpTransports.h"
#include "support/LoopbackServer.h"

namespace {

using engine::AssetBundle;
using engine::BundleCache;
using engine::BundleEntryKind;
using engine::BundleLoad;
using engine::BundlePackage;
using engine::World;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Both conversions go by iterators, so NUL bytes inside a package survive.
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A bundle with one data entry of `dataBytes` bytes and the scene "BundleMap".
Bytes MapBundle(size_t dataBytes = 900, const std::string& builder = "map") {
  // Byte i is the letter i % 26, so any offset has a known value: byte 27 is 'b'.
  std::string data(dataBytes, '\0');
  for (size_t i = 0; i < dataBytes; ++i) data[i] = static_cast<char>('a' + i % 26);
  std::string error;
  auto bytes = BundlePackage::Write({{BundleEntryKind::Data, "Data/letters.txt", B(data)},
                                     {BundleEntryKind::Scene, "Scenes/BundleMap.scene", BundlePackage::SceneEntryBytes(builder)}},
                                    &error);
  EXPECT_TRUE(bytes) << error;
  // A failed write has been reported above; the empty result lets the caller go on without reading
  // an empty optional.
  return bytes.value_or(Bytes{});
}

class BundleCacheTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(engine::DataFolder::SetRoot((data.path() / "data").string()));
    // Two scenes are known from the start. Later checks rely on that count and on the name
    // SceneMap, which one bad bundle tries to add again.
    engine::SceneManager::SetBuildOrder({{"Start", [] {}}, {"SceneMap", [] {}}});
    // The object's name is the trace by which a test sees that this builder ran.
    AssetBundle::RegisterSceneBuilder("map", [] { engine::Object::Create("BuiltFromTheBundle"); });
  }

  // Putting the same name again replaces the file under an unchanged path, which is how a newly
  // shipped package is played.
  std::string Put(const std::string& name, const Bytes& bytes) {
    source.Put(name, Str(bytes));
    return source / name;
  }
  // Runs frames until the load is done; the worker that finishes a load runs beside the
  // frames, so they are a millisecond apart.
  void Finish(const std::shared_ptr<BundleLoad>& load) {
    // The deadline turns a load that hangs into a failure after 10 s.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!load->IsDone() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // In a helper, a failed ASSERT leaves only the helper; the calling test runs on.
    ASSERT_TRUE(load->IsDone());
  }
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> out;
    // With an error code, a cache folder that does not exist yet gives an empty list where the
    // plain iterator would throw. The order of the names is unspecified, so callers compare lists
    // of at most one.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data.path() / "data" / BundleCache::kFolder, ec))
      out.push_back(e.path().filename().string());
    return out;
  }

  gltest::LoopbackServer server;  // outlives TearDown, which closes the client's connections
  // Cache and source have separate folders, so a test can remove the source and keep the cache.
  storage_test::ScratchDir data;
  storage_test::ScratchDir source;
};

TEST_F(BundleCacheTest, FirstLoadReadsChunkByChunkOpensAndStores) {
  const Bytes bundle = MapBundle(900);
  const std::string path = Put("package", bundle);
  BundleCache::SetChunkBytes(100);
  ASSERT_FALSE(BundleCache::IsCached(path));

  auto load = BundleCache::LoadFromCacheOrDownload(path, 3, engine::Crc32(bundle));
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(load->Progress(), 0.0f);  // nothing is read within the call
  std::vector<float> progress;
  while (progress.empty() || progress.back() < 1.0f) {
    Frames(1);
    progress.push_back(load->Progress());
    // Bounds the loop, so progress that stalls below 1 fails here and does not spin on.
    ASSERT_LT(progress.size(), 100u);
  }
  // One frame to open the file, then at most 100 bytes a frame.
  const size_t chunks = (bundle.size() + 99) / 100;
  // The package is 92 bytes of header and table, 900 letters and a 17-byte scene entry, 1009 in
  // all. That makes 11 chunks of at most 100, the last one holding 9 bytes, and 12 recorded values
  // with the opening frame.
  ASSERT_EQ(progress.size(), 1 + chunks);
  EXPECT_EQ(progress.front(), 0.0f);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  // 100 of 1009 bytes is about 0.099: progress counts bytes, not chunks.
  EXPECT_NEAR(progress[1], 100.0f / static_cast<float>(bundle.size()), 1e-6);
  // The checks and the cache write finish beside the frames.
  EXPECT_FALSE(load->IsDone());
  Finish(load);
  ASSERT_EQ(load->Error(), "");

  ASSERT_TRUE(load->Bundle());
  EXPECT_FALSE(load->FromCache());
  EXPECT_EQ(load->Bundle()->GetAllScenePaths(), std::vector<std::string>{"Scenes/BundleMap.scene"});
  EXPECT_EQ(load->Bundle()->GetAllAssetNames(), std::vector<std::string>{"Data/letters.txt"});
  auto letters = load->Bundle()->LoadAsset("Data/letters.txt");
  ASSERT_TRUE(letters);
  EXPECT_EQ(letters->size(), 900u);
  EXPECT_EQ(static_cast<char>((*letters)[27]), 'b');
  // A scene entry is listed among the scene paths only and cannot be loaded as an asset.
  EXPECT_FALSE(load->Bundle()->LoadAsset("Scenes/BundleMap.scene"));

  EXPECT_TRUE(BundleCache::IsCached(path));
  EXPECT_TRUE(BundleCache::IsVersionCached(path, 3));
  EXPECT_FALSE(BundleCache::IsVersionCached(path, 4));
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{BundleCache::EntryFileName(path, 3)});
  // 16 characters stand before the version suffix, whatever the length of the address.
  EXPECT_EQ(BundleCache::EntryFileName(path, 3).size(), 16u + std::string("_v3.bundle").size());

  // The scene is loadable by name and builds with the registered builder.
  ASSERT_TRUE(engine::SceneManager::HasScene("BundleMap"));
  engine::SceneManager::LoadScene("BundleMap");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "BundleMap");
  EXPECT_NE(engine::Object::Find("BuiltFromTheBundle"), nullptr);
  EXPECT_EQ(BundleCache::RunningCount(), 0u);
}

TEST_F(BundleCacheTest, CachedVersionIsUsedAndANewVersionReplacesIt) {
  const Bytes bundle = MapBundle();
  const std::string path = Put("package", bundle);
  auto first = BundleCache::LoadFromCacheOrDownload(path, 1, 0);
  Finish(first);
  ASSERT_EQ(first->Error(), "");

  // A new run: the source may even be gone, the cache answers.
  World::Reset();
  ASSERT_TRUE(engine::DataFolder::SetRoot((data.path() / "data").string()));
  // An empty builder will do, since this test only asks whether the scene is known.
  AssetBundle::RegisterSceneBuilder("map", [] {});
  // With the source gone, success can only come from the cache. The checksum passed next also
  // shows that the stored bytes still match the package.
  fs::remove(path);
  auto again = BundleCache::LoadFromCacheOrDownload(path, 1, engine::Crc32(bundle));
  Finish(again);
  ASSERT_EQ(again->Error(), "");
  EXPECT_TRUE(again->FromCache());
  EXPECT_TRUE(engine::SceneManager::HasScene("BundleMap"));

  // Version 2 is not cached: it comes from the source and takes the old entry's place.
  World::Reset();
  ASSERT_TRUE(engine::DataFolder::SetRoot((data.path() / "data").string()));
  AssetBundle::RegisterSceneBuilder("map", [] {});
  Put("package", bundle);
  auto newer = BundleCache::LoadFromCacheOrDownload(path, 2, 0);
  Finish(newer);
  ASSERT_EQ(newer->Error(), "");
  EXPECT_FALSE(newer->FromCache());
  // One file is left: storing version 2 removed version 1 and did not add a second entry.
  EXPECT_EQ(CacheFiles(), std::vector<std::string>{BundleCache::EntryFileName(path, 2)});

  EXPECT_TRUE(BundleCache::ClearCache());
  EXPECT_FALSE(BundleCache::IsCached(path));
}

// One package that must be refused, with the checksum to pass and the reason to look for in the
// error.
struct BadBundle {
  std::string name;
  Bytes bytes;
  std::uint32_t checksum;
  std::string error;  // a part of the load's error text
};

std::vector<BadBundle> BadBundles() {
  const Bytes good = MapBundle(40);
  std::vector<BadBundle> out;
  // Cut at every section boundary and one byte short, with a checksum of the cut file and with none.
  const size_t tableEnd = 16 + 19 + 16 + 19 + 22;
  // 92 + 40 + 17 = 149 bytes. A table entry is 19 bytes followed by its path, here 16 and then 22
  // characters. The check guards the offsets below: if the layout changed, the cuts and patches
  // would hit the wrong bytes.
  EXPECT_EQ(good.size(), tableEnd + 40 + 17);
  for (size_t cut : {size_t{0}, size_t{8}, size_t{12}, size_t{16}, size_t{16 + 19}, size_t{16 + 19 + 16}, tableEnd,
                     tableEnd + 40, good.size() - 1}) {
    Bytes bytes(good.begin(), good.begin() + static_cast<long>(cut));
    // The closing space ends the number, so a cut at 8 cannot pass on a message about byte 80.
    const std::string error = "truncated at byte " + std::to_string(cut) + " ";
    // The checksum fits the cut bytes, so the checksum test passes and the package reader itself
    // has to notice the missing end.
    out.push_back({"cut at " + std::to_string(cut) + ", its checksum", bytes, engine::Crc32(bytes), error});
    out.push_back({"cut at " + std::to_string(cut) + ", unchecked", bytes, 0, error});
  }
  // Also one byte short, but here the mismatch must be reported and not the truncation, so the
  // checksum is compared before the content is read.
  out.push_back({"checksum of the whole file", Bytes(good.begin(), good.end() - 1), engine::Crc32(good),
                 "checksum mismatch: expected " + std::to_string(engine::Crc32(good))});
  // Overwrites `width` bytes of a copy from offset `at`, lowest byte first: 1000 over 8 bytes
  // becomes E8 03 and six zeros. The file keeps its length, so the patched field is the only
  // fault.
  auto patched = [&](size_t at, std::uint64_t v, int width) {
    Bytes b = good;
    for (int i = 0; i < width; ++i) b[at + static_cast<size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
  };
  out.push_back({"bad magic", patched(0, 'g', 1), 0, "does not begin with \"GLBUNDLE\""});
  out.push_back({"version 2", patched(8, 2, 4), 0, "format 2 is not supported"});
  out.push_back({"huge count", patched(12, 0x7FFFFFFF, 4), 0, "a table of 2147483647 entries"});
  // These 8 bytes are the last of the first entry's 19, just before its path. 1000 puts the
  // entry's end beyond the 149-byte file. All ones would wrap around in a 64-bit sum and look
  // small, so that value needs its own refusal.
  out.push_back({"past the end", patched(16 + 11, 1000, 8), 0, "ends at byte"});
  out.push_back({"wrapping", patched(16 + 11, ~std::uint64_t{0}, 8), 0, "is beyond any file"});
  // Writes a valid package and then replaces its two paths in place, the first at byte 35 and the
  // second at 35 + 6 + 19 = 60. Both arguments must have exactly six characters, or they would run
  // into the bytes that follow or leave part of the old path.
  auto withPaths = [](const std::string& a, const std::string& b) {
    std::string error;
    auto bytes = BundlePackage::Write({{BundleEntryKind::Data, "aaaaaa", B("1")}, {BundleEntryKind::Data, "bbbbbb", B("2")}}, &error);
    std::copy(a.begin(), a.end(), bytes->begin() + 16 + 19);
    std::copy(b.begin(), b.end(), bytes->begin() + 16 + 19 + 6 + 19);
    return *bytes;
  };
  out.push_back({"../x", withPaths("../xyz", "bbbbbb"), 0, "leaves its folder"});
  out.push_back({"/x", withPaths("/xyzab", "bbbbbb"), 0, "is absolute"});
  // The explicit length keeps the characters after the NUL, where the plain constructor would stop
  // at "ab".
  out.push_back({"NUL", withPaths(std::string("ab\0cde", 6), "bbbbbb"), 0, "holds a NUL character"});
  out.push_back({"duplicate", withPaths("aaaaaa", "aaaaaa"), 0, "is already in the package"});
  out.push_back({"unknown builder", MapBundle(40, "nobody"), 0, "names the builder \"nobody\", which the app has not registered"});
  std::string error;
  out.push_back({"scene in the build order",
                 *BundlePackage::Write({{BundleEntryKind::Scene, "S/SceneMap.scene", BundlePackage::SceneEntryBytes("map")}}, &error),
                 0, "would add the scene SceneMap, which the scene manager already has"});
  // A scene is known by its file name without folder and extension, so two different paths still
  // clash.
  out.push_back({"two scenes of one name",
                 *BundlePackage::Write({{BundleEntryKind::Scene, "A/Twin.scene", BundlePackage::SceneEntryBytes("map")},
                                        {BundleEntryKind::Scene, "B/Twin.scene", BundlePackage::SceneEntryBytes("map")}},
                                       &error),
                 0, "two scene entries are named Twin"});
  out.push_back({"scene entry not JSON",
                 *BundlePackage::Write({{BundleEntryKind::Scene, "S/Odd.scene", B("builder=map")}}, &error), 0,
                 "the scene entry \"S/Odd.scene\" is not {\"builder\": \"<name>\"}"});
  return out;
}

TEST_F(BundleCacheTest, BadBundlesFailClearlyAndNothingIsCachedOrAdded) {
  // Small chunks spread even these short files over several frames: the 149-byte layout takes 10
  // reads.
  BundleCache::SetChunkBytes(16);
  const std::vector<BadBundle> bads = BadBundles();
  for (size_t i = 0; i < bads.size(); ++i) {
    const BadBundle& bad = bads[i];
    SCOPED_TRACE(bad.name);
    // A file of its own gives each case its own address, so no case can be answered by another's
    // cache entry.
    const std::string path = Put("bad-" + std::to_string(i) + ".package", bad.bytes);
    auto load = BundleCache::LoadFromCacheOrDownload(path, 1, bad.checksum);
    Finish(load);
    // The message has to open with the address and then give the reason, so a log line alone tells
    // which bundle failed.
    EXPECT_EQ(load->Error().rfind("Cannot load the bundle " + path + ": ", 0), 0u) << load->Error();
    EXPECT_NE(load->Error().find(bad.error), std::string::npos) << load->Error();
    EXPECT_EQ(load->Bundle(), nullptr);
    EXPECT_FALSE(BundleCache::IsCached(path));
  }
  EXPECT_TRUE(CacheFiles().empty());
  EXPECT_FALSE(engine::SceneManager::HasScene("Twin"));
  EXPECT_FALSE(engine::SceneManager::HasScene("BundleMap"));
  // Still the two scenes of SetUp: a refused bundle must not leave a scene half added.
  EXPECT_EQ(engine::SceneManager::sceneCountInBuildSettings(), 2);
}

TEST_F(BundleCacheTest, AStaleCacheEntryIsReplacedFromTheAddressInTheSameLoad) {
  const Bytes old = MapBundle(900);
  const Bytes fresh = MapBundle(1200);
  ASSERT_NE(engine::Crc32(old), engine::Crc32(fresh));
  const fs::path entryFolder = data.path() / "data" / BundleCache::kFolder;
  struct Case {
    std::string name;
    // Runs after the first load has filled the cache and the new package is in place, just before
    // the second load.
    std::function<void(const std::string& path, const fs::path& entry)> spoil;
    bool sourceThere;
  };
  const std::vector<Case> cases = {
      {"a package replaced under the same version", [&](const std::string&, const fs::path&) {}, true},
      {"a damaged entry", [&](const std::string&, const fs::path& entry) { fs::resize_file(entry, 30); }, true},
      {"a damaged entry and no source", [&](const std::string& path, const fs::path& entry) {
         fs::resize_file(entry, 30);
         fs::remove(path);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    ASSERT_TRUE(engine::DataFolder::SetRoot((data.path() / "data").string()));
    // The cases share one data folder, so the entry left by the case before has to go first.
    ASSERT_TRUE(BundleCache::ClearCache());
    AssetBundle::RegisterSceneBuilder("map", [] {});
    const std::string path = Put("package", old);
    auto first = BundleCache::LoadFromCacheOrDownload(path, 1, engine::Crc32(old));
    Finish(first);
    ASSERT_EQ(first->Error(), "");

    // The next run ships the new package under the same version.
    World::Reset();
    ASSERT_TRUE(engine::DataFolder::SetRoot((data.path() / "data").string()));
    AssetBundle::RegisterSceneBuilder("map", [] {});
    storage_test::ErrorLog log;
    Put("package", fresh);
    const fs::path entry = entryFolder / BundleCache::EntryFileName(path, 1);
    c.spoil(path, entry);
    // The checksum is that of the new package. In the first case the entry is undamaged, yet it
    // holds the old bytes and so fails this check.
    auto again = BundleCache::LoadFromCacheOrDownload(path, 1, engine::Crc32(fresh));
    Finish(again);
    EXPECT_FALSE(again->FromCache());
    EXPECT_TRUE(log.LogCapture::Contains(log.warnings, "BundleCache: the cached copy of " + path + " was removed ("));
    if (c.sourceThere) {
      EXPECT_EQ(again->Error(), "");
      ASSERT_TRUE(again->Bundle());
      // 1200 letters and not 900: the bundle came from the new package, not from the stale entry.
      EXPECT_EQ(again->Bundle()->LoadAsset("Data/letters.txt")->size(), 1200u);
      EXPECT_TRUE(engine::SceneManager::HasScene("BundleMap"));
      const std::string stored = data.Get("data/" + std::string(BundleCache::kFolder) + "/" + entry.filename().string());
      EXPECT_EQ(engine::Crc32(B(stored)), engine::Crc32(fresh));  // cached afresh
    } else {
      // The stale entry is removed before the source is tried, so with no source the load fails
      // and nothing stays cached.
      EXPECT_NE(again->Error().find("cannot open " + path), std::string::npos) << again->Error();
      EXPECT_FALSE(BundleCache::IsCached(path));
      EXPECT_FALSE(engine::SceneManager::HasScene("BundleMap"));
    }
  }
}

TEST_F(BundleCacheTest, NoFrameOfALargeLoadDoesTheWholePackage) {
  // 48 MiB of letters, read with the default chunk size because none is set here.
  const Bytes bundle = MapBundle(48u << 20);
  const std::string path = Put("package", bundle);
  testsupport::FrameWatch watch;
  auto load = BundleCache::LoadFromCacheOrDownload(path, 1, engine::Crc32(bundle));
  ASSERT_TRUE(watch.StepUntil([&] { return load->IsDone(); }, std::chrono::seconds(60)));
  EXPECT_EQ(load->Error(), "");
  EXPECT_TRUE(BundleCache::IsVersionCached(path, 1));
  EXPECT_GT(watch.frames(), 48);  // a chunk a frame, then the worker
  // Reading, checking or storing the whole package within one frame would show up as a long frame.
  EXPECT_LT(watch.LongestFrameMs(), 50.0);
}

TEST_F(BundleCacheTest, DownloadsFromHostilePeersEndWithinTheirLimits) {
  // A proxy set in the environment could catch requests meant for the local peer.
  testsupport::ClearProxyVariables();
  // The size the load is told to expect, 65536 bytes, passed as its last argument; the peer cases
  // are built around the same number.
  const std::uint64_t declared = 64 * 1024;
  for (const gltest::HostileCase& c : gltest::HostileCases(declared)) {
    SCOPED_TRACE(gltest::PeerModeName(c.mode));
    World::Reset();
    ASSERT_TRUE(engine::DataFolder::SetRoot((data.path() / "data").string()));
    AssetBundle::RegisterSceneBuilder("map", [] {});
    // Set after the reset and before the load, so that this case runs with the short limits.
    engine::WebRequest::SetDefaultLimits(gltest::ShortLimits());
    gltest::HostilePeer peer(c.mode, c.peerBytes);
    peer.Start();
    testsupport::FrameWatch watch;
    const auto start = std::chrono::steady_clock::now();
    auto load = BundleCache::LoadFromCacheOrDownload(peer.Url("/AssetBundles/Android/package"), 1, 0, declared);
    // The 10 s only stop the wait; the limit on the load itself is the tighter 6 s below.
    ASSERT_TRUE(watch.StepUntil([&] { return load->IsDone(); }, std::chrono::seconds(10)));
    // The limit and a margin wide enough for a sanitizer build on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6000));
    EXPECT_NE(load->Error().find(c.error), std::string::npos) << load->Error();
    EXPECT_EQ(load->Bundle(), nullptr);
    EXPECT_FALSE(BundleCache::IsCached(peer.Url("/AssetBundles/Android/package")));
    EXPECT_LT(watch.LongestFrameMs(), 50.0);
    // Growth is checked only in builds where memory can be measured; there a peer that sends too
    // much must not fill it.
    if (testsupport::FrameWatch::kMemoryIsMeasured) {
      EXPECT_LT(watch.GrowthMiB(), 8.0);
    }
    World::Reset();  // closes the client's side before the peer stops
  }
}

TEST_F(BundleCacheTest, AddressesByUrlAndDroppedLoads) {
  const Bytes bundle = MapBundle();
  const std::string path = Put("my package", bundle);
  EXPECT_EQ(BundleCache::RequestUrl("/a b/c"), "file:///a%20b/c");
  // An address that is already a URL stays as it is; encoding it again would turn %20 into %2520.
  EXPECT_EQ(BundleCache::RequestUrl("file:///a%20b/c"), "file:///a%20b/c");

  auto byUrl = BundleCache::LoadFromCacheOrDownload(BundleCache::RequestUrl(path), 1, 0);
  Finish(byUrl);
  EXPECT_EQ(byUrl->Error(), "");
  EXPECT_TRUE(BundleCache::IsCached(BundleCache::RequestUrl(path)));
  EXPECT_FALSE(BundleCache::IsCached(path));  // another address, another entry

  auto missing = BundleCache::LoadFromCacheOrDownload(source / "nothing", 1, 0);
  Finish(missing);
  EXPECT_NE(missing->Error().find("cannot open"), std::string::npos) << missing->Error();
  // The scheme is refused through the load's error, like a missing file, and not by an exception.
  auto odd = BundleCache::LoadFromCacheOrDownload("ftp://host/package", 1, 0);
  Finish(odd);
  EXPECT_NE(odd->Error().find("not a path, file://, http:// or https:// address"), std::string::npos);

  // A load nobody holds any more is abandoned: nothing stored.
  BundleCache::SetChunkBytes(10);
  auto dropped = BundleCache::LoadFromCacheOrDownload(path, 7, 0);
  // At 10 bytes a frame the 1009-byte package needs 101 reads, so after 3 frames the load is still
  // under way.
  Frames(3);
  dropped.reset();
  // 200 frames would have been enough to finish it, so the missing entry shows that it stopped and
  // was not merely slow.
  Frames(200);
  EXPECT_EQ(BundleCache::RunningCount(), 0u);
  EXPECT_FALSE(BundleCache::IsVersionCached(path, 7));
}

TEST_F(BundleCacheTest, HttpBundlesAreDownloaded) {
  testsupport::ClearProxyVariables();
  const Bytes bundle = MapBundle(5000);
  server.On("GET", "/AssetBundles/Android/package", [&](const gltest::RecordedRequest&) {
    gltest::Reply r;
    r.body = Str(bundle);
    r.contentType = "application/octet-stream";
    return r;
  });
  server.Start();
  auto load = BundleCache::LoadFromCacheOrDownload(server.Url("/AssetBundles/Android/package"), 1, engine::Crc32(bundle));
  // Allows at least 5 s, as the pause alone takes 1 ms a round; the transfer runs beside the
  // frames and needs that time.
  for (int i = 0; i < 5000 && !load->IsDone(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(load->IsDone());
  EXPECT_EQ(load->Error(), "");
  // The entry is filed under the full URL, the same text that was passed to the load.
  EXPECT_TRUE(BundleCache::IsCached(server.Url("/AssetBundles/Android/package")));

  auto missing = BundleCache::LoadFromCacheOrDownload(server.Url("/nothing"), 1, 0);
  for (int i = 0; i < 5000 && !missing->IsDone(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // An error answer must fail the load with its status, so that the body of a 404 page is not
  // taken for a package.
  EXPECT_NE(missing->Error().find("the server answered 404"), std::string::npos) << missing->Error();
  World::Reset();  // closes the client's connections before the server stops
}

}  // namespace
