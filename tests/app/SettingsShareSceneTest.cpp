// Photos, settings, sound, theme and the share picture in a small map scene with the app's
// own templates, driven by taps: two photos picked for a country and one deleted; the
// music switched off and the night theme kept across a restart; a share of a prepared
// store saved to the gallery.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "app/SettingsShare.h"
#include "engine/ui/Animator.h"
#include "engine/media/Gallery.h"
#include "engine/render/ImageCodec.h"
#include "engine/time/Time.h"
#include "map/ImageDownloader.h"
#include "map/InappLoader.h"
#include "map/PhotoController.h"
#include "map/PhotoViewController.h"
#include "map/SettingsPanel.h"
#include "map/SharePanel.h"

namespace {

using engine::Object;
using engine::Vector2;
using ImagePicking::ImageDownloader;
using ImagePicking::PhotoSize;
using testsupport::Pointer;
namespace fs = std::filesystem;

using testsupport::CentreOf;
using testsupport::FindBelow;

// Adds the settings, share and theme parts to the map scene that PanelTest prepares, works them by
// tapping objects found by name, and checks the outcome in files, preferences, mixer levels and
// widget state. SetUp and Restart both end in AddParts, which replaces parts and ties the country
// panel to the new theme switcher. What a test expects to survive a restart therefore has to come
// back from storage, not from objects kept in the fixture.
class SceneTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    AddParts();
  }
  // Needs the Canvas and the panel to exist, so it runs after the base set-up or RestartApp.
  // FollowTheme has to be repeated each time because both the panel and the switcher may be new
  // objects.
  void AddParts() {
    parts = app::BuildSettingsAndShare(*Object::Find("Canvas"));
    app::FollowTheme(*panel, *parts.themeSwitcher);
    Pointer::Step(2);
  }
  // Object pointers taken before this call should be looked up again afterwards, as the sound test
  // does with its settings window.
  void Restart() {
    RestartApp();
    AddParts();
  }
  void TapObject(const std::string& name) {
    Object* o = Object::Find(name);
    ASSERT_NE(o, nullptr) << name;
    Pointer::Tap(CentreOf(*o));
  }
  // Searches under one root because names repeat: the Music and GeneralSound rows each have a
  // Knob.
  void TapBelow(Object* root, const std::string& name) {
    Object* o = FindBelow(root, name);
    ASSERT_NE(o, nullptr) << name;
    Pointer::Tap(CentreOf(*o));
  }
  GLD::UI::PhotoController& Strip() { return *panel->photoController; }
  // Lists PhotoIDs in child order and skips thumbnails hidden by themselves or by a parent, so a
  // strip that is not showing gives an empty list.
  std::vector<int> Thumbnails() {
    std::vector<int> ids;
    Object& content = Strip().transformToPlace->gameObject();
    for (size_t i = 0; i < content.ChildCount(); ++i)
      if (content.GetChild(i)->activeInTree())
        ids.push_back(content.GetChild(i)->GetComponent<GLD::UI::PhotoViewController>()->PhotoID);
    return ids;
  }
  // Writes a real JPEG into the gallery folder and hands the name back. Red runs from 0 to 250 and
  // repeats, so the picture is not one flat colour.
  std::string PutGalleryImage(const std::string& name, int w, int h) {
    std::vector<engine::Color32> px(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < px.size(); ++i) px[i] = engine::Color32(static_cast<std::uint8_t>(i % 251), 140, 60, 255);
    auto jpeg = engine::ImageCodec::EncodeJpeg(px, w, h, 85);
    dir.Put("data/Gallery/" + name, std::string(jpeg.begin(), jpeg.end()));
    return name;
  }
  // rfind from position 0 is a prefix test, and each match adds 1. The "_PHOTO_" after the number
  // keeps country 7 from also counting files of country 71. Subfolders are not entered, so the
  // gallery originals are left out.
  int FilesOf(int country) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir / "data"))
      n += e.path().filename().string().rfind("COUNTRY_" + std::to_string(country) + "_PHOTO_", 0) == 0;
    return n;
  }
  // 999 is outside the levels the tests expect, so a parameter that cannot be read fails the
  // caller's comparison as well.
  float MixerDb(const char* parameter) {
    float v = 999;
    EXPECT_TRUE(app::MainMixer()->GetFloat(parameter, v));
    return v;
  }
  app::SettingsShareParts parts;
};

