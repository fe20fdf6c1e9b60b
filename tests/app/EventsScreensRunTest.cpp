// The events bridge's screens over the real scenes, run as the app binary runs the README's
// --input scripts (the host's services: Dear ImGui on the headless picture, the script
// replayed into the input and the GUI): the consent screen of a fresh data folder and of the
// next run, the no-internet screen of a device without a network, and the events test menu
// on the start-up debug menu pausing the app while its interstitial is up; and the network
// interstitials paced against the suggestion popup as the settings window closes, with the
// banner each screen asks for.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/Kotik.h"
#include "app/Scenes.h"
#include "core/CustomResourcesManager.h"
#include "engine/device/Device.h"
#include "engine/device/EventsPlugin.h"
#include "engine/device/NativePlugins.h"
#include "engine/gui/Gui.h"
#include "engine/host/Host.h"
#include "engine/host/HostServices.h"
#include "engine/media/Audio.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Resources.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/time/Time.h"
#include "events/NoInternetScreen.h"
#include "events/Policy.h"
#include "events/QBEvents.h"
#include "map/InappLoader.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/Pacing.h"
#include "support/ScratchDir.h"
#include "support/ShippedAssets.h"

namespace {

using engine::Object;
using engine::Vector2;
using CRM = CustomCode::CustomResourcesManager;
const std::string kExamples = std::string(GL_ASSETS_DIR) + "/../examples/";

// Every object of the scene with its activity and its rectangle's offset, and the map
// camera: what a tap on the map would change.
std::string SceneState() {
  std::ostringstream out;
  std::function<void(const Object&, const std::string&)> walk = [&](const Object& o, const std::string& path) {
    const std::string here = path + "/" + o.name();
    out << here << (o.activeInTree() ? " on" : " off");
    if (const auto* r = engine::RectFrame::Find(o)) out << " " << r->offset().x << "," << r->offset().y;
    out << "\n";
    for (size_t i = 0; i < o.ChildCount(); ++i) walk(*o.GetChild(i), here);
  };
  for (Object* root : engine::SceneManager::GetRootObjects()) walk(*root, "");
  if (Object* statics = Object::Find("Static Objects"))
    out << "camera " << engine::Transform::Of(*statics->GetChild(0)).position().x << "\n";
  return out.str();
}

// The immediate-mode GUI's button of that label in the last pass, or none.
const engine::GuiDrawItem* GuiButton(const std::string& label) {
  for (const auto& item : engine::Gui::LastPass())
    if (item.kind == engine::GuiControlKind::Button && item.content.text == label) return &item;
  return nullptr;
}

class EventsScreensRunTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    Stop();
    EngineTest::TearDown();
  }
  // The desktop screen of the app binary (1280 x 720), as the README's runs have it.
  void Start(const std::string& settingsFile, const std::string& script, const std::string& assets = GL_ASSETS_DIR) {
    engine::Device::SetScreenSize(1280, 720);
    ASSERT_EQ(engine::Device::LoadSettings(settingsFile), "");
    engine::DataFolder::SetRoot(dir / "data");
    engine::Resources::SetRoot(assets + "/Resources");
    engine::StreamingAssets::SetRoot(assets + "/StreamingAssets");
    engine::Prefs::Open(dir / "data/prefs.sqlite");
    log.Attach();
    engine::HostOptions o;
    o.width = engine::Device::ScreenWidth();
    o.height = engine::Device::ScreenHeight();
    ASSERT_TRUE(engine::Host::Open(o));
    ASSERT_EQ(engine::HostServices::Install(script), "");
    app::RegisterScenes();
    engine::SceneManager::LoadScene(0);
  }
  void Stop() {
    engine::HostServices::Uninstall();
    engine::Host::Close();
  }
  // Quits as the app does, then starts again over the same data folder.
  void Restart(const std::string& settingsFile, const std::string& script) {
    engine::World::Quit();
    Stop();
    engine::Prefs::Close();
    engine::World::Reset();
    Start(settingsFile, script);
  }
  static void RunTo(long frame) {
    while (engine::Time::frameCount() < frame) engine::Host::Frame();
  }
  std::string WriteScript(const std::string& text) {
    const std::string path = dir / "script.txt";
    dir.Put("script.txt", text);
    return path;
  }

  testsupport::ScratchDir dir;
  testsupport::LogCapture log;
};

