// The immediate-mode GUI over the map, run as the app binary runs an --input script (the
// host's services: Dear ImGui on the headless picture, the script replayed into the input
// and the GUI): a tap on the log console or on the start-up debug menu does the GUI's
// thing once and reaches nothing of the scene beneath (no panel, no search bar, no
// overview, no window, no camera flight).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "core/CustomResourcesManager.h"
#include "core/QBLoggerConsole.h"
#include "analytics/EventManager.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/gui/Gui.h"
#include "engine/host/Host.h"
#include "engine/host/HostServices.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/time/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/EventSystem.h"
#include "events/Ad.h"
#include "map/CountryDataHolderAndHandler.h"
#include "support/ConsentGiven.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"
#include "support/ShippedAssets.h"

namespace {

using engine::Object;
using engine::Vector2;
using Console = QBLogging::QBLoggerConsole;
using CRM = CustomCode::CustomResourcesManager;

// Everything of the scene a tap could change: each object (inactive ones too) with its
// activity and its rectangle's anchors and offset, and the map camera.
std::string SceneState() {
  std::ostringstream out;
  std::function<void(const Object&, const std::string&)> walk = [&](const Object& o, const std::string& path) {
    const std::string here = path + "/" + o.name();
    out << here << (o.activeInTree() ? " on" : " off");
    if (const auto* r = engine::RectFrame::Find(o))
      out << " " << r->anchorMin().x << "," << r->anchorMin().y << "," << r->anchorMax().x << ","
          << r->anchorMax().y << " " << r->offset().x << "," << r->offset().y;
    out << "\n";
    for (size_t i = 0; i < o.ChildCount(); ++i) walk(*o.GetChild(i), here);
  };
  for (Object* root : engine::SceneManager::GetRootObjects()) walk(*root, "");
  for (Object* statics = Object::Find("Static Objects"); statics;) {
    if (auto* cam = statics->GetComponentInChildren<engine::Camera>()) {
      const auto p = cam->transform().position();
      out << "camera " << p.x << "," << p.y << " size " << cam->orthographicSize << "\n";
    }
    break;
  }
  return out.str();
}

// The first thing the event system hits at a screenshot point (y down), by name.
std::string FirstHit(Vector2 shot) {
  const auto hits =
      engine::EventSystem::RaycastScreenPoint({shot.x, static_cast<float>(engine::Screen::height()) - shot.y});
  if (hits.empty()) return "";
  Object* o = hits.front().gameObject;
  if (auto* c = o->GetComponent<GLD::CountryDataHolderAndHandler>()) return "country " + c->_Data->key;
  return o->name();
}

class GuiOverMapRunTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    engine::HostServices::Uninstall();
    engine::Host::Close();
    EngineTest::TearDown();
  }
  void Start(const std::string& assets, const std::string& script, int width, int height) {
    testsupport::AnswerConsentAtOnce();
    engine::Device::SetScreenSize(width, height);
    engine::DataFolder::SetRoot(dir / "data");
    engine::Resources::SetRoot(assets + "/Resources");
    engine::StreamingAssets::SetRoot(assets + "/StreamingAssets");
    engine::Prefs::Open(dir / "prefs.sqlite");
    engine::HostOptions o;
    o.width = width;
    o.height = height;
    ASSERT_TRUE(engine::Host::Open(o));
    ASSERT_EQ(engine::HostServices::Install(script), "");
    app::RegisterScenes();
    engine::SceneManager::LoadScene(0);
  }
  static void RunTo(long frame) {
    while (engine::Time::frameCount() < frame) engine::Host::Frame();
  }
  std::string WriteScript(const std::string& text) {
    const std::string path = dir / "script.txt";
    std::ofstream(path) << text;
    return path;
  }
  // A copy of the shipped assets with the start-up debug menu switched on.
  std::string AssetsWithTheDebugMenu() {
    return testsupport::CopyAssetsWith(dir, "\"custom_code_debug\": false", "\"custom_code_debug\": \"True\"");
  }

  testsupport::ScratchDir dir;
};

