/*
 * Resolves file names against one root folder and hands out the folder's path, file addresses or a
 * file's text. Root and mode live in one State reached through S(), which a static reset replaces
 * whole. Names pass CheckName before they are joined to the root; it logs a refusal itself, so its
 * callers just return their empty result.
 */
#include "engine/storage/StreamingAssets.h"

#include "engine/base/FileUtil.h"

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/StorageFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Fixes dir against the current directory now, so a later change of directory does not move the
// root. Trailing slashes go because callers append "/" and a name: "/data/x/../assets/" becomes
// "/data/assets", while "/" alone stays.
std::string Absolute(const std::string& dir) {
  std::error_code ec;
  fs::path path = fs::absolute(dir, ec);
  if (ec) path = dir;
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string DefaultRoot() { return Absolute(std::string(GL_ASSETS_DIR) + "/StreamingAssets"); }

struct State {
  std::string root = DefaultRoot();
  bool packed = false;
};

State& S() {
  static State s;
  return s;
}

GL_STATIC_RESET([] { S() = State{}; });

std::optional<std::string> CheckName(std::string_view fileName, const char* call) {
  std::string why;
  auto normal = storage_detail::NormalizeRelative(fileName, {}, &why);
  if (!normal) {
    Debug::LogError(std::string("StreamingAssets: ") + call + " refused \"" + std::string(fileName) + "\": " + why);
  }
  return normal;
}

}  // namespace

void StreamingAssets::SetRoot(const std::string& dir) { S().root = Absolute(dir); }

std::string StreamingAssets::Path() {
  const auto& s = S();
  return s.packed ? FileUrl(s.root) : s.root;
}

void StreamingAssets::SetPacked(bool packed) { S().packed = packed; }

bool StreamingAssets::IsPacked() { return S().packed; }

std::string StreamingAssets::Url(std::string_view fileName) {
  auto normal = CheckName(fileName, "Url");
  if (!normal) return {};
  return FileUrl(S().root + "/" + *normal);
}

std::optional<std::string> StreamingAssets::ReadAllText(std::string_view fileName) {
  auto normal = CheckName(fileName, "ReadAllText");
  if (!normal) return std::nullopt;
  const auto& s = S();
  // The name is checked before the mode, so a refused name gets the refusal line in packed mode
  // too.
  if (s.packed) {
    Debug::LogError("StreamingAssets: the folder is packed; read \"" + *normal + "\" through a web request to " +
                    FileUrl(s.root + "/" + *normal));
    return std::nullopt;
  }
  fs::path file = fs::path(s.root) / *normal;
  auto read = storage_detail::ReadWholeFile(file);
  switch (read.status) {
    case storage_detail::FileRead::Status::Ok: return storage_detail::TextOfBytes(std::move(read.data));
    // An absent file is an ordinary answer and is not logged; only Failed leaves the switch for
    // the error line.
    case storage_detail::FileRead::Status::Missing: return std::nullopt;
    case storage_detail::FileRead::Status::Failed: break;
  }
  Debug::LogError("StreamingAssets: cannot read \"" + file.string() + "\": " + read.error);
  return std::nullopt;
}

}  // namespace engine