TEST_F(SceneTest, TwoPickedPhotosShowAsThumbnailsAndADeleteRemovesItsThreeFiles) {
  TapCountry("FR");
  ASSERT_TRUE(panel->IsShown());
  const int france = GLD::UI::PhotoController::GetCountryId("FR");
  for (const char* name : {"one.jpg", "two.jpg"}) {
    PutGalleryImage(name, 1600, 1200);
    // The tap comes first and the answer is queued after it; the four frames then let the pick
    // complete and its thumbnail appear.
    TapBelow(&Strip().gameObject(), "AddPhotoButton");
    engine::Gallery::QueuePickAnswer(name);
    Pointer::Step(4);
  }
  EXPECT_EQ(Thumbnails(), (std::vector<int>{0, 1}));
  // Two photos in three sizes each: BIG, SMALL and ICON.
  EXPECT_EQ(FilesOf(france), 6);
  EXPECT_EQ(engine::Prefs::GetInt(GLD::UI::PhotoController::GetCountryPrefsKey(france)), 2);
  EXPECT_TRUE(Strip().somePhotoesPanel->activeOwn());

  // The first thumbnail's delete button: its three files go, the second photo moves to 0.
  Object& content = Strip().transformToPlace->gameObject();
  TapBelow(content.GetChild(0), "DeleteButton");
  // The remaining photo was number 1 and is now 0, so its files must be renamed too, which the
  // path checks below confirm.
  EXPECT_EQ(Thumbnails(), (std::vector<int>{0}));
  EXPECT_EQ(FilesOf(france), 3);
  for (PhotoSize size : {PhotoSize::BIG, PhotoSize::SMALL, PhotoSize::ICON})
    EXPECT_TRUE(fs::exists(ImageDownloader::PhotoPath(size, france, 0)));

  // Closing and re-opening the panel loads the one photo left.
  TapCountry("FR");
  Pointer::Step(3);
  EXPECT_EQ(Thumbnails(), (std::vector<int>{0}));
  EXPECT_TRUE(log.warnings.empty());
}

TEST_F(SceneTest, SoundSwitchedOffAndTheNightThemeSurviveARestart) {
  // The starting level, so that the -80 dB below is known to come from the tap.
  EXPECT_FLOAT_EQ(MixerDb("MusicVol"), 0.0f);
  TapObject(app::kSettingsButtonName);
  ASSERT_NE(SettingsPanel::Instance(), nullptr);
  Object* window = &SettingsPanel::Instance()->gameObject();
  TapBelow(FindBelow(window, "Music"), "Knob");
  EXPECT_FLOAT_EQ(MixerDb("MusicVol"), -80.0f);
  // Music is muted on its own; the general level stays at 0 dB.
  EXPECT_FLOAT_EQ(MixerDb("GeneralVol"), 0.0f);
  EXPECT_TRUE(FindBelow(FindBelow(window, "Music"), "IconOFF")->activeOwn());
  TapBelow(window, "CloseButton");
  // The window outlives the tap on its close button while it animates away; Instance is null once
  // these frames have passed.
  Pointer::Step(70);
  EXPECT_EQ(SettingsPanel::Instance(), nullptr);
  TapObject(app::kThemeToggleName);
  ASSERT_TRUE(parts.themeSwitcher->isNightThemeActive());

  Restart();
  EXPECT_FLOAT_EQ(MixerDb("MusicVol"), -80.0f);
  EXPECT_FLOAT_EQ(MixerDb("GeneralVol"), 0.0f);
  EXPECT_TRUE(parts.themeSwitcher->isNightThemeActive());
  TapCountry("FR");
  Pointer::Tap(paneltest::at::Visited);
  const GLD::UI::ButtonColorSwithcer& v = *View().Visited;
  // Tapping Visited puts the button in its selected state, and the night colour shows that the
  // rebuilt panel took the restored theme.
  EXPECT_EQ(v.imageBack->color(), v.backColorSelectedNight);
  // The settings window shows the music switch off from its first frame.
  TapObject(app::kSettingsButtonName);
  Pointer::Step();
  Object* again = &SettingsPanel::Instance()->gameObject();
  EXPECT_TRUE(FindBelow(FindBelow(again, "Music"), "IconOFF")->activeOwn());
  // The stored "off" state is applied by one FastClick trigger on the Music knob. GeneralSound was
  // left on, so its knob gets none.
  EXPECT_EQ(FindBelow(FindBelow(again, "Music"), "Knob")->GetComponent<engine::Animator>()->TriggerCount("FastClick"), 1);
  EXPECT_EQ(FindBelow(FindBelow(again, "GeneralSound"), "Knob")->GetComponent<engine::Animator>()->TriggerCount("FastClick"), 0);
}

