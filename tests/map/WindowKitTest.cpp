// The window kit: the pop-up contract (over the error window, and a window class that
// registers after instantiating), the busy overlay, the click sound and VisibleWindow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/media/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/device/Screen.h"
#include "engine/time/Time.h"
#include "map/ButtonHandler.h"
#include "map/ErrorScreen.h"
#include "map/InappLoader.h"
#include "map/SceneCanvas.h"
#include "map/UISoundPlayer.h"
#include "map/VisibleWindow.h"
#include "map/WindowContract.h"
#include "map/WindowManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Object;
using testsupport::InNextFrame;

// A window class that stores its instance right after instantiating, as the settings,
// share and suggestion windows do.
class LaterWindow : public Singleton<LaterWindow> {
 public:
  static engine::Event<bool>& StateChange() {
    static engine::Event<bool> e;
    return e;
  }
  static void Open() {
    // The template is named by a pointer to a WindowData member, so the contract looks it up in
    // the manager's table at the moment of opening. RightAfter selects the registration that this
    // class is here to cover.
    WindowContract::Open<LaterWindow>(&WindowData::settings, "LaterWindow", "settings", &StateChange(),
                                      WindowContract::Registration::RightAfter);
  }
  static void Close() { WindowContract::Close<LaterWindow>(&StateChange()); }
};

// A window template: a full-screen image with the window's component on a child, so the
// contract has to find it below the root.
template <class T>
engine::Template WindowTemplate(const char* name) {
  return {name, [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            root.AddComponent<engine::Image>();
            Object::Create("Body", &root)->AddComponent<T>();
          }};
}

// Gives the typed tests one set of static calls for either window. SetTemplate must fill the table
// slot that the kind's Open reads, here error and in the other kind settings; a mismatch would
// look like a missing template.
struct ErrorWindowKind {
  using Window = ErrorScreen;
  static void Open() { ErrorScreen::Open(); }
  static void Close() { ErrorScreen::Close(); }
  static engine::Event<bool>& StateChange() { return ErrorScreen::StateChange(); }
  static void SetTemplate(WindowData& d) { d.error = WindowTemplate<ErrorScreen>("ErrorScreen"); }
};
struct LaterWindowKind {
  using Window = LaterWindow;
  static void Open() { LaterWindow::Open(); }
  static void Close() { LaterWindow::Close(); }
  static engine::Event<bool>& StateChange() { return LaterWindow::StateChange(); }
  static void SetTemplate(WindowData& d) { d.settings = WindowTemplate<LaterWindow>("LaterWindow"); }
};

// The kit's three scene objects on an overlay canvas, as the map scene holds them.
struct Kit {
  Object* canvas = nullptr;
  WindowManager* manager = nullptr;
  // Shared with the manager, so a template put in here after BuildKit is seen by the next Open.
  std::shared_ptr<WindowData> data = std::make_shared<WindowData>();
};
// The table starts without templates, and each test fills the slot it needs. The raw pointers last
// only as long as the world or scene the kit was built in.
Kit BuildKit() {
  Kit k;
  k.canvas = Object::Create("Canvas");
  k.canvas->AddComponent<engine::Canvas>();
  k.canvas->AddComponent<SceneCanvas>();
  k.manager = Object::Create("WindowManager")->AddComponent<WindowManager>();
  k.manager->data = k.data;
  return k;
}

class WindowKit : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    log.Attach();
  }
  testsupport::LogCapture log;
};

// Records every state change of the window under test, in order, so a test can check the number of
// events as well as their values.
template <class Kind>
class WindowContractTest : public WindowKit {
 protected:
  using W = typename Kind::Window;
  void SetUp() override {
    WindowKit::SetUp();
    Kind::StateChange().Add(this, this, [this](bool s) { events.push_back(s); });
  }
  void TearDown() override {
    // The event is reached through a static call and outlives the fixture, while the listener
    // captures this. It must be removed with the same pair of keys it was added with, or a later
    // raise would call into a destroyed fixture.
    Kind::StateChange().Remove(this, this);
    WindowKit::TearDown();
  }
  std::vector<bool> events;
};
using WindowKinds = ::testing::Types<ErrorWindowKind, LaterWindowKind>;
// Runs each TYPED_TEST below once for each window kind.
TYPED_TEST_SUITE(WindowContractTest, WindowKinds);

