// The hidden log console from start-up to Close: six taps on the hot spot, the password
// field, the window, restarts with the stored unlock, and the disabled console. The GUI is
// the recorder; the preferences are a real database in a scratch folder; the hook on the
// engine log is counted after every step (0 or 1, never 2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ButtonLoggerHotSpot.h"
#include "core/CoreTestSupport.h"
#include "core/CustomResourcesManager.h"
#include "core/QBLoggerConsole.h"
#include "core/StartupTestSupport.h"
#include "engine/host/EventsNatives.h"
#include "engine/ui/Canvas.h"
#include "engine/device/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/gui/GuiRecorder.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using engine::GuiControlKind;
using engine::GuiDrawItem;
using Console = QBLogging::QBLoggerConsole;
using CRM = CustomCode::CustomResourcesManager;

constexpr const char* kPassword = "pkfoxne5@93";

class ConsoleSequenceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    capture.Attach();
    assets.WithValidConfigs().AddMarker("QBLoggerConsole").AddMarker("CustomQualitySetup");
  }
  void TearDown() override {
    engine::Host::Close();
    EngineTest::TearDown();
  }

  // One run of the app: the preferences database, a headless host of 1080 x 1920, the
  // recorder, start-up up to the hand-over, then the hot spot on a canvas of the scene.
  void StartRun(std::function<void(CRM&)> configure = {}) {
    engine::Prefs::Open(prefsFile);
    engine::Device::SetScreenSize(1080, 1920);
    rec.SetScreenSize({1080, 1920});
    engine::HostOptions o;
    o.width = 1080;
    o.height = 1920;
    ASSERT_TRUE(engine::Host::Open(o));
    engine::Gui::Install(rec);
    assets.Use();
    coretest::UseStartupScenes(std::move(configure));
    engine::RegisterEventsNatives();  // the phone's events plug-in
    engine::SceneManager::LoadScene(0);
    for (int i = 0; i < 5; ++i) engine::Host::Frame();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SceneInit");
    ASSERT_NE(Console::Instance(), nullptr);
    engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Object* canvas = engine::Object::Create("Static Objects");
    canvas->AddComponent<engine::Canvas>();
    // Bottom-left, as the app has it: the console's window leaves that strip free, and a
    // press on the window is the window's.
    app::BuildButtonLoggerHotSpot(*canvas, app::ScreenCorner::BottomLeft);
    engine::Host::Frame();
  }
  // The crash of a run: nothing is saved, every static is reset.
  void Crash() {
    engine::Host::Close();
    engine::World::Reset();
    capture.Clear();
    capture.Attach();
  }

  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine::Host::Frame();
  }
  static void Tap(engine::Vector2 p) {
    engine::Input::InjectPress(p);
    Frame();
    engine::Input::InjectRelease(p);
    Frame();
  }
  static void TapHotSpot(int times) {
    for (int i = 0; i < times; ++i) Tap({60, 60});
  }
  void Type(const std::string& text) {
    rec.Type(0, text);
    Frame();
  }
  void Erase(int characters) {
    for (int i = 0; i < characters; ++i) engine::Gui::InjectKey("backspace");
    Frame();
  }
  const GuiDrawItem* Field() const { return rec.FindFirst(GuiControlKind::TextField); }
  const GuiDrawItem* Window() const { return rec.FindFirst(GuiControlKind::Window, Console::windowTitle); }
  // Engine-log subscribers besides the test's own capture: the console's hook.
  size_t HookCount() const { return engine::Debug::MessageReceived().Count() - 1; }

  testsupport::ScratchDir dir;
  std::string prefsFile = dir / "prefs.sqlite";
  coretest::TempAssets assets;
  engine::GuiRecorder rec{{1080, 1920}};
  testsupport::LogCapture capture;
};

TEST_F(ConsoleSequenceTest, FromTheHotSpotThroughThePasswordToCloseAndBack) {
  StartRun();
  Console* console = Console::Instance();
  EXPECT_EQ(HookCount(), 0u);

  // Five taps do nothing; the sixth shows the password field.
  TapHotSpot(5);
  EXPECT_FALSE(console->password);
  EXPECT_EQ(Field(), nullptr);
  TapHotSpot(1);
  EXPECT_TRUE(console->password);
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(HookCount(), 0u);

  // A wrong text: nothing opens, nothing is stored; the field keeps it.
  Type("wrong");  // the typing gives the field the focus
  EXPECT_EQ(Field()->value, "wrong");
  EXPECT_FALSE(console->visible);
  EXPECT_FALSE(engine::Prefs::HasKey("QBLogger"));
  EXPECT_EQ(HookCount(), 0u);

  // Six more taps hide the field, six more show it with the typed text still in it.
  TapHotSpot(6);
  EXPECT_FALSE(console->password);
  EXPECT_EQ(Field(), nullptr);
  TapHotSpot(6);
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->value, "wrong");
  EXPECT_EQ(HookCount(), 0u);

  // The field takes 25 characters at most.
  Type(std::string(40, 'x'));
  EXPECT_EQ(console->passwordForConsole.size(), 25u);
  Erase(25);
  EXPECT_EQ(console->passwordForConsole, "");

  // The right text opens the window, stores the unlock at once and hooks the log.
  Type(kPassword);
  EXPECT_FALSE(console->password);
  EXPECT_TRUE(console->visible);
  EXPECT_EQ(console->passwordForConsole, "");
  EXPECT_EQ(engine::Prefs::GetString("QBLogger"), "true");
  EXPECT_EQ(HookCount(), 1u);
  Frame();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->windowId, Console::windowId);
  // Neither the password nor the typed text went to the log.
  for (const auto& line : capture.all) {
    EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
  }

  // A crash right now: the new run reads the saved unlock and opens at once.
  Crash();
  StartRun();
  console = Console::Instance();
  EXPECT_TRUE(console->visible);
  EXPECT_FALSE(console->password);
  EXPECT_EQ(HookCount(), 1u);
  Frame();
  EXPECT_NE(Window(), nullptr);

  // Unlocked: six taps hide the window (unhooked), six more show it again (hooked).
  TapHotSpot(6);
  EXPECT_FALSE(console->visible);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(HookCount(), 0u);
  TapHotSpot(6);
  EXPECT_TRUE(console->visible);
  EXPECT_EQ(Field(), nullptr);
  EXPECT_EQ(HookCount(), 1u);

  // Close deletes the unlock and hides the window; the hook stays until the next request.
  rec.Press("Close");
  Frame();
  EXPECT_FALSE(console->visible);
  EXPECT_FALSE(engine::Prefs::HasKey("QBLogger"));
  EXPECT_EQ(HookCount(), 1u);
  TapHotSpot(6);
  EXPECT_TRUE(console->password);
  EXPECT_NE(Field(), nullptr);
  EXPECT_EQ(HookCount(), 0u);
}

