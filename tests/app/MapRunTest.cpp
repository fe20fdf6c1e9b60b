// The map through whole runs: the frame that first draws the map (pinned for the start-up
// benchmark), the README's scripted tap on France (in this process, to watch the signal and
// the camera, and through the app binary's screenshot), its photo example, and a short run
// in a real window when a display exists (the test script runs the tests under a virtual X
// server).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "MapRunFrames.h"
#include "MapSceneSupport.h"
#include "app/MapTemplate.h"
#include "support/ConsentGiven.h"
#include "support/ImageFiles.h"
#include "support/RunApp.h"
#include "engine/host/EventsNatives.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/ImageCodec.h"
#include "engine/input/InputScript.h"
#include "map/ImageDownloader.h"
#include "map/MapShapes.h"
#include "map/PhotoController.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace maptest;
using engine::Color32;

const std::string kExamples = std::string(GL_ASSETS_DIR) + "/../examples";
const Color32 kFirstRunCountry{134, 183, 124, 255};

using testsupport::DecodeImageFile;
Color32 At(const engine::DecodedImage& image, int x, int yUp) {
  return image.pixels[static_cast<size_t>(yUp) * image.width + x];
}
// France's middle on the whole-world view of a 1280 x 720 picture (size 370 about the origin).
constexpr int kFranceX = 648, kFranceYUp = 453;

class MapRunTest : public testsupport::EngineTest {
 protected:
  // Runs the app binary to its end with a fresh data folder; its exit status, or -1.
  int RunApp(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--data", dir / "data"};
    args.insert(args.end(), extra.begin(), extra.end());
    const int status = testsupport::RunAppBinary(args, dir / "stderr.txt");
    if (status >= 0) fs::remove_all(dir / "data");
    return status;
  }
  testsupport::ScratchDir dir;
};

TEST_F(MapRunTest, AFreshHeadlessRunFirstDrawsTheMapInItsPinnedFrame) {
  const std::string shot = dir / "first.png";
  ASSERT_EQ(RunApp({"--headless", "--frames", std::to_string(maprun::kFirstMapFrame), "--screenshot", shot}), 0);
  engine::DecodedImage image = DecodeImageFile(shot);
  ASSERT_TRUE(image.ok()) << image.error;
  EXPECT_EQ(At(image, kFranceX, kFranceYUp), kFirstRunCountry);

  const std::string before = dir / "before.png";
  ASSERT_EQ(RunApp({"--headless", "--frames", std::to_string(maprun::kFirstMapFrame - 1), "--screenshot", before}), 0);
  image = DecodeImageFile(before);
  ASSERT_TRUE(image.ok()) << image.error;
  EXPECT_NE(At(image, kFranceX, kFranceYUp), kFirstRunCountry);
}

// Runs an example script in this process as the app binary runs it (app/main.cpp) with the
// README's --settings examples/consented.json, on a width x height screen, for `frames`
// frames, and answers the keys of the country panels it opened; the host stays open for the
// caller to look at, which ends the run with EndInProcessRun.
std::vector<std::string> RunScriptInProcess(const testsupport::ScratchDir& dir, const std::string& file, int frames,
                                            int width = 1280, int height = 720) {
  EXPECT_EQ(engine::Device::LoadSettings(testsupport::kConsentAcceptedFile), "");
  engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
  engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
  engine::DataFolder::SetRoot(dir / "data");
  engine::Prefs::Open(dir / "prefs.sqlite");
  engine::InputScript::ParseResult script = engine::InputScript::LoadFile(kExamples + "/" + file);
  EXPECT_TRUE(script.ok()) << script.error;
  engine::ScriptedInput input(std::move(script.events));
  engine::HostOptions host;
  host.width = width;
  host.height = height;
  EXPECT_TRUE(engine::Host::Open(host));
  app::RegisterScenes();
  engine::RegisterEventsNatives();  // the phone's events plug-in
  engine::SceneManager::LoadScene(0);
  std::vector<std::string> shown;
  bool subscribed = false;
  for (int frame = 0; frame < frames; ++frame) {
    input.DeliverFrame();
    engine::Host::Frame();
    if (!subscribed && GLD::DataBase::IsInited()) {
      GLD::CountryDataHolderAndHandler::CountryToShow().Add(
          std::function<void(const std::string&)>([&](const std::string& key) { shown.push_back(key); }));
      subscribed = true;
    }
  }
  return shown;
}
void EndInProcessRun() {
  engine::World::Quit();
  engine::Host::Close();
  engine::Prefs::Close();
}

TEST_F(MapRunTest, TheScriptedTapOnFranceAnnouncesItAndFliesTheCameraThere) {
  EXPECT_EQ(RunScriptInProcess(dir, "tap-france.txt", 150), std::vector<std::string>{"FR"});
  engine::Camera* cam = MapCamera();
  ASSERT_NE(cam, nullptr);
  const engine::Rect box = GLD::MapShapes::Load()->Find("FR")->box;
  const float wanted = std::max(box.width, box.height) * 0.5f * 1.1f / cam->aspect();
  EXPECT_NEAR(cam->orthographicSize, std::clamp(wanted, app::kMapMinZoom, app::kMapMaxZoom), 1e-3);
  EXPECT_NEAR(cam->transform().position().x, box.center().x, 0.05);
  EXPECT_NEAR(cam->transform().position().y + cam->orthographicSize * 0.5f, box.center().y, 0.05);
  EndInProcessRun();

  // The README's command: the screenshot shows France in the middle at three quarters up.
  const std::string shot = dir / "france.png";
  ASSERT_EQ(RunApp({"--headless", "--frames", "150", "--settings", testsupport::kConsentAcceptedFile, "--input",
                   kExamples + "/tap-france.txt", "--screenshot", shot}), 0);
  engine::DecodedImage image = DecodeImageFile(shot);
  ASSERT_TRUE(image.ok()) << image.error;
  EXPECT_EQ(At(image, 640, 540), kFirstRunCountry);
}