TEST_F(SceneTest, AShareOfAPreparedStoreSavesTheMapPictureWithItsSentence) {
  for (const char* key : {"FR", "DE"}) {
    auto country = GLD::DataBase::Instance()->GetCountryData(key);
    // Marked and saved through the store itself, without taps, so the share has two visited
    // countries to count.
    country->Visited = true;
    country->SaveVisitedAndWishData();
  }
  TapObject(app::kShareButtonName);
  ASSERT_NE(SharePanel::Instance(), nullptr);
  TapBelow(&SharePanel::Instance()->gameObject(), "ShareButton");
  // The loader is up as soon as the tap returns and must be gone again once the picture is saved.
  EXPECT_TRUE(InappLoader::IsEnabled());
  Pointer::Step(70);
  EXPECT_FALSE(InappLoader::IsEnabled());
  const std::string file = dir / "data/Gallery/GlobeLedger/GlobeLedger.png";
  ASSERT_TRUE(fs::exists(file));
  const std::string bytes = dir.Get("data/Gallery/GlobeLedger/GlobeLedger.png");
  // Reads the size and format from the saved bytes; the picture is 1920 x 1080 whatever the size
  // of the test's window.
  const auto info = engine::ImageCodec::ReadInfo(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  EXPECT_EQ(info.format, engine::ImageFormat::Png);
  EXPECT_EQ(info.width, 1920);
  EXPECT_EQ(info.height, 1080);
  ShareController& share = *parts.shareController;
  EXPECT_EQ(share.text1->text(), "I have visited ");
  EXPECT_EQ(share.text2->text(), "2");
  // 2 visited of the 4 countries in this store: 2 / 4 = 50.00%.
  EXPECT_EQ(share.text3->text(), " countries out of 4 (50.00%)");
  // The sentence is in the picture: its band at the bottom holds dark ink.
  auto png = engine::ImageCodec::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(png.ok());
  // Counts pixels with red below 80 in rows 10 to 109, which is 100 x 1920 = 192000 pixels. The
  // limit of 500 is about 0.26% of them, enough to tell lettering from an empty band without
  // fixing its exact shape.
  int ink = 0;
  for (int y = 10; y < 110; ++y)
    for (int x = 0; x < 1920; ++x) ink += png.pixels[static_cast<size_t>(y) * 1920 + x].r < 80;
  EXPECT_GT(ink, 500);
  TapBelow(&SharePanel::Instance()->gameObject(), "CloseButton");
  // Closing the share window is expected to leave this text in the log.
  EXPECT_TRUE(log.Contains("Kotik Show"));
}

}  // namespace