TEST_F(EventsScreensRunTest, AFreshFolderAsksForConsentOverTheMapAndTheNextRunDoesNot) {
  Start(kExamples + "consent.json", kExamples + "consent.txt");
  std::vector<std::string> answers;
  bool storedFirst = false;
  QBEvents::Policy::Accepted().Add([&](const std::string& type) {
    answers.push_back(type);
    storedFirst = engine::DataFolder::Exists(engine::EventsPlugin::kConsentFile);
  });
  RunTo(39);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  ASSERT_TRUE(engine::EventsPlugin::IsConsentScreenShowing());
  EXPECT_TRUE(engine::Gui::Covers({648, 267}));
  const engine::GuiDrawItem* accept = GuiButton("Accept");
  ASSERT_TRUE(accept);
  EXPECT_TRUE(accept->rect.Contains(Vector2(640, 483))) << "where the script taps it";
  const std::string before = SceneState();

  RunTo(48);
  EXPECT_EQ(SceneState(), before) << "the tap on France went to the screen";
  RunTo(55);
  EXPECT_FALSE(engine::EventsPlugin::IsConsentScreenShowing());
  EXPECT_EQ(answers, std::vector<std::string>{"base"});
  EXPECT_TRUE(storedFirst) << "stored before the app heard of it";
  RunTo(75);
  EXPECT_NE(SceneState(), before) << "France heard the tap once the screen was gone";

  Restart(kExamples + "consent.json", WriteScript(""));
  answers.clear();
  QBEvents::Policy::Accepted().Add([&](const std::string& type) { answers.push_back(type); });
  RunTo(60);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  EXPECT_FALSE(engine::EventsPlugin::IsConsentScreenShowing());
  EXPECT_FALSE(GuiButton("Accept"));
  EXPECT_EQ(answers, std::vector<std::string>{"base"}) << "accepted at once";
}

TEST_F(EventsScreensRunTest, WithoutANetworkTheNoInternetScreenOpensOverTheMapAndItsButtonClosesIt) {
  int opened = 0, closed = 0;
  NoInternetScreen::StateChange().Add([&](bool state) { ++(state ? opened : closed); });
  Start(kExamples + "no-internet.json", kExamples + "no-internet.txt");
  RunTo(39);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  ASSERT_NE(NoInternetScreen::Instance(), nullptr);
  NoInternetScreen::Open();
  EXPECT_EQ(opened, 1) << "one screen, one event";
  const std::string before = SceneState();
  RunTo(48);
  EXPECT_EQ(SceneState(), before) << "France under the screen heard nothing";
  RunTo(55);
  EXPECT_EQ(NoInternetScreen::Instance(), nullptr) << "its button closed it";
  EXPECT_EQ(closed, 1);
  NoInternetScreen::Close();
  EXPECT_EQ(closed, 1) << "a close with none open does nothing";

  // The close hides the busy overlay (the suggestion popup's close).
  NoInternetScreen::Open();
  InappLoader::Switch(true);
  int loaderOff = 0;
  InappLoader::StateChange().Add([&](bool state) { loaderOff += !state; });
  NoInternetScreen::Close();
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(loaderOff, 1);
  EXPECT_FALSE(InappLoader::IsEnabled());
}

TEST_F(EventsScreensRunTest, TheEventsTestMenuShowsAnInterstitialAndTheAppPausesWhileItIsUp) {
  const std::string assets =
      testsupport::CopyAssetsWith(dir, "\"custom_code_debug\": false", "\"custom_code_debug\": \"True\"");
  Start(kExamples + "events-menu.json", kExamples + "events-menu.txt", assets);
  RunTo(39);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneMap");
  const std::string before = SceneState();
  RunTo(45);
  EXPECT_EQ(CRM::Instance()->debugMenuState, CRM::DebugMenuState::QbEvents);
  RunTo(49);
  ASSERT_NE(QBEvents::QBEvents::newMenu(), nullptr);
  EXPECT_EQ(QBEvents::QBEvents::newMenu()->Current().name, "Main") << "the opening tap pressed nothing of the page";
  RunTo(69);
  EXPECT_EQ(QBEvents::QBEvents::newMenu()->Current().name, "Interstitial");
  EXPECT_FALSE(log.Contains("Call Android. ShowInterstitial"));

  // From the impression to the close, the app is held; then it runs again.
  long pausedFrom = -1, pausedTo = -1;
  for (long frame = 70; frame < 220; ++frame) {
    RunTo(frame);
    const bool held = engine::Time::timeScale() == 0 && engine::AudioListener::pause();
    if (held && pausedFrom < 0) pausedFrom = frame;
    if (held) pausedTo = frame;
    if (pausedFrom >= 0 && !held) {
      EXPECT_EQ(engine::Time::timeScale(), 1);
      EXPECT_FALSE(engine::AudioListener::pause());
      EXPECT_FALSE(engine::EventsPlugin::AdShowing()) << "restored once the ad closed";
    } else if (pausedFrom >= 0) {
      EXPECT_TRUE(engine::EventsPlugin::AdShowing() || frame == pausedTo) << frame;
    }
  }
  EXPECT_TRUE(log.Contains("QBEvents: Call Android. ShowInterstitial"));
  ASSERT_GE(pausedFrom, 71);
  EXPECT_LE(pausedFrom, 73);
  EXPECT_NEAR(pausedTo - pausedFrom, 120, 3) << "the ad's 2 s of real time";
  EXPECT_EQ(SceneState(), before) << "nothing beneath the menu changed";
}

