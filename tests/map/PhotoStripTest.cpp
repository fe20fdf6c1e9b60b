// The photo strip over a scripted gallery and a temporary data folder whose path holds a
// blank and a '#': adding, refusing, loading with missing files, re-opening, deleting, and
// picks answered after the panel closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PrefsFileProbe.h"
#include "StoreTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/storage/DataFolder.h"
#include "engine/media/Gallery.h"
#include "engine/ui/Graphic.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Layout.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Selectable.h"
#include "engine/net/WebRequest.h"
#include "map/AddPhotoButton.h"
#include "map/ErrorScreen.h"
#include "map/ImageDownloader.h"
#include "map/InappLoader.h"
#include "map/PhotoController.h"
#include "map/PhotoViewController.h"
#include "map/SceneCanvas.h"
#include "map/WindowManager.h"

namespace {

using engine::Color32;
using engine::Object;
using GLD::UI::PhotoController;
using GLD::UI::PhotoViewController;
using ImagePicking::ImageDownloader;
using ImagePicking::PhotoSize;
namespace fs = std::filesystem;

constexpr int kUsa = -816280;  // GetCountryId("USA")
constexpr int kFrance = 70082;

// Bytes this process has read through system calls so far; -1 where the kernel keeps no
// count (/proc/self/io).
long long BytesReadSoFar() {
  // Each line of this file is a name ending in a colon and a number, so the pairs read straight
  // into key and value. A file that cannot be opened fails the first read and falls through to -1.
  // Reading it adds a few bytes to the count itself, which is nothing beside the margin the caller
  // allows.
  std::ifstream in("/proc/self/io");
  std::string key;
  long long value = 0;
  while (in >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// A thumbnail: the picture, and a delete button bound to DeleteClick.
engine::Template Thumbnail() {
  // The function body runs on the new root, so every thumbnail made from this template gets its
  // own picture, delete button and click handler.
  return {"Thumbnail", [](Object& root) {
            engine::RectFrame::Of(root).SetExtraSize({100, 100});
            auto* view = root.AddComponent<PhotoViewController>();
            Object* picture = Object::Create("Photo", &root);
            view->photo = picture->AddComponent<engine::Image>();
            Object* del = Object::Create("Delete", &root);
            del->AddComponent<engine::Image>();
            auto* button = del->AddComponent<engine::Button>();
            view->deleteButton = button;
            button->onClick.Add(view, view, [view] { view->DeleteClick(); });
          }};
}

// The fixture drives a real strip end to end: a click on the add button opens a pick, the scripted
// gallery answers it, and frames carry the rest. Tests then compare four records of the outcome:
// the rows on screen, the count in Prefs, the count in the preferences file, and the photo files.
class PhotoStrip : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // An unescaped '#' in a URL starts the fragment, so a file address that did not encode this
    // path would be cut after "my photos " and no thumbnail would load.
    ASSERT_TRUE(engine::DataFolder::SetRoot(dir / "my photos #1/data"));
    engine::Gallery::SetFolder(dir / "gallery");
    engine::Prefs::Open(prefsPath);
    log.Attach();
    // The window kit: error window and busy overlay under a screen canvas.
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<SceneCanvas>();
    auto data = std::make_shared<WindowData>();
    data->error = {"Error", [](Object& root) { root.AddComponent<ErrorScreen>(); }};
    data->loader = {"Loader", [](Object& root) { root.AddComponent<InappLoader>(); }};
    // The error and loader templates must be in place before the first Show, because loading
    // raises the busy overlay and a refused pick opens the error window.
    Object::Create("WindowManager")->AddComponent<WindowManager>()->data = data;
    // Keeps every change in order, so a test can check the sequence of on and off and not just the
    // final state.
    InappLoader::StateChange().Add(this, this, [this](bool on) { overlay.push_back(on); });
    // The strip, built as a template so its scene data is there when it is created.
    Object* strip = Object::Instantiate(
        engine::Template{"Strip",
                       [this](Object& root) {
                         // Added before the button below is wired, since that looks the downloader
                         // up on the same root.
                         root.AddComponent<ImageDownloader>();
                         auto* c = root.AddComponent<PhotoController>();
                         Object* content = Object::Create("Content", &root);
                         content->AddComponent<engine::HorizontalLayoutGroup>();
                         c->transformToPlace = &engine::RectFrame::Of(*content);
                         c->photoTemplate = Thumbnail();
                         c->zeroPhotoesPanel = Object::Create("NoPhotos", &root);
                         c->somePhotoesPanel = Object::Create("SomePhotos", &root);
                         Object* add = Object::Create("Add", &root);
                         auto* button = add->AddComponent<GLD::UI::AddPhotoButton>();
                         button->photoButton = add->AddComponent<engine::Button>();
                         button->photoController = c;
                         button->imageDownloader = root.GetComponent<ImageDownloader>();
                         addButton = button->photoButton.get();
                       }},
        canvas);
    strip_ = strip->GetComponent<PhotoController>();
    Frames(1);  // the strip's first run: it listens to the downloader from now on
  }

  PhotoController& strip() { return *strip_; }

  // The country must be set before Init, which starts the load for it. With photos to load, the
  // rows appear over the following frames, so most tests call FinishLoad next.
  void Show(const char* key) {
    strip().SetCountryData(std::make_shared<GLD::CountryData>(key));
    strip().Init();
  }
  // Runs frames until the strip's load has ended (a file a frame).
  void FinishLoad() {
    // The cap turns a load that never ends into a failed test instead of a hang. The largest load
    // here is 4 files, far below 50 frames.
    for (int i = 0; i < 50 && strip().IsLoading(); ++i) Frames(1);
    ASSERT_FALSE(strip().IsLoading());
  }

  // A SMALL file that decodes (a flat colour naming the photo), and BIG and ICON bytes.
  void PutPhoto(int country, int index, bool small = true) {
    // The red channel is index * 40, for example 80 for photo 2. That makes each SMALL file's
    // bytes differ by index, and the value fits a byte up to index 6.
    std::vector<Color32> px(32 * 16, Color32(static_cast<std::uint8_t>(index * 40), 60, 90, 255));
    auto jpeg = engine::ImageCodec::EncodeJpeg(px, 32, 16, 75);
    // BIG and ICON hold plain text with the index they were written at, so after a delete a test
    // can tell which photo's file has moved into a slot.
    WriteFile(ImageDownloader::PhotoPath(PhotoSize::BIG, country, index), "BIG " + std::to_string(index));
    if (small) WriteFile(ImageDownloader::PhotoPath(PhotoSize::SMALL, country, index), std::string(jpeg.begin(), jpeg.end()));
    WriteFile(ImageDownloader::PhotoPath(PhotoSize::ICON, country, index), "ICON " + std::to_string(index));
    // Recorded even when the SMALL file is left out. The key is the index alone: the bytes do not
    // depend on the country, so a second country's photos overwrite entries with equal ones.
    smallBytes[index] = std::string(jpeg.begin(), jpeg.end());
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    // An output stream creates no folders, and the data folder may not exist yet when a test
    // writes its first photo.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadFile(const std::string& path) {
    // A missing file reads as an empty string, so comparing with an expected text also fails when
    // the file is not there.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Call it before Show: the load goes by this count, not by the files found in the folder.
  static void SetCount(int country, int n) {
    engine::Prefs::SetInt(PhotoController::GetCountryPrefsKey(country), n);
  }
  // Gives 0 both for a stored zero and for a key never written; a test that must tell them apart
  // asks HasKey.
  static int Count(int country) { return engine::Prefs::GetInt(PhotoController::GetCountryPrefsKey(country), 0); }

  // The count as the preferences file holds it now (what a killed app would keep).
  int SavedCount(int country) const {
    // The -1 stands for no saved number, so it cannot be mistaken for a saved count of 0.
    return static_cast<int>(
        prefsprobe::SavedNumber(prefsPath, PhotoController::GetCountryPrefsKey(country)).value_or(-1));
  }

  // PhotoIDs of the shown thumbnails, in child order.
  std::vector<int> Shown() {
    // Hidden rows stay children of the content for reuse, so only those switched on count as
    // shown.
    std::vector<int> ids;
    Object& content = strip().transformToPlace->gameObject();
    for (size_t i = 0; i < content.ChildCount(); ++i) {
      Object* row = content.GetChild(i);
      if (row->activeOwn()) ids.push_back(row->GetComponent<PhotoViewController>()->PhotoID);
    }
    return ids;
  }
  // Skips hidden rows too, as one may still carry an old PhotoID. The result is null when no shown
  // row has the ID.
  PhotoViewController* ShownRow(int photoId) {
    Object& content = strip().transformToPlace->gameObject();
    for (size_t i = 0; i < content.ChildCount(); ++i) {
      Object* row = content.GetChild(i);
      auto* view = row->GetComponent<PhotoViewController>();
      if (row->activeOwn() && view->PhotoID == photoId) return view;
    }
    return nullptr;
  }

  // A pick through the add button's click, answered by the scripted gallery.
  void AddPhotoFromGallery(const std::string& answer) {
    // The click fixes the country and index of the pick; the queued answer is handled by the
    // frames that follow.
    addButton->onClick.Raise();
    engine::Gallery::QueuePickAnswer(answer);
    Frames(3);  // the answer, then the SMALL file read back on a later frame
  }
  std::string PutGalleryImage(const std::string& name, int w, int h) {
    std::vector<Color32> px(static_cast<size_t>(w) * h, Color32(200, 120, 40, 255));
    auto png = engine::ImageCodec::EncodePng(px, w, h);
    dir.Put("gallery/" + name, std::string(png.begin(), png.end()));
    return name;
  }

  storetest::Scratch dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::string prefsPath = dir / "prefs.sqlite";
  storetest::LogLines log;
  std::vector<bool> overlay;
  std::map<int, std::string> smallBytes;
  engine::Button* addButton = nullptr;

 private:
  PhotoController* strip_ = nullptr;
};

TEST_F(PhotoStrip, ZeroPhotosShowAndHideTheOverlayInOneStepAndTheEmptyLook) {
  Show("FR");
  // No frame has run since Show, so with a count of 0 the load starts and ends within that call.
  EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_TRUE(strip().zeroPhotoesPanel->activeOwn());
  EXPECT_FALSE(strip().somePhotoesPanel->activeOwn());
  Frames(2);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(PhotoStrip, TheFirstPhotoOfUsaIsNamedWithTheMinusSignAndCountedAtOnce) {
  Show("USA");
  ASSERT_EQ(strip().CountryId(), kUsa);
  AddPhotoFromGallery(PutGalleryImage("beach.png", 900, 600));
  // The names are spelled out instead of taken from PhotoPath, so a change to the naming scheme,
  // which would orphan stored photos, fails here.
  for (const char* size : {"BIG", "SMALL", "ICON"})
    EXPECT_TRUE(fs::exists(engine::DataFolder::Path() + "/COUNTRY_-816280_PHOTO_0_TYPE_" + size + ".jpg")) << size;
  EXPECT_EQ(Count(kUsa), 1);
  // Nothing in the test saves or closes the preferences, so the strip itself must have written the
  // count to the file.
  EXPECT_EQ(SavedCount(kUsa), 1);
  EXPECT_EQ(Shown(), (std::vector<int>{0}));
  EXPECT_TRUE(strip().somePhotoesPanel->activeOwn());
  EXPECT_FALSE(strip().zeroPhotoesPanel->activeOwn());
  EXPECT_TRUE(log.warnings.empty()) << "the thumbnail reads back through a file:// address of a folder with '#'";
  // The second takes the next index.
  AddPhotoFromGallery(PutGalleryImage("hill.png", 400, 700));
  EXPECT_EQ(Count(kUsa), 2);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::ICON, kUsa, 1)));
}

