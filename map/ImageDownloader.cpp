/*
 * Turns a gallery pick into three JPEG files and keeps a country's photo indices free of gaps. The
 * pick runs from StartGalleryUpload through the gallery's callback to SavePhoto, which shrinks one
 * texture in place and writes each size as it goes. countryId and photoId carry the target from
 * the request to the answer. storedPick_ is filled before the completion event is raised, because
 * the listener collects it from there. Saving, deleting and renumbering all get their file names
 * from PhotoPath.
 */
#include "map/ImageDownloader.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "engine/device/Device.h"
#include "engine/media/Gallery.h"
#include "engine/render/ImageCodec.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/StreamingAssets.h"

namespace ImagePicking {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "ImageDownloader: ";
constexpr PhotoSize kSizes[] = {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON};

std::string PhotoFolder() {
  return engine::Application::IsEditor() ? engine::StreamingAssets::Path() : engine::DataFolder::Path();
}

std::string SizeText(const engine::Texture2D& t) { return std::to_string(t.width()) + " x " + std::to_string(t.height()); }

// Writes the whole file or nothing: a temporary file beside it, renamed over the name.
void WriteWhole(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Refused before a file is opened, so an empty encoding never replaces an existing photo.
  if (bytes.empty()) throw std::runtime_error("the JPEG encoding of " + path + " failed");
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk shows in the stream state tested
    // next. The file is also closed before it is renamed.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      throw std::runtime_error("cannot write " + path);
    }
  }
  std::error_code ec;
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces an older file of that name.
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw std::runtime_error("cannot write " + path + ": " + ec.message());
  }
}

}  // namespace

const char* PhotoSizeName(PhotoSize size) {
  switch (size) {
    case PhotoSize::BIG: return "BIG";
    case PhotoSize::SMALL: return "SMALL";
    case PhotoSize::ICON: return "ICON";
  }
  // Reached only by a value that is not one of the enumerators.
  return "BIG";
}

engine::Event<>& ImageDownloader::GalleryUploadComplete() {
  static engine::Event<> e;
  // The static initialiser registers the reset once, on first use. A reset drops the subscribers
  // and leaves the event itself usable.
  static const bool resets = engine::Statics::OnReset([] { e.Clear(); });
  (void)resets;
  return e;
}

engine::Event<>& ImageDownloader::GalleryUploadError() {
  static engine::Event<> e;
  static const bool resets = engine::Statics::OnReset([] { e.Clear(); });
  (void)resets;
  return e;
}

void ImageDownloader::RaiseGalleryUploadComplete() {
  if (GalleryUploadComplete().HasSubscribers()) GalleryUploadComplete().Raise();
}

void ImageDownloader::RaiseGalleryUploadError() {
  if (GalleryUploadError().HasSubscribers()) GalleryUploadError().Raise();
}

// ---------------------------------------------------------------------------- picking

void ImageDownloader::StartGalleryUpload(int country, int photo) {
  // A raw this would dangle if the object were destroyed while the gallery is open; the Ref is
  // tested when the answer comes.
  engine::Ref<ImageDownloader> self(this);
  const bool opened = engine::Gallery::PickImage(
      [self](const std::string& path) {
        if (ImageDownloader* downloader = self.get()) downloader->imageLoadedCallback(path);
      },
      "", "image/*");
  // Only a pick that opened takes the target: a refused one would send the answer of the
  // pick still open to another country. The answer never comes inside PickImage.
  if (!opened) return;
  countryId = country;
  photoId = photo;
}

