// The map camera in the map scene: wheel and pinch zoom, the pan's direction and rate,
// where it does not move, the border rule, and the fly-to (its end point, restart and
// time scale 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MapSceneSupport.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiRecorder.h"
#include "map/MapShapes.h"

namespace {

using namespace maptest;

class CameraTest : public MapSceneTest {
 protected:
  void SetUp() override {
    MapSceneTest::SetUp();
    StartMap();
    cam = camera();
    ctl = controller();
    centre = {static_cast<float>(width) / 2, static_cast<float>(height) / 2};
    MoveTo(centre);  // the pointer enters the map
    ASSERT_TRUE(ctl->IsCnavasActive);
  }
  // A rectangle under the map's background, hung from its top-left corner at `topLeft`.
  engine::RectFrame& CountryLikeRect(Vector2 topLeft, Vector2 size) {
    Object* o = Object::Create("Probe", &ctl->gameObject());
    engine::RectFrame& rt = engine::RectFrame::Of(*o);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0, 1});
    rt.SetExtraSize(size);
    rt.SetOffset(topLeft);
    return rt;
  }
  engine::Camera* cam = nullptr;
  Controllers::CameraController* ctl = nullptr;
  Vector2 centre;
};

TEST_F(CameraTest, AWheelTurnOfATenthTakesPointFourOffTheSizeAndThirtySixNotchesReachTheClosestZoom) {
  ASSERT_FLOAT_EQ(engine::Input::scrollWheelAxisPerNotch(), 2.5f);
  engine::Input::InjectWheel(0.1f / 2.5f);  // the axis reads +0.1
  Step();
  EXPECT_NEAR(ctl->delta, 0.4f, 1e-5);
  EXPECT_NEAR(Size(), 370 - 0.4f, 1e-4);
  EXPECT_TRUE(ctl->isZooming);
  Step(3);  // no more turning: the size stays
  EXPECT_NEAR(Size(), 370 - 0.4f, 1e-4);
  for (int i = 0; i < 32; ++i) {
    engine::Input::InjectWheel(1);
    Step();
  }
  EXPECT_NEAR(Size(), 370 - 0.4f - 320, 1e-3);
  for (int i = 0; i < 3; ++i) {
    engine::Input::InjectWheel(1);
    Step();
  }
  EXPECT_NEAR(Size(), 370 - 0.4f - 350, 1e-3);
  EXPECT_GT(Size(), ctl->MinZoom);
  engine::Input::InjectWheel(1);
  Step();
  EXPECT_EQ(Size(), ctl->MinZoom);
  engine::Input::InjectWheel(-100);  // far out: clamped too
  Step();
  EXPECT_EQ(Size(), ctl->MaxZoom);
}

TEST_F(CameraTest, APinchZoomsFromItsStartDistanceSoHeldFingersKeepZooming) {
  ctl->MinZoom = 40;  // the controller's own closest zoom, which the pinch's rate depends on
  const float diagonal = std::sqrt(static_cast<float>(width * width + height * height));
  auto fingers = [&](float apart, engine::TouchPhase phase) {
    engine::Input::InjectTouch(0, phase, centre - Vector2(apart / 2, 0));
    engine::Input::InjectTouch(1, phase, centre + Vector2(apart / 2, 0));
  };
  fingers(100, engine::TouchPhase::Began);
  Step();
  EXPECT_TRUE(ctl->StartZoom);
  EXPECT_NEAR(ctl->StartDelta, 100, 1e-3);
  EXPECT_EQ(Size(), 370);
  // A tenth of the diagonal wider: 33 per frame, again while the fingers stand still.
  fingers(100 + diagonal * 0.1f, engine::TouchPhase::Moved);
  Step();
  EXPECT_NEAR(ctl->delta, 33, 1e-2);
  EXPECT_NEAR(Size(), 337, 1e-2);
  fingers(100 + diagonal * 0.1f, engine::TouchPhase::Stationary);
  Step();
  EXPECT_NEAR(Size(), 304, 1e-2);
  // One whole diagonal wider: 330 at once, clamped to the closest zoom in that frame.
  fingers(100 + diagonal, engine::TouchPhase::Moved);
  Step();
  EXPECT_NEAR(ctl->delta, 330, 1e-2);
  EXPECT_EQ(Size(), ctl->MinZoom);
}

