// The content-bundle cache on a package file: a load succeeds exactly when the package
// reads and opens, only such a bundle is stored, the stored entry serves the next load
// with the same contents, and a damaged entry is removed, never served.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/scene/World.h"
#include "engine/storage/BundleCache.h"
#include "engine/storage/DataFolder.h"
#include "fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;
using engine::BundleCache;

// A clean run with the data folder kept (the cache lives there) and the builders that
// scene entries may name.
void FreshRun(const std::string& dataFolder) {
  engine::World::Reset();
  fuzz::QuietLog();
  engine::DataFolder::SetRoot(dataFolder);
  for (const char* builder : {"b", "menu", "Scene"}) engine::AssetBundle::RegisterSceneBuilder(builder, [] {});
}

// Polls as the frames would, until the load (and its worker) is done.
std::shared_ptr<engine::BundleLoad> LoadToTheEnd(const std::string& address, int version, std::uint32_t checksum) {
  auto load = BundleCache::LoadFromCacheOrDownload(address, version, checksum);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!load->IsDone() && std::chrono::steady_clock::now() < limit) {
    BundleCache::PollAll();
    if (!load->IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  FUZZ_CHECK(load->IsDone(), "a local load does not end");
  FUZZ_CHECK(load->Error().empty() == (load->Bundle() != nullptr), "a load both failed and gave a bundle, or neither");
  return load;
}

}  // namespace

GL_FUZZ_TARGET(BundleCacheFuzz) {
  const std::string& folder = fuzz::ScratchFolder("BundleCacheFuzz");
  const std::string dataFolder = folder + "/data";
  const std::string package = folder + "/package";
  std::error_code ec;
  fs::remove_all(dataFolder, ec);
  std::ofstream(package, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  FreshRun(dataFolder);
  const std::uint32_t crc = engine::Crc32(data);

  const auto first = LoadToTheEnd(package, 1, 0);
  FUZZ_CHECK(!first->FromCache(), "a first load from an empty cache");
  FUZZ_CHECK(BundleCache::IsVersionCached(package, 1) == (first->Bundle() != nullptr),
             "stored without opening, or opened without storing");
  // A wrong checksum is refused before anything is read into the cache.
  if (crc != 1) {
    FreshRun(dataFolder);
    const auto wrong = LoadToTheEnd(package, 5, 1);
    FUZZ_CHECK(!wrong->Bundle() && !BundleCache::IsVersionCached(package, 5), "a checksum mismatch was taken");
  }
  if (!first->Bundle()) return;
  const auto names = first->Bundle()->GetAllAssetNames();
  const auto scenes = first->Bundle()->GetAllScenePaths();

  // The next run takes it from the cache, with the same contents, whatever the file does now.
  fs::remove(package, ec);
  FreshRun(dataFolder);
  const auto cached = LoadToTheEnd(package, 1, crc);
  FUZZ_CHECK(cached->FromCache() && cached->Bundle(), "the stored bundle is not served: " + cached->Error());
  FUZZ_CHECK(cached->Bundle()->GetAllAssetNames() == names && cached->Bundle()->GetAllScenePaths() == scenes,
             "the stored bundle holds other entries");
  for (const std::string& name : names) {
    const auto a = first->Bundle()->LoadAsset(name);
    const auto b = cached->Bundle()->LoadAsset(name);
    FUZZ_CHECK(a && b && std::equal(a->begin(), a->end(), b->begin(), b->end()), "a stored entry's bytes differ");
  }

  // A damaged entry (cut in half) is never served: it is removed, and the load goes on
  // from the address, which stores the bundle afresh (or, with the address gone, fails).
  const std::string entry = dataFolder + "/" + BundleCache::kFolder + "/" + BundleCache::EntryFileName(package, 1);
  for (const bool addressThere : {true, false}) {
    fs::resize_file(entry, data.size() / 2, ec);
    FUZZ_CHECK(!ec, "cannot damage the stored entry");
    if (addressThere) {
      std::ofstream(package, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    } else {
      fs::remove(package, ec);
    }
    FreshRun(dataFolder);
    const auto damaged = LoadToTheEnd(package, 1, crc);
    FUZZ_CHECK(!damaged->FromCache(), "a damaged entry was served");
    FUZZ_CHECK((damaged->Bundle() != nullptr) == addressThere, "the load did not go on from the address");
    FUZZ_CHECK(BundleCache::IsVersionCached(package, 1) == addressThere, "a damaged entry was kept");
    if (!addressThere) continue;
    FUZZ_CHECK(fs::file_size(entry, ec) == data.size(), "the entry stored afresh is not the package");
  }
}