TEST_F(PhotoStrip, ACancelledPickDoesAndLogsNothing) {
  Show("USA");
  // Drops whatever opening the strip logged, so the check for an empty log covers the pick alone.
  log.Clear();
  AddPhotoFromGallery("");
  EXPECT_EQ(ErrorScreen::Instance(), nullptr);
  EXPECT_TRUE(log.all.empty());
  EXPECT_EQ(Count(kUsa), 0);
  // Count would also give 0 for a zero that had been written; this shows that the cancel wrote no
  // entry.
  EXPECT_FALSE(engine::Prefs::HasKey(PhotoController::GetCountryPrefsKey(kUsa)));
}

TEST_F(PhotoStrip, AnImageThatCannotBeImportedOpensTheErrorWindowAndStoresNothing) {
  Show("USA");
  // One good photo comes first, so each refused pick below aims at index 1, and the checks can
  // show that photo 0 and the count of 1 stay untouched.
  AddPhotoFromGallery(PutGalleryImage("first.png", 300, 200));
  ASSERT_EQ(Count(kUsa), 1);
  std::string jpeg;
  {
    std::vector<Color32> px(600 * 400, Color32(10, 20, 30, 255));
    auto bytes = engine::ImageCodec::EncodeJpeg(px, 600, 400, 90);
    jpeg.assign(bytes.begin(), bytes.end());
  }
  // Bytes 200 to 3199 are overwritten and the length stays the same. The JPEG must be at least
  // 3200 bytes long, or the second substr throws.
  dir.Put("gallery/corrupt.jpg", jpeg.substr(0, 200) + std::string(3000, '\x13') + jpeg.substr(3200));
  dir.Put("gallery/readme.txt", "plain text");
  // 1.2 million pixels, refused only because its case lowers the limit to 1 million.
  PutGalleryImage("huge.png", 1200, 1000);
  // A valid small JPEG padded (sparsely) past the gallery's 100 MB limit, and one whose
  // frame claims 60000 x 60000 padded to 20 MB: both refused before the rest is read.
  dir.Put("gallery/padded.jpg", jpeg);
  fs::resize_file(dir / "gallery/padded.jpg", 150'000'000);
  std::string claims = jpeg;
  // FF C0 marks a baseline JPEG frame. After the two marker bytes come two of length and one of
  // precision, so height and width start at offset 5, two bytes each with the high byte first: EA
  // 60 is 60000.
  const size_t frame = claims.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  claims.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
  dir.Put("gallery/claims-huge.jpg", claims);
  fs::resize_file(dir / "gallery/claims-huge.jpg", 20'000'000);
  struct Case {
    const char* name;
    std::uint64_t limit;
    const char* reason = "";  // in the gallery's line naming the file
    bool headerOnly = false;  // at most the header's bytes are read
  };
  for (const Case& c : {Case{"corrupt.jpg", engine::ImageCodec::kDefaultMaxDecodedPixels},
                        Case{"readme.txt", engine::ImageCodec::kDefaultMaxDecodedPixels, "not an image"},
                        Case{"huge.png", 1'000'000, "image too large"},
                        Case{"padded.jpg", engine::ImageCodec::kDefaultMaxDecodedPixels,
                             "the file is 150000000 bytes, above the gallery's limit of 100000000", true},
                        Case{"claims-huge.jpg", engine::ImageCodec::kDefaultMaxDecodedPixels, "image too large", true}}) {
    // The limit is static and outlives a pick, so each round sets it again; otherwise the
    // 1,000,000 of huge.png would still hold for the files after it.
    engine::ImageCodec::SetMaxDecodedPixels(c.limit);
    log.Clear();
    const long long readBefore = BytesReadSoFar();
    AddPhotoFromGallery(c.name);
    // Reading either padded file whole would add at least 20 million bytes, so one million leaves
    // ample room for the header and any other reads in these frames. Without a kernel count the
    // check is skipped.
    if (c.headerOnly && readBefore >= 0) {
      EXPECT_LT(BytesReadSoFar() - readBefore, 1'000'000) << c.name;
    }
    // With an empty reason this matches only the part of the line that names the file.
    EXPECT_TRUE(log.Contains("Gallery: cannot load the image at " + (dir / "gallery/") + c.name + ": " + c.reason))
        << c.name;
    EXPECT_NE(ErrorScreen::Instance(), nullptr) << c.name;
    EXPECT_TRUE(storetest::LogLines::Contains(log.errors, "ImageDownloader: ")) << c.name;
    EXPECT_EQ(Count(kUsa), 1) << c.name;
    EXPECT_EQ(Shown(), (std::vector<int>{0})) << c.name;
    for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
      EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(size, kUsa, 1))) << c.name;
    // A window left open would satisfy the next round's check that one has appeared.
    ErrorScreen::Close();
    Frames(1);
  }
}