TEST_F(EventsScreensRunTest, TheSettingsWindowsLegalButtonsOpenThePlugInsAddresses) {
  dir.Put("settings.json", R"({"events": {"policy": {"answer": "accepted", "privacyUrl": "https://example.org/privacy",
                                                   "tosUrl": "https://example.org/terms"}}})");
  // Settings, then its "Privacy Policy" and "Terms of Use".
  Start(dir / "settings.json", WriteScript("20 tap 1190 549\n40 tap 500 491\n45 tap 780 491\n"));
  RunTo(50);
  EXPECT_EQ(engine::Application::OpenedUrls(),
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
  EXPECT_TRUE(log.Contains("OPEN POLICY"));
}

TEST_F(EventsScreensRunTest, ClosingSettingsPacesAnAdThenThePopupAndEachScreenAsksForItsBanner) {
  Start(kExamples + "pacing.json", kExamples + "pacing.txt");
  engine::World::RemoveSystem("host.render");  // nothing watched needs the picture; 8300 frames
  // What the pacing wrote and what the banner was asked, in one order, each with its frame,
  // and the frames the app stood still (time scale and volume 0).
  std::vector<std::pair<long, std::string>> seen;
  size_t lines = 0, calls = 0;
  long heldFrom = -1, heldTo = -1, mapFrom = -1;
  while (engine::Time::frameCount() < 8290) {
    engine::Host::Frame();
    const long frame = engine::Time::frameCount();
    if (mapFrom < 0 && engine::SceneManager::GetActiveScene().name == "SceneMap") mapFrom = frame;
    for (; lines < log.all.size(); ++lines) {
      const std::string& line = log.all[lines];
      if (testsupport::IsPacingLine(line)) seen.emplace_back(frame, line);
    }
    const auto all = engine::NativeRegistry::CallsOf(engine::EventsPlugin::kJavaClass);
    for (; calls < all.size(); ++calls) {
      if (all[calls].method == "setBannerVisible") seen.emplace_back(frame, "banner " + engine::JavaDebugString(all[calls].args[0]));
      if (all[calls].method == "enableCross") seen.emplace_back(frame, "cross");
    }
    if (engine::Time::timeScale() == 0 && engine::AudioListener::volume() == 0) {
      if (heldFrom < 0) heldFrom = frame;
      heldTo = frame;
    }
    if (frame == 8200) {
      EXPECT_NE(Kotik::Instance(), nullptr) << "the popup";
    }
  }
  const std::string noClick = "EventTally: LogEvent, with name: Remove Ads suggestion popup, data: {\"Result\":\"Cross click\"}";
  const std::vector<std::pair<long, std::string>> expected = {
      // The map wants the banner with its cross (asked again once the scene's name is known).
      {2, "banner True"}, {2, "cross"}, {3, "cross"},
      // The countdown, from the map's first frame, arms the pacing 13 s on.
      {783, "Kotik: updating cooldown!"},
      // Settings at 74 s hide the banner; their close at 75 s shows an ad, whose 5 s hold
      // the app (and so the settings' 1 s destroy, which gives the banner back after it).
      {4441, "banner False"},
      {4501, "Kotik Show"}, {4501, "SHOW ADS"}, {4501, "Kotik: updating cooldown!"},
      {4862, "banner True"}, {4862, "cross"},
      // Settings again, closed 61 s after the ad: the popup, over the map's banner.
      {8101, "banner False"},
      {8161, "Kotik Show"}, {8161, "SHOW KOTIK"},
      {8221, "banner True"}, {8221, "cross"},
      // Its No: the event, and the cooldown again.
      {8281, noClick}, {8281, "Kotik: updating cooldown!"},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(mapFrom, 2);
  EXPECT_EQ(heldFrom, 4502);
  EXPECT_EQ(heldTo, 4801);
  EXPECT_EQ(Kotik::Instance(), nullptr);
  EXPECT_FALSE(InappLoader::IsEnabled());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
}

}  // namespace
