/*
 * Picks an image through the picker plugin, loads it into a texture, and saves textures as
 * time-stamped PNG files on external storage. Start connects the plugin's events to this object. A
 * pick sets alowLoad to false, and GetGalleryImage and GetCameraImage do nothing until an answer
 * sets it back. A picked path goes through loadImage, which ends in OnImageLoadingDone or OnError.
 * alowLoad, isImageLoaded and lastScreenshot are static, so all instances share them.
 */
#include "engine/base/AsciiText.h"
#include "map/ImagePickerInterface.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/JavaBridge.h"
#include "engine/device/Screen.h"
#include "engine/media/Gallery.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageCodec.h"

namespace fs = std::filesystem;

std::string ImagePickerInterface::lastScreenshot;
bool ImagePickerInterface::isImageLoaded = false;
bool ImagePickerInterface::alowLoad = true;

namespace {

std::tm MachineLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the struct passed to it, where localtime would return storage shared by all
  // its callers.
  localtime_r(&now, &local);
  return local;
}

std::function<std::tm()> gLocalNow = MachineLocalTime;

// Restores the values the statics start with, including the machine clock, so a clock set for a
// test does not outlive a reset.
GL_STATIC_RESET([] {
  ImagePickerInterface::lastScreenshot.clear();
  ImagePickerInterface::isImageLoaded = false;
  ImagePickerInterface::alowLoad = true;
  gLocalNow = MachineLocalTime;
});

std::string DirPathUnder(const std::string& root, const std::string& dirName) {
  return root + "/pictures/" + dirName;
}

// "<folder>/yyyy-MM-dd_HH-mm-ss.png", local time now.
std::string FileNameUnder(const std::string& folder) {
  // tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 0 print as 2000-01. The
  // clock is read once, so all fields belong to the same moment.
  const std::tm t = gLocalNow();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return folder + "/" + stamp + ".png";
}

}  // namespace

void ImagePickerInterface::SetClockForTests(std::function<std::tm()> localNow) {
  // An empty function brings the machine clock back, so gLocalNow can be called without a test.
  gLocalNow = localNow ? std::move(localNow) : MachineLocalTime;
}

void ImagePickerInterface::Start() {
  InitImagePlugins();
  // Replaces whatever folder name was set before Start.
  dirName = "screenshots";
}

void ImagePickerInterface::InitImagePlugins() {
  CustomImagePicker* picker = GetComponent<CustomImagePicker>();
  // A picker already on the object is used as it is, with its settings; one is added only when
  // there is none.
  if (!picker) picker = gameObject().AddComponent<CustomImagePicker>();
  plugin = picker;
  picker->Initialize();
  picker->onSuccessfulPhoto.Add(this, &ImagePickerInterface::OnPicked);
  picker->onCancel.Add(this, &ImagePickerInterface::OnCancel);
  picker->onError.Add(this, &ImagePickerInterface::OnError);
  picker->onWarning.Add(this, &ImagePickerInterface::OnWarning);
  picker->onVerbose.Add(this, &ImagePickerInterface::OnVerbose);
  picker->onNull.Add(this, &ImagePickerInterface::OnNull);
}

// ---------------------------------------------------------------------------- picking

void ImagePickerInterface::GetGalleryImage() {
  if (!alowLoad) return;
  Pick(false, true);
}

void ImagePickerInterface::GetCameraImage() {
  if (!alowLoad) return;
  Pick(true, true);
}

void ImagePickerInterface::GetImage() { Pick(true, false); }

void ImagePickerInterface::Pick(bool showCamera, bool useDefault) {
  // Cleared before the picker starts, so an answer given during that call would not be undone
  // afterwards.
  alowLoad = false;
  // Gives each pick its own single fallback to ManualLoad.
  manualLoadTried_ = false;
  CustomImagePicker* picker = plugin.get();
  if (picker) {
    picker->SetParameters("", "", engine::Screen::width(), engine::Screen::height(), true, showCamera, useDefault);
    picker->StartImagePicker();
  }
  // Nothing will answer a pick that could not start.
  if (!picker || !picker->initialized) alowLoad = true;
}

void ImagePickerInterface::OnPicked(const std::string& path) { StartRoutine(loadImage(path)); }

