/*
 * Loads one content bundle at start-up and then moves on to the next scene, as a chain of
 * frame-driven routines. Start claims the single instance, works out the folder address and
 * launches LoadingSequence, which reads the description, asks the cache for the package and
 * changes the scene. For a package that is not cached, two helper routines run beside it: one
 * counts seconds into currentLoadingTime, the other turns that count, the size and the load's
 * progress into event texts. The member www links them: it must be set before the progress routine
 * starts, and resetting it ends that routine.
 */
#include "core/CustomResourcesManagerAssetBundles.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/CustomResourcesManager.h"
#include "engine/device/Device.h"
#include "engine/format/JsonObject.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/base/Statics.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/time/Time.h"

namespace CustomCode {

using CRMAB = CustomResourcesManagerAssetBundles;

// A loader left in Instance would make Start take the next run's loader for an extra one and
// destroy it. Clearing the events drops subscribers of the finished run.
GL_STATIC_RESET([] {
  CRMAB::Instance.reset();
  CRMAB::outputPath.clear();
  CRMAB::nextSceneName.clear();
  CRMAB::loadingProgress.Clear();
  CRMAB::loadingSpeed.Clear();
  CRMAB::loadingTime.Clear();
});

namespace {

const QBLogging::QBLogger& Logger() { return CustomResourcesManager::qbLogger; }

// Halves go to the even neighbour, as the figures have always been rounded: nearbyint's
// rounding in the mode the app never changes.
double RoundHalfEven(double x) { return std::nearbyint(x); }

// Rounded to `decimals` places: scaled, rounded half to even, scaled back.
double RoundTo(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // With one decimal, 0.25 becomes 2.5, rounds to 2 and gives 0.2, while 0.35 becomes 3.5, rounds
  // to 4 and gives 0.4.
  return RoundHalfEven(x * scale) / scale;
}

// The shortest text that reads back to the value, "." whatever the locale.
std::string Number(double value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the string is built from the written range. 64
  // characters hold the shortest form of any double.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::string JoinPath(const std::string& folder, const std::string& name) { return folder + "/" + name; }

}  // namespace

const char* CRMAB::SizeUnitName(SizeUnit unit) {
  switch (unit) {
    case SizeUnit::B: return "B";
    case SizeUnit::KB: return "KB";
    case SizeUnit::MB: return "MB";
    case SizeUnit::GB: return "GB";
  }
  return "B";
}

void CRMAB::Bind() {
  PluginBinding binding;
  binding.addComponents = [](engine::Object& o) { o.AddComponent<CRMAB>(); };
  // The name is used at the end of LoadingSequence, so a setting changed while the bundle loads
  // still takes effect.
  binding.receiveSettings = [](const CustomResourcesManager& m) {
    if (nextSceneName != m.assetBundlesNextSceneName) nextSceneName = m.assetBundlesNextSceneName;
  };
  CustomResourcesManager::BindPlugin(PluginSlot::AssetBundles, std::move(binding));
}

// ------------------------------------------------------------------------------ addresses

std::string CRMAB::GetPlatform() {
  using engine::RuntimePlatform;
  switch (engine::Application::Platform()) {
    case RuntimePlatform::OSXPlayer: return "OSX";
    case RuntimePlatform::WindowsPlayer: return "Windows";
    case RuntimePlatform::IPhonePlayer: return "iOS";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::WSAPlayerX86:
    case RuntimePlatform::WSAPlayerX64:
    case RuntimePlatform::WSAPlayerARM: return "WSA";
    case RuntimePlatform::tvOS: return "tvOS";
    // An empty name makes GetAssetBundlePath leave out the platform folder instead of adding an
    // empty path segment.
    default: return "";
  }
}

std::string CRMAB::StreamingAssetsPathPrefix() {
  if (engine::Application::IsEditor()) return "file://";
  using engine::RuntimePlatform;
  switch (engine::Application::Platform()) {
    case RuntimePlatform::OSXPlayer:
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::WSAPlayerX86:
    case RuntimePlatform::WSAPlayerX64:
    case RuntimePlatform::WSAPlayerARM:
    case RuntimePlatform::tvOS: return "file://";
    default: return "";
  }
}

std::string CRMAB::GetAssetBundlePath(bool isForEditor) {
  const std::string streaming = engine::StreamingAssets::Path();
  std::string path = JoinPath(streaming, ASSETBUNDLES_FOLDER_NAME);
  if (const std::string platform = GetPlatform(); !platform.empty()) path = JoinPath(path, platform);
  // A packed streaming-assets folder is an address already; a second scheme would break it.
  if (!isForEditor && streaming.find("://") == std::string::npos) path = StreamingAssetsPathPrefix() + path;
  return path;
}

// ------------------------------------------------------------------------------ figures

void CRMAB::CalculateSize() {
  // Each step divides the already rounded figure. 5500000 B becomes 5371.09 KB, then 5.25 MB,
  // where the loop stops because 5.25 / 1024 is below 1. GB is the last enumerator, so stopping
  // there keeps the increment inside the enum.
  while (size / 1024 >= 1 && sizeUnit != SizeUnit::GB) {
    size = RoundTo(size / 1024, 2);
    sizeUnit = static_cast<SizeUnit>(static_cast<int>(sizeUnit) + 1);
  }
}

double CRMAB::SizeInMegabytes() const {
  switch (sizeUnit) {
    case SizeUnit::B: return size / 1024 / 1024;
    case SizeUnit::KB: return size / 1024;
    case SizeUnit::MB: return size;
    case SizeUnit::GB: return size * 1024;
  }
  return size;
}

void CRMAB::CalcLoadingSpeed(float progress) {
  if (!loadingSpeed.HasSubscribers()) return;
  const double m = SizeInMegabytes();
  const double seconds = static_cast<double>(currentLoadingTime * static_cast<float>(packagesCount));
  // The average since the timer began, not the current rate: 10 MB at progress 0.5 after 2.01 s
  // gives 2.5 MB/s.
  const double megabytesPerSecond = RoundTo(m * progress / seconds, 1);
  // The rounded figure is compared, so 1.04 MB/s counts as 1 and is shown as 1040 KB/s.
  if (megabytesPerSecond > 1) {
    loadingSpeed.Raise(Number(megabytesPerSecond) + " MB/s");
    return;
  }
  // Kilobytes of 1000 here, as the figure has always been shown.
  loadingSpeed.Raise(Number(RoundTo(m * 1000 * progress / seconds, 1)) + " KB/s");
}

void CRMAB::CalcLoadingTime(float progress) {
  if (!loadingTime.HasSubscribers()) return;
  // Size appears in both remaining and rate and cancels out, so its unit does not matter. With one
  // package, progress 0.25 after 10.01 s gives 10.01 * 0.75 / 0.25, about 30 s, shown as "00:30".
  const double remaining = size * (1 - static_cast<double>(progress / static_cast<float>(packagesCount)));
  const double rate = size * progress / static_cast<double>(currentLoadingTime * static_cast<float>(packagesCount));
  // Progress 0 gives infinity and size 0 gives NaN. Both must be caught before the cast below,
  // since converting them to int is undefined.
  const double quotient = RoundHalfEven(remaining / rate);
  // Nothing loaded yet (or no size known) has no time to show.
  int s = 0;
  if (std::isfinite(quotient) && quotient >= std::numeric_limits<int>::min() &&
      quotient <= std::numeric_limits<int>::max())
    s = static_cast<int>(quotient);
  // Minutes are not carried into hours: 3700 s is shown as "61:40". Negative values end up as 0 in
  // both fields.
  const int minutes = s < -59 ? 0 : s / 60;
  const int seconds = s % 60 < 0 ? 0 : s % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  loadingTime.Raise(text);
}

// ------------------------------------------------------------------------------ the road

void CRMAB::Start() {
  if (Instance && Instance.get() != this) {
    // The object is the bootstrapper's: only this extra loader goes.
    engine::Object::Destroy(this);
    return;
  }
  // Set after the duplicate check, so an extra loader leaves the shared state of the running one
  // untouched.
  Instance = this;
  if (engine::Application::IsEditor()) {
    std::string why;
    if (!engine::BundleCache::ClearCache(&why)) Logger().LogError("AssetBundle cache not cleared: " + why);
  }
  outputPath = GetAssetBundlePath(false);
  StartRoutine(LoadingSequence());
}

// LoadingSequence holds its own reference to the load, so dropping this one does not invalidate
// the object it waits on.
void CRMAB::OnDisable() { www.reset(); }

void CRMAB::ReadDescription(const engine::WebRequest& request) {
  std::string why;
  // The three members are read independently, and a bad one keeps its default. If parsing itself
  // fails, why is copied into each message, so all three errors give the cause.
  const engine::JsonObject info = engine::JsonObject::Parse(request.Text(), &why);
  using Form = engine::JsonObject::NumberForm;

  std::string sizeWhy = why;
  std::optional<double> readSize;
  if (info) readSize = info.Number("size", Form::JsonNumberOrNumericText, &sizeWhy);
  if (readSize && (!std::isfinite(*readSize) || *readSize < 0)) {
    sizeWhy = "member 'size' is not a finite number of bytes";
    readSize.reset();
  }
  if (readSize) size = *readSize;
  else Logger().LogError("Key 'size' not found at info.json!\n" + sizeWhy);
  // The download may take the declared size and no more.
  if (readSize && *readSize < 0x1p63) declaredBytes_ = static_cast<std::uint64_t>(std::ceil(*readSize));
  // CalculateSize climbs from the current sizeUnit, so size must be in bytes and sizeUnit still B
  // here. That holds because the description is read once per component. The download limit was
  // taken from the unrounded byte count.
  CalculateSize();

  std::string versionWhy = why;
  std::optional<std::int64_t> readVersion;
  if (info) readVersion = info.Integer("version", Form::JsonNumberOrNumericText, &versionWhy);
  // Read as 64 bits first, so a value too large for int is rejected here instead of being changed
  // by the cast.
  if (readVersion && (*readVersion < std::numeric_limits<int>::min() || *readVersion > std::numeric_limits<int>::max())) {
    versionWhy = "member 'version' is beyond a 32-bit whole number";
    readVersion.reset();
  }
  if (readVersion) version = static_cast<int>(*readVersion);
  else Logger().LogError("Key 'version' not found at info.json!\n" + versionWhy);

  std::string checksumWhy = why;
  std::optional<std::int64_t> readChecksum;
  if (info) readChecksum = info.Integer("checksum", Form::JsonNumberOrNumericText, &checksumWhy);
  if (readChecksum && (*readChecksum < 0 || *readChecksum > 0xFFFFFFFFll)) {
    checksumWhy = "member 'checksum' is not an unsigned 32-bit number";
    readChecksum.reset();
  }
  if (readChecksum) checksum = static_cast<std::uint32_t>(*readChecksum);
  else Logger().LogError("Key 'checksum' not found at info.json!\n" + checksumWhy);
}

engine::Routine CRMAB::LoadingSequence() {
  // The description.
  {
    auto request = engine::WebRequest::Get(engine::BundleCache::RequestUrl(JoinPath(outputPath, INFO_FILE_NAME)));
    request->Send();
    co_await engine::WaitFor(request);
    if (!request->Error().empty()) Logger().LogError(request->Error());
    else ReadDescription(*request);
    Logger().Log("AssetBundle size: " + Number(size) + " " + SizeUnitName(sizeUnit) + ", version: " +
                 std::to_string(version));
  }

  // The cache.
  const std::string address = JoinPath(outputPath, PACKAGE_NAME);
  std::string why;
  isCached = engine::BundleCache::IsCached(address, &why);
  // A cache query that reports a problem counts as not cached, so the cache is cleared and the
  // progress routines run.
  if (!why.empty()) {
    engine::Debug::LogError(why);
    Logger().Log("AssetBundle loading error!\n" + why);
    isCached = false;
  }

  // The bundle.
  if (!isCached) engine::BundleCache::ClearCache();
  www = engine::BundleCache::LoadFromCacheOrDownload(address, version, checksum, declaredBytes_);
  // A second owner: OnDisable may reset www during the waits below, and the result is still read
  // through load.
  std::shared_ptr<engine::BundleLoad> load = www;
  if (!isCached) {
    StartRoutine(ProgressRoutine());
    StartRoutine(TimerRoutine());
  }
  co_await engine::WaitFor(load);
  // The progress routine gives its report of this frame (progress 1) before the change.
  co_await engine::WaitFrameEnd();
  if (load->Error().empty() && load->Bundle()) {
    const auto scenes = load->Bundle()->GetAllScenePaths();
    if (scenes.empty()) {
      Logger().LogError("AssetBundle is empty!");
    } else {
      std::string text = "AssetBundle successfully cached: \n";
      for (const std::string& path : scenes) {
        const size_t slash = path.rfind('/');
        // The slash is kept: "Assets/Scenes/Main.unity" is logged as "/Main.unity".
        text += (slash == std::string::npos ? path : path.substr(slash)) + "\n";
      }
      Logger().Log(text);
    }
  } else {
    Logger().LogError(load->Error());
  }

  // The next scene.
  if (!nextSceneName.empty()) {
    // Checked after the load has finished, because the scene may come from the bundle itself.
    if (engine::SceneManager::HasScene(nextSceneName)) {
      engine::SceneManager::LoadScene(nextSceneName);
    } else {
      Logger().LogError("The scene " + nextSceneName +
                        " is neither in the build order nor in the bundle; loading build index 1 instead");
      engine::SceneManager::LoadScene(1);
    }
  }
  engine::Object::Destroy(this);
}

engine::Routine CRMAB::ProgressRoutine() {
  // www is tested again after every wait, since OnDisable can reset it between two frames.
  while (www) {
    const float progress = www->Progress();
    loadingProgress.Raise(progress);
    CalcLoadingSpeed(progress);
    CalcLoadingTime(progress);
    co_await engine::WaitFrame();
  }
}

engine::Routine CRMAB::TimerRoutine() {
  for (;;) {
    co_await engine::WaitScaled(1);
    // Counts whole seconds on top of the initial 0.01, so the divisor reads 0.01, 1.01, 2.01 and
    // so on. The loop has no exit of its own.
    currentLoadingTime += 1;
  }
}

}  // namespace CustomCode
