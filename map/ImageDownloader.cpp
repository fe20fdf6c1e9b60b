#include "map/ImageDownloader.h"

#include <exception>
#include <filesystem>

#include "engine/DataFolder.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/StreamingAssets.h"

namespace ImagePicking {

namespace {
std::string PhotoFolder() {
  return engine::Application::IsEditor() ? engine::StreamingAssets::Path() : engine::DataFolder::Path();
}
}  // namespace

const char* PhotoSizeName(PhotoSize size) {
  switch (size) {
    case PhotoSize::BIG: return "BIG";
    case PhotoSize::SMALL: return "SMALL";
    case PhotoSize::ICON: return "ICON";
  }
  return "BIG";
}

std::string ImageDownloader::PhotoPath(PhotoSize photoSize, int countryId, int photoId) {
  const std::string name = "COUNTRY_" + std::to_string(countryId) + "_PHOTO_" + std::to_string(photoId) + "_TYPE_" +
                           PhotoSizeName(photoSize) + ".jpg";
  return (std::filesystem::path(PhotoFolder()) / name).string();
}

void ImageDownloader::ClearPhotos(int countryId, int totalNum) {
  // Without a folder the names would resolve against the working directory.
  if (PhotoFolder().empty()) {
    engine::Debug::LogWarning("ImageDownloader: no data folder; the photos of country " + std::to_string(countryId) +
                              " stay");
    return;
  }
  for (int index = 0; index < totalNum; ++index) {
    try {
      for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
        std::filesystem::remove(PhotoPath(size, countryId, index));
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(e.what());
    }
  }
}

}  // namespace ImagePicking
