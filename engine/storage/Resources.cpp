#include "engine/storage/Resources.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/StorageFiles.h"

namespace engine {

namespace fs = std::filesystem;
using storage_detail::NormalizeRelative;

TextAsset::TextAsset(std::string name, std::string bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {
  hasMark_ = bytes_.size() >= 3 && static_cast<unsigned char>(bytes_[0]) == 0xEF &&
             static_cast<unsigned char>(bytes_[1]) == 0xBB && static_cast<unsigned char>(bytes_[2]) == 0xBF;
  if (hasMark_) text_ = storage_detail::TextOfBytes(bytes_);
}

std::span<const std::uint8_t> TextAsset::Bytes() const {
  return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
}

namespace {

std::string DefaultRoot() { return std::string(GL_ASSETS_DIR) + "/Resources"; }

struct DataEntry {
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<void>()> factory;
  std::shared_ptr<void> instance;
};

struct State {
  std::string root = DefaultRoot();
  // Keyed by the file's path under the root ("Localization/EN.txt"), so LoadText and
  // LoadAllText hand out the same instance.
  std::unordered_map<std::string, std::shared_ptr<TextAsset>> byFile;
  // Keyed by the asked path ("Localization/EN"): later loads skip the folder scan.
  std::unordered_map<std::string, std::shared_ptr<TextAsset>> byPath;
  std::unordered_map<std::string, DataEntry> data;
  // Asset names per folder, with the folder's modification time when they were read.
  struct Listing {
    fs::file_time_type stamp;
    std::vector<std::string> names;
  };
  std::unordered_map<std::string, Listing> listings;
};

State& S() {
  static State s;
  return s;
}

GL_STATIC_RESET([] {
  auto& s = S();
  s.root = DefaultRoot();
  s.byFile.clear();
  s.byPath.clear();
  s.listings.clear();
  for (auto& [path, entry] : s.data) entry.instance.reset();
});

std::optional<std::string> CheckPath(std::string_view path, bool allowRoot, const char* call) {
  std::string why;
  auto normal = NormalizeRelative(path, {.allowBackslash = false, .allowEmpty = allowRoot}, &why);
  if (!normal) Debug::LogError(std::string("Resources: ") + call + " refused \"" + std::string(path) + "\": " + why);
  return normal;
}

bool IsAssetFile(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_regular_file(ec)) return false;
  std::string name = entry.path().filename().string();
  return !name.empty() && name.front() != '.' && entry.path().has_extension();
}

// Asset file names directly inside `dir`, in byte order. A folder's names are kept while
// its modification time stays the same (a load of each of a hundred flags would otherwise
// read the whole folder each time), but only once the folder has been still for a few
// seconds: a change within the time stamp's granularity must not go unseen.
std::vector<std::string> AssetFiles(const fs::path& dir) {
  std::error_code stampError;
  const fs::file_time_type stamp = fs::last_write_time(dir, stampError);
  auto& listings = S().listings;
  if (!stampError)
    if (auto it = listings.find(dir.string()); it != listings.end() && it->second.stamp == stamp) return it->second.names;
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (IsAssetFile(*it)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  if (!stampError && fs::file_time_type::clock::now() - stamp > std::chrono::seconds(3))
    listings[dir.string()] = {stamp, names};
  return names;
}

// The shared asset of the file `relative` (its path under the root), read on first use.
std::shared_ptr<TextAsset> AssetOfFile(const std::string& relative) {
  auto& s = S();
  if (auto it = s.byFile.find(relative); it != s.byFile.end()) return it->second;
  fs::path file = fs::path(s.root) / relative;
  storage_detail::FileRead read = storage_detail::ReadWholeFile(file);
  if (read.status != storage_detail::FileRead::Status::Ok) {
    if (read.status == storage_detail::FileRead::Status::Failed)
      Debug::LogError("Resources: cannot read \"" + file.string() + "\": " + read.error);
    return nullptr;
  }
  auto asset = std::make_shared<TextAsset>(file.stem().string(), std::move(read.data));
  s.byFile.emplace(relative, asset);
  return asset;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

void Resources::SetRoot(const std::string& dir) {
  auto& s = S();
  if (s.root == dir) return;
  s.root = dir;
  s.byFile.clear();
  s.byPath.clear();
  s.listings.clear();
}

const std::string& Resources::Root() { return S().root; }

namespace {
// The file of the asset at the normal path `normal` (its path under the root), if any.
std::optional<std::string> FileOfPath(const std::string& normal) {
  fs::path asked(normal);
  std::string folder = asked.parent_path().string();
  std::string stem = asked.filename().string();
  for (const std::string& name : AssetFiles(fs::path(S().root) / folder))
    if (fs::path(name).stem().string() == stem) return Join(folder, name);
  return std::nullopt;
}
}  // namespace

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view path) {
  auto normal = CheckPath(path, false, "LoadText");
  if (!normal) return nullptr;
  auto& s = S();
  if (auto it = s.byPath.find(*normal); it != s.byPath.end()) return it->second;
  const auto file = FileOfPath(*normal);
  if (!file) return nullptr;
  auto asset = AssetOfFile(*file);
  if (asset) s.byPath.emplace(*normal, asset);
  return asset;
}

std::optional<std::string> Resources::ReadBytes(std::string_view path) {
  auto normal = CheckPath(path, false, "ReadBytes");
  if (!normal) return std::nullopt;
  const auto file = FileOfPath(*normal);
  if (!file) return std::nullopt;
  const fs::path full = fs::path(S().root) / *file;
  storage_detail::FileRead read = storage_detail::ReadWholeFile(full);
  if (read.status != storage_detail::FileRead::Status::Ok) {
    if (read.status == storage_detail::FileRead::Status::Failed)
      Debug::LogError("Resources: cannot read \"" + full.string() + "\": " + read.error);
    return std::nullopt;
  }
  return std::move(read.data);
}

std::vector<std::shared_ptr<TextAsset>> Resources::LoadAllText(std::string_view folder) {
  std::vector<std::shared_ptr<TextAsset>> assets;
  auto normal = CheckPath(folder, true, "LoadAllText");
  if (!normal) return assets;
  for (const std::string& name : AssetFiles(fs::path(S().root) / *normal)) {
    if (auto asset = AssetOfFile(Join(*normal, name))) assets.push_back(std::move(asset));
  }
  return assets;
}

void Resources::RegisterErased(std::string_view path, std::type_index type,
                               std::function<std::shared_ptr<void>()> factory) {
  auto normal = CheckPath(path, false, "RegisterData");
  if (!normal) return;
  S().data[*normal] = DataEntry{type, std::move(factory), nullptr};
}

std::shared_ptr<void> Resources::LoadErased(std::string_view path, std::type_index type) {
  auto normal = CheckPath(path, false, "LoadData");
  if (!normal) return nullptr;
  auto& data = S().data;
  auto it = data.find(*normal);
  if (it == data.end() || it->second.type != type) return nullptr;
  DataEntry& entry = it->second;
  if (!entry.instance && entry.factory) entry.instance = entry.factory();
  return entry.instance;
}

}  // namespace engine
