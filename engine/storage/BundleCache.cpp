/*
 * Loads content bundles from a cache folder, a local path or the web without stalling a frame,
 * then opens them as scenes and data. LoadFromCacheOrDownload only queues a load; PollAll, a
 * FrameStart system, moves each running load one step per frame: bytes in, checksum compared,
 * package checked on a worker thread, and a cache entry written unless the bytes came from one.
 * Scenes are added last, on the main thread. A load is listed as running by raw pointer, so Finish
 * and the destructor both take it out. A cache entry that fails a check is deleted and the load
 * restarts from its address.
 */
#include "engine/base/AsciiText.h"
#include "engine/storage/BundleCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <stop_token>
#include <system_error>
#include <thread>

#include "engine/storage/DataFolder.h"
#include "engine/format/JsonObject.h"
#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/base/Statics.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// AddSystem and RemoveSystem must get the same name, or InstallPoll could not find the system it
// added earlier.
constexpr const char* kPollSystem = "BundleCache";
constexpr const char* kAborted = "Load aborted";

// `running` does not own its loads. The callers' shared pointers do, and a load whose last pointer
// goes leaves the list in its destructor.
struct CacheState {
  std::map<std::string, AssetBundle::SceneBuilder, std::less<>> builders;
  std::vector<BundleLoad*> running;
  std::size_t chunkBytes = BundleCache::kDefaultChunkBytes;
  bool pollInstalled = false;
};

// Built at the first call, so code that runs during static initialization can use it already. It
// has no lock: the worker's functions keep away from it.
CacheState& S() {
  static CacheState s;
  return s;
}

// Fills from the right, four bits at a time, and pads with zeros: Hex(0x1a, 4) gives "001a". Bits
// above 4 * digits are dropped.
std::string Hex(std::uint64_t v, int digits) {
  static const char* hex = "0123456789abcdef";
  std::string out(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = hex[v & 15];
  return out;
}

// FNV-1a, 64 bits: a stable name for an address (the address itself may hold any character).
std::string AddressHash(std::string_view address) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : address) {
    // Without the cast a char above 127 could be negative and would flip the upper bits of the
    // hash too, so names would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return Hex(h, 16);
}

// Where an address's bytes come from.
enum class AddressKind { LocalFile, Web, Unsupported };

AddressKind KindOf(std::string_view address, std::string* localPath) {
  if (StartsWithAsciiNoCase(address, "http://") || StartsWithAsciiNoCase(address, "https://")) return AddressKind::Web;
  if (StartsWithAsciiNoCase(address, "file://")) {
    std::string_view rest = address.substr(7);
    if (StartsWithAsciiNoCase(rest, "localhost/")) rest.remove_prefix(9);
    *localPath = PercentDecode(rest);
    // A decoded %00 would cut the path short once it reaches fopen as a C string.
    if (localPath->empty() || localPath->find('\0') != std::string::npos) return AddressKind::Unsupported;
    return AddressKind::LocalFile;
  }
  // What still has a scheme here is neither web nor file, so it must not be tried as a file name.
  if (address.find("://") != std::string_view::npos || address.empty() ||
      address.find('\0') != std::string_view::npos)
    return AddressKind::Unsupported;
  *localPath = std::string(address);
  return AddressKind::LocalFile;
}

// The cache folder's absolute path; nullopt with the reason when the data folder is unusable.
std::optional<fs::path> CacheFolder(std::string* error) {
  // `error` may be null here and in the callers that pass theirs on; the result alone tells
  // whether the folder is usable.
  if (DataFolder::Path().empty()) {
    if (error) *error = "the content-bundle cache needs a data folder, and none is set";
    return std::nullopt;
  }
  auto resolved = DataFolder::Resolve(BundleCache::kFolder);
  if (!resolved) {
    if (error) *error = "the content-bundle cache folder cannot be used";
    return std::nullopt;
  }
  return fs::path(*resolved);
}

// Cache files of an address (any version), by name.
std::vector<std::string> EntriesOf(const fs::path& folder, std::string_view address, std::string* error,
                                   bool* ok) {
  *ok = true;
  std::vector<std::string> out;
  std::error_code ec;
  // A folder that does not exist yet is an empty cache, not a failure.
  if (!fs::exists(folder, ec)) return out;
  // The prefix stops before the version number, so versions 3 and 12 of one address both match.
  const std::string prefix = AddressHash(address) + "_v";
  // The error_code forms keep the walk from throwing; the loop ends on the first error, and names
  // found until then are still returned.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(prefix) && name.ends_with(".bundle") && it->is_regular_file(ec)) out.push_back(name);
  }
  if (ec) {
    *ok = false;
    if (error) *error = "cannot list the content-bundle cache: " + ec.message();
  }
  return out;
}