// Each round opens a pick for France's photo 0, takes the strip away in a different manner, and
// then answers. The photo must be stored and counted for France in every round, and never for the
// country shown at the time.
TEST_F(PhotoStrip, APickAnsweredAfterThePanelClosedIsCountedForItsCountry) {
  PutGalleryImage("late.png", 600, 400);
  enum class Away { Closed, AnotherCountryShown, AnotherCountrysAddPressed, ClosedWhileItsThumbnailLoads };
  struct Case {
    const char* name;
    Away away;
  } cases[] = {
      {"closed", Away::Closed},
      {"another country shown", Away::AnotherCountryShown},
      {"another country's add pressed", Away::AnotherCountrysAddPressed},
      {"closed while its thumbnail loads", Away::ClosedWhileItsThumbnailLoads},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
      fs::remove(ImageDownloader::PhotoPath(size, kFrance, 0));
    SetCount(kFrance, 0);
    SetCount(kUsa, 0);
    // An earlier round may have left the strip switched off.
    strip().gameObject().SetActive(true);
    Show("FR");
    FinishLoad();
    log.Clear();
    addButton->onClick.Raise();  // the pick opens for France's photo 0
    switch (c.away) {
      case Away::Closed: strip().gameObject().SetActive(false); break;
      case Away::AnotherCountryShown: Show("USA"); break;
      case Away::AnotherCountrysAddPressed:
        Show("USA");
        // This click must not redirect the open pick: the answer below still has to land in
        // France, with no count or SMALL file for the USA.
        addButton->onClick.Raise();  // refused while France's pick is open
        break;
      // Nothing to do yet: this case closes the strip after the answer has arrived, below.
      case Away::ClosedWhileItsThumbnailLoads: break;
    }
    engine::Gallery::QueuePickAnswer("late.png");
    // One frame delivers the answer but does not yet finish the thumbnail, which is the gap the
    // last case needs.
    Frames(1);
    if (c.away == Away::ClosedWhileItsThumbnailLoads) {
      // Proves that the close falls between the answer and the thumbnail; otherwise the round
      // would pass without testing that moment.
      ASSERT_TRUE(strip().IsAddingPhoto());
      strip().gameObject().SetActive(false);
    }
    Frames(3);
    EXPECT_EQ(Count(kFrance), 1);
    EXPECT_EQ(SavedCount(kFrance), 1);
    for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
      EXPECT_TRUE(fs::exists(ImageDownloader::PhotoPath(size, kFrance, 0)));
    EXPECT_EQ(Count(kUsa), 0);
    EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::SMALL, kUsa, 0)));
    if (c.away == Away::AnotherCountryShown || c.away == Away::AnotherCountrysAddPressed) {
      EXPECT_TRUE(Shown().empty()) << "no thumbnail of France in the USA's strip";
    }
    EXPECT_TRUE(log.errors.empty());
    // France's panel opened later shows it.
    strip().gameObject().SetActive(true);
    Show("FR");
    FinishLoad();
    EXPECT_EQ(Shown(), (std::vector<int>{0}));
  }
}

