// ImagePickerInterface: picks an image through CustomImagePicker (the gallery, or the
// camera, which shows the same chooser here), loads it into a texture, and saves a texture
// as a PNG in the device's pictures folder, then has the gallery rescan that folder.
//
// - First run: takes the CustomImagePicker of its own object (adding one), initializes it,
//   subscribes to its events; dirName becomes "screenshots".
// - One pick at a time (the static alowLoad): GetGalleryImage / GetCameraImage do nothing
//   while a pick is under way; otherwise they clear alowLoad, set the plug-in's parameters
//   (the screen's size as the largest, best fit, use default; the camera's with show camera)
//   and start the picker. A pick the plug-in could not start (its bridge is not ready)
//   sets alowLoad again at once, so the next tap can try again. GetImage is the camera's
//   without the default and without the test.
// - A picked path is read by a web request: an "http:" or "https:" address (any case) as it
//   is, a file path as engine::FileUrl makes it (percent-encoded, so "#" and blanks stay in
//   the name). Its bytes must be a whole PNG or JPEG within the codec's pixel limit (the
//   header is read first): then OnImageLoadingDone(texture), alowLoad and isImageLoaded.
//   Otherwise the error handler gets "<path>: <reason>" and nothing else changes. A request
//   that fails asks the plug-in to open the file itself (ManualLoad), once a pick: a second
//   failure goes to the error handler.
// - Handlers: an error is logged and sets alowLoad; warnings and verbose lines are logged;
//   a cancel logs "User Cancelled", a null answer "NULL", both setting alowLoad.
// - getDirPath() = "<external storage root>/pictures/<dirName>"; getFilePath() = that
//   folder + "/yyyy-MM-dd_HH-mm-ss.png" in local time (the clock is SetClockForTests').
// - SaveImageToGallery(texture): PNG-encodes it and writes it at getFilePath() atomically
//   (the folder made when missing; never a partial file), sets lastScreenshot, raises
//   OnImageSavingDone(true, path) and calls RefreshGallery. Any failure (no texture, no
//   storage root, an encoding or write error) logs why and raises OnImageSavingDone(false,
//   "") instead, with no rescan.
// - RefreshGallery(): the rescan helper's "RefreshGallery"(current activity, getDirPath());
//   a failure logs "RefreshGallery error" (the save still counts as done).
// Main thread only. A statics reset puts lastScreenshot, isImageLoaded, alowLoad and the
// clock back.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "map/CustomImagePicker.h"

class ImagePickerInterface : public engine::Component {
 public:
  using OnImageLoadedEvent = engine::Event<const std::shared_ptr<engine::Texture2D>&>;
  using OnImageSavedEvent = engine::Event<bool, const std::string&>;

  OnImageLoadedEvent OnImageLoadingDone;
  OnImageSavedEvent OnImageSavingDone;

  static std::string lastScreenshot;
  static bool isImageLoaded;
  static bool alowLoad;  // no pick is under way (kept as spelt)

  bool bUseOriginalImageSize = false;            // for the scene; not read
  bool iPadPopover_CloseWhenSelectImage = true;  // for the scene; not read
  std::string dirName = "screenshots";
  engine::Ref<CustomImagePicker> plugin;

  void GetGalleryImage();
  void GetCameraImage();
  void SaveImageToGallery(const std::shared_ptr<engine::Texture2D>& texture);
  std::string getDirPath() const;
  std::string getFilePath() const;
  void RefreshGallery();

  // The local time getFilePath writes; by default the machine's clock.
  static void SetClockForTests(std::function<std::tm()> localNow);

 protected:
  void Start() override;

 private:
  void GetImage();
  void InitImagePlugins();
  void Pick(bool showCamera, bool useDefault);
  engine::Routine loadImage(std::string file);
  void OnPicked(const std::string& path);
  void OnError(const std::string& message);
  void OnWarning(const std::string& message);
  void OnVerbose(const std::string& message);
  void OnCancel(const std::string& message);
  void OnNull(const std::string& message);
  static std::string StorageRoot();
  bool manualLoadTried_ = false;  // this pick has asked the plug-in to open the file
};