void InstallPoll() {
  CacheState& s = S();
  if (s.pollInstalled) return;
  World::RemoveSystem(kPollSystem);  // a world that outlived a statics reset keeps its systems
  // Web requests are polled before the FrameStart systems, so a download that completes in a frame
  // is picked up in that same frame, before any Update.
  World::AddSystem(World::Phase::FrameStart, kPollSystem, &BundleCache::PollAll);
  s.pollInstalled = true;
}

}  // namespace

GL_STATIC_RESET([] {
  CacheState& s = S();
  // Abort takes each load out of s.running, so the walk needs its own copy of the list.
  std::vector<BundleLoad*> all = s.running;
  for (BundleLoad* load : all) load->Abort();
  s.builders.clear();
  s.chunkBytes = BundleCache::kDefaultChunkBytes;
  // Makes the next load add the poll system again, since the world may have dropped its systems.
  s.pollInstalled = false;
});

// ------------------------------------------------------------------------------ AssetBundle

void AssetBundle::RegisterSceneBuilder(const std::string& builderName, SceneBuilder build) {
  if (builderName.empty() || !build) {
    Debug::LogAssertion("AssetBundle::RegisterSceneBuilder needs a name and a builder");
    assert(false && "AssetBundle::RegisterSceneBuilder misuse (see the log line above)");
    return;
  }
  // Registering a name again replaces the earlier builder.
  S().builders[builderName] = std::move(build);
}

bool AssetBundle::HasSceneBuilder(const std::string& builderName) { return S().builders.contains(builderName); }

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> out;
  for (const auto& e : package_.Entries())
    if (e.kind == BundleEntryKind::Scene) out.push_back(e.path);
  return out;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  for (const auto& e : package_.Entries())
    if (e.kind == BundleEntryKind::Data) out.push_back(e.path);
  return out;
}

// Matches entries of both kinds, so a scene's path is contained although LoadAsset returns nothing
// for it.
bool AssetBundle::Contains(std::string_view path) const {
  for (const auto& e : package_.Entries())
    if (e.path == path) return true;
  return false;
}

// The span owns no bytes; keep the bundle alive while using it. An empty asset gives an empty
// span, a missing one nullopt.
std::optional<std::span<const std::uint8_t>> AssetBundle::LoadAsset(std::string_view path) const {
  for (const auto& e : package_.Entries())
    if (e.kind == BundleEntryKind::Data && e.path == path) return package_.Bytes(e);
  return std::nullopt;
}

// A scene entry of a package, as read off the worker thread: what opening needs.
struct SceneSpec {
  std::string path;
  std::string name;
  std::string builder;
};

// Checks a package's scenes against the app and, when all pass, adds them (main thread).
struct BundleOpener {
  // The scene entries' builder names; nullopt and the reason when one is not
  // {"builder": "<name>"}. Pure: safe on any thread.
  static std::optional<std::vector<SceneSpec>> ReadScenes(const BundlePackage& package, std::string* error) {
    // A package without scenes yields an empty list, which is a success; only nullopt is a
    // failure.
    std::vector<SceneSpec> scenes;
    for (const BundleEntryInfo& e : package.Entries()) {
      if (e.kind != BundleEntryKind::Scene) continue;
      const std::span<const std::uint8_t> bytes = package.Bytes(e);
      std::string why;
      // `why` is filled by whichever step fails, the parse or the lookup of "builder", and ends up
      // in the one message below.
      JsonObject scene = JsonObject::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
      std::optional<std::string> builder;
      if (scene) builder = scene.Text("builder", &why);
      if (!builder) {
        *error = "the scene entry \"" + e.path + "\" is not {\"builder\": \"<name>\"}: " + why;
        return std::nullopt;
      }
      scenes.push_back({e.path, BundlePackage::SceneNameOf(e.path), std::move(*builder)});
    }
    return scenes;
  }

