#include "map/PhotoController.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/ImageCodec.h"
#include "engine/ui/Layout.h"
#include "engine/base/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/net/WebRequest.h"
#include "map/ErrorScreen.h"
#include "map/InappLoader.h"
#include "map/PhotoViewController.h"

namespace GLD::UI {

using ImagePicking::ImageDownloader;
using ImagePicking::PhotoSize;

namespace {

// The texture a finished file:// request yields; none when it failed or is no image.
std::shared_ptr<engine::Texture2D> TextureOf(const engine::WebRequest& request) {
  if (!request.Error().empty()) return nullptr;
  engine::DecodedImage image = engine::ImageCodec::Decode(request.Bytes());
  if (!image.ok()) return nullptr;
  auto texture = std::make_shared<engine::Texture2D>(image.width, image.height);
  texture->SetPixels32(image.pixels);
  texture->Apply();
  return texture;
}

std::shared_ptr<engine::WebRequest> RequestSmall(int countryId, int photoIndex) {
  auto request = engine::WebRequest::Get(
      engine::WebRequest::FileUrl(ImageDownloader::PhotoPath(PhotoSize::SMALL, countryId, photoIndex)));
  request->Send();
  return request;
}

}  // namespace

// ---------------------------------------------------------------------------- naming

int PhotoController::GetCountryId(std::string_view key) {
  const icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(key.data(), static_cast<int32_t>(key.size())));
  // Unsigned arithmetic wraps by definition; the signed view of the result is the id.
  std::uint32_t a = 0;
  for (int32_t i = 0; i < units.length(); ++i)
    a = (a + units.charAt(i)) * static_cast<std::uint32_t>(MAX_DIGITS_IN_CHAR_CODE);
  return static_cast<std::int32_t>(a) / MAX_DIGITS_IN_CHAR_CODE;
}

std::string PhotoController::GetCountryPrefsKey(int id) { return "COUNTRY_" + std::to_string(id) + "_PHOTO_NUM"; }

// ---------------------------------------------------------------------------- reading

int PhotoController::CountryId() const { return currentCountryData ? GetCountryId(currentCountryData->key) : 0; }

int PhotoController::GetPhotoNum() const { return engine::Prefs::GetInt(GetCountryPrefsKey(CountryId()), 0); }

GLD::Search::SearchPool& PhotoController::pool() {
  if (!pool_) pool_.emplace(transformToPlace.get(), photoTemplate);
  return *pool_;
}

// ---------------------------------------------------------------------------- lifecycle

void PhotoController::OnCreated() {
  if (!imageDownloader) imageDownloader = GetComponent<ImageDownloader>();
  emptyFileImages.clear();
  PhotoLastId = 0;
  // The pool is made at its first use, so a strip built outside a template build (its
  // fields set after AddComponent) still gets its rows under transformToPlace.
}

void PhotoController::Start() {
  ImageDownloader::GalleryUploadComplete().Add(this, &PhotoController::OnGalleryUploadComplete);
  ImageDownloader::GalleryUploadError().Add(this, &PhotoController::OnGalleryUploadError);
  subscribed_ = true;
}

void PhotoController::OnDisable() {
  if (pool_) pool_->HideAll();
}

void PhotoController::OnDestroy() {
  if (!subscribed_) return;
  ImageDownloader::GalleryUploadComplete().Remove(this, &PhotoController::OnGalleryUploadComplete);
  ImageDownloader::GalleryUploadError().Remove(this, &PhotoController::OnGalleryUploadError);
}

// ---------------------------------------------------------------------------- loading

void PhotoController::Init() {
  // Re-opening a shown strip: the old load must not go on placing the old country's
  // thumbnails, and no old row may stay live with the old country's PhotoIDs.
  if (load_.IsRunning()) {
    StopRoutine(load_);
    InappLoader::Switch(false);
  }
  pool().HideAll();
  PhotoLastId = 0;
  load_ = StartRoutine(LoadPhotos());
  checkPhotoAmount();
  RebuildLayout();
}

