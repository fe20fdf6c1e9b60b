// CustomResourcesManagerAssetBundles: the optional start-up plug-in that loads one content
// bundle before the next scene.
//
// When the bootstrapper's `enableAssetBundles` is on it adds this component to its own
// object (Bind() registers it with the bootstrapper, which also copies its
// `assetBundlesNextSceneName` into nextSceneName every frame). When the component first
// runs it reads "info.json" of "<streaming assets>/AssetBundles/<platform>/" (size,
// version, checksum), asks the engine's content-bundle cache (engine/storage/BundleCache.h) for
// "package" under that version and checksum, reports progress, speed and remaining time
// through the three static events while a bundle that was not cached loads, logs the
// bundle's scenes, then loads the scene nextSceneName and destroys itself. Lines go
// through the bootstrapper's logger ("CustomResourceManager: ").
//
// - Failures are logged and the road goes on: a missing description leaves size 0 B,
//   version 1, checksum 0; a failed load still ends in the scene change. A nextSceneName
//   that neither the build order nor the bundle has is logged and build index 1 loads
//   instead; an empty one loads nothing.
// - Only one runs: a later one destroys only itself (its object is the bootstrapper's).
// - Numbers in the texts are the shortest form that reads back, with "." in any locale.
// - Clocks: the progress routine reports once a frame; the loading time counts scaled
//   seconds. Disabling the component drops its request, which ends the progress reports.
// - A download of the package may take the description's size and no more (the cache's
//   body limit); a cached copy that fails its checks is replaced from the package by the
//   cache itself, in the same load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/BundleCache.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/net/WebRequest.h"

namespace CustomCode {

class CustomResourcesManagerAssetBundles : public engine::Component {
 public:
  static constexpr const char* ASSETBUNDLES_FOLDER_NAME = "AssetBundles";
  static constexpr const char* PACKAGE_NAME = "package";
  static constexpr const char* PACKAGE_MANIFEST = "package.manifest";
  static constexpr const char* INFO_FILE_NAME = "info.json";

  enum class SizeUnit { B = 0, KB = 1, MB = 2, GB = 3 };
  static const char* SizeUnitName(SizeUnit unit);  // "B", "KB", "MB", "GB"

  // ---- Static state
  static inline engine::Ref<CustomResourcesManagerAssetBundles> Instance;
  static inline std::string outputPath;     // the bundle folder's address
  static inline std::string nextSceneName;  // set by the bootstrapper
  static inline engine::Event<float> loadingProgress;            // 0..1, each frame
  static inline engine::Event<const std::string&> loadingSpeed;  // "5 MB/s", "241.7 KB/s"
  static inline engine::Event<const std::string&> loadingTime;   // "01:10"

  // Registers this loader with the bootstrapper (CustomResourcesManager::BindPlugin).
  static void Bind();

  // ---- Instance state
  std::shared_ptr<engine::BundleLoad> www;  // the running load
  int packagesCount = 1;
  int version = 1;
  std::uint32_t checksum = 0;
  double size = 0;  // in sizeUnit
  SizeUnit sizeUnit = SizeUnit::B;
  float currentLoadingTime = 0.01f;  // scaled seconds counted so far (never 0: it divides)
  bool isCached = false;

  // ---- Addresses
  // Streaming assets + "/AssetBundles/" + the platform folder; with isForEditor false the
  // platform's address prefix goes before it (unless the path already is an address).
  static std::string GetAssetBundlePath(bool isForEditor);
  // "Android", "iOS", "OSX", "Windows", "WSA", "tvOS"; "" for any other platform.
  static std::string GetPlatform();
  // "file://" in the editor and on macOS, iOS, the Windows-store players and tvOS; else "".
  static std::string StreamingAssetsPathPrefix();

  // ---- Figures
  // Brings size to the largest unit up to GB in which it is at least 1, rounding to two
  // decimals (halves to even) at each step.
  void CalculateSize();
  // Raise loadingSpeed / loadingTime for a progress (only when they have subscribers).
  void CalcLoadingSpeed(float progress);
  void CalcLoadingTime(float progress);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  engine::Routine LoadingSequence();
  engine::Routine ProgressRoutine();
  engine::Routine TimerRoutine();
  void ReadDescription(const engine::WebRequest& request);
  double SizeInMegabytes() const;

  std::uint64_t declaredBytes_ = 0;  // "size" of the description, in bytes (0: none read)
};

}  // namespace CustomCode
