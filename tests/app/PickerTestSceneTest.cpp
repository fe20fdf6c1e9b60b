// The image picker's developer screen as a tester plays it: a temporary gallery, the
// simulated picker plug-in and rescan helper, a fixed clock. Every pick that goes wrong
// leaves the screen ready for the next one, which works.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/Palette.h"
#include "app/PickerTestScene.h"
#include "engine/base/FileUtil.h"
#include "engine/device/Device.h"
#include "engine/device/NativePlugins.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/media/Gallery.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/Resources.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "map/CustomImagePicker.h"
#include "map/DataBase.h"
#include "map/ImagePickerInterface.h"
#include "map/InterfaceTest.h"
#include "support/EngineFixture.h"
#include "support/ImageFiles.h"
#include "support/LayoutWalk.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/RunApp.h"
#include "support/ScratchDir.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Gallery;
using engine::NativeRegistry;
using engine::Object;
namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// A 40 x 20 picture whose every pixel differs.
std::vector<engine::Color32> Picture() {
  // The channels stay within a byte: red reaches 39 * 6 = 234 and green 19 * 12 = 228, so nothing
  // wraps and each (x, y) keeps its own colour. A flipped, shifted or cropped picture therefore
  // fails a pixel comparison.
  std::vector<engine::Color32> px;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      px.push_back({static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 12), 90, 255});
  return px;
}
// Copies by range, not as a C string, so the zero bytes inside an encoded picture survive.
std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }
// PNG is lossless, which lets the save tests compare pixels exactly.
std::string Png() { return Text(engine::ImageCodec::EncodePng(Picture(), 40, 20)); }
// JPEG is lossy; these bytes serve only as raw material for damaged files, never for a pixel
// comparison.
std::string Jpeg() { return Text(engine::ImageCodec::EncodeJpeg(Picture(), 40, 20, 90)); }
// A real small JPEG whose frame header claims 60000 x 60000.
std::string JpegClaimingHuge() {
  std::string jpeg = Jpeg();
  // FF C0 opens the baseline frame header. After the two marker bytes come two of length and one
  // of precision, so height and width are the four bytes from offset 5; EA 60 is 60000. Without
  // the marker the picture comes back unchanged, and the case that expects "image too large" then
  // fails.
  const size_t frame = jpeg.find("\xFF\xC0");
  if (frame != std::string::npos) jpeg.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
  return jpeg;
}

// Each test gets its own scratch gallery, a log capture and an open headless-size host, but no
// scene: a test calls Start() itself, so it can first change the plug-in, the bridge or the files.
// Picks are scripted by queueing an answer before the button is clicked.
class PickerTestSceneTest : public testsupport::EngineTest {
 protected:
  testsupport::ScratchDir dir;
  testsupport::LogCapture log;
  std::string gallery;

  void SetUp() override {
    testsupport::EngineTest::SetUp();
    log.Attach();
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    gallery = dir / "Gallery";
    fs::create_directories(gallery);
    Gallery::SetFolder(gallery);
    engine::RegisterImagePickerNatives();
    // Saved files are named after this clock. Months count from 0 and years from 1900, so these
    // fields give 2021-03-05_14-07-09, the name the save tests expect.
    ImagePickerInterface::SetClockForTests([] {
      std::tm t{};
      t.tm_year = 2021 - 1900, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 14, t.tm_min = 7, t.tm_sec = 9;
      return t;
    });
    dir.Put("Gallery/good.png", Png());
    engine::HostOptions host;
    host.width = 1280;
    host.height = 720;
    // A fatal failure here makes gtest skip the test body, so no test runs without a host.
    ASSERT_TRUE(engine::Host::Open(host));
  }
  void TearDown() override {
    // The host closes before the base fixture takes down what lies under it.
    engine::Host::Close();
    testsupport::EngineTest::TearDown();
  }

