/*
 * Turns a country's stored photo count into thumbnail rows and keeps that count in step with the
 * numbered files. Indices below the count are taken, and the count itself is the index the next
 * photo gets. Init clears the rows and starts LoadPhotos, which fills them one by one through
 * CreateNewPhotoButton. A finished gallery pick goes through NewButtonFromGallery when its country
 * is on show, otherwise straight to CountUnseenPick. While addedPick_ is set that pick is not yet
 * counted, so whatever interrupts it must call FinishCutShortPick. PhotoLastId, the next free row,
 * is shared by loading, adding and deleting.
 */
#include "map/PhotoController.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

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
  auto texture = std::make_shared<engine::Texture2D>(image.width, image.height, std::move(image.pixels));
  texture->Apply();
  return texture;
}

int PhotoCount(int countryId) { return engine::Prefs::GetInt(PhotoController::GetCountryPrefsKey(countryId), 0); }

// Saves at once, so the count on disk does not lag behind the photo files it describes.
void SetPhotoCount(int countryId, int count) {
  engine::Prefs::SetInt(PhotoController::GetCountryPrefsKey(countryId), count);
  engine::Prefs::Save();
}

// The request is already sent on return; the caller waits on it and keeps the shared pointer
// across the wait to read the bytes.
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
  // 1000 contains the factor 8, so a unit multiplied eleven times has left the 32 bits: only the
  // last ten units of a key shape its id.
  for (int32_t i = 0; i < units.length(); ++i)
    a = (a + units.charAt(i)) * static_cast<std::uint32_t>(MAX_DIGITS_IN_CHAR_CODE);
  // The cast must come before the division: dividing the unsigned value would change the id of
  // each key whose top bit is set, and counts and files stored under the old id would no longer be
  // found.
  return static_cast<std::int32_t>(a) / MAX_DIGITS_IN_CHAR_CODE;
}

std::string PhotoController::GetCountryPrefsKey(int id) { return "COUNTRY_" + std::to_string(id) + "_PHOTO_NUM"; }

// ---------------------------------------------------------------------------- reading

int PhotoController::CountryId() const { return currentCountryData ? GetCountryId(currentCountryData->key) : 0; }

// Read from the preferences on each call, not cached, so a change made through SetPhotoCount shows
// at once.
int PhotoController::GetPhotoNum() const { return PhotoCount(CountryId()); }

// Built once from the fields as they stand at the first call; setting transformToPlace or
// photoTemplate later does not rebuild it.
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
  // Lets OnDestroy skip the removal when the component goes before Start has run.
  subscribed_ = true;
}

void PhotoController::OnDisable() {
  FinishCutShortPick();
  if (pool_) pool_->HideAll();
}

void PhotoController::OnDestroy() {
  FinishCutShortPick();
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
    // The stopped routine never reaches its own Switch(false), so the overlay is turned off here.
    InappLoader::Switch(false);
  }
  FinishCutShortPick();  // first, so that re-showing its country loads it
  pool().HideAll();
  PhotoLastId = 0;
  // The first step of LoadPhotos runs inside this call, and with a count of 0 that is the whole
  // routine, so the rows must be hidden and PhotoLastId reset before it.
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
      // A failed file takes no row, so row and photo index can differ: if photo 1 of 4 fails, rows
      // 0, 1, 2 hold photos 0, 2, 3.
      emptyFileImages.push_back(i);
      engine::Debug::LogWarning("error on " + request->Url());
    }
    checkPhotoAmount();
  }
  InappLoader::Switch(false);
  // Only failures at the end can go without renumbering. With 5 photos and failures at 2 and 4, k
  // = 4 is dropped, k = 3 stops the loop, and the count becomes 4 with photo 2 still holding its
  // index.
  for (int k = n - 1; k >= 0 && std::find(emptyFileImages.begin(), emptyFileImages.end(), k) != emptyFileImages.end();
       --k)
    DecreasePhotoNum();
  // The rows past the last thumbnail (the spare one a new pick will use, and any made
  // for files that failed) show nothing: hidden.
  auto& rows = pool().pool;
  for (size_t r = static_cast<size_t>(PhotoLastId); r < rows.size(); ++r)
    if (rows[r]) rows[r]->SetActive(false);
  // Needed again after the drop: a single photo whose file failed has just taken the count to 0,
  // and the empty panel must show.
  checkPhotoAmount();
}

engine::Routine PhotoController::NewButtonFromGallery() {
  const StoredPick pick = *addedPick_;
  std::shared_ptr<engine::WebRequest> request = RequestSmall(pick.countryId, pick.photoId);
  co_await engine::WaitFor(request);
  // Cleared only after the wait: until here an interruption counts the pick through
  // FinishCutShortPick, and from here on nothing suspends, so it cannot be counted twice.
  addedPick_.reset();
  if (!IsNextPhoto(pick)) co_return;
  if (auto texture = TextureOf(*request)) {
    CreateNewPhotoButton(std::move(texture), pick.photoId);
    IncreasePhotoNum();
    checkPhotoAmount();
  } else {
    engine::Debug::LogWarning("error on " + request->Url());
  }
}