void ImageDownloader::imageLoadedCallback(const std::string& path) {
  if (path.empty()) return;  // the user cancelled
  try {
    engine::ImageInfo stored;
    // Decode no smaller than BIG's size, which follows from the stored size.
    auto texture = engine::Gallery::LoadImageAtPath(
        path,
        [](int w, int h) {
          // A stored 4000 x 3000 picture asks for at least 1365 x 1024, so half scale (2000 x
          // 1500) is enough and quarter scale (1000 x 750) is not.
          const auto [bw, bh] = ClampSize(w, h, bigImageSize);
          return engine::ImageDecodeOptions{bw, bh};
        },
        &stored);
    // Thrown so that a failed load ends in the same handler as a failed save: one log line, then
    // the error event.
    if (!texture) throw std::runtime_error("the picked image cannot be loaded: " + path);
    SavePhoto(*texture, stored.uprightWidth(), stored.uprightHeight(), countryId, photoId);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string(kPrefix) + e.what());
    RaiseGalleryUploadError();
    return;
  }
  // Set before the event, since the listener takes it on hearing the event. A stored pick nobody
  // has taken is overwritten.
  storedPick_ = StoredPick{countryId, photoId};
  RaiseGalleryUploadComplete();
}

void ImageDownloader::SavePhoto(engine::Texture2D& texture, int storedWidth, int storedHeight, int country,
                                int photo) {
  std::vector<std::string> written;
  auto write = [&](PhotoSize size) {
    const std::string file = PhotoPath(size, country, photo);
    WriteWhole(file, texture.EncodeToJPG(jpegQuality));
    // Listed only once the file is in place. If SMALL fails to write, the list holds BIG alone,
    // and WriteWhole has dealt with its own temporary file.
    written.push_back(file);
  };
  try {
    engine::Debug::Log("original texture size: " + std::to_string(storedWidth) + " x " + std::to_string(storedHeight));
    // What ClampResize makes of the stored picture, from whatever scale it was decoded at.
    const auto [bw, bh] = ClampSize(storedWidth, storedHeight, bigImageSize);
    if (texture.width() != bw || texture.height() != bh) engine::TextureScale::Bilinear(texture, bw, bh);
    engine::Debug::Log("big texture size: " + SizeText(texture));
    write(PhotoSize::BIG);

    // Each size is made from the one before, so the order matters. 4000 x 3000 gives BIG 1365 x
    // 1024, a cut to 1024 x 1024, SMALL 512 x 512 and ICON 64 x 64. 3000 x 4000 gives BIG 768 x
    // 1024, SMALL 384 x 512, a cut to 384 x 384 and ICON 64 x 64.
    CutHorizontal(texture);
    ClampResize(texture, smallImageSize);
    engine::Debug::Log("small texture size: " + SizeText(texture));
    write(PhotoSize::SMALL);

    CutVertical(texture);
    ClampResize(texture, iconImageSize);
    engine::Debug::Log("icon texture size: " + SizeText(texture));
    write(PhotoSize::ICON);
  } catch (...) {
    // A half-made photo would show at the next pick's index; take back what was written.
    for (const auto& file : written) {
      std::error_code ec;
      fs::remove(file, ec);
    }
    // Passed on so that imageLoadedCallback logs the reason and raises the error event.
    throw;
  }
}

// ---------------------------------------------------------------------------- sizes

std::pair<int, int> ImageDownloader::ClampSize(int w, int h, int maxSize) {
  // In 64-bit integers: the float form loses a pixel (564 x 564 at 512 gave 511 x 512)
  // and reaches 0 for a very thin picture.
  auto other = [maxSize](int side, int limited) {
    // The product is widened first: 1024 times a side of 2097152 no longer fits a 32-bit int. The
    // division truncates, so 1024 * 4000 / 3000 gives 1365.
    const std::int64_t v = static_cast<std::int64_t>(maxSize) * side / limited;
    // A 2 x 5000 picture at 1024 gives 1024 * 2 / 5000 = 0, which is raised to 1 because a texture
    // needs at least one pixel a side.
    return v < 1 ? 1 : static_cast<int>(v);
  };
  // When this branch is taken the width is scaled but not limited: 4000 x 2000 at 1024 gives 2048
  // x 1024. SMALL and ICON are no wider than tall by the time they are limited, so there both
  // sides fit.
  if (h > maxSize) return {other(w, h), maxSize};
  if (w > maxSize) return {maxSize, other(h, w)};
  return {w, h};
}