// The pick is opened as photo 2 while the count is 2. Deleting photo 0 moves photo 1 down and
// leaves a count of 1, so storing the pick as photo 2 would leave a gap at index 1 and a file the
// count does not cover.
TEST_F(PhotoStrip, APickThatCanNoLongerBeCountedLeavesNothingBehind) {
  PutGalleryImage("late.png", 600, 400);
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "panel closed" : "panel open");
    for (int i = 0; i < 3; ++i)
      for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
        fs::remove(ImageDownloader::PhotoPath(size, kFrance, i));
    for (int i = 0; i < 2; ++i) PutPhoto(kFrance, i);
    SetCount(kFrance, 2);
    strip().gameObject().SetActive(true);
    Show("FR");
    FinishLoad();
    log.Clear();
    addButton->onClick.Raise();   // for photo 2
    ShownRow(0)->DeleteClick();   // while the chooser is open: the count drops to 1
    if (closed) strip().gameObject().SetActive(false);
    engine::Gallery::QueuePickAnswer("late.png");
    Frames(3);
    EXPECT_EQ(Count(kFrance), 1);
    for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON}) {
      EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(size, kFrance, 2))) << "nothing beyond the count";
      EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(size, kFrance, 1)));
      EXPECT_TRUE(fs::exists(ImageDownloader::PhotoPath(size, kFrance, 0)));
    }
    // The text written for photo 1 is now at index 0, so the delete did move the files while the
    // pick was open.
    EXPECT_EQ(ReadFile(ImageDownloader::PhotoPath(PhotoSize::BIG, kFrance, 0)), "BIG 1");
    EXPECT_TRUE(log.Contains("PhotoController: the photo picked for country 70082 is not stored: its photo count "
                             "changed to 1 while it was picked as photo 2"));
    // Closing the strip hides its rows, so only the open case has a thumbnail to check.
    if (!closed) {
      EXPECT_EQ(Shown(), (std::vector<int>{0}));
    }
  }
}