TEST_F(MapRunTest, TheScriptedTapsOnItalyFiumicinoAndTheVaticanDotOpenTheirPanels) {
  EXPECT_EQ(RunScriptInProcess(dir, "italy-vatican.txt", 340), (std::vector<std::string>{"IT", "IT", "VA"}));
  engine::Camera* cam = MapCamera();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->orthographicSize, app::kMapMinZoom);  // the Vatican is flown to at the closest zoom
  EndInProcessRun();
}

TEST_F(MapRunTest, ThePhotoExampleStoresThePortraitPhonePhotoUpright) {
  // The README's gallery: the phone photo (stored sideways, EXIF orientation 6) and a flag.
  fs::create_directories(dir / "data/Gallery");
  fs::copy_file(kExamples + "/gallery/portrait.jpg", dir / "data/Gallery/portrait.jpg");
  fs::copy_file(std::string(GL_ASSETS_DIR) + "/Resources/flags/IT.png", dir / "data/Gallery/flag.png");
  EXPECT_EQ(RunScriptInProcess(dir, "photos.txt", 210), std::vector<std::string>{"FR"});
  const int france = GLD::UI::PhotoController::GetCountryId("FR");
  EXPECT_EQ(engine::Prefs::GetInt(GLD::UI::PhotoController::GetCountryPrefsKey(france)), 1) << "the flag is deleted";
  EXPECT_FALSE(fs::exists(ImagePicking::ImageDownloader::PhotoPath(ImagePicking::PhotoSize::SMALL, france, 1)));
  // The thumbnail's file stands upright: a portrait, sky above the ground.
  const engine::DecodedImage small =
      DecodeImageFile(ImagePicking::ImageDownloader::PhotoPath(ImagePicking::PhotoSize::SMALL, france, 0));
  ASSERT_TRUE(small.ok()) << small.error;
  EXPECT_EQ(small.width, 360);
  EXPECT_EQ(small.height, 480);
  const Color32 sky = At(small, 300, small.height - 10), ground = At(small, 300, 10);
  EXPECT_TRUE(sky.b > 200 && sky.b > sky.g && sky.g > sky.r) << int(sky.r) << " " << int(sky.g) << " " << int(sky.b);
  EXPECT_TRUE(ground.g > ground.r + 40 && ground.g > ground.b + 40) << int(ground.r) << " " << int(ground.g);
  EndInProcessRun();
}

TEST_F(MapRunTest, TheAppOpensAWindowOnTheWholeMapWhereADisplayExists) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
  const std::string shot = dir / "window.png";
  ASSERT_EQ(RunApp({"--frames", "90", "--settings", testsupport::kConsentAcceptedFile, "--input",
                   kExamples + "/pan-and-zoom.txt", "--screenshot", shot}), 0);
  engine::DecodedImage image = DecodeImageFile(shot);
  ASSERT_TRUE(image.ok()) << image.error;
  EXPECT_GT(image.width, 0);
}

// The README's phone panel example: France chosen from the search, marked, coloured with
// the picker, a note written, swiped aside and deleted.
TEST_F(MapRunTest, ThePhonePanelExampleMarksColoursAndDeletesANote) {
  EXPECT_EQ(RunScriptInProcess(dir, "phone-panel.txt", 270, 1080, 1920), std::vector<std::string>{"FR"});
  EXPECT_EQ(engine::Prefs::GetInt("FRVisitedUserCountryStatus"), 1);
  // Deleting the note stored it empty (and took France off the saved list).
  EXPECT_TRUE(engine::Prefs::HasKey("FRUserNotes"));
  EXPECT_EQ(engine::Prefs::GetString("FRUserNotes", "none"), "");
  EXPECT_TRUE(GLD::DataBase::Instance()->userSavedCountryData.SavedCountry.empty());
  // An orange of the picker: France's own colour on the map.
  EXPECT_EQ(engine::Prefs::GetInt("FRIsColorDefUserCountryStatus"), 1);
  const engine::Color own = GLD::DataBase::Instance()->GetCountryData("FR")->color;
  EXPECT_TRUE(own.r > 0.8f && own.g > 0.3f && own.g < 0.7f && own.b < 0.3f) << own.r << " " << own.g << " " << own.b;
  EndInProcessRun();
}

// The README's clear-all example over the data of the panel example.
TEST_F(MapRunTest, TheClearAllExampleErasesWhatThePanelExampleStored) {
  EXPECT_EQ(RunScriptInProcess(dir, "panel-mark.txt", 260), std::vector<std::string>{"FR"});
  EXPECT_EQ(engine::Prefs::GetInt("FRVisitedUserCountryStatus"), 1);
  EXPECT_TRUE(engine::Prefs::HasKey("UserCountryColorFR"));
  EndInProcessRun();
  engine::World::Reset();
  RunScriptInProcess(dir, "clear-all.txt", 150);
  EXPECT_EQ(engine::Prefs::GetInt("FRVisitedUserCountryStatus", 0), 0);
  EXPECT_FALSE(engine::Prefs::HasKey("FRUserNotes"));
  EXPECT_FALSE(engine::Prefs::HasKey("UserCountryColorFR"));
  EXPECT_EQ(GLD::DataBase::Instance()->GetCountryData("FR")->color, GLD::DataBase::Instance()->CountryColor());
  EXPECT_TRUE(GLD::DataBase::Instance()->GetCountries(true).empty());
  EndInProcessRun();
}

}  // namespace