TEST_F(CameraTest, ADragRightAndUpMovesTheCameraLeftAndDownAtOneRateAndStopsInTheFirstStillFrame) {
  // The same five frames of dragging, slow and fast: the camera goes the same way.
  std::vector<Vector2> moved;
  for (float pixelsPerFrame : {6.0f, 60.0f}) {
    cam->transform().SetPosition({0, 0, 0});
    Press(centre);
    const Vector2 start = CameraXY();
    Vector2 p = centre;
    for (int i = 0; i < 5; ++i) {
      p += Vector2(pixelsPerFrame, pixelsPerFrame) * 0.7071f;
      MoveTo(p);
    }
    const Vector2 after = CameraXY();
    moved.push_back(after - start);
    Step();  // the pointer stands still: no new direction, no motion
    EXPECT_EQ(CameraXY(), after) << pixelsPerFrame;
    Step(3);
    EXPECT_EQ(CameraXY(), after) << pixelsPerFrame;
    Release(p);
    MoveTo(centre);
  }
  EXPECT_LT(moved[0].x, -1);
  EXPECT_LT(moved[0].y, -1);
  EXPECT_NEAR(moved[0].x, moved[1].x, 1e-3);
  EXPECT_NEAR(moved[0].y, moved[1].y, 1e-3);
}

// An immediate-mode window over the map: a press on it is the window's, a press on the
// map stays the map's while it is dragged over the window.
TEST_F(CameraTest, ADragBegunOnTheMapPansOnOverAGuiWindowAndOneBegunOnTheWindowDoesNot) {
  struct Window : engine::Component {
    void OnGuiPass() override { engine::GUI::Window(7, engine::Rect(700, 100, 400, 300), [](int) {}, "Tools"); }
  };
  engine::GuiRecorder rec{{1280, 720}};
  engine::Gui::Install(rec);
  Object::Create("Tools")->AddComponent<Window>();
  Step();
  const Vector2 onWindow{900, 450};  // GUI y 270: inside the window

  // From the map into the window: the camera keeps moving with the pointer.
  Press({300, 200});
  Vector2 p{300, 200};
  Vector2 last = CameraXY();
  for (int i = 0; i < 6; ++i) {
    p += (onWindow - Vector2(300, 200)) / 6;
    MoveTo(p);
    EXPECT_NE(CameraXY(), last) << "frame " << i << " of the drag, at " << p.x << ", " << p.y;
    last = CameraXY();
  }
  Release(p);
  Step(10);

  // From the window onto the map: the map sees no press.
  const Vector2 before = CameraXY();
  Press(onWindow);
  for (int i = 1; i <= 6; ++i) MoveTo(onWindow + (Vector2(300, 200) - onWindow) * (i / 6.0f));
  Release({300, 200});
  EXPECT_EQ(CameraXY(), before);
  EXPECT_FALSE(ctl->isDragging);
  engine::Gui::Uninstall();
}