  // The scene, and its first run.
  void Start() {
    app::BuildPickerTestScene();
    Step(2);
  }
  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Host::Frame();
  }
  // Raises the click event directly, so neither the button's place on the screen nor the event
  // system is tested here; the first test does that with a real press.
  static void Click(const char* button) { Object::Find(button)->GetComponent<engine::Button>()->onClick.Raise(); }
  // The gallery button with the next pick answered by `answer` ("" cancels).
  static void Pick(const std::string& answer) {
    // The answer has to be queued before the click; a pick that finds none stays pending, which
    // the "second tap while waiting" case relies on.
    Gallery::QueuePickAnswer(answer);
    Click(app::kPickerGalleryButtonName);
    // The answer, its message and the load fall in successive frames, so a single step would look
    // at the screen too early.
    Step(8);
  }
  static std::string Result() {
    return Object::Find(app::kPickerResultName)->GetComponentInChildren<engine::Text>()->text();
  }
  static engine::RawImage* View() { return Object::Find(app::kPickerImageName)->GetComponent<engine::RawImage>(); }
  static size_t CallsOf(const char* cls, const char* method) { return NativeRegistry::CallsOf(cls, method).size(); }
  // Counts lines, not occurrences: a line that holds the part twice adds 1.
  size_t LinesWith(const std::string& part) const {
    size_t n = 0;
    for (const std::string& line : log.all) n += line.find(part) != std::string::npos;
    return n;
  }
  // The ASSERT leaves only this helper, not the calling test, which goes on after a failure here.
  void ExpectLoadedGood() {
    EXPECT_EQ(Result(), "Loaded");
    ASSERT_NE(View()->texture, nullptr);
    EXPECT_EQ(View()->texture->width(), 40);
    EXPECT_EQ(View()->texture->height(), 20);
    // 40 / 20 gives the ratio 2.
    EXPECT_FLOAT_EQ(View()->gameObject().GetComponent<engine::AspectRatioFitter>()->aspectRatio(), 2.0f);
    EXPECT_TRUE(ImagePickerInterface::alowLoad);
    EXPECT_TRUE(ImagePickerInterface::isImageLoaded);
  }
};

TEST_F(PickerTestSceneTest, TheGalleryButtonLoadsThePickThroughItsLayout) {
  Start();
  Gallery::QueuePickAnswer("good.png");
  // A tap where the button lies on the screen.
  const engine::Vector2 at = testsupport::CentreOf(*Object::Find(app::kPickerGalleryButtonName));
  // Press and release go in separate frames, so the event system sees the button go down before it
  // comes up.
  engine::Input::InjectPress(at);
  Step();
  engine::Input::InjectRelease(at);
  Step(8);
  ExpectLoadedGood();
  // The plug-in's first argument is a Java map of settings. Its object and callback names say
  // where the answer is sent, so a name that matches no object or method would lose the pick
  // silently.
  const auto record = NativeRegistry::CallsOf(engine::kImagePickerJavaClass, "selectImage");
  ASSERT_EQ(record.size(), 1u);
  auto* settings = dynamic_cast<engine::JavaHashMap*>(std::get<engine::JavaObject>(record[0].args[0]).Instance().get());
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->GetText("gameObject"), app::kPickerTestObjectName);
  EXPECT_EQ(settings->GetText("callback"), "LiteCallback");
  EXPECT_EQ(settings->GetText("verboseCallback"), "OnVerbose");
}