TYPED_TEST(WindowContractTest, OpenTwiceBuildsOneWindowAndRaisesOnce) {
  Kit kit = BuildKit();
  TypeParam::SetTemplate(*kit.data);
  this->Frames(1);
  TypeParam::Open();
  TypeParam::Open();
  EXPECT_EQ(Object::FindAll<typename TypeParam::Window>().size(), 1u);
  EXPECT_EQ(this->events, std::vector<bool>{true});
  // The window is built under the scene canvas.
  auto* w = TypeParam::Window::Instance();
  ASSERT_NE(w, nullptr);
  // Instance() returns the component on the Body child, so the test climbs to the root to find the
  // canvas.
  EXPECT_EQ(&w->gameObject().Root(), kit.canvas);

  TypeParam::Close();
  TypeParam::Close();  // none open: nothing more
  EXPECT_EQ(this->events, (std::vector<bool>{true, false}));
  // Close raises its event at once, but the object goes only at the end of the frame, so the
  // search comes after one.
  this->Frames(1);
  EXPECT_TRUE(Object::FindAll<typename TypeParam::Window>().empty());
}

TYPED_TEST(WindowContractTest, CloseWithNoneOpenDoesNothing) {
  Kit kit = BuildKit();
  TypeParam::SetTemplate(*kit.data);
  this->Frames(1);
  TypeParam::Close();
  EXPECT_TRUE(this->events.empty());
  // Closing with nothing open is silent. This differs from an Open that lacks a piece, which logs
  // a warning.
  EXPECT_TRUE(this->log.all.empty());
}

TYPED_TEST(WindowContractTest, CloseThenOpenInOneFrameBuildsANewWindow) {
  Kit kit = BuildKit();
  TypeParam::SetTemplate(*kit.data);
  TypeParam::Open();
  // An engine::Ref turns false once its target is destroyed, so it can be tested after the frame
  // where a raw pointer would dangle.
  engine::Ref<typename TypeParam::Window> first = TypeParam::Window::Instance();
  ASSERT_TRUE(first);
  engine::Ref<typename TypeParam::Window> second;
  // Both calls must fall inside one frame. Only then is the old window still waiting for its
  // destruction while the new one is built and registered.
  InNextFrame([&] {
    TypeParam::Close();
    TypeParam::Open();
    second = TypeParam::Window::Instance();
  });
  this->Frames(1);
  EXPECT_FALSE(first);  // gone at the end of the frame (and "none" from the Close on)
  ASSERT_TRUE(second);
  // The first window's late teardown must not clear the instance that the second one has set.
  EXPECT_EQ(TypeParam::Window::Instance(), second.get());
  EXPECT_EQ(Object::FindAll<typename TypeParam::Window>().size(), 1u);
  EXPECT_EQ(this->events, (std::vector<bool>{true, false, true}));
  // One more frame shows that the second window was not caught by the destruction of the first.
  this->Frames(1);
  EXPECT_TRUE(second);
}