void PhotoController::OnGalleryUploadComplete() {
  const std::optional<StoredPick> pick = imageDownloader ? imageDownloader->TakeStoredPick() : std::nullopt;
  if (!pick) return;  // another strip's pick
  if (gameObject().activeInTree() && pick->countryId == CountryId()) {
    FinishCutShortPick();  // a thumbnail still on its way is counted first
    // Set before the routine starts, because its first step reads addedPick_.
    addedPick_ = pick;
    add_ = StartRoutine(NewButtonFromGallery());
  } else {
    CountUnseenPick(*pick);
  }
}

// Does nothing without a pending pick, so it can be called freely. The routine is stopped before
// counting, otherwise it could resume and handle the same pick again.
void PhotoController::FinishCutShortPick() {
  if (!addedPick_) return;
  const StoredPick pick = *addedPick_;
  addedPick_.reset();
  StopRoutine(add_);
  CountUnseenPick(pick);
}

void PhotoController::CountUnseenPick(const StoredPick& pick) {
  if (!IsNextPhoto(pick)) return;
  for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON}) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as a missing
    // file.
    if (!std::filesystem::is_regular_file(ImageDownloader::PhotoPath(size, pick.countryId, pick.photoId), ec))
      return DropPick(pick, std::string("its ") + ImagePicking::PhotoSizeName(size) + " file is gone");
  }
  // Written for the pick's own country, as the strip may be showing another. IsNextPhoto has shown
  // that photoId equals the count, so this raises it by one.
  SetPhotoCount(pick.countryId, pick.photoId + 1);
}

// False also means the pick has been dropped and logged. Example: picked as photo 3, then another
// photo is deleted and the count falls to 2; storing index 3 would leave a gap, so its files go.
bool PhotoController::IsNextPhoto(const StoredPick& pick) {
  const int count = PhotoCount(pick.countryId);
  if (pick.photoId == count) return true;
  DropPick(pick, "its photo count changed to " + std::to_string(count) + " while it was picked as photo " +
                     std::to_string(pick.photoId));
  return false;
}

void PhotoController::DropPick(const StoredPick& pick, const std::string& why) {
  // Files at or beyond the count are this pick's alone; below it they are a counted photo's.
  if (pick.photoId >= PhotoCount(pick.countryId)) {
    for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON}) {
      std::error_code ec;
      std::filesystem::remove(ImageDownloader::PhotoPath(size, pick.countryId, pick.photoId), ec);
    }
  }
  engine::Debug::LogError("PhotoController: the photo picked for country " + std::to_string(pick.countryId) +
                          " is not stored: " + why);
}

void PhotoController::OnGalleryUploadError() { ErrorScreen::Open(); }

// ---------------------------------------------------------------------------- rows

void PhotoController::CreateNewPhotoButton(std::shared_ptr<engine::Texture2D> texture, int photoIndex) {
  auto& p = pool();
  const size_t made = p.pool.size();
  // Asks for a row per counted photo plus a spare. On an empty pool with 3 photos that is 4 rows:
  // row 0 takes this picture and the loop below hides 1 to 3.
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

// `id` numbers the photo and `buttonIndex` the row; they differ once a file has failed to load, so
// neither can stand in for the other.
void PhotoController::DeletePhoto(int id, int buttonIndex) {
  const int total = GetPhotoNum();
  if (!imageDownloader) imageDownloader = GetComponent<ImageDownloader>();
  // Gets the count from before the deletion, so it still includes the photo being removed.
  if (imageDownloader) imageDownloader->DeletePhotoFiles(CountryId(), id, total);

  auto& rows = pool().pool;
  if (buttonIndex >= 0 && static_cast<size_t>(buttonIndex) < rows.size()) {
    engine::Ref<engine::Object> row = rows[static_cast<size_t>(buttonIndex)];
    rows.erase(rows.begin() + buttonIndex);
    // Pool and child order change together, keeping a thumbnail's child position equal to its pool
    // index. Rows a, b, c and spare s with b deleted become a, c, s, b.
    rows.push_back(row);
    if (row) {
      row->SetAsLastSibling();
      row->SetActive(false);
    }
  }
  // In that example it goes from 3 to 2, the position of s, which the next thumbnail will use.
  --PhotoLastId;
  for (auto& r : rows) {
    if (!r) continue;
    auto* view = r->GetComponent<PhotoViewController>();
    // Follows the files, which have moved down: after photo 1 is deleted, PhotoIDs 0, 2, 3 become
    // 0, 1, 2.
    if (view && view->PhotoID > id) --view->PhotoID;
  }
  DecreasePhotoNum();
  RebuildLayout();
  checkPhotoAmount();
}

// ---------------------------------------------------------------------------- count and look

void PhotoController::IncreasePhotoNum() { SetPhotoCount(CountryId(), GetPhotoNum() + 1); }

void PhotoController::DecreasePhotoNum() { SetPhotoCount(CountryId(), GetPhotoNum() - 1); }

// Must follow each count change. The two tests are opposites, so exactly one look is on; an unset
// panel is skipped.
void PhotoController::checkPhotoAmount() {
  const int count = GetPhotoNum();
  if (somePhotoesPanel) somePhotoesPanel->SetActive(count > 0);
  if (zeroPhotoesPanel) zeroPhotoesPanel->SetActive(count <= 0);
}

// Does nothing when the parent is unset or is not a RectFrame.
void PhotoController::RebuildLayout() {
  if (transformToPlace)
    if (auto* rect = dynamic_cast<engine::RectFrame*>(transformToPlace.get()))
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

}  // namespace GLD::UI