// Each case starts from a loaded picture, makes one pick go wrong, and ends with a good pick, so a
// case also proves that the one before left nothing stuck.
TEST_F(PickerTestSceneTest, APickThatGoesWrongChangesNothingAndTheNextPickWorks) {
  const std::string halfPng = Png(), halfJpeg = Jpeg();
  dir.Put("Gallery/text.png", "plain text, no picture at all");
  dir.Put("Gallery/half.png", halfPng.substr(0, halfPng.size() / 2));
  dir.Put("Gallery/half.jpg", halfJpeg.substr(0, halfJpeg.size() / 2));
  dir.Put("Gallery/claims-huge.jpg", JpegClaimingHuge());
  Start();
  Pick("good.png");
  ExpectLoadedGood();
  // The texture object itself is compared, not its pixels, so even a reload of the same picture
  // would show as a change.
  auto shown = View()->texture;

  struct Case {
    const char* name;
    std::function<void()> pick;
    // Has to appear in exactly one log line of the case, so an error reported twice fails too.
    std::string line;  // in the log
  } cases[] = {
      {"cancel", [] { Pick(""); }, "User Cancelled"},
      {"text as .png", [] { Pick("text.png"); }, gallery + "/text.png: "},
      {"PNG cut in half", [] { Pick("half.png"); }, gallery + "/half.png: "},
      {"JPEG cut in half", [] { Pick("half.jpg"); }, gallery + "/half.jpg: "},
      {"60000 x 60000 header", [] { Pick("claims-huge.jpg"); }, "image too large"},
      {"file gone before the load",
       [this] {
         dir.Put("Gallery/gone.png", Png());
         Gallery::QueuePickAnswer("gone.png");
         Click(app::kPickerGalleryButtonName);
         Step();  // the pick answered; its message comes next frame
         // Removed in the gap between the answer and the load: the path has already been chosen,
         // and only reading it can fail.
         fs::remove(gallery + "/gone.png");
         Step(10);
       },
       "File not found: " + gallery + "/gone.png"},
      {"second tap while waiting",
       [] {
         // No answer is queued, so this pick stays open. While it does, alowLoad is false and the
         // second click must not reach the plug-in, hence one selectImage call for two clicks.
         Click(app::kPickerGalleryButtonName);
         Step(3);
         Click(app::kPickerGalleryButtonName);
         Step(3);
         EXPECT_EQ(CallsOf(engine::kImagePickerJavaClass, "selectImage"), 1u);
         EXPECT_FALSE(ImagePickerInterface::alowLoad);
         Gallery::QueuePickAnswer("");  // the one pick under way answers at last
         Step(5);
       },
       "User Cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Log and call record start empty for each case; otherwise the exact counts below would
    // include earlier cases.
    log.Clear();
    NativeRegistry::ClearCalls();
    c.pick();
    EXPECT_EQ(Result(), "");
    EXPECT_EQ(View()->texture, shown) << "the view is unchanged";
    EXPECT_TRUE(ImagePickerInterface::alowLoad);
    EXPECT_EQ(LinesWith(c.line), 1u) << c.line;
    Pick("good.png");
    ExpectLoadedGood();
    // The good pick may have put another texture object in the view, so the next case compares
    // with this one.
    shown = View()->texture;
  }
}

TEST_F(PickerTestSceneTest, NamesWithHashBlanksAndPercentAndAddressesAreReadAsGiven) {
  gltest::LoopbackServer server;
  server.On("GET", "/pic.png", [](const gltest::RecordedRequest&) {
    gltest::Reply reply;
    reply.body = Png();
    reply.contentType = "image/png";
    return reply;
  });
  server.Start();
  // In an address, # starts the fragment and %41 reads as A. The two decoys below hold plain text
  // under the names such a reading would give, so opening the wrong file cannot end as "Loaded".
  dir.Put("Gallery/my #1 photo %41.png", Png());
  // What that name would read as in an address that is not encoded.
  dir.Put("Gallery/my ", "not this one");
  dir.Put("Gallery/my #1 photo A.png", "not this one either");
  Start();
  Pick("my #1 photo %41.png");
  ExpectLoadedGood();
  EXPECT_EQ(engine::FileUrl("/sdcard/a.jpg"), "file:///sdcard/a.jpg");

  // An address the plug-in answers is requested as it is, whatever the letter case.
  View()->texture = nullptr;
  // Texture and result are both cleared, so the wait below and the final check cannot pass on what
  // the previous pick left.
  Object::Find(app::kPickerResultName)->GetComponentInChildren<engine::Text>()->SetText("");
  // Sent straight to the callback, as the plug-in would send it, without a pick.
  engine::NativeMessages::Send(app::kPickerTestObjectName, "LiteCallback", "HTTP://127.0.0.1:" +
                                                                               std::to_string(server.Port()) + "/pic.png");
  // The server answers in real time, so a fixed number of frames is not enough. The loop stops at
  // "Loaded", or after 400 rounds of at least 5 ms, about 2 seconds.
  for (int i = 0; i < 400 && Result() != "Loaded"; ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ExpectLoadedGood();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].path, "/pic.png");
}

TEST_F(PickerTestSceneTest, ARequestThatFailsTwiceGoesToTheErrorHandlerAfterOneManualLoad) {
  Start();
  // The file stays good; only the limit makes reading it fail, so the same pick can succeed once
  // the limit is back.
  Gallery::SetMaxFileBytes(16);  // every read of the picture now fails
  Pick("good.png");
  Step(10);
  // These three counts fix the order of fallbacks: one manual load, one openFile call, then one
  // error line. A retry loop would raise them.
  EXPECT_EQ(LinesWith("9999 ManualLoad 1"), 1u);
  EXPECT_EQ(CallsOf(engine::kImagePickerJavaClass, "openFile"), 1u);
  EXPECT_EQ(LinesWith(gallery + "/good.png: answer larger than 16 bytes"), 1u);
  EXPECT_TRUE(ImagePickerInterface::alowLoad);
  EXPECT_EQ(View()->texture, nullptr);
  Gallery::SetMaxFileBytes(Gallery::kDefaultMaxFileBytes);
  Pick("good.png");
  ExpectLoadedGood();
}

