// ImageDownloader: the photo files of a country. It picks an image from the gallery, makes
// its three sizes, writes them as JPEG, and deletes and renumbers a country's files. It
// sits on the photo strip's object, beside GLD::UI::PhotoController.
//
// Files live in the folder F: the app's data folder (the streaming-assets folder when
// running as the editor), named "COUNTRY_{0}_PHOTO_{1}_TYPE_{2}.jpg": country id (sign
// kept), photo index from 0, size name. A country with n photos uses the indices 0..n-1.
//
// The three sizes of a photo, all JPEG at quality 75:
//   BIG    the picked image limited to 1024 (ClampResize)
//   SMALL  BIG with a wide picture cut to its centre square (CutHorizontal), limited to 512
//   ICON   SMALL with a tall picture cut to its centre square (CutVertical), limited to 64;
//          so always square
// The picked image comes upright (a phone photo's EXIF orientation applied by the
// gallery's load), so the three files are upright and carry no tag. Sizes follow from the
// upright stored size, whatever scale it is decoded at: a JPEG is decoded at the smallest
// of the scales 1, 1/2, 1/4, 1/8 that still covers BIG, then brought to BIG's exact size.
// A file above the gallery's size limit, or an image whose decoded size is above the
// engine's pixel limit (engine/render/ImageCodec.h), is refused from its size and header
// before the rest of it is read (engine/media/Gallery.h).
//
// A pick (StartGalleryUpload): the gallery answers on a later frame. A cancel ends it
// silently. Otherwise the image is loaded and saved under the target the pick was opened
// with; success hands that target over (TakeStoredPick) and raises GalleryUploadComplete.
// Any failure (unreadable, corrupt, truncated, not an image, over the limit, a failed
// encode or write) logs one error line "ImageDownloader: ..." with the reason, removes
// the files this pick had written, and raises GalleryUploadError; the count preference
// is never touched here. No decoder error ends the process.
//
// Main thread only. The events are static (Statics::ResetAll drops their subscribers);
// a pick answered after its ImageDownloader is gone does nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/render/Texture.h"

namespace ImagePicking {

enum class PhotoSize { BIG = 0, SMALL = 1, ICON = 2 };

const char* PhotoSizeName(PhotoSize size);  // "BIG", "SMALL", "ICON"

class ImageDownloader : public engine::Component {
 public:
  static constexpr const char* photoKey = "COUNTRY_{0}_PHOTO_{1}_TYPE_{2}.jpg";
  static constexpr int bigImageSize = 1024;   // pixels
  static constexpr int smallImageSize = 512;
  static constexpr int iconImageSize = 64;
  static constexpr int jpegQuality = 75;

  // ---- Events (raised only when someone listens)
  static engine::Event<>& GalleryUploadComplete();
  static engine::Event<>& GalleryUploadError();

  // ---- The pick under way: where its image will be stored
  int countryId = 0;
  int photoId = 0;

  // Stores the target and opens a gallery pick (empty title, "image/*"). While another
  // pick is open the gallery refuses this one (a warning) and that pick goes on, for the
  // target it was opened with.
  void StartGalleryUpload(int countryId, int photoId);

  // ---- A pick whose three files are written and that nobody has counted yet
  struct StoredPick {
    int countryId = 0;
    int photoId = 0;
  };
  // Hands the last such pick over, once: the photo strip on this object takes it when it
  // hears GalleryUploadComplete, so a pick is counted by its own strip and only once.
  std::optional<StoredPick> TakeStoredPick() { return std::exchange(storedPick_, std::nullopt); }

  // ---- Files
  // The photo's file: F joined with photoKey filled in. Relative ("" folder) only before
  // the data folder is set.
  static std::string PhotoPath(PhotoSize photoSize, int countryId, int photoId);
  // Deletes the three files of photoId, then moves every index k in photoId + 1 ..
  // totalNum - 1 down to k - 1 (BIG, SMALL, ICON). A missing file is no error when it is
  // to be deleted; a missing file to move is skipped with a warning, and any other
  // failure is a warning too: the work never stops halfway, so every later photo moves
  // and nothing is left above the new count.
  void DeletePhotoFiles(int countryId, int photoId, int totalNum);
  // Deletes the three files of the indices 0 to totalNum - 1. A missing file is no
  // error; a file that cannot go logs a warning and the next index follows. Without a
  // data folder nothing is touched (warning).
  static void ClearPhotos(int countryId, int totalNum);

  // ---- Size rules (the steps of a save, in texture coordinates: row 0 is the bottom)
  // The size a w x h picture takes under the limit: the height is tested first; the
  // other side is maxSize * side / the limited side, truncated, at least 1.
  // 4000 x 3000 at 1024 gives 1365 x 1024; a picture within the limit keeps its size.
  static std::pair<int, int> ClampSize(int width, int height, int maxSize);
  // Scales the texture bilinearly to ClampSize (nothing when it already fits).
  static void ClampResize(engine::Texture2D& texture, int maxSize);
  // A wide texture becomes its h x h centre block, from x = w / 2 - h / 2; others stay.
  static void CutHorizontal(engine::Texture2D& texture);
  // A tall texture becomes its w x w centre block, from y = h / 2 - w / 2; others stay.
  static void CutVertical(engine::Texture2D& texture);

 private:
  void imageLoadedCallback(const std::string& path);
  // Makes and writes the three sizes from `texture` (the picked image, upright, decoded
  // at some scale) of the upright stored size storedWidth x storedHeight. Throws on
  // failure, after removing what it wrote.
  void SavePhoto(engine::Texture2D& texture, int storedWidth, int storedHeight, int countryId, int photoId);
  std::string PhotoPath(PhotoSize photoSize) const { return PhotoPath(photoSize, countryId, photoId); }
  static void RaiseGalleryUploadComplete();
  static void RaiseGalleryUploadError();

  std::optional<StoredPick> storedPick_;
};

}  // namespace ImagePicking