// Each missing piece: one warning, nothing raised, registered or built.
TYPED_TEST(WindowContractTest, MissingRootsWarnOnceAndOpenNothing) {
  // Each row leaves out one piece, and what is the word its warning must contain. The template is
  // missing in two ways: no table on the manager at all, or a table whose slot is empty.
  struct Case {
    const char* what;
    bool manager, data, templ, canvas;
  };
  const Case cases[] = {
      {"WindowManager", false, true, true, true},
      {"template", true, false, true, true},
      {"template", true, true, false, true},
      {"SceneCanvas", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.data ? "" : " (no table)"));
    // Removes the canvas and manager of the row before, which would otherwise supply the missing
    // piece. The listener is added again and the list emptied, so the checks cover this row alone.
    engine::World::Reset();
    this->log.Attach();
    TypeParam::StateChange().Add(this, this, [this](bool s) { this->events.push_back(s); });
    this->events.clear();
    if (c.canvas) Object::Create("Canvas")->AddComponent<SceneCanvas>();
    if (c.manager) {
      auto* m = Object::Create("WindowManager")->AddComponent<WindowManager>();
      if (c.data) {
        m->data = std::make_shared<WindowData>();
        if (c.templ) TypeParam::SetTemplate(*m->data);
      }
    }
    // Drops anything logged while the scene was built, so the single warning counted below comes
    // from Open.
    this->log.Clear();
    TypeParam::Open();
    EXPECT_EQ(this->log.warnings.size(), 1u);
    EXPECT_TRUE(testsupport::LogCapture::Contains(this->log.warnings, c.what)) << this->log.warnings.at(0);
    EXPECT_TRUE(this->events.empty());
    EXPECT_EQ(TypeParam::Window::Instance(), nullptr);
    this->Frames(1);
  }
}

// A scene canvas whose scene is gone is no parent any more.
TEST_F(WindowKit, SceneCanvasIsTheLatestAndNoneOnceItsSceneIsGone) {
  // Scenes are loaded by their position in this list. B builds nothing, so a canvas still found
  // after loading it could only be one from the unloaded scene.
  engine::SceneManager::SetBuildOrder({{"A", [] { Object::Create("Canvas A")->AddComponent<SceneCanvas>(); }},
                                       {"B", [] {}}});
  engine::SceneManager::LoadScene(0);
  ASSERT_NE(SceneCanvas::Instance(), nullptr);
  EXPECT_EQ(SceneCanvas::Instance()->gameObject().name(), "Canvas A");
  // A second canvas in the same scene takes over from the first, which still exists.
  Object::Create("Canvas C")->AddComponent<SceneCanvas>();
  EXPECT_EQ(SceneCanvas::Instance()->gameObject().name(), "Canvas C");
  engine::SceneManager::LoadScene(1);
  EXPECT_EQ(SceneCanvas::Instance(), nullptr);
}

// ---- The busy overlay

engine::Template OverlayTemplate() {
  // The overlay component sits on the root itself, unlike the windows above. The part it turns is
  // a separate child, so the full-screen image stays still.
  return {"InappLoader", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            root.AddComponent<engine::Image>();
            auto* overlay = root.AddComponent<InappLoader>();
            Object* part = Object::Create("loader", &root);
            overlay->loader = &engine::RectFrame::Of(*part);
          }};
}

class Overlay : public WindowKit {
 protected:
  void SetUp() override {
    WindowKit::SetUp();
    InappLoader::StateChange().Add(this, this, [this](bool s) { events.push_back(s); });
  }
  void TearDown() override {
    InappLoader::StateChange().Remove(this, this);
    WindowKit::TearDown();
  }
  // Counts the overlay objects themselves, so a test can tell a hidden flag from an overlay that
  // is really gone.
  static size_t Overlays() { return Object::FindAll<InappLoader>().size(); }
  std::vector<bool> events;
};