  // Whether every scene can be added now: its builder registered, its name new and unique.
  static bool CanOpen(const std::vector<SceneSpec>& scenes, std::string* error) {
    // HasScene knows only scenes already added, so names that clash inside the package need this
    // set.
    std::set<std::string> names;
    for (const SceneSpec& scene : scenes) {
      if (!S().builders.contains(scene.builder)) {
        *error = "the scene entry \"" + scene.path + "\" names the builder \"" + scene.builder +
                 "\", which the app has not registered";
        return false;
      }
      if (SceneManager::HasScene(scene.name)) {
        *error = "the scene entry \"" + scene.path + "\" would add the scene " + scene.name +
                 ", which the scene manager already has";
        return false;
      }
      if (!names.insert(scene.name).second) {
        *error = "two scene entries are named " + scene.name;
        return false;
      }
    }
    return true;
  }

  // All or nothing: every scene is checked before the first is added, so a refused bundle leaves
  // the scene manager as it was. The check is repeated here because frames may have passed since
  // the caller's own.
  static std::shared_ptr<AssetBundle> Open(std::string address, BundlePackage package,
                                           const std::vector<SceneSpec>& scenes, std::string* error) {
    if (!CanOpen(scenes, error)) return nullptr;
    // The iterator can be dereferenced unchecked because CanOpen has just found each builder on
    // this same thread.
    for (const SceneSpec& scene : scenes) SceneManager::AddScene({scene.name, S().builders.find(scene.builder)->second});
    auto bundle = std::make_shared<AssetBundle>();
    bundle->address_ = std::move(address);
    bundle->package_ = std::move(package);
    return bundle;
  }
};

// ------------------------------------------------------------------------------ BundleLoad

// Work a load hands to its worker thread, so no frame checks or writes a whole package:
// first the package's checks (its bytes in, the package and its scenes out), then the
// write of its cache entry. The main thread reads the results once `done` is set.
struct BundleWork {
  // While the worker runs, these fields belong to it; the main thread may touch only `done` until
  // that reads true.
  std::vector<std::uint8_t> bytes;
  std::optional<BundlePackage> package;
  std::vector<SceneSpec> scenes;
  fs::path folder;
  std::string entryName;
  std::string address;
  std::string error;
  std::atomic<bool> done{false};

  // The package and its scenes, or no package and the reason. Whatever the work throws
  // (memory) becomes its error, as it does in Store.
  void Check() {
    // An exception that left the thread function would end the program, so it is turned into an
    // error text here.
    try {
      package = BundlePackage::Read(std::move(bytes), &error);
      if (package) {
        if (auto read = BundleOpener::ReadScenes(*package, &error)) scenes = std::move(*read);
        else package.reset();
      }
    } catch (const std::exception& e) {
      error = std::string("the bundle could not be checked: ") + e.what();
      package.reset();
    }
    // Set on success and failure alike, and last: Step waits for it, and the release order makes
    // the results above visible to the thread that sees it true.
    done.store(true, std::memory_order_release);
  }

  // Writes the package as the entry (atomically) and removes the address's other versions;
  // a failure is the error, the package stays.
  void Store(const std::stop_token& stop) {
    // The package is not moved or changed here, so the bundle can still be opened when the disk
    // write fails.
    try {
      WriteEntry(stop);
    } catch (const std::exception& e) {
      error = std::string("cannot store ") + address + ": " + e.what();
    }
    done.store(true, std::memory_order_release);
  }

  void WriteEntry(const std::stop_token& stop) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) {
      const std::span<const std::uint8_t> data = package->FileBytes();
      ec = WriteFileAtomically(folder / entryName,
                               std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), stop);
    }
    if (ec) {
      error = "cannot store " + address + ": " + ec.message();
      return;
    }
    bool listed = false;
    // Older versions go only after the new entry is in place, so a failed write leaves them
    // usable. Storing version 3 removes version 2; a removal that fails is not reported.
    for (const std::string& other : EntriesOf(folder, address, nullptr, &listed))
      if (other != entryName) fs::remove(folder / other, ec);
  }
};

