// A scripted run of the app with the log console: the app's scenes and shipped assets, a
// headless host of 1080 x 1920, the input script examples/logger-console.txt replayed into
// the engine's input (touches, for the hot spot) and the immediate-mode GUI (the recorder:
// taps and typing reach its controls by its own hit test), real preferences.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ButtonLoggerHotSpot.h"
#include "app/Scenes.h"
#include "core/QBLoggerConsole.h"
#include "engine/host/EventsNatives.h"
#include "engine/ui/Canvas.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/gui/GuiRecorder.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/storage/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/ConsentGiven.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

using engine::GuiControlKind;
using engine::GuiDrawItem;
using Console = QBLogging::QBLoggerConsole;

// Script pointers as touches (the first finger also drives the mouse), as on a phone.
class TouchSink final : public engine::InputSink {
 public:
  void PointerDown(float x, float y, int id) override { engine::Input::InjectTouch(id, engine::TouchPhase::Began, {x, y}); }
  void PointerMove(float x, float y, int id) override { engine::Input::InjectTouch(id, engine::TouchPhase::Moved, {x, y}); }
  void PointerUp(float x, float y, int id) override { engine::Input::InjectTouch(id, engine::TouchPhase::Ended, {x, y}); }
  void Wheel(float delta) override { engine::Input::InjectWheel(delta); }
  void Text(const std::string& text) override { engine::Input::InjectText(text); }
  void Key(const std::string&) override {}
};

class LoggerConsoleRunTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Prefs::Open(dir / "prefs.sqlite");
    testsupport::AnswerConsentAtOnce();
    engine::Device::SetScreenSize(1080, 1920);
    engine::HostOptions o;
    o.width = 1080;
    o.height = 1920;
    ASSERT_TRUE(engine::Host::Open(o));
    engine::Gui::Install(rec);
    auto parsed = engine::InputScript::LoadFile(std::string(GL_ASSETS_DIR) + "/../examples/logger-console.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    sinks.Add(touches);
    sinks.Add(gui);
    player = std::make_unique<engine::InputScriptPlayer>(std::move(parsed.events), sinks, [] { return 1920.0f; });
    app::RegisterScenes();
    engine::RegisterEventsNatives();  // the phone's events plug-in
    engine::SceneManager::LoadScene(0);
  }
  void TearDown() override {
    engine::Host::Close();
    EngineTest::TearDown();
  }
  // Runs the frames up to `last`, with what the script has for each, placing the hot spot
  // in the map scene once it is there (where the "Static Objects" template will hold it).
  void RunTo(long last) {
    while (engine::Time::frameCount() < last) {
      player->DeliverDue(engine::Time::frameCount() + 1);
      engine::Host::Frame();
      if (!placed && engine::SceneManager::GetActiveScene().name == "SceneMap") {
        engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::Object* canvas = engine::Object::Create("Static Objects");
        canvas->AddComponent<engine::Canvas>();
        app::BuildButtonLoggerHotSpot(*canvas);
        placed = true;
      }
    }
  }
  const GuiDrawItem* Field() const { return rec.FindFirst(GuiControlKind::TextField); }

  testsupport::ScratchDir dir;
  engine::GuiRecorder rec{{1080, 1920}};
  TouchSink touches;
  engine::GuiInputSink gui{[] { return 1920.0f; }};
  engine::InputSinkList sinks;
  std::unique_ptr<engine::InputScriptPlayer> player;
  bool placed = false;
};

TEST_F(LoggerConsoleRunTest, SixTapsAWrongTextThePasswordThenCollapse) {
  RunTo(19);
  ASSERT_TRUE(placed) << "the map scene is there before the first tap";
  Console* console = Console::Instance();
  ASSERT_NE(console, nullptr);
  EXPECT_FALSE(console->visible);

  RunTo(36);  // the sixth tap has ended
  EXPECT_TRUE(console->password);
  ASSERT_NE(Field(), nullptr);

  RunTo(45);  // a wrong text typed into the field
  EXPECT_EQ(Field()->value, "wrong");
  EXPECT_FALSE(console->visible);
  EXPECT_FALSE(engine::Prefs::HasKey("QBLogger"));

  RunTo(54);  // erased, then the password
  EXPECT_TRUE(console->visible);
  EXPECT_EQ(Field(), nullptr);
  EXPECT_EQ(engine::Prefs::GetString("QBLogger"), "true");

  // Lines of every level after the unlock, besides the start-up ones.
  engine::Debug::LogError("after the unlock: an error");
  engine::Debug::LogWarning("after the unlock: a warning");
  RunTo(58);
  auto tint = [&](const std::string& text) {
    const GuiDrawItem* label = rec.FindFirst(GuiControlKind::Label, text.c_str());
    EXPECT_NE(label, nullptr) << text << "\n" << rec.Dump();
    return label ? label->contentTint : engine::Color::clear;
  };
  EXPECT_EQ(tint("CustomResourceManager: Starts with plugins:\n    QB Configs Parser\n    Custom Quality Setup\n"
                 "    EventTally\n    QB Events\n    QB Logger"),
            engine::Color::white);
  EXPECT_EQ(tint("after the unlock: an error"), engine::Color::red);
  EXPECT_EQ(tint("after the unlock: a warning"), engine::Color::yellow);

  RunTo(62);  // the Collapse toggle tapped
  EXPECT_TRUE(console->isCollapsed);
  EXPECT_FALSE(rec.Find(GuiControlKind::Box, "1").empty());
  EXPECT_EQ(rec.FindFirst(GuiControlKind::Toggle, " Collapse")->content.image, Console::checkboxTrueImage);
}

}  // namespace