engine::Routine PhotoController::LoadPhotos() {
  emptyFileImages.clear();
  const int n = GetPhotoNum();
  InappLoader::Switch(true);
  for (int i = 0; i < n; ++i) {
    std::shared_ptr<engine::WebRequest> request = RequestSmall(CountryId(), i);
    co_await engine::WaitFor(request);
    if (auto texture = TextureOf(*request)) {
      CreateNewPhotoButton(std::move(texture), i);
    } else {
      emptyFileImages.push_back(i);
      engine::Debug::LogWarning("error on " + request->Url());
    }
    checkPhotoAmount();
  }
  InappLoader::Switch(false);
  for (int k = n - 1; k >= 0 && std::find(emptyFileImages.begin(), emptyFileImages.end(), k) != emptyFileImages.end();
       --k)
    DecreasePhotoNum();
  // The rows past the last thumbnail (the spare one a new pick will use, and any made
  // for files that failed) show nothing: hidden.
  auto& rows = pool().pool;
  for (size_t r = static_cast<size_t>(PhotoLastId); r < rows.size(); ++r)
    if (rows[r]) rows[r]->SetActive(false);
  checkPhotoAmount();
}

engine::Routine PhotoController::NewButtonFromGallery() {
  const int country = CountryId();
  const int index = GetPhotoNum();
  std::shared_ptr<engine::WebRequest> request = RequestSmall(country, index);
  co_await engine::WaitFor(request);
  if (auto texture = TextureOf(*request)) {
    CreateNewPhotoButton(std::move(texture), index);
    IncreasePhotoNum();
    checkPhotoAmount();
  } else {
    engine::Debug::LogWarning("error on " + request->Url());
  }
}

void PhotoController::OnGalleryUploadComplete() {
  if (gameObject().activeInTree()) StartRoutine(NewButtonFromGallery());
}

void PhotoController::OnGalleryUploadError() { ErrorScreen::Open(); }

// ---------------------------------------------------------------------------- rows

void PhotoController::CreateNewPhotoButton(std::shared_ptr<engine::Texture2D> texture, int photoIndex) {
  auto& p = pool();
  const size_t made = p.pool.size();
  p.PoolRequest(std::max(GetPhotoNum(), PhotoLastId) + 1);
  // New rows come active from the template; those beyond this one hold no picture yet.
  for (size_t r = std::max(made, static_cast<size_t>(PhotoLastId) + 1); r < p.pool.size(); ++r)
    if (p.pool[r]) p.pool[r]->SetActive(false);
  engine::Object* row = p.pool[static_cast<size_t>(PhotoLastId)].get();
  if (!row) return;  // its object went with an unloaded scene
  row->SetActive(true);
  ++PhotoLastId;
  if (auto* view = row->GetComponent<PhotoViewController>())
    view->Init(std::move(texture), photoIndex, this);
  else
    engine::Debug::LogWarning("PhotoController: the thumbnail template holds no PhotoViewController");
  RebuildLayout();
}

void PhotoController::DeletePhoto(int id, int buttonIndex) {
  const int total = GetPhotoNum();
  if (!imageDownloader) imageDownloader = GetComponent<ImageDownloader>();
  if (imageDownloader) imageDownloader->DeletePhotoFiles(CountryId(), id, total);

  auto& rows = pool().pool;
  if (buttonIndex >= 0 && static_cast<size_t>(buttonIndex) < rows.size()) {
    engine::Ref<engine::Object> row = rows[static_cast<size_t>(buttonIndex)];
    rows.erase(rows.begin() + buttonIndex);
    rows.push_back(row);
    if (row) {
      row->SetAsLastSibling();
      row->SetActive(false);
    }
  }
  --PhotoLastId;
  for (auto& r : rows) {
    if (!r) continue;
    auto* view = r->GetComponent<PhotoViewController>();
    if (view && view->PhotoID > id) --view->PhotoID;
  }
  DecreasePhotoNum();
  RebuildLayout();
  checkPhotoAmount();
}

// ---------------------------------------------------------------------------- count and look

void PhotoController::IncreasePhotoNum() {
  engine::Prefs::SetInt(GetCountryPrefsKey(CountryId()), GetPhotoNum() + 1);
  engine::Prefs::Save();
}

void PhotoController::DecreasePhotoNum() {
  engine::Prefs::SetInt(GetCountryPrefsKey(CountryId()), GetPhotoNum() - 1);
  engine::Prefs::Save();
}

void PhotoController::checkPhotoAmount() {
  const int count = GetPhotoNum();
  if (somePhotoesPanel) somePhotoesPanel->SetActive(count > 0);
  if (zeroPhotoesPanel) zeroPhotoesPanel->SetActive(count <= 0);
}

void PhotoController::RebuildLayout() {
  if (transformToPlace)
    if (auto* rect = dynamic_cast<engine::RectFrame*>(transformToPlace.get()))
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace GLD::UI