// The working state of a load, from its start until Finish frees it. The kind goes from Pending to
// File or Web, then Checking, then Storing, which a load from the cache skips. Fail swaps in a
// fresh Pending one to restart.
struct BundleLoad::Source {
  enum class Kind { Pending, File, Web, Checking, Storing };
  Kind kind = Kind::Pending;
  bool skipCache = false;  // its cache entry failed: the address itself this time
  std::string filePath;
  std::string cacheEntry;  // the cache file's name, when reading one
  std::FILE* file = nullptr;
  std::uint64_t total = 0;
  std::vector<std::uint8_t> bytes;
  // Running checksum of all bytes so far: each block passes the previous value back into Crc32, so
  // the whole is never gone over again.
  std::uint32_t crc = 0;
  std::string sinkError;  // why the download's bytes could not be kept
  std::shared_ptr<WebRequest> request;
  std::shared_ptr<BundleWork> work;
  std::jthread worker;  // last: stopped and joined before anything it uses goes

  ~Source() {
    if (file) std::fclose(file);
  }
};

struct BundleLoadRunner {
  // `error` is taken by value on purpose: callers pass src.sinkError, which lives in the source
  // freed on the first line. Any reference to the source dangles after this call, so callers
  // return at once.
  static void Finish(BundleLoad& load, std::string error) {
    // Destroying the source closes the file, and asks a running worker to stop and waits for it.
    // Check takes no stop token, so ending a load during the checks waits until they are through.
    load.source_.reset();
    std::vector<BundleLoad*>& running = S().running;
    running.erase(std::remove(running.begin(), running.end(), &load), running.end());
    if (!error.empty()) {
      load.error_ = "Cannot load the bundle " + load.address_ + ": " + error;
      load.bundle_.reset();
    }
    load.done_ = true;
  }

  // A failure. A cache entry that failed is of no use to any load: it goes, and the load
  // starts again from the address (on the next frame), to cache the bundle afresh.
  static void Fail(BundleLoad& load, const std::string& error) {
    // Copied because the source holding it is replaced below. An empty name means the bytes came
    // from the address itself, where a failure is final.
    const std::string cacheEntry = load.source_->cacheEntry;
    if (cacheEntry.empty()) return Finish(load, error);
    DataFolder::Delete(std::string(BundleCache::kFolder) + "/" + cacheEntry);
    Debug::LogWarning("BundleCache: the cached copy of " + load.address_ + " was removed (" + error +
                      "); loading it again from its address");
    load.fromCache_ = false;
    // `error` may refer to text inside the old source, so it must not be used after this line.
    load.source_ = std::make_unique<BundleLoad::Source>();
    // Allows one restart at most: the next Begin ignores the cache even if the delete failed, and
    // cacheEntry then stays empty, so a second failure ends the load.
    load.source_->skipCache = true;
  }

  static void Begin(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    std::string why;
    // An unusable cache folder counts as not cached, so the bundle is still loaded from its
    // address.
    if (!src.skipCache && BundleCache::IsVersionCached(load.address_, load.version_, &why)) {
      src.kind = BundleLoad::Source::Kind::File;
      src.cacheEntry = BundleCache::EntryFileName(load.address_, load.version_);
      // CacheFolder can be dereferenced because IsVersionCached has just resolved the same folder.
      src.filePath = (*CacheFolder(nullptr) / src.cacheEntry).string();
      load.fromCache_ = true;
    } else {
      std::string local;
      switch (KindOf(load.address_, &local)) {
        case AddressKind::LocalFile:
          src.kind = BundleLoad::Source::Kind::File;
          src.filePath = std::move(local);
          break;
        case AddressKind::Web: return StartDownload(load);
        case AddressKind::Unsupported: return Finish(load, "the address is not a path, file://, http:// or https:// address");
      }
    }
    src.file = std::fopen(src.filePath.c_str(), "rb");
    if (!src.file) return Finish(load, "cannot open " + src.filePath + ": " + std::strerror(errno));
    struct stat st {};
    // Opening a directory for reading can succeed on Linux, so the type is asked of the open
    // stream, which is also the very file that will be read.
    if (::fstat(::fileno(src.file), &st) != 0 || !S_ISREG(st.st_mode))
      return Finish(load, src.filePath + " is not a file");
    src.total = static_cast<std::uint64_t>(st.st_size);
    if (!Reserve(src, src.total)) return Finish(load, src.sinkError);
  }

  // Room for the whole package at once: growing by doubling would copy it all in one frame.
  static bool Reserve(BundleLoad::Source& src, std::uint64_t bytes) {
    // reserve throws for a size beyond the vector's limit as well as for lack of memory; both
    // become an ordinary load error.
    try {
      src.bytes.reserve(static_cast<std::size_t>(bytes));
      return true;
    } catch (const std::exception&) {
      src.sinkError = "cannot hold " + std::to_string(bytes) + " bytes";
      return false;
    }
  }

