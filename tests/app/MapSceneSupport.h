// Helpers for tests of the map scene: the app's own assets and scenes over a scratch data
// folder, a headless host (fixed 1/60 s step, 1280 x 720 unless set), frames until the
// map is on screen, screen points of map points through the camera, and scripted
// pointer gestures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/MapScene.h"
#include "app/Scenes.h"
#include "engine/ui/Camera.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/scene/World.h"
#include "map/CameraController.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/CountryMarker.h"
#include "map/DataBase.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/OffersService.h"
#include "ads/BlockManager.h"
#include "ads/InterstitialData.h"
#include "ads/Mark.h"
#include "support/ScratchDir.h"

namespace maptest {

using engine::Object;
using engine::Vector2;
using engine::Vector3;

// Map points (map units, y up) of places the tests tap, worked out from the projection of
// tools/README.md.
struct Places {
  static constexpr Vector2 France{8.89f, 96.37f};        // 2.5 E, 46.5 N
  static constexpr Vector2 Spain{-13.0f, 71.0f};         // 3.6 W, 40.4 N
  static constexpr Vector2 Lesotho{100.27f, -190.35f};   // 28.2 E, 29.6 S
  static constexpr Vector2 SanMarino{44.27f, 85.09f};    // 12.45 E, 43.94 N
  static constexpr Vector2 FrenchGuiana{-188.44f, -67.75f};
  static constexpr Vector2 BayOfBiscay{-10.67f, 91.93f}; // in France's box, at sea
  static constexpr Vector2 OpenSea{-106.67f, 27.96f};    // the Atlantic
  static constexpr Vector2 Chukotka{657.78f, 198.3f};    // 175 W, 66.5 N: past 180 degrees
};

// The map camera (in "Static Objects"), or none.
inline engine::Camera* MapCamera() {
  Object* statics = Object::Find("Static Objects");
  return statics ? statics->GetComponentInChildren<engine::Camera>() : nullptr;
}

class MapSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    Roots();
    OpenHost();
  }
  void TearDown() override {
    engine::Host::Close();
    testsupport::EngineTest::TearDown();
  }

  void Roots() {
    engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
    engine::StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
    engine::DataFolder::SetRoot(dir / "data");
    engine::Prefs::Open(dir / "prefs.sqlite");
    offers.Use();
    log.Attach();
  }
  void OpenHost() {
    engine::HostOptions o;
    o.width = width;
    o.height = height;
    ASSERT_TRUE(engine::Host::Open(o));
  }

  // The app's build order from the data scene on, run until the map has been drawn.
  void StartMap() {
    app::RegisterScenes();
    engine::SceneManager::LoadScene(1);
    for (int i = 0; i < 20 && engine::SceneManager::GetActiveScene().name != app::kMapSceneName; ++i) Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, app::kMapSceneName);
    Step(2);
    ASSERT_NE(camera(), nullptr);
    ASSERT_NE(controller(), nullptr);
  }

  // Quits as the app does (the store writes), then starts again over the same files.
  void Restart() {
    engine::World::Quit();
    engine::Host::Close();
    engine::Prefs::Close();
    engine::World::Reset();
    Roots();
    OpenHost();
    StartMap();
  }

  // For runs about something else: the placements ask for no interstitial window, and a
  // placement's input block (which comes whatever the switch) is lifted.
  static void QuietInterstitials() {
    namespace IM = GameDev::InterstitialManager;
    if (auto keys = engine::Resources::LoadData<IM::MarkData>(IM::Mark::kMarkDataPath))
      for (IM::InterstitialKey& key : keys->InterstitialKeys) key.isShowing = false;
    IM::BlockManager::ActivateBlock(false);
  }

  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Host::Frame();
  }

  static engine::Camera* camera() { return MapCamera(); }
  static Controllers::CameraController* controller() {
    return Object::FindFirst<Controllers::CameraController>();
  }
  static GLD::CountryDataHolderAndHandler* country(const std::string& key) {
    for (auto* c : Object::FindAll<GLD::CountryDataHolderAndHandler>())
      if (c->_Data && c->_Data->key == key) return c;
    return nullptr;
  }
  // The screen point (pixels, y up) of a map point, through the map camera.
  static Vector2 Screen(Vector2 map) { return Vector2(camera()->WorldToScreenPoint({map.x, map.y, 10})); }
  static Vector2 CameraXY() { return Vector2(camera()->transform().position()); }
  static float Size() { return camera()->orthographicSize; }

  // What the pointer hits first at a map point: the country key (of a country image or of
  // a micro-state's marker), "Background", or the object's name.
  static std::string HitAt(Vector2 map) { return HitAtScreen(Screen(map)); }
  static std::string HitAtScreen(Vector2 screen) {
    auto hits = engine::EventSystem::RaycastScreenPoint(screen);
    if (hits.empty()) return "";
    Object* o = hits.front().gameObject;
    if (auto* c = o->GetComponent<GLD::CountryDataHolderAndHandler>()) return c->_Data->key;
    if (auto* m = o->GetComponent<GLD::CountryMarker>(); m && m->country) return m->country->_Data->key;
    return o->name();
  }

  // ---- Gestures (mouse), one frame each step
  static void MoveTo(Vector2 p) {
    engine::Input::InjectMouseMove(p);
    Step();
  }
  static void Press(Vector2 p) {
    engine::Input::InjectPress(p);
    Step();
  }
  static void Release(Vector2 p) {
    engine::Input::InjectRelease(p);
    Step();
  }

  int width = 1280, height = 720;
  testsupport::ScratchDir dir;
  testsupport::LogCapture log;
  testsupport::OffersService offers;  // the interstitial scheduler's configuration
};

}  // namespace maptest