TEST_F(PickerTestSceneTest, WithoutTheBridgeTheScreenIsInertAndAPickCanBeTriedAgain) {
  // No thread attach: the error line alone, no error event.
  CustomImagePicker::SetJavaVmAttachableForTests(false);
  Start();
  Click(app::kPickerGalleryButtonName);
  Step(5);
  EXPECT_GE(LinesWith("No Java VM to JNI with"), 1u);
  // Every captured error must be the bridge's line, however often it is logged.
  EXPECT_EQ(log.errors.size(), LinesWith("No Java VM to JNI with")) << "nothing else went wrong";
  EXPECT_EQ(CallsOf(engine::kImagePickerJavaClass, "selectImage"), 0u);
  EXPECT_TRUE(ImagePickerInterface::alowLoad);
  CustomImagePicker::SetJavaVmAttachableForTests(true);
  Pick("good.png");
  ExpectLoadedGood();
}

TEST_F(PickerTestSceneTest, WithoutThePluginClassTheScreenStaysInert) {
  // Has to come before Start(): the scene already looks for the class in its first frames, as the
  // line expected right after shows.
  NativeRegistry::Unregister(engine::kImagePickerJavaClass);
  Start();
  EXPECT_EQ(LinesWith(CustomImagePicker::kNoJni), 1u);
  Pick("good.png");
  EXPECT_EQ(LinesWith("Error loading plugin: java.lang.ClassNotFoundException"), 2u)
      << "the parameters' and the pick's attempts, both heard by the error handler";
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(View()->texture, nullptr);
  EXPECT_TRUE(ImagePickerInterface::alowLoad);
}

TEST_F(PickerTestSceneTest, SaveWritesTheDatedPngAndRescansItsFolder) {
  Start();
  Click(app::kPickerSaveButtonName);
  EXPECT_EQ(Result(), "Can't save NULL!");
  Pick("good.png");
  const std::string folder = gallery + "/pictures/screenshots";
  const std::string path = folder + "/2021-03-05_14-07-09.png";
  Click(app::kPickerSaveButtonName);
  EXPECT_EQ(Result(), "Success! callback: " + path);
  EXPECT_EQ(ImagePickerInterface::lastScreenshot, path);
  const engine::DecodedImage saved = testsupport::DecodeImageFile(path);
  ASSERT_TRUE(saved.ok()) << saved.error;
  // Holds exactly because the saved file is a PNG.
  EXPECT_EQ(saved.pixels, View()->texture->GetPixels32());
  const auto rescans = NativeRegistry::CallsOf(engine::kRefreshGalleryJavaClass, "RefreshGallery");
  ASSERT_EQ(rescans.size(), 1u);
  // The rescan is given the folder, not the new file's path.
  EXPECT_EQ(std::get<std::string>(rescans[0].args[1]), folder);
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 1) << "the settings record alone";
}

TEST_F(PickerTestSceneTest, AFailedSaveWritesNothingAndAFailedRescanStillCountsAsSaved) {
  Start();
  Pick("good.png");
  // The storage root lies below a plain file: no folder can be made there.
  dir.Put("blocker", "a file");
  Gallery::SetFolder(dir / "blocker/Gallery");
  // Drops the calls made so far, so the zero expected below speaks for this save alone.
  NativeRegistry::ClearCalls();
  Click(app::kPickerSaveButtonName);
  EXPECT_EQ(Result(), "Fail! callback: ");
  EXPECT_FALSE(fs::exists(dir / "blocker/Gallery"));
  EXPECT_EQ(CallsOf(engine::kRefreshGalleryJavaClass, "RefreshGallery"), 0u);
  EXPECT_EQ(ImagePickerInterface::lastScreenshot, "");

  Gallery::SetFolder(gallery);
  // The exception comes after the file is written, so the save still reports success and the error
  // only reaches the log.
  NativeRegistry::SetThrow(engine::kRefreshGalleryJavaClass, "RefreshGallery", "java.lang.SecurityException: no");
  Click(app::kPickerSaveButtonName);
  EXPECT_EQ(Result(), "Success! callback: " + gallery + "/pictures/screenshots/2021-03-05_14-07-09.png");
  EXPECT_TRUE(testsupport::LogCapture::Contains(log.errors, "RefreshGallery error"));
  EXPECT_TRUE(fs::exists(gallery + "/pictures/screenshots/2021-03-05_14-07-09.png"));
  Pick("good.png");
  ExpectLoadedGood();
}

