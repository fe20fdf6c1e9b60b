// ImageDownloader: the photo files of a country. For now only the static file operations the
// store's clear-all uses: the file path of a photo and the deletion of a country's photos.
// The gallery pick, resizing and encoding join this type with the photo feature.
//
// Files live in the app's data folder (the streaming-assets folder when running as the
// editor), named "COUNTRY_{0}_PHOTO_{1}_TYPE_{2}.jpg": country id, photo index, size name.
#pragma once

#include <string>

namespace ImagePicking {

enum class PhotoSize { BIG = 0, SMALL = 1, ICON = 2 };

const char* PhotoSizeName(PhotoSize size);  // "BIG", "SMALL", "ICON"

class ImageDownloader {
 public:
  static constexpr const char* photoKey = "COUNTRY_{0}_PHOTO_{1}_TYPE_{2}.jpg";

  // The photo's file: the folder joined with photoKey filled in (ids in decimal, sign kept).
  // Relative to nothing ("" folder) only before the data folder is set.
  static std::string PhotoPath(PhotoSize photoSize, int countryId, int photoId);

  // Deletes the BIG, SMALL and ICON files of the indices 0 to totalNum - 1. A missing file
  // is no error; a file that cannot go logs a warning and the next index follows. Without a
  // data folder nothing is touched (warning).
  static void ClearPhotos(int countryId, int totalNum);
};

}  // namespace ImagePicking