TEST_F(GuiOverMapRunTest, TheConsoleOverTheMapTakesItsOwnTapsOnly) {
  Start(GL_ASSETS_DIR, std::string(GL_ASSETS_DIR) + "/../examples/console-over-map.txt", 1080, 1920);
  RunTo(39);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  Console* console = Console::Instance();
  ASSERT_NE(console, nullptr);
  ASSERT_TRUE(console->password) << "six taps on the hot spot show the password field";
  // What lies under the script's taps when no GUI is there: the taps would reach it.
  EXPECT_NE(FirstHit({84, 67}), "");    // the password field's place
  EXPECT_NE(FirstHit({900, 40}), "");   // the title bar's
  EXPECT_NE(FirstHit({100, 110}), "");  // a log row's
  EXPECT_EQ(FirstHit({521, 699}), "country FR");
  EXPECT_NE(FirstHit({945, 1740}), "");  // the Close button's
  const std::string before = SceneState();

  RunTo(46);  // the field tapped, the password typed
  EXPECT_TRUE(console->visible);
  RunTo(61);  // the title bar, a row, the window's middle, Collapse
  EXPECT_TRUE(console->visible);
  EXPECT_TRUE(console->isCollapsed) << "one tap on Collapse turns it on once";
  RunTo(70);  // Close
  EXPECT_FALSE(console->visible);
  EXPECT_FALSE(engine::Prefs::HasKey("QBLogger")) << "Close deletes the unlock";
  EXPECT_EQ(SceneState(), before) << "nothing beneath the console changed";
}

TEST_F(GuiOverMapRunTest, TheStartUpDebugMenuOverTheMapTakesItsOwnTapsOnly) {
  // The menu's box (over Asia), its "EventTally" button (over Norway), then the plug-in
  // page's Exit.
  Start(AssetsWithTheDebugMenu(), WriteScript("40 tap 900 300\n50 tap 700 150\n60 tap 1172 405\n"), 1280, 720);
  RunTo(39);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  CRM* menu = CRM::Instance();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->debugMenu);
  EXPECT_EQ(FirstHit({900, 300}).rfind("country ", 0), 0u) << FirstHit({900, 300});
  EXPECT_EQ(FirstHit({700, 150}), "country NO");
  const std::string before = SceneState();

  RunTo(45);
  EXPECT_EQ(menu->debugMenuState, CRM::DebugMenuState::Main) << "the box takes no click";
  RunTo(55);
  EXPECT_EQ(menu->debugMenuState, CRM::DebugMenuState::EventTally);
  RunTo(65);
  EXPECT_EQ(menu->debugMenuState, CRM::DebugMenuState::Main) << "Exit, once";
  EXPECT_EQ(SceneState(), before) << "nothing beneath the menu changed";
}

TEST_F(GuiOverMapRunTest, AnAdOnScreenKeepsTapsOffTheMap) {
  // France tapped while an interstitial is up, then again once it has closed.
  ASSERT_EQ(engine::Device::ApplySettingsJson(R"({"events": {"interstitial": {"showSeconds": 1}}})"), "");
  Start(GL_ASSETS_DIR, WriteScript("45 tap 521 699\n110 tap 521 699\n"), 1080, 1920);
  RunTo(40);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  ASSERT_EQ(FirstHit({521, 699}), "country FR");
  ASSERT_TRUE(QBEvents::Ad::Interstitial::IsReady());
  const std::string before = SceneState();
  QBEvents::Ad::Interstitial::Show();
  RunTo(60);
  EXPECT_TRUE(engine::Gui::Covers({521, 699})) << "the ad's panel covers the map";
  EXPECT_EQ(SceneState(), before) << "the tap on the ad reached nothing beneath";
  RunTo(105);  // the ad closed 1 s after its show
  EXPECT_FALSE(engine::Gui::Covers({521, 699}));
  RunTo(130);
  EXPECT_NE(SceneState(), before) << "the same tap reaches France once the ad is gone";
}

TEST_F(GuiOverMapRunTest, TheAnalyticsTestMenuOverTheMapTakesItsOwnTapsOnly) {
  testsupport::LogCapture log;
  // The README's run: "EventTally", "Inner Events", "Regular Events", "Start Scene".
  Start(AssetsWithTheDebugMenu(), std::string(GL_ASSETS_DIR) + "/../examples/analytics-menu.txt", 1280, 720);
  RunTo(39);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  // Without the menu the taps would reach the map.
  EXPECT_NE(FirstHit({746, 135}), "");
  EXPECT_EQ(FirstHit({746, 225}).rfind("country ", 0), 0u) << FirstHit({746, 225});
  EXPECT_EQ(FirstHit({959, 135}).rfind("country ", 0), 0u) << FirstHit({959, 135});
  const std::string before = SceneState();
  log.Clear();

  RunTo(45);
  EXPECT_EQ(CRM::Instance()->debugMenuState, CRM::DebugMenuState::EventTally);
  RunTo(80);
  EXPECT_EQ(EventTally::EventManager::newMenu().Current().name, "Regular Events");
  // The opening tap pressed nothing of the page it opened ("Set Custom\nData" lies under it).
  std::vector<std::string> library;
  for (const std::string& line : log.logs)
    if (line.rfind("EventTally: ", 0) == 0) library.push_back(line);
  EXPECT_EQ(library, std::vector<std::string>{"EventTally: StartScene, sceneName=TestScene, sceneID=404"});
  EXPECT_EQ(SceneState(), before) << "nothing beneath the menu changed";
}

}  // namespace