// The path is taken by value because the routine goes on after the caller's string may be gone.
engine::Routine ImagePickerInterface::loadImage(std::string file) {
  // A local path is turned into a file URL, so local and remote images share the request, the size
  // limit and the error handling below.
  const bool remote = engine::StartsWithAsciiNoCase(file, "http:") || engine::StartsWithAsciiNoCase(file, "https:");
  auto request = engine::WebRequest::Get(remote ? file : engine::FileUrl(file));
  // Set before Send so that the limit covers the whole transfer.
  request->SetMaxBodyBytes(engine::Gallery::MaxFileBytes());
  request->Send();
  co_await engine::WaitFor(request);
  if (!request->Error().empty()) {
    if (!manualLoadTried_) {
      // The first failure hands the path to the picker and leaves alowLoad false, as the pick is
      // not over. The flag sends a second failure to OnError, which ends the pick instead of
      // asking again.
      manualLoadTried_ = true;
      if (CustomImagePicker* picker = plugin.get()) picker->ManualLoad(file);
    } else {
      OnError(file + ": " + request->Error());
    }
    co_return;
  }
  // The span does not own its bytes, so request has to stay alive until Decode has finished.
  const std::span<const std::uint8_t> bytes = request->Bytes();
  // The header is checked first, so data that is not a readable image is refused before any pixels
  // are decoded.
  const engine::ImageInfo header = engine::ImageCodec::ReadInfo(bytes);
  if (!header.ok()) {
    OnError(file + ": " + header.error);
    co_return;
  }
  engine::DecodedImage image = engine::ImageCodec::Decode(bytes);
  if (!image.ok()) {
    OnError(file + ": " + image.error);
    co_return;
  }
  auto texture = std::make_shared<engine::Texture2D>(image.width, image.height, std::move(image.pixels));
  texture->Apply();
  manualLoadTried_ = false;
  // The state is settled before the event is raised, so a listener can start the next pick from
  // its handler.
  alowLoad = true;
  isImageLoaded = true;
  OnImageLoadingDone.Raise(texture);
}

// ---------------------------------------------------------------------------- answers

void ImagePickerInterface::OnError(const std::string& message) {
  engine::Debug::LogError(message);
  manualLoadTried_ = false;
  alowLoad = true;
}

void ImagePickerInterface::OnWarning(const std::string& message) { engine::Debug::LogWarning(message); }

void ImagePickerInterface::OnVerbose(const std::string& message) { engine::Debug::Log(message); }

void ImagePickerInterface::OnCancel(const std::string&) {
  engine::Debug::Log("User Cancelled");
  // manualLoadTried_ can stay as it is here, because Pick clears it.
  alowLoad = true;
}

void ImagePickerInterface::OnNull(const std::string&) {
  engine::Debug::Log("NULL");
  alowLoad = true;
}

// ---------------------------------------------------------------------------- saving

std::string ImagePickerInterface::StorageRoot() {
  try {
    engine::JavaClass environment(engine::kEnvironmentJavaClass);
    const engine::JavaObject directory = environment.CallStaticObject("getExternalStorageDirectory");
    return directory.CallString("getAbsolutePath");
  } catch (const engine::JavaException& e) {
    engine::Debug::LogError(std::string("ImagePickerInterface: no external storage: ") + e.what());
    // The empty string stands for no storage; SaveImageToGallery tests for it before it builds a
    // path.
    return {};
  }
}

std::string ImagePickerInterface::getDirPath() const { return DirPathUnder(StorageRoot(), dirName); }

std::string ImagePickerInterface::getFilePath() const { return FileNameUnder(getDirPath()); }

void ImagePickerInterface::SaveImageToGallery(const std::shared_ptr<engine::Texture2D>& texture) {
  // An empty why means success. path is filled as soon as the name is known, so that the failure
  // line can name the file.
  std::string path, why;
  try {
    const std::string root = texture ? StorageRoot() : std::string();
    if (!texture) {
      why = "there is no picture";
    } else if (root.empty()) {
      why = "there is no external storage";
    } else {
      const std::vector<std::uint8_t> png = texture->EncodeToPNG();
      // Built from the root already read, where getDirPath would ask Java for it a second time.
      const std::string folder = DirPathUnder(root, dirName);
      path = FileNameUnder(folder);
      // create_directories also returns false for a folder that already exists, so the branches
      // below test this code and not the result.
      std::error_code ec;
      if (png.empty()) {
        why = "the picture could not be encoded";
      } else if (fs::create_directories(folder, ec); ec) {
        why = "the folder cannot be made: " + ec.message();
      } else if (ec = engine::WriteFileAtomically(path, {reinterpret_cast<const char*>(png.data()), png.size()}); ec) {
        why = ec.message();
      }
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!why.empty()) {
    engine::Debug::LogError("ImagePickerInterface: cannot save " + (path.empty() ? std::string("the picture") : path) +
                            ": " + why);
    OnImageSavingDone.Raise(false, "");
    return;
  }
  // Changed only after the file is written, so a failed save keeps the previous path. It is set
  // before the event, so listeners already see the new one.
  lastScreenshot = path;
  OnImageSavingDone.Raise(true, path);
  // Comes after the result has been reported: a refresh that fails is logged, and the save still
  // counts as done.
  RefreshGallery();
}

void ImagePickerInterface::RefreshGallery() {
  try {
    engine::JavaClass player(engine::kPlayerJavaClass);
    const engine::JavaObject activity = player.GetStaticObject("currentActivity");
    engine::JavaClass helper(engine::kRefreshGalleryJavaClass);
    helper.CallStatic("RefreshGallery", activity, getDirPath());
  } catch (const std::exception&) {
    engine::Debug::LogError("RefreshGallery error");
  }
}