TEST_F(PhotoStrip, OnlyTrailingMissingFilesLowerTheCount) {
  // 3 photos, SMALL 2 missing: two thumbnails, the count drops to 2.
  for (int i = 0; i < 3; ++i) PutPhoto(kFrance, i, i != 2);
  SetCount(kFrance, 3);
  Show("FR");
  EXPECT_TRUE(InappLoader::IsEnabled());
  FinishLoad();
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
  // The load found nothing at the end of the list, at index 2, so the count falls from 3 to 2.
  EXPECT_EQ(Count(kFrance), 2);
  EXPECT_TRUE(log.Contains("error on " + engine::WebRequest::FileUrl(ImageDownloader::PhotoPath(PhotoSize::SMALL, kFrance, 2))));

  // 3 photos, SMALL 1 missing: photos 0 and 2 show, the count stays 3.
  fs::remove(ImageDownloader::PhotoPath(PhotoSize::SMALL, kFrance, 1));
  PutPhoto(kFrance, 2);
  // The first load lowered the count to 2, so it is put back along with the file.
  SetCount(kFrance, 3);
  Show("FR");
  FinishLoad();
  // PhotoID is the file index, not the row's position: the second row keeps ID 2 although photo 1
  // has no row. Lowering the count for a gap in the middle would cut off photo 2, which still
  // exists.
  EXPECT_EQ(Shown(), (std::vector<int>{0, 2}));
  EXPECT_EQ(Count(kFrance), 3);

  // Another country afterwards keeps its count.
  for (int i = 0; i < 2; ++i) PutPhoto(kUsa, i);
  SetCount(kUsa, 2);
  Show("USA");
  FinishLoad();
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
  EXPECT_EQ(Count(kUsa), 2);
  EXPECT_EQ(Count(kFrance), 3);
}