// Switch sets a state: a repeated call with the same value neither builds another overlay nor
// raises another event.
TEST_F(Overlay, SwitchIsNotCountedAndRaisesOnlyOnChange) {
  Kit kit = BuildKit();
  kit.data->loader = OverlayTemplate();
  InappLoader::Switch(true);
  InappLoader::Switch(true);
  EXPECT_TRUE(InappLoader::IsEnabled());
  EXPECT_EQ(Overlays(), 1u);
  EXPECT_EQ(events, std::vector<bool>{true});
  InappLoader::Switch(false);
  InappLoader::Switch(false);
  // The switched-off overlay is destroyed at the end of the frame, so Overlays() reaches 0 only
  // after this.
  Frames(1);
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_EQ(Overlays(), 0u);
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(Overlay, SceneUnloadClearsIsEnabledWithoutAnEvent) {
  engine::SceneManager::SetBuildOrder({{"Map", [] {
                                          Kit k = BuildKit();
                                          k.data->loader = OverlayTemplate();
                                          k.data.reset();  // the manager keeps the table
                                        }}});
  engine::SceneManager::LoadScene(0);
  InappLoader::Switch(true);
  ASSERT_TRUE(InappLoader::IsEnabled());
  engine::SceneManager::LoadScene(0);  // the same scene again: the overlay goes with the old one
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_EQ(events, std::vector<bool>{true});
  // The unload has cleared the state, so this counts as a change: it builds an overlay and raises
  // true again. Had the state stayed on, the call would have done nothing and the new scene would
  // show no overlay.
  InappLoader::Switch(true);
  EXPECT_TRUE(InappLoader::IsEnabled());
  EXPECT_EQ(Overlays(), 1u);
  EXPECT_EQ(events, (std::vector<bool>{true, true}));
}

// Destroy waits for the end of the frame: the old overlay's disable comes after the new
// overlay has shown, and must not clear IsEnabled.
TEST_F(Overlay, OffThenOnInOneFrameStaysShownAndHideable) {
  Kit kit = BuildKit();
  kit.data->loader = OverlayTemplate();
  InappLoader::Switch(true);
  InNextFrame([] {
    InappLoader::Switch(false);
    InappLoader::Switch(true);
  });
  Frames(1);
  EXPECT_TRUE(InappLoader::IsEnabled());
  EXPECT_EQ(Overlays(), 1u);
  // This has to reach the second overlay. If the first one's late disable had cleared the state,
  // the call would count as no change and leave the overlay on screen.
  InappLoader::Switch(false);
  Frames(1);
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_EQ(Overlays(), 0u);
  EXPECT_EQ(events, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Overlay, DeactivatingTheOverlayClearsIsEnabled) {
  Kit kit = BuildKit();
  kit.data->loader = OverlayTemplate();
  InappLoader::Switch(true);
  // The object is inactive but not destroyed. IsEnabled follows at once, and as with a scene
  // unload no false is raised.
  InappLoader::Instance()->gameObject().SetActive(false);
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_EQ(events, std::vector<bool>{true});
}

TEST_F(Overlay, MissingTemplateWarnsOnceAndShowsNothing) {
  // The returned Kit can be dropped because its objects live in the world and the manager holds
  // the table. The loader slot stays empty, which is the case under test.
  BuildKit();
  InappLoader::Switch(true);
  EXPECT_EQ(log.warnings.size(), 1u);
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Overlays(), 0u);
}

TEST_F(Overlay, SpinsFortyFiveDegreesASecondOfUnscaledTimeAtTimeScaleZero) {
  Kit kit = BuildKit();
  kit.data->loader = OverlayTemplate();
  InappLoader::Switch(true);
  engine::Transform* part = InappLoader::Instance()->loader.get();
  ASSERT_NE(part, nullptr);
  // With the time scale at 0, scaled time stands still, so any turning must come from unscaled
  // time. 60 frames of 1/60 s make one second and 45 degrees.
  engine::Time::SetTimeScale(0);
  Frames(60);
  EXPECT_NEAR(part->rotation(), 45.0f, 1e-3f);
  engine::Time::SetTimeScale(1);
  Frames(30);
  // 30 more frames add half a second, so 45 + 22.5 = 67.5: the speed is the same at time scale 1.
  EXPECT_NEAR(part->rotation(), 67.5f, 1e-3f);
}

// ---- Clicks and the click sound

struct CountingButton : ButtonHandler {
  int* clicks;
  // The counter belongs to the test while the button belongs to the world, so the int must outlive
  // every click sent to the button.
  explicit CountingButton(int* c) : clicks(c) {}
  void OnClick() override { ++*clicks; }
};

TEST(ButtonHandlerTest, TheBaseOnlyForwardsTheClickAndPlaysNoSound) {
  engine::World::Reset();
  auto clip = engine::AudioClip::Create("tick", std::vector<float>(4800, 0.1f), 1, 48000);
  Object* player = Object::Create("UISoundPlayer");
  player->AddComponent<engine::AudioSource>()->clip = clip;
  player->AddComponent<UISoundPlayer>();
  int clicks = 0;
  auto* button = Object::Create("Button")->AddComponent<CountingButton>(&clicks);
  // The player has no source until its first frame. Without this step the check for silence would
  // have no source to look at.
  engine::World::Step(1.0 / 60);
  engine::PointerEventData e;
  // Sends the click through the event system's handler interface, the way a pointer click arrives,
  // instead of calling OnClick directly.
  engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(&button->gameObject(), e,
                                                               &engine::IPointerClickHandler::OnPointerClick);
  EXPECT_EQ(clicks, 1);
  ASSERT_NE(UISoundPlayer::source(), nullptr);
  EXPECT_FALSE(UISoundPlayer::source()->isPlaying());
  engine::World::Reset();
}

TEST_F(WindowKit, PlayRestartsTheSourceAndDoesNothingWithoutAPlayer) {
  UISoundPlayer::Play();  // no player yet
  EXPECT_TRUE(log.all.empty());
  Object* player = Object::Create("UISoundPlayer");
  auto* source = player->AddComponent<engine::AudioSource>();
  // 48000 samples at 48000 Hz last one second, so the clip is still playing after the 30 frames
  // below.
  source->clip = engine::AudioClip::Create("tick", std::vector<float>(48000, 0.1f), 1, 48000);
  player->AddComponent<UISoundPlayer>();
  UISoundPlayer::Play();  // before its first run: still no source
  EXPECT_FALSE(source->isPlaying());
  Frames(1);
  EXPECT_EQ(UISoundPlayer::source(), source);
  UISoundPlayer::Play();
  Frames(30);
  // 30 frames of 1/60 s are 0.5 s. The tolerance of 0.02 allows for a little more than one frame,
  // 0.0167 s.
  EXPECT_NEAR(source->time(), 0.5f, 0.02f);
  UISoundPlayer::Play();  // from the start again
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.0f, 1e-6f);
  Object::Destroy(player);
  // Once the player is destroyed its source must read as null, so the Play that follows does
  // nothing instead of touching a dead object.
  Frames(1);
  EXPECT_EQ(UISoundPlayer::source(), nullptr);
  UISoundPlayer::Play();
  EXPECT_TRUE(log.warnings.empty());
}

