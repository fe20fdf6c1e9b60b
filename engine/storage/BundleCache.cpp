#include "engine/storage/BundleCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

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

constexpr const char* kPollSystem = "BundleCache";
constexpr const char* kAborted = "Load aborted";

struct CacheState {
  std::map<std::string, AssetBundle::SceneBuilder, std::less<>> builders;
  std::vector<BundleLoad*> running;
  std::size_t chunkBytes = BundleCache::kDefaultChunkBytes;
  bool pollInstalled = false;
};

CacheState& S() {
  static CacheState s;
  return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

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
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return Hex(h, 16);
}

// Where an address's bytes come from.
enum class AddressKind { LocalFile, Web, Unsupported };

AddressKind KindOf(std::string_view address, std::string* localPath) {
  if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://")) return AddressKind::Web;
  if (StartsWithNoCase(address, "file://")) {
    std::string_view rest = address.substr(7);
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    *localPath = PercentDecode(rest);
    if (localPath->empty() || localPath->find('\0') != std::string::npos) return AddressKind::Unsupported;
    return AddressKind::LocalFile;
  }
  if (address.find("://") != std::string_view::npos || address.empty() ||
      address.find('\0') != std::string_view::npos)
    return AddressKind::Unsupported;
  *localPath = std::string(address);
  return AddressKind::LocalFile;
}

// The cache folder's absolute path; nullopt with the reason when the data folder is unusable.
std::optional<fs::path> CacheFolder(std::string* error) {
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
  if (!fs::exists(folder, ec)) return out;
  const std::string prefix = AddressHash(address) + "_v";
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
  World::AddSystem(World::Phase::FrameStart, kPollSystem, &BundleCache::PollAll);
  s.pollInstalled = true;
}

}  // namespace

GL_STATIC_RESET([] {
  CacheState& s = S();
  std::vector<BundleLoad*> all = s.running;
  for (BundleLoad* load : all) load->Abort();
  s.builders.clear();
  s.chunkBytes = BundleCache::kDefaultChunkBytes;
  s.pollInstalled = false;
});

// ------------------------------------------------------------------------------ AssetBundle

