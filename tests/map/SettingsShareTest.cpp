// The settings and share windows (open, close through the suggestion pacing, destroyed
// after the hide), the share sentence, and the share picture made on the fixed clock.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "core/LocalizationController.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/device/Device.h"
#include "engine/media/Gallery.h"
#include "engine/ui/Graphic.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/ui/Text.h"
#include "engine/time/Time.h"
#include "map/InappLoader.h"
#include "map/SceneCanvas.h"
#include "map/SettingsPanel.h"
#include "map/ShareController.h"
#include "map/SharePanel.h"
#include "map/WindowManager.h"

namespace {

using engine::Object;
namespace fs = std::filesystem;

// The window kit under a screen canvas, with the two windows' templates (an animator on
// the root, as the app's have) and the busy overlay.
std::shared_ptr<WindowData> BuildKit() {
  // The returned data is a shared pointer that the manager also holds, so a caller may ignore it,
  // as both fixtures here do.
  Object* canvas = Object::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<SceneCanvas>();
  auto data = std::make_shared<WindowData>();
  // The builder fills the root of a new window. The animator goes on before the panel, so it is
  // already there when the panel is created.
  data->settings = {"Settings", [](Object& root) {
                      root.AddComponent<engine::Animator>();
                      root.AddComponent<SettingsPanel>();
                    }};
  data->share = {"Share", [](Object& root) {
                   root.AddComponent<engine::Animator>();
                   root.AddComponent<SharePanel>();
                 }};
  data->loader = {"Loader", [](Object& root) { root.AddComponent<InappLoader>(); }};
  // The data is set only after the component exists, so no window may be opened until this line
  // has run.
  Object::Create("WindowManager")->AddComponent<WindowManager>()->data = data;
  return data;
}

// One row per window, so that both go through the same script. The instance comes back as the
// common base, which is all the script needs to compare it and to find its animator.
struct WindowKind {
  const char* name;
  std::function<void()> open, close;
  std::function<engine::Component*()> instance;
};

// Counts what a window does from outside: the share events through two listeners, the pacing
// through its log line and the animations through the animator's trigger counts.
class Windows : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    log.Attach();
    BuildKit();
    // The two pointers passed to Add name the subscription and Remove takes the same pair. The
    // fixture's own listeners use (this, this), so a test that adds another must choose a
    // different second pointer.
    SharePanel::WindowOpen().Add(this, this, [this] { ++opened; });
    SharePanel::WindowClose().Add(this, this, [this] { ++closed; });
  }
  // A call of the pacing shows only as a log line of exactly this text. Each comparison adds 0 or
  // 1, and the count runs from the last log.Clear().
  int KotikShows() const {
    int n = 0;
    for (const auto& line : log.logs) n += line == "Kotik Show";
    return n;
  }
  static constexpr double kDt = 1.0 / 64;  // exact in binary, so the sums are too
  testsupport::LogCapture log;
  int opened = 0, closed = 0;
};

