// Resources: the app's resources store, assets loaded by path under one root folder
// ("<assets>/Resources/" by default).
//
// - Text assets are files. A path has no extension: "Localization/EN" is the file
//   "Localization/EN.txt", or EN with any other single extension (.json, .xml,
//   .bytes, ...). When several match, the first file name in byte order wins. Hidden
//   files (".gitkeep") and files without an extension are not assets.
// - Data assets are C++ objects the app registers under a path with a factory; the
//   first load makes the instance.
// - One shared instance per asset: every load of the same asset returns the same
//   pointer for the rest of the run, so a change made to a data asset in memory is
//   seen by every holder and lasts until the process ends (or a static reset).
// - A missing asset, or one of another type, loads as nullptr without a log line. A
//   path that tries to leave the root (absolute, "..", backslash, NUL) is refused with
//   an error line and loads as nullptr.
// - Main thread only. Statics::ResetAll() drops the loaded instances and puts the root
//   back to its default; registrations stay (they are part of the build, like files).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// The contents of one text-asset file, immutable once loaded.
class TextAsset {
 public:
  TextAsset(std::string name, std::string bytes);

  const std::string& Name() const { return name_; }  // file name without its extension
  // the bytes as text, without a UTF-8 byte-order mark
  const std::string& Text() const { return hasMark_ ? text_ : bytes_; }
  std::span<const std::uint8_t> Bytes() const;       // the file's bytes exactly

 private:
  std::string name_;
  std::string bytes_;
  std::string text_;  // only when the bytes start with a mark: a large asset is held once
  bool hasMark_ = false;
};

class Resources {
 public:
  // --- Root ---
  static void SetRoot(const std::string& dir);
  static const std::string& Root();

  // --- Text assets ---
  // The text asset at `path` (no extension), or nullptr when there is none.
  static std::shared_ptr<TextAsset> LoadText(std::string_view path);
  // Every text asset directly inside `folder` ("" = the root), sorted by file name in
  // byte order; not recursive. Empty when the folder is missing.
  static std::vector<std::shared_ptr<TextAsset>> LoadAllText(std::string_view folder);
  // The bytes of the asset file at `path` (found as LoadText finds it), read now and NOT
  // kept: for a large file its one reader turns into something else. Nothing when there
  // is none (a file that cannot be read logs an error line).
  static std::optional<std::string> ReadBytes(std::string_view path);

  // --- Data assets ---
  // Registers the factory of the data asset at `path`. Registering a path again
  // replaces its factory and drops the instance made by the old one.
  template <class T>
  static void RegisterData(std::string_view path, std::function<std::shared_ptr<T>()> factory) {
    RegisterErased(path, typeid(T), [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); });
  }
  // Registers the factory unless a T loads from `path` already (made now by its factory,
  // as LoadData makes it): a default that leaves a registered asset, and its instance, as
  // they are.
  template <class T>
  static void RegisterDataOnce(std::string_view path, std::function<std::shared_ptr<T>()> factory) {
    if (!LoadData<T>(path)) RegisterData<T>(path, std::move(factory));
  }
  // The data asset at `path` as T, made by its factory on first use; nullptr when
  // nothing is registered there or it is not a T.
  template <class T>
  static std::shared_ptr<T> LoadData(std::string_view path) {
    return std::static_pointer_cast<T>(LoadErased(path, typeid(T)));
  }

 private:
  static void RegisterErased(std::string_view path, std::type_index type,
                             std::function<std::shared_ptr<void>()> factory);
  static std::shared_ptr<void> LoadErased(std::string_view path, std::type_index type);
};

}  // namespace engine