  // The body comes straight into the load's bytes, its checksum counted as it arrives.
  static void StartDownload(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    src.kind = BundleLoad::Source::Kind::Web;
    src.request = WebRequest::Get(load.address_);
    // A declared size of 0 means unknown and leaves the request's own limit in force.
    if (load.declaredBytes_ > 0) src.request->SetMaxBodyBytes(load.declaredBytes_);
    BundleLoad::Source* into = &src;  // the request dies with its source, before the bytes
    WebRequest* request = src.request.get();
    const std::uint64_t declared = load.declaredBytes_;
    src.request->SetBodySink([into, request, declared](std::string_view block) {
      // Still empty means this is the first block: the headers are in by now, and room is reserved
      // only once.
      if (into->bytes.empty()) {
        const std::string announced = request->ResponseHeader("Content-Length");
        const std::uint64_t expected = announced.empty() ? declared : std::strtoull(announced.c_str(), nullptr, 10);
        // The announced length is capped by the request's body limit: with 5000000 announced and a
        // limit of 1000000, only 1000000 bytes are reserved. With no length known, the buffer
        // simply grows.
        if (expected > 0 && !Reserve(*into, std::min(expected, request->limits().maxBodyBytes))) return false;
      }
      const auto* data = reinterpret_cast<const std::uint8_t*>(block.data());
      into->bytes.insert(into->bytes.end(), data, data + block.size());
      into->crc = Crc32(std::span<const std::uint8_t>(data, block.size()), into->crc);
      return true;
    });
    src.request->Send();
  }

