// The map scene over the app's own data: what its builder makes and keeps across a reload,
// the map template's hierarchy and rectangles, what a tap hits, and taps through the event
// system with their timing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MapSceneSupport.h"
#include "app/MapTemplate.h"
#include "map/CountryImage.h"
#include "map/MapGenerator.h"
#include "map/MapShapes.h"

namespace {

using namespace maptest;
using GLD::CountryDataHolderAndHandler;

std::vector<std::string> RootNames() {
  std::vector<std::string> names;
  for (Object* o : engine::SceneManager::GetRootObjects()) names.push_back(o->name());
  return names;
}

bool IsBelow(const Object* o, const Object* ancestor) {
  for (const Object* p = o->parent(); p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

TEST_F(MapSceneTest, TheBuilderMakesTheMapTheCameraAndTheBarOnceAndBindsTheCamera) {
  StartMap();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 2);
  // The scene's own roots, with the app's parts between the canvas and the event system;
  // the StaticObjectController's object survives scene loads.
  const std::vector<std::string> roots = RootNames();
  ASSERT_GE(roots.size(), 4u);
  EXPECT_EQ(roots[0], "MapGenerator");
  EXPECT_EQ(roots[1], "Canvas");
  EXPECT_EQ(roots[roots.size() - 2], "EventSystem");
  EXPECT_EQ(roots.back(), "MapSceneBinder");
  ASSERT_NE(Object::Find("StaticObjectController"), nullptr);
  EXPECT_TRUE(Object::Find("StaticObjectController")->SurvivesSceneLoads());
  Object* map = Object::Find("Map(Clone)");
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->SurvivesSceneLoads());
  EXPECT_TRUE(MapGenerator::inited());
  EXPECT_TRUE(StaticObjectController::inited());
  engine::Camera* cam = camera();
  EXPECT_TRUE(cam->orthographic);
  EXPECT_EQ(cam->orthographicSize, controller()->MaxZoom);
  EXPECT_EQ(cam->transform().position(), Vector3(0, 0, 0));
  EXPECT_TRUE(cam->gameObject().SurvivesSceneLoads());
  EXPECT_EQ(controller()->mainCamera.get(), cam);
  EXPECT_NE(Object::Find("SchemeBar"), nullptr);
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();

  engine::SceneManager::LoadScene(2);
  Step(2);
  EXPECT_EQ(Object::FindAll<Controllers::CameraController>().size(), 1u);
  // One map camera; the share camera (off until a share) is the scene's other one.
  size_t mapCameras = 0;
  for (engine::Camera* c : Object::FindAll<engine::Camera>())
    if (c->gameObject().SurvivesSceneLoads()) ++mapCameras;
  EXPECT_EQ(mapCameras, 1u);
  EXPECT_EQ(Object::Find("Map(Clone)"), map);
  EXPECT_EQ(camera(), cam);
  EXPECT_EQ(controller()->mainCamera.get(), cam);
  // The new scene's controller stood down: its object is inactive.
  bool standing = false;
  for (Object* o : engine::SceneManager::GetRootObjects())
    if (o->name() == "StaticObjectController") standing = o->activeOwn();
  EXPECT_FALSE(standing);
  EXPECT_NE(Object::Find("SchemeBar"), nullptr);
}

TEST_F(MapSceneTest, EveryCountryHangsUnderTheCamerasElementAtScaleOneWithItsBoxAsRectangle) {
  StartMap();
  auto shapes = GLD::MapShapes::Load();
  ASSERT_NE(shapes, nullptr);
  Object* element = &controller()->gameObject();
  GLD::DataBase* store = GLD::DataBase::Instance();
  ASSERT_EQ(Object::FindAll<CountryDataHolderAndHandler>().size(), store->Data.size());
  int lastOrdinary = -1, firstLast = 1 << 30;
  for (const auto& entry : store->Data) {
    CountryDataHolderAndHandler* c = country(entry.key);
    ASSERT_NE(c, nullptr) << entry.key;
    EXPECT_EQ(c->_Data.get(), entry.data.get()) << entry.key;  // the store's own record
    EXPECT_TRUE(IsBelow(&c->gameObject(), element)) << entry.key;
    const GLD::CountryShape* s = shapes->Find(entry.key);
    const engine::RectFrame& rt = *c->Transform;
    EXPECT_EQ(rt.pivot(), Vector2(0, 1));
    EXPECT_EQ(rt.lossyScale(), Vector3(1, 1, 1));
    const auto corners = rt.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    EXPECT_NEAR(corners[0].x, s->box.xMin(), 1e-3) << entry.key;
    EXPECT_NEAR(corners[0].y, s->box.yMin(), 1e-3) << entry.key;
    EXPECT_NEAR(corners[2].x, s->box.xMax(), 1e-3) << entry.key;
    EXPECT_NEAR(corners[2].y, s->box.yMax(), 1e-3) << entry.key;
    const int index = c->gameObject().SiblingIndex();
    if (s->drawLast)
      firstLast = std::min(firstLast, index);
    else
      lastOrdinary = std::max(lastOrdinary, index);
  }
  EXPECT_LT(lastOrdinary, firstLast);  // micro-states and enclaves are drawn last
  // French Guiana is drawn with France, outside its rectangle.
  auto* fr = dynamic_cast<GLD::CountryImage*>(country("FR")->image);
  ASSERT_NE(fr, nullptr);
  ASSERT_NE(fr->decor, nullptr);
  EXPECT_FALSE(fr->DrawsInsideRect());
  EXPECT_FALSE(country("FR")->Transform->ContainsWorldPoint(Places::FrenchGuiana));
}

TEST_F(MapSceneTest, ATapHitsTheShapeUnderItTopMostFirstAndDecorNever) {
  StartMap();
  const struct {
    const char* place;
    Vector2 at;
    const char* hit;
  } cases[] = {
      {"France", Places::France, "FR"},
      {"Lesotho, a hole in South Africa", Places::Lesotho, "LS"},
      {"San Marino, drawn over Italy", Places::SanMarino, "SM"},
      {"a bay inside France's box", Places::BayOfBiscay, "Background"},
      {"French Guiana, France's decor", Places::FrenchGuiana, "Background"},
      {"open sea", Places::OpenSea, "Background"},
  };
  for (const auto& c : cases) EXPECT_EQ(HitAt(c.at), c.hit) << c.place;
  // Chukotka lies past the 180th meridian, at the right edge of the whole-world view.
  camera()->transform().SetPosition({300, 0, 0});
  EXPECT_EQ(HitAt(Places::Chukotka), "RU");
}

// ---- Taps through the event system -------------------------------------------------
class MapTapTest : public MapSceneTest {
 protected:
  void SetUp() override {
    MapSceneTest::SetUp();
    StartMap();
    CountryDataHolderAndHandler::MoveToCountry().Add(std::function<void(engine::RectFrame&)>(
        [this](engine::RectFrame& rt) { signals.push_back("move " + rt.gameObject().name()); }));
    CountryDataHolderAndHandler::CountryToShow().Add(
        std::function<void(const std::string&)>([this](const std::string& key) { signals.push_back("show " + key); }));
    MoveTo(Screen(Places::France));  // the pointer enters the map
  }
  // Presses at `from`, holds for `held` seconds of game time (moving to `to` meanwhile,
  // in 1/60 s frames, the last frame shortened), releases at `to`.
  void Gesture(Vector2 from, Vector2 to, double held) {
    engine::Input::InjectPress(from);
    Step();
    double left = held;
    int frames = 0;
    const int total = std::max(1, static_cast<int>(std::ceil(held * 60 - 1e-9)));
    while (left > 1e-12) {
      const double dt = std::min(left, 1.0 / 60);
      left -= dt;
      ++frames;
      const Vector2 p = from + (to - from) * (static_cast<float>(frames) / static_cast<float>(total));
      engine::Input::InjectMouseMove(p);
      if (left <= 1e-12) engine::Input::InjectMouseButton(0, false);
      engine::World::Step(dt);
    }
  }
  std::vector<std::string> signals;
};

TEST_F(MapTapTest, APressShorterThanATenthOfASecondFliesAndAnnouncesTheCountry) {
  const struct {
    double held;
    bool flies;
  } cases[] = {{0.09, true}, {0.1, false}, {0.5, false}};
  for (const auto& c : cases) {
    signals.clear();
    Gesture(Screen(Places::France), Screen(Places::France), c.held);
    if (c.flies)
      EXPECT_EQ(signals, (std::vector<std::string>{"move FR", "show FR"})) << c.held;
    else
      EXPECT_TRUE(signals.empty()) << c.held;
    Step(100);  // any flight ends
  }
}

TEST_F(MapTapTest, AFlickReleasedOnTheSameCountryFliesAndAReleaseElsewhereDoesNot) {
  // A quick flick of 7 pixels inside France: the camera starts its drag too, but the
  // release is over the pressed image within 0.1 s.
  const Vector2 f = Screen(Places::France);
  Gesture(f, f + Vector2(6, 4), 0.05);
  EXPECT_EQ(signals, (std::vector<std::string>{"move FR", "show FR"}));
  Step(100);
  signals.clear();
  // Pressed on France, released on Spain: no click at all.
  Gesture(Screen(Places::France), Screen(Places::Spain), 0.05);
  EXPECT_TRUE(signals.empty());
}

TEST_F(MapTapTest, ATapInFlightStartsTheFlightAgain) {
  const Vector2 f = Screen(Places::France);
  Gesture(f, f, 0.05);
  Step(30);
  ASSERT_TRUE(controller()->AnimationBlock);
  signals.clear();
  const Vector2 s = Screen(Places::Spain);
  MoveTo(s);
  Gesture(s, s, 0.05);
  EXPECT_EQ(signals, (std::vector<std::string>{"move ES", "show ES"}));
  Step(85);
  EXPECT_TRUE(controller()->AnimationBlock);  // the restart runs its whole 1.5 s
  Step(10);
  EXPECT_FALSE(controller()->AnimationBlock);
}

}  // namespace
