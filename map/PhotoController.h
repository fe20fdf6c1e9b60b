// PhotoController: the country panel's photo strip. It shows the photos of the country on
// show as thumbnails made from their SMALL files, adds one after each gallery pick and
// deletes a photo with its files (ImagePicking::ImageDownloader on the same object does
// the files). The number of photos of a country is the preference "COUNTRY_{0}_PHOTO_NUM"
// (0 when missing), written with an explicit save on every change.
//
// Scene data, set before the component is created (a template or scene build):
// `transformToPlace` holds the thumbnails and nothing else, because a thumbnail's child
// position there is its position in the row pool; `photoTemplate` is the thumbnail
// template (a GLD::UI::PhotoViewController on its root); the two panels show the empty
// and the filled look.
//
// Lifecycle: created (OnCreated) it takes the ImageDownloader of its object (the row pool is
// made at its first use, under transformToPlace as set by then); at its first run
// (Start) it subscribes to both ImageDownloader events, and unsubscribes when destroyed.
// Disabled (the panel closes) it hides every row; the rows stay for reuse.
//
// Init (the panel calls it after SetCountryData, each time it shows a country):
//   - a load under way is stopped (the busy overlay goes off) and every row is hidden, so
//     a row of the country shown before can never delete this country's files;
//   - PhotoLastId = 0, LoadPhotos starts (its first step at once: overlay on, the count
//     read), the look follows the count, the layout is rebuilt;
//   - LoadPhotos reads the SMALL files one after another through file:// requests (each
//     on a later frame); a file that cannot be read or decoded logs the warning
//     "error on <address>" and shows no thumbnail; at the end the overlay goes off, only
//     a run of failed files at the end is dropped from the count, and every row without
//     a thumbnail is hidden.
// A pick that completes adds a thumbnail on a later frame (its PhotoID is the old count)
// and then raises the count; a failed pick opens the error window; a cancel does nothing.
// A pick is counted for the country it was started for, never lost: one answered while
// the strip is closed or shows another country, or whose thumbnail load is cut short (the
// panel closes, Init runs again), is counted at once without a thumbnail, so it shows the
// next time that country's panel opens. A pick that cannot be counted (its country's
// count is no longer its index, a file of it is gone) logs the error "PhotoController:
// the photo picked for country <id> is not stored: <why>" and its files beyond the count
// are removed, so nothing half-done stays in the data folder.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "map/CountryData.h"
#include "map/ImageDownloader.h"
#include "map/SearchPool.h"

namespace GLD::UI {

class PhotoController : public engine::Component {
 public:
  static constexpr int MAX_DIGITS_IN_CHAR_CODE = 1000;
  static constexpr const char* photoNumKey = "COUNTRY_{0}_PHOTO_NUM";

  // ---- Naming rules (the store's clear-all uses them too)
  // The country's numeric id: over the key's UTF-16 units c, a = (a + c) x 1000 in 32-bit
  // two's complement (wrapping), then a / 1000 truncated toward zero. "A" gives 65, "AB"
  // 65066, "USA" wraps to -816280; "" gives 0. Malformed UTF-8 counts as U+FFFD.
  static int GetCountryId(std::string_view key);
  // "COUNTRY_{0}_PHOTO_NUM" with the id in decimal (a negative id keeps its sign).
  static std::string GetCountryPrefsKey(int id);

  // ---- Scene data
  std::shared_ptr<CountryData> currentCountryData;       // the country shown; set before Init
  engine::Ref<engine::Transform> transformToPlace;       // the thumbnails' layout parent
  engine::Template photoTemplate;                            // the thumbnail template
  engine::Ref<engine::Object> zeroPhotoesPanel;          // shown when the count is 0 or less
  engine::Ref<engine::Object> somePhotoesPanel;          // shown when the count is above 0
  engine::Ref<ImagePicking::ImageDownloader> imageDownloader;  // taken from its own object

  // ---- State
  int PhotoLastId = 0;              // thumbnails placed since Init and not deleted
  std::vector<int> emptyFileImages;  // indices whose SMALL file failed in the current load

  // ---- Reading
  int CountryId() const;    // GetCountryId of the country's key (0 without a country)
  int GetPhotoNum() const;  // the count preference of CountryId
  int newPhotoId() const { return GetPhotoNum(); }
  GLD::Search::SearchPool& pool();  // the row pool (made on first use under transformToPlace)

  // ---- Operations
  void SetCountryData(std::shared_ptr<CountryData> data) { currentCountryData = std::move(data); }
  void Init();  // see banner
  // Deletes photo `id`, whose thumbnail stands at child position `buttonIndex`: its files
  // go and the later ones move down, that row goes last (child and pool) and inactive,
  // later thumbnails' PhotoIDs drop by one, the count drops by one.
  void DeletePhoto(int id, int buttonIndex);
  void OpenPhoto(int id) { (void)id; }  // offered to the scene's bindings; does nothing

  bool IsLoading() const { return load_.IsRunning(); }
  // A picked photo's thumbnail is on its way (its count is raised when it is placed).
  bool IsAddingPhoto() const { return addedPick_.has_value(); }

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  using StoredPick = ImagePicking::ImageDownloader::StoredPick;

  void IncreasePhotoNum();
  void DecreasePhotoNum();
  void checkPhotoAmount();
  void CreateNewPhotoButton(std::shared_ptr<engine::Texture2D> texture, int photoIndex);
  void RebuildLayout();
  engine::Routine LoadPhotos();
  engine::Routine NewButtonFromGallery();
  void OnGalleryUploadComplete();
  void OnGalleryUploadError();
  // The pick whose thumbnail was on its way, counted without it (see banner).
  void FinishCutShortPick();
  void CountUnseenPick(const StoredPick& pick);
  bool IsNextPhoto(const StoredPick& pick);  // else dropped
  void DropPick(const StoredPick& pick, const std::string& why);

  std::optional<GLD::Search::SearchPool> pool_;
  engine::RoutineHandle load_;
  engine::RoutineHandle add_;
  std::optional<StoredPick> addedPick_;  // the pick NewButtonFromGallery is placing
  bool subscribed_ = false;
};

}  // namespace GLD::UI