TEST_F(PhotoStrip, ReopeningWhileShownStopsTheOldLoadAndHidesItsRows) {
  // France's last SMALL file is missing, so a load that ran to its end would lower the count to 3.
  // A count still at 4 afterwards shows that the cut load did not settle it.
  for (int i = 0; i < 4; ++i) PutPhoto(kFrance, i, i != 3);
  SetCount(kFrance, 4);
  PutPhoto(kUsa, 0);
  SetCount(kUsa, 1);
  Show("FR");
  Frames(2);  // two of France's thumbnails are placed
  ASSERT_EQ(Shown().size(), 2u);
  overlay.clear();
  Show("USA");  // the panel re-opens for another country
  // In the other order the old load's "off" would hide the overlay while the USA's photos are
  // still loading.
  EXPECT_EQ(overlay, (std::vector<bool>{false, true})) << "the old load's overlay goes off first";
  EXPECT_TRUE(Shown().empty());
  FinishLoad();
  EXPECT_EQ(Shown(), (std::vector<int>{0}));
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_EQ(Count(kFrance), 4) << "the cut load drops nothing from France's count";
  EXPECT_EQ(Count(kUsa), 1);
  // The one row left shows USA's photo 0: deleting it touches USA's files only.
  ShownRow(0)->DeleteClick();
  EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::SMALL, kUsa, 0)));
  EXPECT_TRUE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::SMALL, kFrance, 0)));
}

