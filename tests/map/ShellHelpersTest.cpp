// The shell's small components: the scene's screen class, the storage permission, the sprite
// fade, the sliding panel, the sprite pixel helpers, the width copy, the action on disable,
// the tutorial swap, the position per screen class and the analytics trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analytics/CustomAnalyticsSender.h"
#include "engine/device/Device.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"
#include "map/AndroidAskPermission.h"
#include "map/CustomAnalyticsSendWithParams.h"
#include "map/DeviceTypeStageAction.h"
#include "map/DynamicElementWidthSetter.h"
#include "map/ExtendedSpriteRenderer.h"
#include "map/FixElementPosition.h"
#include "map/ScrollToggleController.h"
#include "map/SpriteAlphaTweener.h"
#include "map/StageActionAfterDisable.h"
#include "map/TutorialSwapper.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::Color;
using engine::Device;
using engine::Object;
using engine::Vector2;
using engine::Vector3;

// The log is attached after the engine's own set-up, and each test gets a new capture, so it sees
// only its own lines.
class ShellHelpersTest : public testsupport::EngineTest {
 protected:
  testsupport::LogCapture log;
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    log.Attach();
  }
};

// ---- Screen class for the scene

TEST_F(ShellHelpersTest, StageActionClassifiesBothOrientationsAndNeverOther) {
  using D = DeviceTypeStageAction::Device;
  // The ratio decides, whichever side is longer. 1280 x 800 is 0.18 away from 16:9 and 0.27 from
  // 4:3, so neither fits and it falls to Iphone. 2400 x 1080 is 2.22 times as long as wide, which
  // makes it IphoneX.
  struct Case {
    int w, h;
    D device;
  } cases[] = {
      {1080, 1920, D::Iphone},  {1920, 1080, D::Iphone},  {768, 1024, D::Ipad},   {1024, 768, D::Ipad},
      {1280, 800, D::Iphone},   // 1.6: no ratio within 0.1, not twice as long either way
      {1000, 800, D::Ipad},     // 1.25 is within 0.1 of 4/3
      {2160, 1080, D::Iphone},  // exactly 2 : 1 is not longer than twice
      {2400, 1080, D::IphoneX}, {1080, 2400, D::IphoneX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    // Each size differs from the one before, so every row after the first has to be classified and
    // cannot be answered from the cache.
    Device::SetScreenSize(c.w, c.h);
    EXPECT_EQ(DeviceTypeStageAction::GetDeviceType(), c.device);
    EXPECT_EQ(DeviceTypeStageAction::lastWidth, c.w);
    EXPECT_EQ(DeviceTypeStageAction::lastDevice, c.device);
  }
}

TEST_F(ShellHelpersTest, StageActionAnswersTheCacheUntilTheScreenChangesAndFiresOneEvent) {
  Device::SetScreenSize(1080, 1920);
  EXPECT_EQ(DeviceTypeStageAction::GetDeviceType(), DeviceTypeStageAction::Device::Iphone);
  // The same size answers what was stored, without looking again.
  DeviceTypeStageAction::lastDevice = DeviceTypeStageAction::Device::Other;
  // The classifier does not give Other for a real size, so getting it back proves that the stored
  // value was returned.
  EXPECT_EQ(DeviceTypeStageAction::GetDeviceType(), DeviceTypeStageAction::Device::Other);
  Device::SetScreenSize(768, 1024);  // a resize is classified again
  EXPECT_EQ(DeviceTypeStageAction::GetDeviceType(), DeviceTypeStageAction::Device::Ipad);

  // The screen is still 768 x 1024 here, which is why the component starts as Ipad.
  auto* action = Object::Create("Stage")->AddComponent<DeviceTypeStageAction>();
  EXPECT_EQ(action->device, DeviceTypeStageAction::Device::Ipad);  // when created
  std::vector<std::string> fired;
  action->ActionIfIphone.Add([&] { fired.push_back("Iphone"); });
  action->ActionIfIphoneX.Add([&] { fired.push_back("IphoneX"); });
  action->ActionIfIpad.Add([&] { fired.push_back("Ipad"); });
  action->ActionIfOther.Add([&] { fired.push_back("Other"); });
  // Creation already fixes the class, but the event comes later, so listeners added right after
  // AddComponent do not miss it.
  EXPECT_TRUE(fired.empty()) << "the event waits for the first run";
  // Three frames and still one entry: the event belongs to the first run and is not repeated each
  // frame.
  Frames(3);
  EXPECT_EQ(fired, std::vector<std::string>{"Ipad"});
}

// ---- Storage permission

TEST_F(ShellHelpersTest, StoragePermissionIsAskedOnceWhenNotGrantedAndNotFollowedUp) {
  const std::string storage = "android.permission.READ_EXTERNAL_STORAGE";
  // The answer is what the device replies if it is asked. In the first row it plays no part,
  // because a permission already granted is not requested.
  struct Case {
    const char* name;
    bool granted;
    bool answer;
    size_t requests;
    bool grantedAfter;
  } cases[] = {{"granted", true, true, 0, true}, {"not granted, allowed", false, true, 1, true},
               {"not granted, denied", false, false, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row starts from a fresh world and must find the request list empty, so the request of
    // the row before does not count.
    engine::World::Reset();
    Device::SetPermissionGranted(storage, c.granted);
    Device::SetPermissionRequestAnswer(c.answer);
    Object::Create("AndroidAskPermission")->AddComponent<AndroidAskPermission>();
    EXPECT_TRUE(Device::PermissionRequests().empty()) << "asked at the first run, not when created";
    // Five frames, so that a second request after a denial would show.
    Frames(5);
    // Builds a list of as many copies of the permission's name as requests expected; with 0 it is
    // empty.
    EXPECT_EQ(Device::PermissionRequests(), std::vector<std::string>(c.requests, storage));
    EXPECT_EQ(Device::HasUserAuthorizedPermission(storage), c.grantedAfter);
  }
}

// ---- Sprite fade

Object* SpriteObject(float alpha) {
  // White with the given alpha, so the alpha is the only part of the colour that the tests need to
  // look at.
  Object* o = Object::Create("Sprite");
  o->AddComponent<engine::SpriteRenderer>()->color = {1, 1, 1, alpha};
  return o;
}
float Alpha(Object* o) { return o->GetComponent<engine::SpriteRenderer>()->color.a; }

TEST_F(ShellHelpersTest, FadeFollowsScaledTimeEndsExactlyAndStops) {
  Object* o = SpriteObject(1);
  // The tweener's first run would otherwise write its start alpha over the sprite's 1. The frame
  // below gets that run out of the way before the fade begins.
  o->AddComponent<SpriteAlphaTweener>()->setStartAlpha = false;
  Frames(1);
  SpriteAlphaTweener::StartTween(o, 0, 2);
  EXPECT_FLOAT_EQ(Alpha(o), 1) << "the first step runs at once, at the fade's start";
  // 60 frames are 1 s, half of the 2 s fade, so the alpha is half way. The frame time is not exact
  // in binary, hence the tolerance.
  Frames(60);
  EXPECT_NEAR(Alpha(o), 0.5f, 1e-3f);
  engine::Time::SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(Alpha(o), 0.5f, 1e-3f) << "no game time passes at a time scale of 0";
  engine::Time::SetTimeScale(1);
  // With the 60 frames before the pause this makes 130, about 2.17 s of game time, just past the
  // end. The last step must write the target itself, since the comparison is exact.
  Frames(70);
  EXPECT_EQ(Alpha(o), 0.0f) << "exactly the target once the end has passed";

  SpriteAlphaTweener::StartTween(o, 1, 2);
  // 30 frames are 0.5 s, a quarter of the way from 0 to 1.
  Frames(30);
  SpriteAlphaTweener::StopTween(o);
  const float stopped = Alpha(o);
  EXPECT_NEAR(stopped, 0.25f, 1e-3f);
  Frames(60);
  EXPECT_EQ(Alpha(o), stopped) << "a stopped fade leaves the alpha where it was";
}

TEST_F(ShellHelpersTest, FadeOnABareObjectEndsAtItsTargetAndTheStartAlphaIsNotPutBack) {
  Object* o = SpriteObject(0.3f);
  // The object has no tweener, so StartTween adds one. Its first run comes only after the fade has
  // ended and must not put a start alpha over the result.
  SpriteAlphaTweener::StartTween(o, 1, 0);
  EXPECT_EQ(Alpha(o), 1.0f) << "a 0 s fade sets the target in its first step";
  Frames(3);  // the added tweener's first run comes now
  EXPECT_EQ(Alpha(o), 1.0f);

  Object* placed = SpriteObject(0.9f);
  auto* tweener = placed->AddComponent<SpriteAlphaTweener>();
  // Set before the first frame, which is when it is applied. setStartAlpha is left at its default
  // here, unlike in the test above.
  tweener->startAlpha = 0.2f;  // a tweener placed in the scene sets its start alpha
  Frames(1);
  EXPECT_FLOAT_EQ(Alpha(placed), 0.2f);
}

// ---- Sliding panel

TEST_F(ShellHelpersTest, SlidingPanelStepsWithTheToggleEndsBackAtItsStartAndIsDeafAfterDestroy) {
  // Toggle, panel and controller sit on three objects, so the controller can be destroyed at the
  // end while the other two live on.
  Object* toggleObject = Object::Create("Toggle");
  auto* toggle = toggleObject->AddComponent<engine::Toggle>();
  Object* panel = Object::Create("Panel");
  engine::RectFrame& frame = engine::RectFrame::Of(*panel);
  frame.SetLocalPosition({100, 20, 0});
  auto* slide = Object::Create("Slide")->AddComponent<GLD::UI::ScrollToggleController>();
  // The fields are set after the component is added, which is early enough because the panel first
  // moves in the first frame.
  slide->toggle = toggle;
  slide->transformToMove = &frame;
  slide->speed = 5;
  auto x = [&] { return frame.localPosition().x; };

  // Each step moves the panel by the speed: 100 to 95 in the first frame, then 90 and 85 in the
  // next two.
  Frames(1);  // first run: the toggle is off, so the panel steps left at once
  EXPECT_FLOAT_EQ(x(), 95);
  Frames(2);
  EXPECT_FLOAT_EQ(x(), 85);
  toggle->SetIsOn(true);  // the other way, from here
  // No frame has run since the toggle changed: its listener takes the first step itself, from 85
  // to 90.
  EXPECT_FLOAT_EQ(x(), 90);
  Frames(2);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_FLOAT_EQ(frame.localPosition().y, 20);

  frame.SetLocalPosition({85, 20, 0});  // the scroll view pushes it back where this run began
  // If the run were still going, these three frames would bring the panel to 100 again.
  Frames(3);
  EXPECT_FLOAT_EQ(x(), 85) << "back at its start: the run ends";

  Object::Destroy(&slide->gameObject());
  Frames(1);
  // The toggle outlives the controller. A listener left on it would act on a destroyed component
  // and move the panel to 80.
  toggle->SetIsOn(false);
  Frames(3);
  EXPECT_FLOAT_EQ(x(), 85);
}

// ---- Sprite pixels

TEST_F(ShellHelpersTest, SpritePixelsMapToTheWorldAndReadSafely) {
  // 200 x 100 pixels over 2 x 1 world units give 100 pixels per unit. The pivot is the centre and
  // stands at (1, 1), so the sprite runs from (0, 0.5) to (2, 1.5).
  auto texture = std::make_shared<engine::Texture2D>(200, 100);
  texture->SetPixel(0, 3, Color(0.2f, 0.4f, 0.6f, 1));
  texture->SetPixel(199, 99, Color::red);
  Object* o = Object::Create("Erasable");
  engine::Transform::Of(*o).SetPosition({1, 1, 0});
  o->AddComponent<engine::SpriteRenderer>()->sprite =
      engine::Sprite::Create(texture, {0, 0, 200, 100}, {0.5f, 0.5f});  // 2 x 1 world units
  // Added after the sprite and the position are set, because it takes its sizes on creation.
  auto* pixels = o->AddComponent<ExtendedSpriteRenderer>();
  ASSERT_TRUE(pixels->inited);
  EXPECT_EQ(pixels->boxSize, Vector2(2, 1));
  EXPECT_EQ(pixels->textureSize, Vector2(200, 100));
  EXPECT_EQ(pixels->worldBotLeftPosition(), Vector2(0, 0.5f));
  EXPECT_EQ(pixels->worldTopRightPosition(), Vector2(2, 1.5f));

  // The hit is 1 unit right of the left edge and 0.5 above the bottom: 1 / 2 x 200 = 100 and 0.5 /
  // 1 x 100 = 50.
  EXPECT_EQ(pixels->GetTexturePosition({1, 1}), Vector2(100, 50));
  // The same hit for a grid of 20 x 10 instead of the texture's own size.
  EXPECT_EQ(pixels->GetTexturePosition({1, 1}, 20, 10), Vector2(10, 5));
  EXPECT_EQ(pixels->GetWorldPos(100, 50), Vector2(1, 1));
  // The free helpers give the same answers from the renderer alone, without the component.
  EXPECT_EQ(EraseExtensionMethods::GetTexturePosition(*o->GetComponent<engine::SpriteRenderer>(), {1, 1}),
            Vector2(100, 50));
  EXPECT_EQ(EraseExtensionMethods::GetWorldPos(*o->GetComponent<engine::SpriteRenderer>(), 100, 50), Vector2(1, 1));

  // Read back from the texture, so that the comparisons hold at whatever precision it stores.
  const Color at03 = texture->GetPixel(0, 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(pixels->GetPixel(-1, 0), Color::clear);
  EXPECT_EQ(pixels->GetPixel(200, 0), Color::clear);
  // (0.9, 3.7) becomes pixel (0, 3), where rounding would read (1, 4).
  EXPECT_EQ(pixels->GetPixel(Vector2(0.9f, 3.7f)), at03) << "truncated";
  EXPECT_EQ(pixels->GetPixel32(0, 3), at03);
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the conversion
  // and not by the range check after it.
  EXPECT_EQ(pixels->GetPixel32(Vector2(nan, 3)), Color::clear);
  EXPECT_EQ(pixels->GetPixelClamped(-5, 3), at03);
  // (500, 700) is pulled back to the last pixel, (199, 99), which was painted red for this.
  EXPECT_EQ(pixels->GetPixelClamped(500, 700), Color::red);

  EXPECT_EQ(EraseExtensionMethods::GetPixel(*texture, {-5, 3}), at03) << "clamped to the edge";
  // 3e9 is finite but larger than a 32-bit int can hold, so it gives clear like NaN and infinity,
  // while a plain -5 above is clamped to the edge.
  for (Vector2 bad : {Vector2(nan, 0), Vector2(0, std::numeric_limits<float>::infinity()), Vector2(3e9f, 0)})
    EXPECT_EQ(EraseExtensionMethods::GetPixel(*texture, bad), Color::clear);

  // Writing a pixel does not upload the texture. Whoever sets many of them applies once at the
  // end, and nothing shows on screen before that.
  const auto uploads = texture->updateCount();
  pixels->SetPixel(5, 5, Color::green);
  pixels->SetPixel(-1, 5, Color::green);  // outside: nothing
  EXPECT_EQ(texture->GetPixel(5, 5), Color::green);
  EXPECT_EQ(texture->updateCount(), uploads) << "the caller applies";

  // A sprite squashed to nothing: every hit maps to no number, and reads clear black.
  engine::Transform::Of(*o).SetLocalScale({0, 0, 1});
  // A second component on the same object, which measures the sprite as it is now; the first was
  // measured before the squash.
  auto* flat = o->AddComponent<ExtendedSpriteRenderer>();
  EXPECT_EQ(flat->boxSize, Vector2(0, 0));
  // The hit is on the sprite's own centre, so each axis is 0 divided by 0, which is NaN.
  EXPECT_EQ(flat->GetPixel(flat->GetTexturePosition({1, 1})), Color::clear);
}

// ---- Width copy, action on disable, tutorial swap, position per class, analytics trigger

TEST_F(ShellHelpersTest, WidthIsCopiedAndLoggedAtEachEnable) {
  Object* parent = Object::Create("Row");
  engine::RectFrame::Of(*parent).SetExtraSize({400, 50});
  Object* target = Object::Create("Target", parent);
  engine::RectFrame::Of(*target).SetExtraSize({250.5f, 40});
  Object* current = Object::Create("Current", parent);
  auto* element = current->AddComponent<engine::LayoutElement>();
  auto* setter = Object::Create("Setter")->AddComponent<DynamicElementWidthSetter>();
  setter->TargetTransform = &engine::RectFrame::Of(*target);
  setter->CurrentTransform = &engine::RectFrame::Of(*current);
  setter->layoutElement = element;
  // Dropped so that only the enables below count, which come once the transforms are set.
  log.Clear();
  setter->SetEnabled(false);
  setter->SetEnabled(true);
  EXPECT_EQ(element->preferredWidth, 250.5f);
  // Only the width is taken over: the y stays 0 although the target is 40 high.
  EXPECT_EQ(engine::RectFrame::Of(*current).offsetMax(), Vector2(250.5f, 0));
  // The width is written to the error log as the shortest form of the number, with no trailing
  // zeros.
  EXPECT_EQ(log.errors, std::vector<std::string>{"250.5"});
  // The new width alone changes nothing; it is read at the next enable.
  engine::RectFrame::Of(*target).SetExtraSize({300, 40});
  setter->SetEnabled(false);
  setter->SetEnabled(true);
  EXPECT_EQ(log.errors, (std::vector<std::string>{"250.5", "300"}));
}

TEST_F(ShellHelpersTest, ActionFiresOnDisableDeactivationAndDestroy) {
  Object* parent = Object::Create("Parent");
  auto* action = Object::Create("Watched", parent)->AddComponent<StageActionAfterDisable>();
  int fired = 0;
  action->Action.Add([&] { ++fired; });
  action->SetEnabled(false);
  EXPECT_EQ(fired, 1);
  action->SetEnabled(true);
  // Switching off the parent disables the child as well, though the child's own flags are
  // untouched.
  parent->SetActive(false);
  EXPECT_EQ(fired, 2);
  // Active again, so that the destroy has an enabled component to disable and the third call can
  // come.
  parent->SetActive(true);
  Object::Destroy(parent);
  Frames(1);
  EXPECT_EQ(fired, 3);
}

TEST_F(ShellHelpersTest, TutorialSwapShowsOneOfTheTwoAndSaysWhich) {
  Object* main = Object::Create("Main");
  Object* tutorial = Object::Create("Tutorial");
  auto* swapper = Object::Create("Swapper")->AddComponent<TutorialSwapper>();
  swapper->main = main;
  swapper->tutorial = tutorial;
  EXPECT_EQ(TutorialSwapper::Instance(), swapper);
  std::vector<bool> swaps;
  // The event is reached through the class, not through an instance. It carries true when the
  // tutorial is shown and false for the main part.
  TutorialSwapper::Swap().Add([&](bool shown) { swaps.push_back(shown); });
  swapper->TutorialActive();
  EXPECT_TRUE(tutorial->activeOwn());
  EXPECT_FALSE(main->activeOwn());
  swapper->MainActive();
  EXPECT_FALSE(tutorial->activeOwn());
  EXPECT_TRUE(main->activeOwn());
  EXPECT_EQ(swaps, (std::vector<bool>{true, false}));
}

TEST_F(ShellHelpersTest, PositionFollowsTheScreenClassEachFrame) {
  Device::SetScreenSize(1920, 1080);  // Iphone for the code's classifier
  Object* o = Object::Create("Element");
  // This offset must be in place before the first frame, where the component is seen to have kept
  // it as the default.
  engine::RectFrame::Of(*o).SetOffset({10, 20});
  auto* fix = o->AddComponent<FixElementPosition>();
  fix->isActiveIphone = true;
  fix->_iphonePosition = {1, 2};
  fix->isActiveIpad = false;  // switched off: the default stands on an Ipad screen
  fix->_ipadPosition = {3, 4};
  Frames(1);
  EXPECT_EQ(fix->_defaultPosition, Vector2(10, 20));
  EXPECT_EQ(engine::RectFrame::Of(*o).offset(), Vector2(1, 2));
  Device::SetScreenSize(1024, 768);
  Frames(1);
  // The class is now Ipad, whose position is switched off, so the element goes back to (10, 20).
  // It neither takes (3, 4) nor stays at the Iphone's (1, 2).
  EXPECT_EQ(engine::RectFrame::Of(*o).offset(), Vector2(10, 20));
}

TEST_F(ShellHelpersTest, AnalyticsTriggerSendsOnTrueOnlyAndWarnsWithoutASender) {
  Object* o = Object::Create("Trigger");
  auto* sender = o->AddComponent<StageDev::AnalyticsBridge::CustomAnalyticsSender>();
  sender->eventName = "toggle_on";
  // With no delay the event is sent within the call, so the test can count without running frames.
  sender->delay = 0;
  auto* trigger = o->AddComponent<GLD::Tools::CustomAnalyticsSendWithParams>();
  // Counts the log lines of every level that hold the event's name, which is how a sent event
  // shows here.
  auto sent = [&] {
    size_t n = 0;
    for (const std::string& line : log.all) n += line.find("toggle_on") != std::string::npos;
    return n;
  };
  // A sender sits on the same object but is not picked up by itself; the field must be set. Until
  // then the call only warns.
  trigger->SendAnalytics(true);  // no sender set yet
  EXPECT_EQ(sent(), 0u);
  EXPECT_TRUE(testsupport::LogCapture::Contains(log.warnings, "no CustomAnalyticsSender"));
  trigger->CustomAnalyticsSender = sender;
  trigger->SendAnalytics(false);
  EXPECT_EQ(sent(), 0u);
  trigger->SendAnalytics(true);
  EXPECT_EQ(sent(), 1u);
}

}  // namespace