TEST_F(CameraTest, TheCameraStaysPutOffTheMapOverTheSchemeBarAndInFlight) {
  // The pointer leaves the window during a drag, and is dragged on outside it.
  Press(centre);
  engine::Input::InjectMouseLeave();
  Step();
  EXPECT_FALSE(ctl->IsCnavasActive);
  const Vector2 before = CameraXY();
  engine::Input::InjectWheel(3);
  Step();
  for (int i = 1; i <= 5; ++i) MoveTo({-20.0f * i, -10.0f * i});
  EXPECT_EQ(CameraXY(), before);
  EXPECT_EQ(Size(), 370);
  Release({-100, -50});

  // A drag and a wheel turn over the scheme bar (bottom right; screen points are y up).
  const Vector2 bar{static_cast<float>(width) - 30, 30};
  MoveTo(bar);
  EXPECT_FALSE(ctl->IsCnavasActive);
  Press(bar);
  MoveTo(bar + Vector2(-100, 100));  // dragging off the bar onto the map: the press began off the map
  engine::Input::InjectWheel(2);
  Step(3);
  EXPECT_EQ(CameraXY(), before);
  Release(bar + Vector2(-100, 100));

  // In flight: presses, drags and wheel turns change nothing; the flight ends on its target.
  MoveTo(centre);
  engine::RectFrame& r = CountryLikeRect({100, 50}, {20, 10});
  ctl->MoveToTranform(r);
  Press(centre);
  for (int i = 1; i <= 5; ++i) MoveTo(centre + Vector2(20.0f * i, 0));
  engine::Input::InjectWheel(5);
  Step(100);
  EXPECT_FALSE(ctl->isDragging);
  EXPECT_FALSE(ctl->AnimationBlock);
  // A country 20 x 10 wants a size of 11 / aspect, below the closest zoom: it ends there,
  // half that size below the country's centre (110, 45).
  EXPECT_EQ(Size(), ctl->MinZoom);
  EXPECT_NEAR(CameraXY().x, 110, 1e-2);
  EXPECT_NEAR(CameraXY().y, 45 - ctl->MinZoom * 0.5f, 1e-2);
}

TEST_F(CameraTest, TheBorderRuleKeepsTheViewInTheWalkableBandLowerAndLeftBoundsWinning) {
  // The walkable rectangle is the map's frame: 1280 x 651.58 about the origin, so the band
  // is +-768 across and +-390.95 up and down (x 1.2).
  const float top = 651.58f * 0.5f * 1.2f, side = 1280 * 0.5f * 1.2f;
  const struct {
    float aspect, size;
    Vector2 p, expected;
  } cases[] = {
      {16.0f / 9, 100, {0, 0}, {0, 0}},
      {16.0f / 9, 100, {0, 350}, {0, top - 100}},
      {16.0f / 9, 100, {0, -350}, {0, -top + 100}},
      {16.0f / 9, 100, {700, 0}, {side - 177.7778f, 0}},
      {16.0f / 9, 100, {-700, 0}, {-side + 177.7778f, 0}},
      {16.0f / 9, 100, {700, 350}, {side - 177.7778f, top - 100}},
      {16.0f / 9, 400, {0, 0}, {0, -top + 400}},  // taller than the band: the lower bound
      {4, 200, {0, 0}, {-side + 800, 0}},         // wider than the band: the left bound
  };
  for (const auto& c : cases) {
    cam->SetAspect(c.aspect);
    cam->orthographicSize = c.size;
    const Vector2 got = ctl->ClampToBorder(c.p);
    EXPECT_NEAR(got.x, c.expected.x, 2e-3) << c.aspect << " " << c.size << " " << c.p.x << "," << c.p.y;
    EXPECT_NEAR(got.y, c.expected.y, 2e-3) << c.aspect << " " << c.size << " " << c.p.x << "," << c.p.y;
  }
}

TEST_F(CameraTest, TheWorldPointUnderAScreenPointIsTheRaysXYEvenFromTheCamerasOwnPlane) {
  cam->transform().SetPosition({50, -20, 0});
  const Vector2 middle = ctl->GetWorldPoint(centre);
  EXPECT_NEAR(middle.x, 50, 1e-3);
  EXPECT_NEAR(middle.y, -20, 1e-3);
  const Vector3 w = cam->ScreenToWorldPoint({100, 600, 10});
  const Vector2 corner = ctl->GetWorldPoint({100, 600});
  EXPECT_NEAR(corner.x, w.x, 1e-3);
  EXPECT_NEAR(corner.y, w.y, 1e-3);
}