  // One bounded read; true when the file is read whole.
  static bool ReadChunk(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(S().chunkBytes, src.total > src.bytes.size() ? src.total - src.bytes.size() : 0));
    // Nothing left to read, which is also how an empty file counts as whole.
    if (want == 0) return true;
    const std::size_t had = src.bytes.size();
    // Stays within the reserved room, so earlier bytes are not copied. With 10 bytes in chunks of
    // 4, the reads are 4, 4 and 2, and the third reports the file whole.
    src.bytes.resize(had + want);
    const std::size_t got = std::fread(src.bytes.data() + had, 1, want, src.file);
    // Cuts off the zeros that resize added beyond what was really read; they would otherwise enter
    // the package and its checksum.
    src.bytes.resize(had + got);
    if (std::ferror(src.file)) {
      // Fail frees the source, so `src` must not be touched after it.
      Fail(load, "cannot read " + src.filePath + ": " + std::strerror(errno));
      return false;
    }
    src.crc = Crc32(std::span<const std::uint8_t>(src.bytes).subspan(had), src.crc);
    // A file that shrank while it was read ends where its bytes end.
    return got < want || src.bytes.size() >= src.total;
  }

  // Does at most one stage's work per call. Several branches free or replace load.source_, and
  // each returns right after.
  static void Step(BundleLoad& load) {
    using Kind = BundleLoad::Source::Kind;
    BundleLoad::Source& src = *load.source_;
    switch (src.kind) {
      case Kind::Pending:
        Begin(load);
        return;  // the first bytes come with the next frame's poll
      case Kind::Web: {
        if (!src.request->IsDone()) return;
        // Asked before the request's own error, because a sink that refused a block knows the real
        // reason.
        if (!src.sinkError.empty()) return Fail(load, src.sinkError);
        if (!src.request->Error().empty()) return Fail(load, src.request->Error());
        const long code = src.request->ResponseCode();
        if (code < 200 || code > 299) return Fail(load, "the server answered " + std::to_string(code));
        // The request goes before the bytes are moved away, since its sink still points at them.
        src.request.reset();
        return StartChecking(load);
      }
      case Kind::File: {
        // ReadChunk may have failed and put a fresh source in place. The new one is allocated
        // before the old is freed, so comparing addresses tells them apart.
        const BundleLoad::Source* reading = load.source_.get();
        const bool whole = ReadChunk(load);
        if (load.done_ || load.source_.get() != reading) return;
        if (whole) StartChecking(load);
        return;
      }
      case Kind::Checking:
        // The acquire pairs with the worker's release, so the package, scenes and error it wrote
        // can be read.
        if (src.work->done.load(std::memory_order_acquire)) FinishChecking(load);
        return;
      case Kind::Storing:
        if (src.work->done.load(std::memory_order_acquire)) FinishStoring(load);
        return;
    }
  }

  static void StartChecking(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    if (src.file) {
      std::fclose(src.file);
      src.file = nullptr;
    }
    // A checksum of 0 means none was given, and the comparison is skipped.
    if (load.checksum_ != 0 && src.crc != load.checksum_)
      return Fail(load, "checksum mismatch: expected " + std::to_string(load.checksum_) + ", the file's is " +
                            std::to_string(src.crc));
    src.work = std::make_shared<BundleWork>();
    // Moved, not copied: from here the worker alone holds the bytes, and Progress goes by the kind
    // instead of their count.
    src.work->bytes = std::move(src.bytes);
    src.kind = BundleLoad::Source::Kind::Checking;
    src.worker = std::jthread([work = src.work] { work->Check(); });
  }

  static void FinishChecking(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    // `done` is the worker's last act, so this join hardly waits.
    src.worker.join();
    std::shared_ptr<BundleWork> work = std::move(src.work);
    if (!work->package) return Fail(load, work->error);
    std::string error;
    if (!src.cacheEntry.empty()) {
      // From the cache: nothing to store.
      std::shared_ptr<AssetBundle> bundle = BundleOpener::Open(load.address_, std::move(*work->package), work->scenes, &error);
      // A cached package that passes its checks but cannot be opened also goes through Fail: the
      // entry is removed and the address tried.
      if (!bundle) return Fail(load, error);
      load.bundle_ = std::move(bundle);
      return Finish(load, {});
    }
    // Stored first, opened after: a load abandoned meanwhile adds no scene.
    if (!BundleOpener::CanOpen(work->scenes, &error)) return Fail(load, error);
    std::string why;
    std::optional<fs::path> folder = CacheFolder(&why);
    // A fresh object, so `done` is false again for the second job.
    src.work = std::make_shared<BundleWork>();
    src.work->package = std::move(work->package);
    src.work->scenes = std::move(work->scenes);
    if (!folder) {
      Debug::LogError("BundleCache: cannot store " + load.address_ + ": " + why);
      // No cache folder only costs the caching; the bundle opens straight from memory.
      return Open(load);
    }
    src.work->folder = *folder;
    src.work->entryName = BundleCache::EntryFileName(load.address_, load.version_);
    src.work->address = load.address_;
    src.kind = BundleLoad::Source::Kind::Storing;
    // The token lets a load that is dropped or aborted during the write ask the worker to stop.
    src.worker = std::jthread([work = src.work](std::stop_token stop) { work->Store(stop); });
  }

  static void FinishStoring(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    src.worker.join();
    // A failed store is only logged: the load still succeeds, and the next one fetches the bundle
    // again.
    if (!src.work->error.empty()) Debug::LogError("BundleCache: " + src.work->error);
    Open(load);
  }

  static void Open(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    std::string error;
    std::shared_ptr<AssetBundle> bundle =
        BundleOpener::Open(load.address_, std::move(*src.work->package), src.work->scenes, &error);
    if (!bundle) {
      // The app changed between the checks and now: the stored entry is of no use either.
      DataFolder::Delete(std::string(BundleCache::kFolder) + "/" + BundleCache::EntryFileName(load.address_, load.version_));
      // Finish and not Fail, since these bytes came from the address and a restart would meet the
      // same refusal.
      return Finish(load, error);
    }
    load.bundle_ = std::move(bundle);
    Finish(load, {});
  }
};