// Both windows run in one world with no reset between them. Each pass must therefore end with no
// window left, or the count of animators in the next one would be off.
TEST_F(Windows, OpenOnceCloseThroughThePacingAndGoAfterOneSecondOfGameTime) {
  const WindowKind kinds[] = {
      {"settings", [] { SettingsPanel::Open(); }, [] { SettingsPanel::Close(); },
       []() -> engine::Component* { return SettingsPanel::Instance(); }},
      {"share", [] { SharePanel::Open(); }, [] { SharePanel::Close(); },
       []() -> engine::Component* { return SharePanel::Instance(); }},
  };
  for (const WindowKind& k : kinds) {
    SCOPED_TRACE(k.name);
    log.Clear();
    opened = closed = 0;
    // Only the share window raises WindowOpen and WindowClose. In the settings pass both counters
    // must stay at 0, which shows that the two windows do not raise each other's events.
    const bool share = std::string(k.name) == "share";
    // A close without a window does nothing.
    k.close();
    EXPECT_EQ(KotikShows(), 0);
    // Two opens: one window, revealed once.
    k.open();
    engine::Component* first = k.instance();
    ASSERT_NE(first, nullptr);
    k.open();
    EXPECT_EQ(k.instance(), first);
    // In this world animators come only from the window templates, so their number is the number
    // of windows.
    EXPECT_EQ(Object::FindAll<engine::Animator>().size(), 1u);
    auto* animator = first->GetComponent<engine::Animator>();
    // The second open must not replay the reveal on the window already shown.
    EXPECT_EQ(animator->TriggerCount("Reveal"), 1);
    std::vector<int> hidesAtPacing, pacingAtWindowClose;
    // Notes, at the moment the pacing logs its line, how many hides the animator has had. A hide
    // played before the pacing would give {1, 2} instead of {0, 1}. The vector's address serves as
    // the second pointer, which keeps this listener apart from the fixture's.
    engine::Debug::MessageReceived().Add(this, &hidesAtPacing,
                                         [&](const std::string& text, const std::string&, engine::LogType) {
                                           if (text == "Kotik Show") hidesAtPacing.push_back(animator->TriggerCount("Hide"));
                                         });
    // Notes how often the pacing has run when WindowClose arrives. {0, 1} means that the event
    // comes before the pacing of its own close.
    SharePanel::WindowClose().Add(this, &pacingAtWindowClose, [&] { pacingAtWindowClose.push_back(KotikShows()); });
    EXPECT_EQ(opened, share ? 1 : 0);
    // Two closes within the second: two calls of the pacing, two hides.
    k.close();
    Frames(24, kDt);  // 0.375 s
    k.close();
    EXPECT_EQ(KotikShows(), 2);
    EXPECT_EQ(animator->TriggerCount("Hide"), 2);
    EXPECT_EQ(closed, share ? 2 : 0);
    // In order: WindowClose (share), the pacing, then the hide.
    EXPECT_EQ(hidesAtPacing, (std::vector<int>{0, 1}));
    EXPECT_EQ(pacingAtWindowClose, share ? (std::vector<int>{0, 1}) : std::vector<int>{});
    // Both listeners hold references to vectors local to this pass, so they must be off before the
    // loop body ends.
    engine::Debug::MessageReceived().Remove(this, &hidesAtPacing);
    SharePanel::WindowClose().Remove(this, &pacingAtWindowClose);
    // The instance stays until the destroy: an open in between does nothing.
    k.open();
    EXPECT_EQ(k.instance(), first);
    // Time scale 0 holds the destroy.
    engine::Time::SetTimeScale(0);
    // 120 frames are 1.875 s, well over the 0.625 s still to go, so a destroy timed on real time
    // would have happened here.
    Frames(120, kDt);
    EXPECT_EQ(k.instance(), first);
    engine::Time::SetTimeScale(1);
    // The second close does not put the destroy off: counted from that close, the window would
    // stay until 1.375 s.
    Frames(39, kDt);  // 0.375 + 0.609375 = 0.984375 s of game time since the first close
    EXPECT_EQ(k.instance(), first) << "not before 1 s";
    // The 64th moving frame since the first close: 24 + 39 + 1, each 1/64 s.
    Frames(1, kDt);  // 1.0 s
    EXPECT_EQ(k.instance(), nullptr);
    // The window's object is gone too, not just the pointer to it.
    EXPECT_TRUE(Object::FindAll<engine::Animator>().empty());
    // Another open makes a new window.
    k.open();
    ASSERT_NE(k.instance(), nullptr);
    // Four opens in this pass, but only the first and this one made a window, so the event came
    // twice.
    EXPECT_EQ(opened, share ? 2 : 0);
    k.close();
    // 70 frames are 1.09375 s, enough for the destroy, so the next pass starts without a window.
    Frames(70, kDt);
    EXPECT_EQ(k.instance(), nullptr);
  }
}

// ---------------------------------------------------------------------------- sentence

