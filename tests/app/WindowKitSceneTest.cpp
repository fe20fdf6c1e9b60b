// The app's window kit in a scene: the real error and loader templates under a scaled
// screen canvas, driven by scripted pointer input through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WindowKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "map/ErrorScreen.h"
#include "map/InappLoader.h"
#include "map/SceneCanvas.h"
#include "map/UISoundPlayer.h"
#include "map/WindowManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/UiTestSupport.h"

namespace {

using engine::Object;
using engine::Vector2;
using testsupport::Pointer;

// Records the pointer events that reach it.
struct MapProbe : engine::Component, engine::IPointerDownHandler, engine::IPointerClickHandler {
  std::vector<std::string>* seen;
  explicit MapProbe(std::vector<std::string>* s) : seen(s) {}
  void OnPointerDown(engine::PointerEventData&) override { seen->push_back("down"); }
  void OnPointerClick(engine::PointerEventData&) override { seen->push_back("click"); }
};

class WindowKitScene : public testsupport::EngineTest {
 protected:
  // 960 x 540 screen; the canvas scales a 1920 x 1080 layout by 0.5.
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    log.Attach();
    testsupport::OpenHeadlessUi(960, 540);
    // The map lies under every window: a full-screen target on a lower canvas.
    Object* mapCanvas = Object::Create("MapCanvas");
    mapCanvas->AddComponent<engine::Canvas>()->drawOrder = -1;
    Object* map = Object::Create("Map", mapCanvas);
    engine::RectFrame::Of(*map).Stretch();
    map->AddComponent<engine::Image>();
    map->AddComponent<MapProbe>(&mapEvents);

    canvas = Object::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScale>();
    scaler->uiScaleMode = engine::CanvasScale::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    app::BuildWindowKit(*canvas);
    Pointer::Step();
  }
  Object* canvas = nullptr;
  std::vector<std::string> mapEvents;
  testsupport::LogCapture log;
};

TEST_F(WindowKitScene, TheKitsObjectsJoinTheScene) {
  EXPECT_EQ(SceneCanvas::Instance(), &engine::Transform::Of(*canvas));
  ASSERT_NE(WindowManager::Instance(), nullptr);
  EXPECT_EQ(WindowManager::Instance()->canvas(), SceneCanvas::Instance());
  ASSERT_TRUE(WindowManager::Instance()->data);
  EXPECT_TRUE(WindowData::IsSet(WindowManager::Instance()->data->error));
  EXPECT_TRUE(WindowData::IsSet(WindowManager::Instance()->data->loader));
  EXPECT_FALSE(WindowData::IsSet(WindowManager::Instance()->data->help));
  ASSERT_NE(UISoundPlayer::source(), nullptr);
  ASSERT_TRUE(UISoundPlayer::source()->clip) << "the click clip of Resources/Sounds/click.wav";
  EXPECT_GT(UISoundPlayer::source()->clip->length(), 0.01f);
  EXPECT_LT(UISoundPlayer::source()->clip->length(), 0.2f);
  EXPECT_TRUE(log.warnings.empty());
}

TEST_F(WindowKitScene, TheErrorButtonPlaysTheClickThenClosesAndNothingReachesTheMap) {
  ErrorScreen::Open();
  Pointer::Step();
  ASSERT_NE(ErrorScreen::Instance(), nullptr);
  // Beside the box: the dim layer takes the tap.
  Pointer::Tap({100, 100});
  EXPECT_NE(ErrorScreen::Instance(), nullptr);

  bool playingWhenClosing = false;
  ErrorScreen::StateChange().Add(this, this, [&](bool open) {
    if (!open) playingWhenClosing = UISoundPlayer::source()->isPlaying();
  });
  // The "OK" button: 240 x 80, 30 above the bottom of the centred 640 x 320 box; half scale.
  Pointer::Tap({480, 225});
  EXPECT_TRUE(playingWhenClosing);
  EXPECT_EQ(ErrorScreen::Instance(), nullptr);
  EXPECT_TRUE(mapEvents.empty());
  ErrorScreen::StateChange().Remove(this, this);

  // With the window gone the map takes taps again.
  Pointer::Tap({480, 225});
  EXPECT_EQ(mapEvents, (std::vector<std::string>{"down", "click"}));
}

TEST_F(WindowKitScene, TheBusyOverlayBlocksThePointerUntilHidden) {
  InappLoader::Switch(true);
  Pointer::Step();
  ASSERT_NE(InappLoader::Instance(), nullptr);
  ASSERT_TRUE(InappLoader::Instance()->loader);
  Pointer::Tap({480, 270});
  Pointer::Tap({10, 10});
  EXPECT_TRUE(mapEvents.empty());
  InappLoader::Switch(false);
  Pointer::Tap({480, 270});
  EXPECT_EQ(mapEvents, (std::vector<std::string>{"down", "click"}));
}

}  // namespace