void AssetBundle::RegisterSceneBuilder(const std::string& builderName, SceneBuilder build) {
  if (builderName.empty() || !build) {
    Debug::LogAssertion("AssetBundle::RegisterSceneBuilder needs a name and a builder");
    assert(false && "AssetBundle::RegisterSceneBuilder misuse (see the log line above)");
    return;
  }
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

bool AssetBundle::Contains(std::string_view path) const {
  for (const auto& e : package_.Entries())
    if (e.path == path) return true;
  return false;
}

std::optional<std::span<const std::uint8_t>> AssetBundle::LoadAsset(std::string_view path) const {
  for (const auto& e : package_.Entries())
    if (e.kind == BundleEntryKind::Data && e.path == path) return package_.Bytes(e);
  return std::nullopt;
}

// Checks a package's scenes against the app and, when all pass, adds them.
struct BundleOpener {
  static std::shared_ptr<AssetBundle> Open(std::string address, BundlePackage package, std::string* error) {
    std::vector<SceneDef> scenes;
    std::set<std::string> names;
    for (const BundleEntryInfo& e : package.Entries()) {
      if (e.kind != BundleEntryKind::Scene) continue;
      const std::span<const std::uint8_t> bytes = package.Bytes(e);
      std::string why;
      JsonObject scene = JsonObject::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
      std::optional<std::string> builder;
      if (scene) builder = scene.Text("builder", &why);
      if (!builder) {
        *error = "the scene entry \"" + e.path + "\" is not {\"builder\": \"<name>\"}: " + why;
        return nullptr;
      }
      auto found = S().builders.find(*builder);
      if (found == S().builders.end()) {
        *error = "the scene entry \"" + e.path + "\" names the builder \"" + *builder + "\", which the app has not registered";
        return nullptr;
      }
      const std::string name = BundlePackage::SceneNameOf(e.path);
      if (SceneManager::HasScene(name)) {
        *error = "the scene entry \"" + e.path + "\" would add the scene " + name + ", which the scene manager already has";
        return nullptr;
      }
      if (!names.insert(name).second) {
        *error = "two scene entries are named " + name;
        return nullptr;
      }
      scenes.push_back({name, found->second});
    }
    for (SceneDef& def : scenes) SceneManager::AddScene(std::move(def));
    auto bundle = std::make_shared<AssetBundle>();
    bundle->address_ = std::move(address);
    bundle->package_ = std::move(package);
    return bundle;
  }
};

// ------------------------------------------------------------------------------ BundleLoad

struct BundleLoad::Source {
  enum class Kind { Pending, File, Web };
  Kind kind = Kind::Pending;
  std::string filePath;
  std::string cacheEntry;  // the cache file's name, when reading one
  std::FILE* file = nullptr;
  std::uint64_t total = 0;
  std::vector<std::uint8_t> bytes;
  std::uint32_t crc = 0;
  std::shared_ptr<WebRequest> request;

  ~Source() {
    if (file) std::fclose(file);
  }
};

struct BundleLoadRunner {
  static void Finish(BundleLoad& load, std::string error) {
    load.source_.reset();
    std::vector<BundleLoad*>& running = S().running;
    running.erase(std::remove(running.begin(), running.end(), &load), running.end());
    if (!error.empty()) {
      load.error_ = "Cannot load the bundle " + load.address_ + ": " + error;
      load.bundle_.reset();
    }
    load.done_ = true;
  }

  static void Begin(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    std::string why;
    if (BundleCache::IsVersionCached(load.address_, load.version_, &why)) {
      src.kind = BundleLoad::Source::Kind::File;
      src.cacheEntry = BundleCache::EntryFileName(load.address_, load.version_);
      src.filePath = (*CacheFolder(nullptr) / src.cacheEntry).string();
      load.fromCache_ = true;
    } else {
      std::string local;
      switch (KindOf(load.address_, &local)) {
        case AddressKind::LocalFile:
          src.kind = BundleLoad::Source::Kind::File;
          src.filePath = std::move(local);
          break;
        case AddressKind::Web:
          src.kind = BundleLoad::Source::Kind::Web;
          src.request = WebRequest::Get(load.address_);
          src.request->Send();
          return;
        case AddressKind::Unsupported: return Finish(load, "the address is not a path, file://, http:// or https:// address");
      }
    }
    src.file = std::fopen(src.filePath.c_str(), "rb");
    if (!src.file) return Finish(load, "cannot open " + src.filePath + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(::fileno(src.file), &st) != 0 || !S_ISREG(st.st_mode))
      return Finish(load, src.filePath + " is not a file");
    src.total = static_cast<std::uint64_t>(st.st_size);
  }

  // One bounded read; true when the file is read whole.
  static bool ReadChunk(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::uint64_t>(S().chunkBytes, src.total > src.bytes.size() ? src.total - src.bytes.size() : 0));
    if (want == 0) return true;
    const std::size_t had = src.bytes.size();
    src.bytes.resize(had + want);
    const std::size_t got = std::fread(src.bytes.data() + had, 1, want, src.file);
    src.bytes.resize(had + got);
    if (std::ferror(src.file)) {
      Finish(load, "cannot read " + src.filePath + ": " + std::strerror(errno));
      return false;
    }
    src.crc = Crc32(std::span<const std::uint8_t>(src.bytes).subspan(had), src.crc);
    // A file that shrank while it was read ends where its bytes end.
    return got < want || src.bytes.size() >= src.total;
  }

  static void Step(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    if (src.kind == BundleLoad::Source::Kind::Pending) {
      Begin(load);
      return;  // the first bytes come with the next frame's poll
    }
    if (src.kind == BundleLoad::Source::Kind::Web) {
      if (!src.request->IsDone()) return;
      if (!src.request->Error().empty()) return Finish(load, src.request->Error());
      const long code = src.request->ResponseCode();
      if (code < 200 || code > 299) return Finish(load, "the server answered " + std::to_string(code));
      auto body = src.request->Bytes();
      src.bytes.assign(body.begin(), body.end());
      src.crc = Crc32(src.bytes);
      src.request.reset();
      return Complete(load);
    }
    const bool whole = ReadChunk(load);
    if (load.done_) return;
    if (whole) Complete(load);
  }

  static void Complete(BundleLoad& load) {
    BundleLoad::Source& src = *load.source_;
    const std::string cacheEntry = src.cacheEntry;
    std::string error;
    std::shared_ptr<AssetBundle> bundle;
    if (load.checksum_ != 0 && src.crc != load.checksum_) {
      error = "checksum mismatch: expected " + std::to_string(load.checksum_) + ", the file's is " + std::to_string(src.crc);
    } else if (std::optional<BundlePackage> package = BundlePackage::Read(std::move(src.bytes), &error)) {
      bundle = BundleOpener::Open(load.address_, std::move(*package), &error);
    }
    if (!bundle) {
      // A cache entry that no longer passes is of no use to any later load.
      if (!cacheEntry.empty()) DataFolder::Delete(std::string(BundleCache::kFolder) + "/" + cacheEntry);
      return Finish(load, error);
    }
    load.bundle_ = bundle;
    if (cacheEntry.empty()) Store(load.address_, load.version_, bundle);
    Finish(load, {});
  }

  static void Store(const std::string& address, int version, const std::shared_ptr<AssetBundle>& bundle) {
    std::string why;
    std::optional<fs::path> folder = CacheFolder(&why);
    std::error_code ec;
    if (folder) fs::create_directories(*folder, ec);
    if (!folder || ec) {
      Debug::LogError("BundleCache: cannot store " + address + ": " + (folder ? ec.message() : why));
      return;
    }
    const std::string name = BundleCache::EntryFileName(address, version);
    if (!DataFolder::Write(std::string(BundleCache::kFolder) + "/" + name, bundle->package_.FileBytes())) return;
    bool listed = false;
    for (const std::string& other : EntriesOf(*folder, address, nullptr, &listed))
      if (other != name) DataFolder::Delete(std::string(BundleCache::kFolder) + "/" + other);
  }
};