TEST(ShareSentence, CountsTotalAndPercentageGoWhereTheSentenceSays) {
  // The three texts are the part before the first '$', the count itself, and the rest with its
  // markers filled in.
  struct Case {
    const char* sentence;
    int visited, total;
    const char *text1, *text2, *text3;
  };
  // Only the part after the '$' has its markers replaced; what stands before it is kept as
  // written, as the row ending in '$' shows. In the first row 12 of 197 is 6.0914 percent, shown
  // as 6.09. In the last row {{0}} loses just its inner marker and becomes {3}.
  const Case cases[] = {
      {"I have visited $ countries out of {0} ({1}%)", 12, 197, "I have visited ", "12", " countries out of 197 (6.09%)"},
      {"I have visited $ countries out of {0} ({1}%)", 0, 197, "I have visited ", "0", " countries out of 197 (0.00%)"},
      {"I have visited $ countries out of {0} ({1}%)", 197, 197, "I have visited ", "197",
       " countries out of 197 (100.00%)"},
      {"$ of {0}: {1}%", 1, 32, "", "1", " of 32: 3.13%"},      // a true half rounds away from zero
      {"{1}% of {0} seen $", 3, 8, "{1}% of {0} seen ", "3", ""},  // '$' last: the rest is empty
      {"$ and $ of {0}", 5, 10, "", "5", " and $ of 10"},        // only the first '$' counts
      {"Visited {0} {1}", 4, 10, "", "4", "Visited 10 40.00"},    // no '$': all of it in text3
      {"$ of {0} ({1}%)", 0, 0, "", "0", " of 0 (0.00%)"},       // an empty catalogue
      {"$ {2} {{0}} %d %s {1}", 1, 3, "", "1", " {2} {3} %d %s 33.33"},  // nothing else is a format
  };
  for (const Case& c : cases) {
    const auto p = ShareController::SplitSentence(c.sentence, c.visited, c.total);
    EXPECT_EQ(p.text1, c.text1) << c.sentence;
    EXPECT_EQ(p.text2, c.text2) << c.sentence;
    EXPECT_EQ(p.text3, c.text3) << c.sentence;
  }
}

// 1 of 32 is 3.125 percent, a half that binary holds exactly. Formatting that rounds halves to
// even would give 3.12, so the rounding has to be done on purpose. A total of 0 gives 0.00 instead
// of a division by zero.
TEST(ShareSentence, PercentagesRoundHalvesAwayFromZeroWhateverTheLocale) {
  struct Case {
    int v, n;
    const char* text;
  };
  const Case cases[] = {{12, 197, "6.09"}, {0, 197, "0.00"}, {197, 197, "100.00"}, {1, 32, "3.13"},
                        {1, 3, "33.33"},   {2, 3, "66.67"},  {1, 8, "12.50"},     {1, 0, "0.00"},
                        {1, 400, "0.25"},  {1, 1600, "0.06"}};  // 0.0625 is a half too
  // German writes a decimal comma, so formatting that follows the C locale would give 6,09 here.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  for (const Case& c : cases) EXPECT_EQ(ShareController::Percentage(c.v, c.n), c.text) << c.v << "/" << c.n;
  // The locale belongs to the whole process, so it is put back for the tests that run later. The
  // loop uses EXPECT, which does not return on a failure, so this line is still reached.
  std::setlocale(LC_ALL, "C");
}

// There is no fixture here, so the test resets the static state itself, both before it sets the
// root and after it is done.
TEST(ShareSentence, EveryWordListHoldsTheSentenceAndTheRussianOneStaysWhole) {
  engine::Statics::ResetAll();
  // Reads the project's own word lists, not a scratch copy, so an edit to a translation that drops
  // a marker fails here.
  engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
  for (auto lng : {Localization::Language::EN, Localization::Language::RU, Localization::Language::DE,
                   Localization::Language::FR}) {
    const std::string word = Localization::LocalizationController::GetWord(29, lng);
    // Without the '$' the whole sentence would land in the third text, and without {0} or {1} the
    // total or the percentage would be missing from it.
    EXPECT_NE(word.find('$'), std::string::npos) << Localization::LanguageName(lng);
    EXPECT_NE(word.find("{0}"), std::string::npos) << Localization::LanguageName(lng);
    EXPECT_NE(word.find("{1}"), std::string::npos) << Localization::LanguageName(lng);
  }
  const std::string ru = Localization::LocalizationController::GetWord(29, Localization::Language::RU);
  const auto p = ShareController::SplitSentence(ru, 12, 197);
  // Builds the full sentence by plain replacement and compares it with the three parts joined.
  // They agree only if both numbered markers come after the '$', because the part before it is not
  // filled in.
  std::string expected = ru;
  expected.replace(expected.find('$'), 1, "12");
  expected.replace(expected.find("{0}"), 3, "197");
  expected.replace(expected.find("{1}"), 3, "6.09");
  EXPECT_EQ(p.text1 + p.text2 + p.text3, expected);
  engine::Statics::ResetAll();
}

// ---------------------------------------------------------------------------- picture