// Dropping the last pointer therefore cancels a load without setting any error; its source, worker
// included, is torn down right after this body.
BundleLoad::~BundleLoad() {
  std::vector<BundleLoad*>& running = S().running;
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

// Can fall back to 0 when a cache entry fails and the load restarts. A file with 3 of 4 bytes read
// gives 0.75, and a failed load reports 1 because it is done.
float BundleLoad::Progress() const {
  if (done_) return 1.0f;
  if (!source_) return 0.0f;
  // Every byte is in; the checks and the cache write remain.
  if (source_->kind == Source::Kind::Checking || source_->kind == Source::Kind::Storing) return 1.0f;
  if (source_->kind == Source::Kind::Web) return source_->request ? source_->request->Progress() : 0.0f;
  if (source_->kind != Source::Kind::File || source_->total == 0) return 0.0f;
  return std::clamp(static_cast<float>(static_cast<double>(source_->bytes.size()) / static_cast<double>(source_->total)),
                    0.0f, 1.0f);
}

void BundleLoad::Abort() {
  // Keeps a finished load's bundle: Finish would otherwise drop it and put an error in its place.
  if (done_) return;
  BundleLoadRunner::Finish(*this, kAborted);
}

Wait WaitFor(std::shared_ptr<BundleLoad> load) {
  if (!load) {
    Debug::LogAssertion("WaitFor without a bundle load");
    assert(false && "WaitFor misuse (see the log line above)");
    return WaitFrame();
  }
  // The condition holds the load, so a caller may drop its own pointer while waiting. The wait
  // also ends on failure or abort, so look at the result afterwards.
  return WaitUntilOwning([load = std::move(load)] { return load->IsDone(); });
}

// ------------------------------------------------------------------------------ BundleCache

bool BundleCache::ClearCache(std::string* error) {
  std::optional<fs::path> folder = CacheFolder(error);
  if (!folder) return false;
  std::error_code ec;
  // remove_all treats a missing folder as nothing to do, so clearing an empty cache succeeds.
  fs::remove_all(*folder, ec);
  if (ec) {
    if (error) *error = "cannot clear the content-bundle cache: " + ec.message();
    return false;
  }
  return true;
}

// True for any version of the address. False can also mean that the folder could not be used or
// listed, which only `error` tells.
bool BundleCache::IsCached(std::string_view address, std::string* error) {
  std::optional<fs::path> folder = CacheFolder(error);
  if (!folder) return false;
  bool ok = false;
  return !EntriesOf(*folder, address, error, &ok).empty();
}

bool BundleCache::IsVersionCached(std::string_view address, int version, std::string* error) {
  std::optional<fs::path> folder = CacheFolder(error);
  if (!folder) return false;
  std::error_code ec;
  // Looks only at the file's presence; its contents are checked when it is loaded.
  return fs::is_regular_file(*folder / EntryFileName(address, version), ec);
}

// Returns before anything is opened, so failures show up on the load and not here. Keep the
// pointer until it is done. Two calls for one address make two independent loads.
std::shared_ptr<BundleLoad> BundleCache::LoadFromCacheOrDownload(const std::string& address, int version,
                                                                 std::uint32_t checksum, std::uint64_t declaredBytes) {
  std::shared_ptr<BundleLoad> load(new BundleLoad());
  load->address_ = address;
  load->version_ = version;
  load->checksum_ = checksum;
  load->declaredBytes_ = declaredBytes;
  load->source_ = std::make_unique<BundleLoad::Source>();
  S().running.push_back(load.get());
  InstallPoll();
  return load;
}

void BundleCache::SetChunkBytes(std::size_t bytes) {
  // Zero must be refused: ReadChunk would want 0 bytes and take the file for read whole.
  if (bytes == 0) {
    Debug::LogAssertion("BundleCache::SetChunkBytes needs at least one byte");
    assert(false && "BundleCache::SetChunkBytes misuse (see the log line above)");
    return;
  }
  // Running loads use the new size from their next read on.
  S().chunkBytes = bytes;
}

std::size_t BundleCache::ChunkBytes() { return S().chunkBytes; }

void BundleCache::PollAll() {
  // A step never starts or frees another load; the snapshot guards against it all the same.
  std::vector<BundleLoad*> snapshot = S().running;
  for (BundleLoad* load : snapshot) {
    const auto& running = S().running;
    // Only the pointer's value is compared, so a load that is gone is skipped without being
    // touched.
    if (std::find(running.begin(), running.end(), load) == running.end()) continue;
    BundleLoadRunner::Step(*load);
  }
}

std::size_t BundleCache::RunningCount() { return S().running.size(); }

// EntriesOf matches this same pattern, so change both together; entries stored under an old
// pattern would no longer be found.
std::string BundleCache::EntryFileName(std::string_view address, int version) {
  return AddressHash(address) + "_v" + std::to_string(version) + ".bundle";
}

std::string BundleCache::RequestUrl(std::string_view address) {
  if (address.find("://") != std::string_view::npos) return std::string(address);
  std::string out = "file://";
  static const char* hex = "0123456789ABCDEF";
  for (char c : address) {
    // Unsigned, because a negative char would index outside `hex`. Text beyond ASCII is encoded
    // byte by byte: the bytes C3 A9 give "%C3%A9".
    const auto u = static_cast<unsigned char>(c);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      out += c;
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

}  // namespace engine
