// Gallery: the device's photo gallery and its image picker, simulated by a folder.
//
// The gallery is a folder (SetFolder; by default "<data folder>/Gallery", see
// DataFolder.h). Its images are the PNG and JPEG files in it and in its sub-folders, the
// albums. The app calls this service directly, as it calls the phone's gallery plug-in:
// - PickImage: the user picks one image; the callback gets the file's absolute path, or
//   "" when the user cancels. The answer comes on the main thread at the start of a
//   later frame (never inside PickImage, never in the frame of the pick). It is either
//   a scripted answer (QueuePickAnswer: tests, the --input script's "pick") or, in
//   Chooser mode with no scripted answer waiting, the choice a person makes in a small
//   window listing the gallery's images, drawn with the immediate-mode GUI. In Scripted
//   mode (the default) a pick without a scripted answer waits until one is queued.
// - LoadImageAtPath: decodes a PNG or JPEG file into a new texture, upright as the
//   camera meant it (a JPEG's EXIF orientation applied, JpegMarkers.h); optionally
//   scaled down to fit maxSize. It looks before it reads: a file above the gallery's
//   size limit (SetMaxFileBytes, 100 MB by default) is refused from its size alone; then
//   a bounded prefix is read for the header (64 KB first, more only while the header
//   runs on, at most 16 MB), and an image whose decoded size is above ImageCodec's pixel
//   limit is refused from it; only then is the rest of the file read, straight into a
//   buffer of the file's size.
// - SaveImageToAlbum: writes image bytes as "<folder>/<album>/<fileName>", atomically
//   (a temporary file in the album, flushed to disk, renamed over the name), replacing a
//   file of the same name. Album and file names are single names: a '/', a NUL, "." or
//   ".." is refused, so nothing is ever written outside the gallery folder.
//
// The image-picker plug-in and the gallery-rescan helper that a developer test screen
// reaches through the Java bridge are simulated on top of this service; their Java-side
// classes are registered by RegisterImagePickerNatives() (see the names below).
//
// Failures log one line starting "Gallery: " and answer null / false. Main thread only.
// A statics reset forgets the folder setting, the mode, the size limit, a pick under way
// (its callback is never called) and the scripted answers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture2D;
struct ImageDecodeOptions;
struct ImageInfo;

class Gallery {
 public:
  // ---- The folder
  static void SetFolder(const std::string& path);  // "" goes back to the default
  // The folder in use: the one set, else "<data folder>/Gallery" ("" while the data
  // folder has no root).
  static std::string Folder();
  // Absolute paths of the gallery's images (*.png, *.jpg, *.jpeg in any case), albums
  // included, sorted.
  static std::vector<std::string> Images();

  // ---- Picking one image
  using PickCallback = std::function<void(const std::string& path)>;
  enum class PickMode { Scripted, Chooser };
  static void SetPickMode(PickMode mode);
  static PickMode GetPickMode();
  // Opens a pick (see banner). `title` heads the chooser window; `mimeType` is taken as
  // given (only images are offered). False, with a warning, when a pick is already
  // open: that pick goes on and this callback is never called.
  static bool PickImage(PickCallback callback, const std::string& title = {},
                        const std::string& mimeType = "image/*");
  static bool IsPicking();
  // The answer of the next pick (or of the one open): an absolute path, a path relative
  // to the gallery folder, or "" for a cancel. Answers are used in the order queued.
  static void QueuePickAnswer(const std::string& pathOrEmpty);
  static size_t QueuedAnswerCount();
  // Delivers a due answer (the frame loop calls this through a system the first pick
  // adds; tests may call it too).
  static void DeliverPending();

  // ---- Loading
  static constexpr std::uint64_t kDefaultMaxFileBytes = 100'000'000;
  static void SetMaxFileBytes(std::uint64_t bytes);  // a larger file is refused unread
  static std::uint64_t MaxFileBytes();
  // A new texture holding the image at `path`, upright; maxSize > 0 scales a larger image
  // down (bilinear) so that neither side exceeds it, keeping its shape. Null, logged
  // "Gallery: cannot load the image at <path>: <reason>", when it cannot be read or
  // decoded or is above the file-size or decoded-size limit.
  static std::shared_ptr<Texture2D> LoadImageAtPath(const std::string& path, int maxSize = -1);
  // The same, decoded at a scale chosen from the stored size before any pixel is read:
  // `decodeFor(width, height)` gets the upright stored size and names the upright size
  // the decoded picture must still cover, so a JPEG is decoded at the smallest of the
  // scales 1, 1/2, 1/4, 1/8 that does (a PNG whole), and the decoded-size limit applies
  // at that scale. `stored` (when given) receives the header's facts (the stored size as
  // in the file, its orientation, uprightWidth / uprightHeight), also when the load fails
  // after the header was read. Null, logged as above, on failure.
  static std::shared_ptr<Texture2D> LoadImageAtPath(
      const std::string& path, const std::function<ImageDecodeOptions(int width, int height)>& decodeFor,
      ImageInfo* stored = nullptr);

  // ---- Saving
  // True when the bytes are in place; false, logged, otherwise (refused names, I/O).
  static bool SaveImageToAlbum(std::span<const std::uint8_t> bytes, const std::string& album,
                               const std::string& fileName);
};

// ---- Java-side names of the picker route (a developer test screen uses them) ----------
// The published image-picker plug-in's Java class, as this system names it.
inline constexpr const char* kImagePickerJavaClass = "com.gallery.imagepicker.ImagePicker";
// The engine's Java player class, whose static field "currentActivity" holds the activity.
inline constexpr const char* kPlayerJavaClass = "com.engine.player.EnginePlayer";
inline constexpr const char* kEnvironmentJavaClass = "android.os.Environment";
// Kept as the helper's package is spelt.
inline constexpr const char* kRefreshGalleryJavaClass = "com.example.refresgallery.RefreshFromStage";

// Registers the Java side of the picker route in the bridge's NativeRegistry (needs the
// Java-bridge stand-in in the build; without it, one warning and nothing registered).
// Call once at start-up and again after a statics reset, like every simulation:
// - kImagePickerJavaClass, static methods:
//     selectImage(settings)          a gallery pick through this service; the answer is
//                                    a message to the settings' object: its "callback"
//                                    method with the path, or its "cancelCallback"
//                                    method with "User cancelled" (its "errorCallback"
//                                    with a reason when a pick is already open)
//     openFile(settings, rawPath)    "callback" with rawPath when the file exists, else
//                                    "errorCallback" with "File not found: <rawPath>"
//     getPicturesDir() -> String     "<gallery folder>/pictures"
//     addImageToGallery(path, title, description) -> String
//                                    the image's path in the gallery (copied into the
//                                    gallery folder when it is elsewhere); "" on failure
//   and the static int field "debug". The settings record is a java.util.HashMap with
//   the keys "gameObject", "callback", "cancelCallback", "errorCallback",
//   "warningCallback", "verboseCallback" (texts), "fileName", "fileSubDir" (texts),
//   "maxWidth", "maxHeight", "mode" (ints), "bestFit", "showCamera", "useDefault"
//   (booleans). A camera pick is answered like a gallery pick.
// - kEnvironmentJavaClass: getExternalStorageDirectory() -> a java.io.File whose
//   getAbsolutePath() is the gallery folder (so "<root>/pictures/..." is in the gallery).
// - kPlayerJavaClass: the static field "currentActivity" (an android.app.Activity).
// - kRefreshGalleryJavaClass: RefreshGallery(activity, folderPath): the folder's images
//   are in the gallery already when it lies inside it; the call is only recorded.
void RegisterImagePickerNatives();

}  // namespace engine