class SharePicture : public storetest::StoreTest {
 protected:
  // The order matters: the roots and the word list must be in place, and the visited countries
  // saved, before the scene is made, because the controller fills its texts on creation.
  void SetUp() override {
    StoreTest::SetUp();
    // The gallery folder is only named, not made, so the tests can take the album's existence as
    // the sign that a picture was saved.
    engine::Gallery::SetFolder(dir / "gallery");
    engine::StreamingAssets::SetRoot(dir / "streaming");
    fs::create_directories(dir / "streaming");
    engine::Resources::SetRoot(dir / "Resources");
    // Words are found by their line, counted from 0. The 29 empty lines are words 0 to 28, which
    // makes this sentence word 29, the one the share uses.
    dir.Put("Resources/Localization/EN.txt", std::string(29, '\n') + "Seen $ of {0} ({1}%)\n");
    StartStore();
    // Two of the four countries in the catalogue are visited, which gives the "2" and the 50.00%
    // expected below.
    for (const char* key : {"FR", "US"}) {
      auto country = GLD::DataBase::Instance()->GetCountryData(key);
      country->Visited = true;
      country->SaveVisitedAndWishData();
    }
    BuildKit();
    // Keeps every change of the busy overlay in order, so a test sees both when it comes and when
    // it goes.
    InappLoader::StateChange().Add(this, this, [this](bool on) { overlay.push_back(on); });
    Object::Instantiate(engine::Template{"ShareScene", [this](Object& root) {
                                         // The camera over the map, kept off except for the render.
                                         Object* cam = Object::Create("ShareCamera", &root);
                                         auto* camera = cam->AddComponent<engine::Camera>();
                                         // This is half the height of the view. 2 x 5.4 = 10.8
                                         // units is the height of the map below, so in a 1080-row
                                         // picture one unit covers 100 pixels.
                                         camera->orthographicSize = 5.4f;
                                         // Opaque blue wherever nothing is drawn, so it cannot be
                                         // taken for the red band.
                                         camera->backgroundColor = engine::Color(0, 0, 1, 1);
                                         engine::Transform::Of(*cam).SetLocalPosition({0, 0, -10});
                                         camera->SetEnabled(false);
                                         // The map: a world canvas with a red band along its top.
                                         Object* map = Object::Create("Map", &root);
                                         map->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
                                         auto& mapRect = engine::RectFrame::Of(*map);
                                         mapRect.SetExtraSize({19.2f, 10.8f});
                                         Object* band = Object::Create("TopBand", map);
                                         auto& bandRect = engine::RectFrame::Of(*band);
                                         // Stretches the band along the map's top edge. With the
                                         // pivot at its own top it hangs down from there, 0.5
                                         // units high and no wider than the map, which is 50 pixel
                                         // rows of the picture.
                                         bandRect.SetAnchors({0, 1}, {1, 1});
                                         bandRect.SetPivot({0.5f, 1});
                                         bandRect.SetExtraSize({0, 0.5f});
                                         band->AddComponent<engine::Image>()->SetColor(engine::Color(1, 0, 0, 1));
                                         // The share canvas with the sentence, bound to the camera.
                                         Object* sc = Object::Create("ShareCanvas", &root);
                                         auto* shareCanvas = sc->AddComponent<engine::Canvas>();
                                         // Bound to the share camera, the sentence is drawn by the
                                         // same render as the map and so becomes part of the
                                         // picture.
                                         shareCanvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
                                         shareCanvas->worldCamera = camera;
                                         // The fields are set after the component is added but
                                         // still inside the builder. The texts are nevertheless
                                         // filled by the time Instantiate returns, which the first
                                         // test checks without running a frame.
                                         auto* controller = root.AddComponent<ShareController>();
                                         controller->shareCamera = camera;
                                         controller->shareCanvas = shareCanvas;
                                         engine::Text* texts[3];
                                         for (int i = 0; i < 3; ++i) {
                                           Object* t = Object::Create("Text" + std::to_string(i + 1), sc);
                                           texts[i] = t->AddComponent<engine::Text>();
                                         }
                                         controller->text1 = texts[0];
                                         controller->text2 = texts[1];
                                         controller->text3 = texts[2];
                                       }});
    controller = ShareController::Instance();
  }
  std::string Album() const { return dir / "gallery/GlobeLedger"; }
  std::vector<bool> overlay;
  ShareController* controller = nullptr;
};