// Files, count, PhotoIDs, child order and pool order must all agree after a delete; each case
// starts from clean files and checks them together.
TEST_F(PhotoStrip, DeletingAPhotoRemovesItsFilesAndMovesTheLaterOnesDown) {
  struct Case {
    const char* name;
    int photos;
    int missingSmall;  // -1: none
    int deleted;
    std::vector<int> left;  // the original index now at 0, 1, ... (-1: no SMALL there)
  };
  // In the last case photo 2 of 4 has no SMALL file and photo 1 is deleted: photo 0 stays, photo 2
  // moves to 1 still without its SMALL, and photo 3 moves to 2, giving 0, -1, 3.
  const Case cases[] = {
      {"first", 3, -1, 0, {1, 2}},
      {"middle", 3, -1, 1, {0, 2}},
      {"last", 3, -1, 2, {0, 1}},
      {"missing middle file", 4, 2, 1, {0, -1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Five indices cover the largest case and one beyond it, so no file of an earlier round can
    // satisfy or spoil a check.
    for (int i = 0; i < 5; ++i)
      for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
        fs::remove(ImageDownloader::PhotoPath(size, kFrance, i));
    for (int i = 0; i < c.photos; ++i) PutPhoto(kFrance, i, i != c.missingSmall);
    SetCount(kFrance, c.photos);
    Show("FR");
    FinishLoad();
    PhotoViewController* row = ShownRow(c.deleted);
    ASSERT_NE(row, nullptr);
    // Kept now, because ShownRow cannot find the row by its ID once the delete has hidden it.
    Object* rowObject = &row->gameObject();
    row->DeleteClick();

    const int n = c.photos - 1;
    EXPECT_EQ(Count(kFrance), n);
    EXPECT_EQ(SavedCount(kFrance), n);
    for (int i = 0; i < n; ++i) {
      const int from = c.left[static_cast<size_t>(i)];
      // A photo without a SMALL file still moves its BIG and ICON, so their texts name the missing
      // index, here 2.
      const int bigOf = from >= 0 ? from : c.missingSmall;
      EXPECT_EQ(ReadFile(ImageDownloader::PhotoPath(PhotoSize::BIG, kFrance, i)), "BIG " + std::to_string(bigOf)) << i;
      EXPECT_EQ(ReadFile(ImageDownloader::PhotoPath(PhotoSize::ICON, kFrance, i)), "ICON " + std::to_string(bigOf)) << i;
      if (from >= 0)
        EXPECT_EQ(ReadFile(ImageDownloader::PhotoPath(PhotoSize::SMALL, kFrance, i)), smallBytes[from]) << i;
      else
        EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(PhotoSize::SMALL, kFrance, i))) << i;
    }
    for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
      EXPECT_FALSE(fs::exists(ImageDownloader::PhotoPath(size, kFrance, n))) << "nothing beyond the count";
    // The thumbnails left name the indices their files now have.
    std::vector<int> expected;
    // A slot without a SMALL file has no thumbnail, so the last case expects IDs 0 and 2 although
    // the count is 3.
    for (int i = 0; i < n; ++i)
      if (c.left[static_cast<size_t>(i)] >= 0) expected.push_back(i);
    EXPECT_EQ(Shown(), expected);
    Object& content = strip().transformToPlace->gameObject();
    EXPECT_EQ(content.GetChild(content.ChildCount() - 1), rowObject) << "the deleted row goes last";
    EXPECT_FALSE(rowObject->activeOwn());
    EXPECT_EQ(strip().pool().pool.back().get(), rowObject);
    // This follows the number of shown rows, not the photo count: 2 against 3 in the last case.
    EXPECT_EQ(strip().PhotoLastId, static_cast<int>(expected.size()));
  }
}

TEST_F(PhotoStrip, DeleteThenAddReusesTheRow) {
  for (int i = 0; i < 2; ++i) PutPhoto(kFrance, i);
  SetCount(kFrance, 2);
  Show("FR");
  FinishLoad();
  std::vector<Object*> before;
  // Remembers the row objects themselves, so the check below can tell a reused row from a new one.
  for (auto& row : strip().pool().pool) before.push_back(row.get());
  ShownRow(0)->DeleteClick();
  // The row of the former photo 1 now carries ID 0, which frees index 1 for the photo added next.
  EXPECT_EQ(Shown(), (std::vector<int>{0}));
  AddPhotoFromGallery(PutGalleryImage("new.png", 300, 300));
  EXPECT_EQ(strip().pool().pool.size(), before.size()) << "no new row is made";
  EXPECT_EQ(strip().transformToPlace->gameObject().ChildCount(), before.size());
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
  ASSERT_NE(ShownRow(1), nullptr);
  EXPECT_NE(std::find(before.begin(), before.end(), &ShownRow(1)->gameObject()), before.end());
  EXPECT_EQ(Count(kFrance), 2);
}

TEST_F(PhotoStrip, ClosingThePanelHidesEveryRow) {
  for (int i = 0; i < 2; ++i) PutPhoto(kFrance, i);
  SetCount(kFrance, 2);
  Show("FR");
  FinishLoad();
  strip().gameObject().SetActive(false);
  // Switched on again without Init, so no load brings rows back. The check reads each row's own
  // flag, so closing must have switched the rows off themselves and not merely hidden them with
  // their parent.
  strip().gameObject().SetActive(true);
  EXPECT_TRUE(Shown().empty());
}

}  // namespace