TEST_F(PickerTestSceneTest, AScreenWithoutTheInterfaceSaysSo) {
  Object* line = Object::Create("Line");
  auto* text = line->AddComponent<engine::Text>();
  auto* screen = Object::Create("Bare")->AddComponent<InterfaceTest>();
  // Set before the first frame, so the component has a text to write to when it runs.
  screen->saveResult = text;
  Step(2);
  EXPECT_EQ(text->text(), "ImagePickerInterface is NULL!");
}

// The screen as a tester sees it on the desktop and phone screens, in the stored day or
// night theme, before a pick (no blank view where no picture is) and with a picture and the
// longest result line (a save's path): every control on screen and reachable, every text
// whole and readable.
TEST_F(PickerTestSceneTest, TheScreenFitsAndReadsOnEveryScreen) {
  struct Size {
    int width, height;
  } sizes[] = {{1280, 720}, {1920, 1080}, {1080, 1920}, {720, 1280}, {1080, 2400}};
  for (const Size& size : sizes)
    for (bool night : {false, true}) {
      SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + (night ? " night" : " day"));
      // Each of the ten passes (five sizes, two themes) starts from a reset world, so the folder,
      // plug-in and resource root are set again as in SetUp.
      engine::World::Reset();
      Gallery::SetFolder(gallery);
      engine::RegisterImagePickerNatives();
      engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
      // Screen size and theme are stored before the host opens and the scene is built, so both are
      // in place from the first layout.
      engine::Device::SetScreenSize(size.width, size.height);
      GLD::DataBase::SaveThemeStatus(night ? 1 : 0);
      engine::HostOptions host;
      host.width = size.width;
      host.height = size.height;
      ASSERT_TRUE(engine::Host::Open(host));
      Start();
      Step(2);
      EXPECT_FALSE(View()->enabled());
      const engine::Color box = Object::Find(app::kPickerTestObjectName)->GetComponentInChildren<engine::Image>()->color();
      EXPECT_EQ(box, night ? app::palette::kBox.night : app::palette::kBox.day);
      // Findings are reported as non-fatal failures, so one pass lists all of them.
      for (const auto& f : testsupport::WalkScreen()) ADD_FAILURE() << "empty: " << f.object << ": " << f.problem;
      Pick("good.png");
      EXPECT_TRUE(View()->enabled());
      Click(app::kPickerSaveButtonName);
      Step(2);
      // rfind from position 0 tests for the prefix only; the path after it depends on the scratch
      // folder.
      ASSERT_EQ(Result().rfind("Success! callback: ", 0), 0u) << Result();
      for (const auto& f : testsupport::WalkScreen()) ADD_FAILURE() << "saved: " << f.object << ": " << f.problem;
    }
}

// The README's run: the app started in the scene, a pick from the gallery, the save.
TEST(PickerTestSceneRun, TheAppStartsInTheSceneAndSavesThePickedPicture) {
  testsupport::ScratchDir dir;
  dir.Put("data/Gallery/flag.png", Png());
  const std::string script = std::string(GL_ASSETS_DIR) + "/../examples/picker.txt";
  const int status = testsupport::RunAppBinary({"--headless", "--frames", "60", "--data", dir / "data", "--scene",
                                                app::kPickerTestSceneName, "--input", script});
  EXPECT_EQ(status, 0);
  std::vector<fs::path> saved;
  // Iterating a missing folder would throw; with this guard a run that saved nothing fails at the
  // count below. The file is found by listing because its name follows the real clock.
  if (fs::is_directory(dir / "data/Gallery/pictures/screenshots"))
    for (const auto& entry : fs::directory_iterator(dir / "data/Gallery/pictures/screenshots")) saved.push_back(entry);
  ASSERT_EQ(saved.size(), 1u);
  const engine::DecodedImage picture = testsupport::DecodeImageFile(saved[0].string());
  ASSERT_TRUE(picture.ok()) << picture.error;
  // PNG in and PNG out, so the picture must come through the whole run without a changed pixel.
  EXPECT_EQ(picture.pixels, Picture());

  // An unknown scene name has to end with status 2, not with a run of an empty scene.
  EXPECT_EQ(testsupport::RunAppBinary({"--headless", "--frames", "3", "--data", dir / "data", "--scene", "SceneNope"}),
            2);
}

}  // namespace
