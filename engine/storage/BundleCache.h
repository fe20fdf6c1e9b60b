// BundleCache: the content-bundle cache, the loads that fill it, and the bundles they open.
//
// A content bundle is a "package" file (BundlePackage.h) named by an address: a local
// path, a file:// URL or an http(s) URL. LoadFromCacheOrDownload takes it from the cache
// when an entry for that address and version is there, else reads or downloads it; either
// way the bytes are checked (checksum when not 0, then the whole layout) and the bundle is
// opened before anything is used. Only a bundle that was verified and could be opened is
// stored.
//
// - Storage: the folder "BundleCache" of the app's data folder (DataFolder.h), one file
//   per address, "<16 hex digits of a hash of the address>_v<version>.bundle", written
//   whole to a temporary file and renamed (WriteFileAtomically), so a crash never leaves a
//   half entry. Storing a version removes the address's other versions.
// - Reading: local files (and cache entries) are read in chunks of ChunkBytes() per frame,
//   starting on the frame after the call, so Progress() (0..1) moves frame by frame and no
//   frame reads more than a chunk. http(s) addresses are downloaded by a WebRequest whose
//   body comes straight into the load (progress is its progress, its body limit the
//   declared size when one is given). The engine polls running loads once a frame
//   (PollAll, a frame-start system the first load installs).
// - Finishing: the package's checks and the write of its cache entry run on a worker
//   thread that the frames poll (Progress() stays 1 meanwhile), so no frame does the work
//   of a whole package; adding the scenes is the main thread's, after the write.
// - Opening: every scene entry "<folder>/<Name>.scene" names, in {"builder": "<name>"}, a
//   builder the app registered with RegisterSceneBuilder; the bundle then adds the scene
//   <Name> to the scene manager (SceneManager::AddScene), loadable by name. An unknown
//   builder, a scene name the scene manager already knows (the build order included) or
//   two scenes of one name fail the open, and nothing is added.
// - A cache entry that fails its checks (a package replaced under the same version, a
//   damaged file) is removed with a warning line, and the same load goes on from the
//   address, storing the bundle afresh.
// - Errors: a load that fails ends with a clear Error() naming the address and the reason
//   ("... truncated at byte N ..."), no bundle, nothing stored; nothing else is logged by
//   the cache itself except a failed file operation.
// - Clock: none; a load advances one step per frame, whatever the time scale.
// - On destroy: dropping the last reference to a running load abandons it (its download
//   is aborted, its worker stopped and waited for, nothing stored or added). Statics::ResetAll
//   abandons every load, forgets the registered builders and puts the chunk size back;
//   the cache files stay.
// Main thread only (the worker is the cache's own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/BundlePackage.h"
#include "engine/time/Wait.h"

namespace engine {

// An opened bundle. Its scenes stay added to the scene manager for the rest of the run.
class AssetBundle {
 public:
  using SceneBuilder = std::function<void()>;

  // ---- Scene builders (what scene entries may name)
  static void RegisterSceneBuilder(const std::string& builderName, SceneBuilder build);
  static bool HasSceneBuilder(const std::string& builderName);

  // ---- Contents
  const std::string& Address() const { return address_; }
  std::vector<std::string> GetAllScenePaths() const;  // scene entry paths, in package order
  std::vector<std::string> GetAllAssetNames() const;  // data entry paths, in package order
  bool Contains(std::string_view path) const;
  // A data entry's bytes; nullopt when the bundle has no data entry of that path.
  std::optional<std::span<const std::uint8_t>> LoadAsset(std::string_view path) const;

 private:
  friend struct BundleOpener;
  friend struct BundleLoadRunner;
  std::string address_;
  BundlePackage package_;
};

// A running take-from-cache-or-load, like a web request: look at IsDone() or co_await
// WaitFor(load). Results are final once done.
class BundleLoad {
 public:
  ~BundleLoad();
  BundleLoad(const BundleLoad&) = delete;
  BundleLoad& operator=(const BundleLoad&) = delete;

  bool IsDone() const { return done_; }
  float Progress() const;                          // 0..1; 1 once done
  const std::string& Error() const { return error_; }  // empty unless it failed
  const std::shared_ptr<AssetBundle>& Bundle() const { return bundle_; }  // set on success
  bool FromCache() const { return fromCache_; }   // the bytes came from a cache entry
  const std::string& Address() const { return address_; }
  void Abort();  // not done yet: ends now, its Error() ending in "Load aborted"

 private:
  friend struct BundleLoadRunner;
  friend class BundleCache;
  BundleLoad() = default;
  struct Source;
  std::string address_;
  int version_ = 0;
  std::uint32_t checksum_ = 0;
  std::uint64_t declaredBytes_ = 0;
  bool done_ = false;
  bool fromCache_ = false;
  std::string error_;
  std::shared_ptr<AssetBundle> bundle_;
  std::unique_ptr<Source> source_;
};

// A routine's wait until the load is done (checked once a frame); holds the load alive.
Wait WaitFor(std::shared_ptr<BundleLoad> load);

class BundleCache {
 public:
  static constexpr const char* kFolder = "BundleCache";  // inside the data folder
  static constexpr std::size_t kDefaultChunkBytes = 1 << 20;

  // ---- The cache (each answers false with the reason in *error when the data folder or
  // the cache folder cannot be used)
  static bool ClearCache(std::string* error = nullptr);  // removes every entry
  static bool IsCached(std::string_view address, std::string* error = nullptr);  // any version
  static bool IsVersionCached(std::string_view address, int version, std::string* error = nullptr);

  // ---- Loading
  // Starts a load (see banner); never fails in the call itself, only through Error().
  // declaredBytes (the package's size from its description, 0 when unknown) is the body
  // limit of a download; without it a download has the web requests' default limit.
  static std::shared_ptr<BundleLoad> LoadFromCacheOrDownload(const std::string& address, int version,
                                                             std::uint32_t checksum, std::uint64_t declaredBytes = 0);
  static void SetChunkBytes(std::size_t bytes);  // > 0; read per frame per load
  static std::size_t ChunkBytes();
  static void PollAll();                         // one step of every running load
  static std::size_t RunningCount();

  // ---- Names
  // The cache file of an address and version ("<hash>_v<version>.bundle").
  static std::string EntryFileName(std::string_view address, int version);
  // What a request is sent to for an address: an address with a scheme as it is, a plain
  // path as its file:// URL (percent-encoded).
  static std::string RequestUrl(std::string_view address);
};

}  // namespace engine