TEST_F(SharePicture, TheTextsAreSetWhenCreatedAndAtEachShare) {
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->sharingText, "Seen $ of {0} ({1}%)");
  EXPECT_EQ(controller->text1->text(), "Seen ");
  EXPECT_EQ(controller->text2->text(), "2");
  EXPECT_EQ(controller->text3->text(), " of 4 (50.00%)");
  // The visit is saved after the texts were first set, so only a share that counts again can show
  // 3 of 4.
  auto de = GLD::DataBase::Instance()->GetCountryData("DE");
  de->Visited = true;
  de->SaveVisitedAndWishData();
  controller->Share();
  EXPECT_EQ(controller->text2->text(), "3");
  EXPECT_EQ(controller->text3->text(), " of 4 (75.00%)");
}

TEST_F(SharePicture, AShareWaitsOneSecondOfGameTimeThenSavesOneOpaquePictureTheRightWayUp) {
  controller->Share();
  EXPECT_EQ(overlay, (std::vector<bool>{true})) << "the overlay comes at once";
  // Three frames make 0.75 s and the fourth reaches 1 s exactly, since 0.25 has no rounding error
  // in binary.
  Frames(3, 0.25);
  EXPECT_FALSE(fs::exists(Album())) << "no render before 1 s of game time";
  EXPECT_FALSE(log.Contains("1920 1080"));
  Frames(1, 0.25);
  EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
  EXPECT_TRUE(log.Contains("1920 1080"));
  ASSERT_TRUE(fs::exists(Album() + "/GlobeLedger.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(Album()), fs::directory_iterator()), 1) << "one file, no temporary";
  ASSERT_TRUE(controller->sharingImage);
  // Checks the file on disk, not the picture in memory, so the encoding and the saving are covered
  // too.
  const std::string bytes = dir.Get("gallery/GlobeLedger/GlobeLedger.png");
  auto png = engine::ImageCodec::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_TRUE(png.ok());
  ASSERT_EQ(png.width, 1920);
  ASSERT_EQ(png.height, 1080);
  // Decoded rows run from the bottom up, so the row is turned round here: the point (960, 1070)
  // from the top is in row 9, at index 9 x 1920 + 960 = 18240.
  auto at = [&](int x, int yFromTop) { return png.pixels[static_cast<size_t>(1079 - yFromTop) * 1920 + x]; };
  // All three rows lie within the band's 50. In a picture saved upside down they would be blue and
  // the bottom row red.
  for (int y : {0, 10, 40}) {
    EXPECT_EQ(at(960, y), engine::Color32(255, 0, 0, 255)) << "the top band, row " << y;
  }
  EXPECT_EQ(at(960, 1070), engine::Color32(0, 0, 255, 255)) << "the bottom rows are the background";
  // ASSERT stops at the first bad pixel; EXPECT could report as many as 2,073,600 of them.
  for (const auto& p : png.pixels) ASSERT_EQ(p.a, 255);
  // The share leaves the camera as it found it, switched off and with no target texture.
  EXPECT_FALSE(controller->shareCamera->enabled());
  EXPECT_EQ(controller->shareCamera->targetTexture, nullptr);

  // A second share replaces the picture and the file.
  auto first = controller->sharingImage;
  controller->Share();
  Frames(4, 0.25);
  EXPECT_NE(controller->sharingImage, first);
  // The second picture goes to the same name, so the album still holds a single file.
  EXPECT_EQ(std::distance(fs::directory_iterator(Album()), fs::directory_iterator()), 1);
}

TEST_F(SharePicture, TimeScaleZeroHoldsTheShare) {
  controller->Share();
  // The scale drops after the share has begun, so it is a wait already running that is held. The
  // 20 frames would otherwise be 5 s, and the four after them supply the whole second.
  engine::Time::SetTimeScale(0);
  Frames(20, 0.25);
  EXPECT_FALSE(fs::exists(Album()));
  engine::Time::SetTimeScale(1);
  Frames(4, 0.25);
  EXPECT_TRUE(fs::exists(Album() + "/GlobeLedger.png"));
}

// In the editor the album is not touched at all; the picture goes to the other folder and a log
// line says so.
TEST_F(SharePicture, InTheEditorThePictureGoesToTheStreamingAssets) {
  engine::Application::SetIsEditor(true);
  controller->Share();
  Frames(4, 0.25);
  EXPECT_TRUE(log.Contains("Can't run in editor!"));
  EXPECT_TRUE(fs::exists(dir / "streaming/GlobeLedger.png"));
  EXPECT_FALSE(fs::exists(Album()));
}

}  // namespace