void ImageDownloader::ClampResize(engine::Texture2D& texture, int maxSize) {
  const auto [w, h] = ClampSize(texture.width(), texture.height(), maxSize);
  if (w != texture.width() || h != texture.height()) engine::TextureScale::Bilinear(texture, w, h);
}

void ImageDownloader::CutHorizontal(engine::Texture2D& texture) {
  const int w = texture.width(), h = texture.height();
  if (h >= w) return;
  // At 1365 x 1024 the block starts at x = 682 - 512 = 170 and covers columns 170 to 1193. It is
  // copied out before Reinitialize changes the size of the texture it comes from.
  std::vector<engine::Color32> block = texture.GetPixels32(w / 2 - h / 2, 0, h, h);
  texture.Reinitialize(h, h);
  texture.SetPixels32(block);
  texture.Apply();
}

void ImageDownloader::CutVertical(engine::Texture2D& texture) {
  const int w = texture.width(), h = texture.height();
  if (w >= h) return;
  // At 384 x 512 the block starts at y = 256 - 192 = 64 and covers rows 64 to 447.
  std::vector<engine::Color32> block = texture.GetPixels32(0, h / 2 - w / 2, w, w);
  texture.Reinitialize(w, w);
  texture.SetPixels32(block);
  texture.Apply();
}

// ---------------------------------------------------------------------------- files

std::string ImageDownloader::PhotoPath(PhotoSize photoSize, int country, int photo) {
  // Country 3, photo 0 and ICON give COUNTRY_3_PHOTO_0_TYPE_ICON.jpg. The name is put together by
  // hand here, so a change to photoKey has to be made here too.
  const std::string name = "COUNTRY_" + std::to_string(country) + "_PHOTO_" + std::to_string(photo) + "_TYPE_" +
                           PhotoSizeName(photoSize) + ".jpg";
  return (fs::path(PhotoFolder()) / name).string();
}

void ImageDownloader::DeletePhotoFiles(int country, int photo, int totalNum) {
  if (PhotoFolder().empty()) {
    engine::Debug::LogWarning(std::string(kPrefix) + "no data folder; the photos of country " +
                              std::to_string(country) + " stay");
    return;
  }
  for (PhotoSize size : kSizes) {
    std::error_code ec;
    fs::remove(PhotoPath(size, country, photo), ec);
    if (ec) engine::Debug::LogWarning(std::string(kPrefix) + "cannot delete " + PhotoPath(size, country, photo) + ": " +
                                      ec.message());
  }
  // Every later index moves, whatever fails on the way: a stop would strand the photos
  // above it under indices beyond the count.
  for (int k = photo + 1; k < totalNum; ++k) {
    // Rising k frees each target before it is needed: after deleting photo 1 of 4, 2 moves to 1
    // and then 3 moves to 2. Falling order would put 3 over 2 before 2 had moved.
    for (PhotoSize size : kSizes) {
      const std::string from = PhotoPath(size, country, k);
      const std::string to = PhotoPath(size, country, k - 1);
      std::error_code ec;
      if (!fs::exists(from, ec)) {
        engine::Debug::LogWarning(std::string(kPrefix) + "no file to move: " + from);
        fs::remove(to, ec);  // the index below must not keep a file of another photo
        continue;
      }
      fs::rename(from, to, ec);
      if (ec) engine::Debug::LogWarning(std::string(kPrefix) + "cannot move " + from + ": " + ec.message());
    }
  }
}

void ImageDownloader::ClearPhotos(int country, int totalNum) {
  // Without a folder the names would resolve against the working directory.
  if (PhotoFolder().empty()) {
    engine::Debug::LogWarning(std::string(kPrefix) + "no data folder; the photos of country " +
                              std::to_string(country) + " stay");
    return;
  }
  for (int index = 0; index < totalNum; ++index) {
    try {
      // This form of remove throws on a real failure and merely returns false for a missing file.
      // A throw ends this index only, and the loop goes on to the next.
      for (PhotoSize size : kSizes) std::filesystem::remove(PhotoPath(size, country, index));
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(e.what());
    }
  }
}

}  // namespace ImagePicking