BundleLoad::~BundleLoad() {
  std::vector<BundleLoad*>& running = S().running;
  running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

float BundleLoad::Progress() const {
  if (done_) return 1.0f;
  if (!source_) return 0.0f;
  if (source_->kind == Source::Kind::Web) return source_->request ? source_->request->Progress() : 0.0f;
  if (source_->kind != Source::Kind::File || source_->total == 0) return 0.0f;
  return std::clamp(static_cast<float>(static_cast<double>(source_->bytes.size()) / static_cast<double>(source_->total)),
                    0.0f, 1.0f);
}

void BundleLoad::Abort() {
  if (done_) return;
  BundleLoadRunner::Finish(*this, kAborted);
}

Wait WaitFor(std::shared_ptr<BundleLoad> load) {
  if (!load) {
    Debug::LogAssertion("WaitFor without a bundle load");
    assert(false && "WaitFor misuse (see the log line above)");
    return WaitFrame();
  }
  return WaitUntilOwning([load = std::move(load)] { return load->IsDone(); });
}

// ------------------------------------------------------------------------------ BundleCache

bool BundleCache::ClearCache(std::string* error) {
  std::optional<fs::path> folder = CacheFolder(error);
  if (!folder) return false;
  std::error_code ec;
  fs::remove_all(*folder, ec);
  if (ec) {
    if (error) *error = "cannot clear the content-bundle cache: " + ec.message();
    return false;
  }
  return true;
}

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
  return fs::is_regular_file(*folder / EntryFileName(address, version), ec);
}

std::shared_ptr<BundleLoad> BundleCache::LoadFromCacheOrDownload(const std::string& address, int version,
                                                                 std::uint32_t checksum) {
  std::shared_ptr<BundleLoad> load(new BundleLoad());
  load->address_ = address;
  load->version_ = version;
  load->checksum_ = checksum;
  load->source_ = std::make_unique<BundleLoad::Source>();
  S().running.push_back(load.get());
  InstallPoll();
  return load;
}

void BundleCache::SetChunkBytes(std::size_t bytes) {
  if (bytes == 0) {
    Debug::LogAssertion("BundleCache::SetChunkBytes needs at least one byte");
    assert(false && "BundleCache::SetChunkBytes misuse (see the log line above)");
    return;
  }
  S().chunkBytes = bytes;
}

std::size_t BundleCache::ChunkBytes() { return S().chunkBytes; }

void BundleCache::PollAll() {
  // A step never starts or frees another load; the snapshot guards against it all the same.
  std::vector<BundleLoad*> snapshot = S().running;
  for (BundleLoad* load : snapshot) {
    const auto& running = S().running;
    if (std::find(running.begin(), running.end(), load) == running.end()) continue;
    BundleLoadRunner::Step(*load);
  }
}

std::size_t BundleCache::RunningCount() { return S().running.size(); }

std::string BundleCache::EntryFileName(std::string_view address, int version) {
  return AddressHash(address) + "_v" + std::to_string(version) + ".bundle";
}

std::string BundleCache::RequestUrl(std::string_view address) {
  if (address.find("://") != std::string_view::npos) return std::string(address);
  std::string out = "file://";
  static const char* hex = "0123456789ABCDEF";
  for (char c : address) {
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