// ---- VisibleWindow

TEST_F(WindowKit, VisibleWindowSetsTheRightOffsetByTheScreenShapeOnce) {
  struct Case {
    int w, h;
    float offset;
  };
  // The offset goes in steps by width over height: 1.0 and 1.33 give -319, 1.5 gives -385, and
  // 1.78 and 2.0 both give -495. A portrait screen, 1080 / 1920 = 0.56, gets the same -319 as the
  // square one.
  const Case cases[] = {{1000, 1000, -319}, {1024, 768, -319}, {1500, 1000, -385},
                        {1920, 1080, -495}, {2000, 1000, -495}, {1080, 1920, -319}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    engine::Screen::SetSize(c.w, c.h);
    Object* window = Object::Create("Window");
    engine::RectFrame& rt = engine::RectFrame::Of(*window);
    rt.Stretch();
    // Neither value matches an expected result in x. The -10 must be replaced, while the -20 in y
    // must survive, which shows that only the right edge is moved.
    rt.SetOffsetMax({-10, -20});
    window->AddComponent<VisibleWindow>();
    Frames(1);
    EXPECT_NEAR(rt.offsetMax().x, c.offset, 1e-3f);
    EXPECT_NEAR(rt.offsetMax().y, -20.0f, 1e-4f);
    EXPECT_NEAR(rt.offsetMin().x, 0.0f, 1e-4f);
    // Turns the screen on its side, so 1920x1080 becomes 1080x1920, for which a new window would
    // get -319, yet this one must keep -495. Swapping the sides of a square changes nothing, so
    // its height is doubled instead.
    engine::Screen::SetSize(c.h, c.w == c.h ? c.w * 2 : c.w);  // a resize is not followed
    Frames(2);
    EXPECT_NEAR(rt.offsetMax().x, c.offset, 1e-3f);
    Object::Destroy(window);
  }
}

}  // namespace