TEST_F(ConsoleSequenceTest, TheWindowShowsTheLastLinesColouredByLevelAndFoldsThem) {
  engine::Prefs::Open(prefsFile);
  engine::Prefs::SetString("QBLogger", "true");
  engine::Prefs::Close();
  StartRun();
  Frame();
  engine::Debug::LogError("an error");
  engine::Debug::LogWarning("a warning");
  engine::Debug::Log("a line");
  engine::Debug::Log("a line");
  Frame();
  auto label = [&](const std::string& text) -> const GuiDrawItem* {
    for (const GuiDrawItem* it : rec.Find(GuiControlKind::Label, text.c_str()))
      if (it->windowId == Console::windowId) return it;
    return nullptr;
  };
  ASSERT_NE(label("an error"), nullptr) << rec.Dump();
  EXPECT_EQ(label("an error")->contentTint, engine::Color::red);
  EXPECT_EQ(label("a warning")->contentTint, engine::Color::yellow);
  EXPECT_EQ(label("a line")->contentTint, engine::Color::white);
  EXPECT_EQ(label("an error")->style.fontSize, 25);
  // Start-up lines are there too, once each.
  const std::string startLine = "CustomResourceManager: Starts with plugins:\n    QB Configs Parser\n    Custom "
                                "Quality Setup\n    QB Logger";
  EXPECT_EQ(rec.Find(GuiControlKind::Label, startLine.c_str()).size(), 1u) << rec.Dump();

  // Collapse folds the two equal lines into one with its count in a box.
  rec.Press(" Collapse");
  Frame(2);
  EXPECT_TRUE(Console::Instance()->isCollapsed);
  EXPECT_EQ(rec.Find(GuiControlKind::Label, "a line").size(), 1u);
  ASSERT_FALSE(rec.Find(GuiControlKind::Box, "2").empty());
  const GuiDrawItem* collapse = rec.FindFirst(GuiControlKind::Toggle, " Collapse");
  ASSERT_NE(collapse, nullptr);
  EXPECT_EQ(collapse->content.image, Console::checkboxTrueImage);
  EXPECT_EQ(collapse->content.tooltip, "Hide repeated messages.");

  // Clear empties both lists.
  rec.Press("Clear");
  Frame();
  EXPECT_TRUE(Console::logs->empty());
  EXPECT_TRUE(Console::collapsedLogs->empty());
  EXPECT_EQ(HookCount(), 1u);
}

TEST_F(ConsoleSequenceTest, ADisabledConsoleDrawsNothingAndKeepsTheRequestPending) {
  engine::Prefs::Open(prefsFile);
  engine::Prefs::SetString("QBLogger", "true");
  engine::Prefs::Close();
  // Without the project switch the scene's setting stays.
  auto project = coretest::ProjectJson();
  project.erase("enable_qblogger_console");
  assets.WriteStreaming("qb_project.txt", project.dump());
  StartRun([](CRM& m) { m.enableLogConsole = false; });
  EXPECT_FALSE(Console::Instance()->enableConsole);
  TapHotSpot(6);
  EXPECT_TRUE(Console::qbLoggerEnable);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Field(), nullptr);
  EXPECT_FALSE(Console::logs);
  EXPECT_EQ(HookCount(), 0u);
}

TEST_F(ConsoleSequenceTest, TheProjectFileCanSwitchTheConsoleOff) {
  auto project = coretest::ProjectJson();
  project["enable_qblogger_console"] = "false";
  assets.WriteStreaming("qb_project.txt", project.dump());
  StartRun();
  EXPECT_FALSE(Console::Instance()->enableConsole);
  TapHotSpot(6);
  EXPECT_TRUE(Console::qbLoggerEnable);
  EXPECT_EQ(Field(), nullptr);
  EXPECT_EQ(HookCount(), 0u);
}

TEST_F(ConsoleSequenceTest, AConfiguredPasswordReplacesTheDefault) {
  auto project = coretest::ProjectJson();
  project["qblogger_console_password"] = "Open-Sesame-7";
  assets.WriteStreaming("qb_project.txt", project.dump());
  StartRun();
  Console* console = Console::Instance();
  TapHotSpot(6);
  Type(kPassword);
  EXPECT_FALSE(console->visible);
  Erase(11);
  Type("Open-Sesame-7");
  EXPECT_TRUE(console->visible);
  EXPECT_EQ(HookCount(), 1u);
}

}  // namespace