// ---- Fly-to ------------------------------------------------------------------------
TEST_F(CameraTest, AFlyToASmallCountryEndsAtTheClosestZoomWithItAtThreeQuartersOfTheView) {
  // 20 x 10 at aspect 2: w = 11, the size target 5.5 becomes 40 (the controller's own
  // closest zoom; the map scene sets a closer one), and the target point is half of that
  // size, 20, below the centre (110, 45).
  ctl->MinZoom = 40;
  cam->SetAspect(2);
  engine::RectFrame& r = CountryLikeRect({100, 50}, {20, 10});
  ctl->MoveToTranform(r);
  EXPECT_TRUE(ctl->AnimationBlock);
  Step(85);
  EXPECT_TRUE(ctl->AnimationBlock);
  Step(10);
  EXPECT_FALSE(ctl->AnimationBlock);
  EXPECT_EQ(Size(), 40);
  EXPECT_NEAR(CameraXY().x, 110, 1e-2);
  EXPECT_NEAR(CameraXY().y, 45 - 20, 1e-2);
}

TEST_F(CameraTest, FranceEndsCentredAcrossAtThreeQuartersHeightWithoutAFinalJump) {
  auto* fr = country("FR");
  ASSERT_NE(fr, nullptr);
  const engine::Rect box = GLD::MapShapes::Load()->Find("FR")->box;
  fr->MoveCamera();
  std::vector<float> steps;
  Vector2 last = CameraXY();
  for (int i = 0; i < 95; ++i) {
    Step();
    steps.push_back((CameraXY() - last).magnitude());
    last = CameraXY();
  }
  EXPECT_FALSE(ctl->AnimationBlock);
  const float wanted = std::max(box.width, box.height) * 0.5f * 1.1f / cam->aspect();
  EXPECT_NEAR(Size(), std::clamp(wanted, ctl->MinZoom, ctl->MaxZoom), 1e-3);
  EXPECT_NEAR(CameraXY().x, box.center().x, 0.05);
  EXPECT_NEAR(CameraXY().y + Size() * 0.5f, box.center().y, 0.05);  // three quarters up the view
  // Each step a share of what is left: the last steps of the flight are tiny.
  for (size_t i = 80; i < 89; ++i) EXPECT_LT(steps[i], 0.05f) << i;
  for (size_t i = 60; i < 89; ++i) EXPECT_LE(steps[i + 1], steps[i] + 1e-4f) << i;
}

TEST_F(CameraTest, ASecondFlyToStopsTheFirstAndRunsItsWholeTime) {
  ctl->MinZoom = 40;  // the controller's own closest zoom
  engine::RectFrame& a = CountryLikeRect({100, 50}, {20, 10});
  engine::RectFrame& b = CountryLikeRect({-300, 150}, {60, 40});
  ctl->MoveToTranform(a);
  Step(40);
  ctl->MoveToTranform(b);
  Step(85);
  EXPECT_TRUE(ctl->AnimationBlock);
  Step(10);
  EXPECT_FALSE(ctl->AnimationBlock);
  // b: w = 33, so the size target 33 / aspect is below 40; the target lies 20 below (-270, 130).
  EXPECT_EQ(Size(), 40);
  EXPECT_NEAR(CameraXY().x, -270, 1e-2);
  EXPECT_NEAR(CameraXY().y, 110, 1e-2);
}

TEST_F(CameraTest, AFlyToHoldsAtTimeScaleZero) {
  ctl->MinZoom = 40;  // the controller's own closest zoom
  engine::RectFrame& r = CountryLikeRect({100, 50}, {20, 10});
  engine::Time::SetTimeScale(0);
  ctl->MoveToTranform(r);
  Step(60);
  EXPECT_TRUE(ctl->AnimationBlock);
  EXPECT_EQ(Size(), 370);
  EXPECT_EQ(CameraXY(), Vector2(0, 0));
  engine::Time::SetTimeScale(1);
  Step(30);
  EXPECT_TRUE(ctl->AnimationBlock);
  EXPECT_LT(Size(), 370);
  // Stopped again half-way: it holds where it is.
  engine::Time::SetTimeScale(0);
  const Vector2 held = CameraXY();
  const float size = Size();
  Step(30);
  EXPECT_EQ(CameraXY(), held);
  EXPECT_EQ(Size(), size);
  engine::Time::SetTimeScale(1);
  Step(70);
  EXPECT_FALSE(ctl->AnimationBlock);
  EXPECT_EQ(Size(), 40);
}

}  // namespace
