// The analytics test menu (on the shared test-menu framework) and the event generator:
// layout, every leaf's call, navigation, the generator's timing and draws, and the menu
// before the library has started.
#include <gtest/gtest.h>

#include <map>

#include "AnalyticsTestSupport.h"
#include "core/StartupTestSupport.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"

namespace {

using EventTally::EventManager;
using Strings = std::vector<std::string>;

class AnalyticsMenuTest : public analyticstest::AnalyticsTest {
 protected:
  // The base set-up comes first, as it prepares the world and the timeline that the recording back
  // end writes into. Back-end calls appear there as "call ..." entries, which LibraryLines does
  // not pick up.
  void SetUp() override {
    AnalyticsTest::SetUp();
    UseRecordingBridge();
    // Before the library's static state is first used: the menu is laid out for this screen.
    engine::Device::SetScreenSize(1920, 1080);
    painter = std::make_shared<coretest::RecordingPainter>();
    QBUtils::GuiPainter::SetCurrent(painter);
  }
  // One GUI pass of the menu, pressing `label` (when given) where it is drawn.
  void Pass(const std::string& label = {}) {
    painter->calls.clear();
    // The painter takes a label out of `press` when it draws that button, so one left over after
    // the pass was never drawn. A pass draws one menu level, so a path needs one pass per label.
    if (!label.empty()) painter->press.insert(label);
    EventManager::DrawDebugMenu();
    EXPECT_TRUE(painter->press.empty()) << label << " was not on screen";
    painter->press.clear();
  }
  std::string Position() const { return EventManager::newMenu().Current().name; }
  Strings LibraryLines() const {
    Strings out;
    // Lines naming the tracked scene come from the scene tracking and are dropped. The menu's own
    // scene event says "TestScene", which does not contain "TrackedScene", so it stays.
    for (const auto& e : timeline.Starting("log EventTally: "))
      if (e.find(kScene) == std::string::npos) out.push_back(e);
    return out;
  }

  // Shared with GuiPainter as its current painter. `calls` holds what was drawn since it was last
  // cleared, and `press` the labels still to be clicked.
  std::shared_ptr<coretest::RecordingPainter> painter;
};

TEST_F(AnalyticsMenuTest, MainIsLaidOutOnTheRightHalfOfTheScreen) {
  Pass();
  const auto* box = painter->Find("Custom Code Debug Menu\nPlugin: EventTally\nCurrent Position: Main");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->kind, "Box");
  // The left edge and the width are half of 1920. The height of 675 is five rows of 135, an eighth
  // of 1080 each.
  EXPECT_EQ(box->rect, engine::Rect(960, 0, 960, 675));
  EXPECT_EQ(box->fontSize, 37);  // 675 / 18, the fraction dropped
  Strings buttons;
  for (const auto& c : painter->calls)
    if (c.kind == "Button") buttons.push_back(c.text);
  EXPECT_EQ(buttons, (Strings{"Set Custom\nData", "Generate Events", "Custom Events", "Inner Events"}));
  // Buttons are a third of the box wide, 960 / 3 = 320, and start one row below its top. They fill
  // three columns, so the fourth one, "Inner Events", wraps to the first column at y = 270.
  EXPECT_EQ(painter->Find("Set Custom\nData")->rect, engine::Rect(960, 135, 320, 135));
  EXPECT_EQ(painter->Find("Custom Events")->rect, engine::Rect(1600, 135, 320, 135));
  EXPECT_EQ(painter->Find("Inner Events")->rect, engine::Rect(960, 270, 320, 135));

  // Turning the screen later moves nothing.
  engine::Device::SetScreenSize(1080, 1920);
  Pass();
  EXPECT_EQ(painter->Find("Inner Events")->rect, engine::Rect(960, 270, 320, 135));
}

TEST_F(AnalyticsMenuTest, EveryLeafMakesItsCall) {
  // Each path starts at "Main", so a row does not depend on where the row before it ended.
  struct Row {
    Strings path;  // the buttons pressed from "Main", the leaf last
    std::string line;
  };
  const std::string keys = R"({"key1":"value1", "key2":"value2"})";
  const Row rows[] = {
      {{"Set Custom\nData"}, R"(SetCustomData  : {"player_name":"username", "player_level":"11", "own_gold":"1000"})"},
      {{"Custom Events", "Log Event"}, "LogEvent, with name: LogEvent, data: " + keys},
      {{"Custom Events", "Log Timed Event"}, "LogTimedEvent, with name: TestTimedEvent, data: " + keys},
      {{"Custom Events", "End Timed Event"}, "EndTimedEvent: TestTimedEvent"},
      {{"Inner Events", "Regular Events", "Start Scene"}, "StartScene, sceneName=TestScene, sceneID=404"},
      {{"Inner Events", "Regular Events", "Button Click"}, "ButtonClick, nameButton=TestClick"},
      {{"Inner Events", "Regular Events", "Game Over"}, "GameOver, mode=TestMode"},
      {{"Inner Events", "Level Events", "Start Level"}, "StartLevel, nameLevel=TestLevel, mode=TestMode"},
      {{"Inner Events", "Level Events", "Level Win"}, "LevelWin, nameLevel=TestLevel, mode=TestMode"},
      {{"Inner Events", "Level Events", "Level Lose"}, "LevelLose, nameLevel=TestLevel, mode=TestMode"},
      {{"Inner Events", "Loot Events", "Loot Consume"}, "LootConsume, name=TestLoot, volume=666, target=waste_of_money"},
      {{"Inner Events", "Loot Events", "Loot Append"}, "LootAppend, name=TestLoot, volume=777"},
      {{"Inner Events", "InApp Events", "InApp Shop\nBtn Click"}, "InappShopButtonClick, "},
      {{"Inner Events", "InApp Events", "InApp Shop\nItem Click"},
       "InappItemButtonClick, name=TestNameInApp, inappItemID=TestInappID"},
      {{"Inner Events", "InApp Events", "InApp Purchase\nCompleted"}, "InappPurchaseCompleted, inappItemID=TestInappID"},
      {{"Inner Events", "InApp Events", "InApp Purchase\nFailed"}, "InappPurchaseFailed, inappItemID=TestInappID"},
      {{"Inner Events", "InApp Events", "InApp Purchase\nCancelled"}, "InappPurchaseCancelled, inappItemID=TestInappID"},
      {{"Inner Events", "InApp Events", "InApp Purchase\nRefunded"}, "InappPurchaseRefunded, inappItemID=TestInappID"},
      {{"Inner Events", "InApp Events", "InApp Purchase\nRestored"}, "InappPurchaseRestored, result=True"},
  };
  // The library has to be started first, because "Log Event" would otherwise be held and its row
  // would find no line.
  ASSERT_TRUE(StartedManager());
  for (const Row& row : rows) {
    // Clearing here leaves out the start-up lines and the previous row's, so the comparison below
    // also fails if a leaf logs twice.
    ClearTimeline();
    for (const std::string& label : row.path) Pass(label);
    EXPECT_EQ(LibraryLines(), Strings{"log EventTally: " + row.line}) << row.path.back();
    // Closing the menu resets it to "Main", where the next row's path begins.
    EventManager::CloseDebugMenu();
  }
}

TEST_F(AnalyticsMenuTest, BackReturnsAndLeavingThePageShowsMainAgain) {
  EventManager* started = StartedManager();
  CustomCode::PluginBinding page = EventTally::BootstrapperBinding();
  page.openDebugMenu();
  EXPECT_TRUE(EventManager::ccDebugMenu);
  EventManager::customCodeEnable = true;
  // openDebugMenu raises the static ccDebugMenu; it takes a frame of the component, with
  // customCodeEnable set, to copy it into DebugMenu.
  Frames(1);
  EXPECT_TRUE(started->DebugMenu) << "copied from the bootstrapper's switch";

  Pass("Inner Events");
  Pass("Regular Events");
  EXPECT_EQ(Position(), "Regular Events");
  Pass("Back");
  EXPECT_EQ(Position(), "Inner Events");
  Pass("Back");
  EXPECT_EQ(Position(), "Main");
  // The painter still holds the pass in which "Back" was pressed, drawn from "Inner Events". A
  // fresh pass is needed to see what "Main" draws.
  Pass();
  EXPECT_FALSE(painter->Find("Back")) << "Main has no Back";

  Pass("Inner Events");
  // Raised by hand so that the check after the close can pass only if closing lowers it; the menu
  // is also one level deep, so the position has something to reset.
  started->DebugMenu = true;
  page.closeDebugMenu();  // the bootstrapper's Exit
  EXPECT_FALSE(started->DebugMenu);
  EXPECT_EQ(Position(), "Main");
}

TEST_F(AnalyticsMenuTest, TheGeneratorFiresARandomOperationEveryTenthOfASecond) {
  // Maps a generated name to the line it logs. It has 19 entries for the 26 names, and a name not
  // found here is expected to log nothing.
  const std::map<std::string, std::string> lines = {
      {"StartScene", "StartScene, sceneName=TestScene, sceneID=404"},
      {"ButtonClick", "ButtonClick, nameButton=TestClick"},
      {"LootAppend", "LootAppend, name=TestLoot, volume=777"},
      {"LootConsume", "LootConsume, name=TestLoot, volume=666, target=waste_of_money"},
      {"StartLevel", "StartLevel, nameLevel=TestLevel, mode=TestMode"},
      {"LevelWin", "LevelWin, nameLevel=TestLevel, mode=TestMode"},
      {"LevelLose", "LevelLose, nameLevel=TestLevel, mode=TestMode"},
      {"GameOver", "GameOver, mode=TestMode"},
      {"InappShopButtonClick", "InappShopButtonClick, "},
      {"InappItemButtonClick", "InappItemButtonClick, name=TestNameInApp, inappItemID=TestInappID"},
      {"InappPurchaseCompleted", "InappPurchaseCompleted, inappItemID=TestInappID"},
      {"InappPurchaseFailed", "InappPurchaseFailed, inappItemID=TestInappID"},
      {"InappPurchaseCancelled", "InappPurchaseCancelled, inappItemID=TestInappID"},
      {"InappPurchaseRefunded", "InappPurchaseRefunded, inappItemID=TestInappID"},
      {"InappPurchaseRestored", "InappPurchaseRestored, result=True"},
      // Not the menu's "LogEvent": the generator names its event "LogEventName".
      {"LogEvent", R"(LogEvent, with name: LogEventName, data: {"key1":"value1", "key2":"value2"})"},
      {"ETlogRevenue", "ETlogRevenue, productID=TestProductID, price=1, quantity=1"},
      {"ETlogRevenueWithData",
       "ETlogRevenueWithData, productID=TestProductID, price=1, quantity=1, type=TestType, receipt=***, data=TestData"},
      {"SetProperty", "SetProperty, property=TestProperty, value=TestValue"},
  };
  EventManager* started = StartedManager();
  const auto& names = started->ListGenerateEvents();
  // The size is asserted because the draws below use 26 as their bound; a changed list would shift
  // every draw or index past the end.
  ASSERT_EQ(names.size(), 26u);
  // The draws the generator will make: 40 steps from this seed.
  engine::Random::InitState(7);
  Strings expected;
  int silent = 0;
  for (int step = 0; step < 40; ++step) {
    // This has to draw just as the generator does, one Range call per step with the same bounds,
    // or the two sequences drift apart.
    const std::string& name = names[static_cast<size_t>(engine::Random::Range(0, 26))];
    // Silent names add no line but still use up a draw, so `expected` is shorter than 40.
    if (auto it = lines.find(name); it != lines.end()) expected.push_back("log EventTally: " + it->second);
    else ++silent;  // the seven that send nothing
  }
  EXPECT_GT(silent, 0) << "choose a seed that also draws a silent name";

  // Seeding again with the same number rewinds the sequence, so the generator's first step draws
  // what the loop above drew first.
  engine::Random::InitState(7);
  ClearTimeline();
  Pass("Generate Events");
  Pass("Generate Events\nStart");
  Pass("Generate Events\nStart");  // a second press schedules a second run
  EXPECT_TRUE(started->isGenerateEvent);
  // Stopping before the first step at 0.3 s (17 frames are 0.283 s) also leaves the random
  // sequence untouched, which the comparison after the second start relies on.
  Frames(17);  // 0.28 s: nothing yet
  EXPECT_EQ(LibraryLines(), Strings{});
  Pass("Generate Events\nStop");
  EXPECT_FALSE(started->isGenerateEvent);
  EXPECT_FALSE(started->IsCallPending("RandomGenerate")) << "one Stop cancels every run";
  // Half a second, long enough for a run that had survived the Stop to log something.
  Frames(30);
  EXPECT_EQ(LibraryLines(), Strings{});

  Pass("Generate Events\nStart");
  // 18 frames reach the first step and 39 more steps take 6 frames each, which makes 40 steps in
  // 252 frames. The 3 spare frames absorb rounding and stay short of the 6 that a 41st step would
  // need.
  Frames(18 + 6 * 39 + 3);  // the first step at 0.3 s, then one every 0.1 s
  EXPECT_EQ(LibraryLines(), expected);
  // Leaving the page does not stop it.
  EventManager::CloseDebugMenu();
  EXPECT_TRUE(started->IsCallPending("RandomGenerate"));
}

TEST_F(AnalyticsMenuTest, BeforeTheStartTheMenuDrawsAndItsLeavesHoldOrSend) {
  // No component exists yet: the menu is static and is laid out on first use, so it can be drawn
  // and navigated without one.
  Pass();
  ASSERT_TRUE(painter->Find("Custom Code Debug Menu\nPlugin: EventTally\nCurrent Position: Main"));
  Pass("Custom Events");
  // This event goes into the library's queue and comes out at the very end of the test, once a
  // component has started.
  Pass("Log Event");
  Pass("Back");
  Pass("Inner Events");
  Pass("Regular Events");
  Pass("Start Scene");
  EXPECT_EQ(LibraryLines(), Strings{"log EventTally: StartScene, sceneName=TestScene, sceneID=404"})
      << "the event is held, the direct operation logged";
  EventManager::CloseDebugMenu();  // no started component: only the reset
  EXPECT_EQ(Position(), "Main");
  Pass("Generate Events");
  Pass("Generate Events\nStart");  // nothing to run it on
  // Drops the "StartScene" line, so the final comparison sees just what starting the library
  // releases.
  ClearTimeline();
  StartedManager();
  // The Start pressed earlier is not remembered: unlike the held event, it does not take effect
  // once a component exists.
  EXPECT_FALSE(EventManager::Instance()->isGenerateEvent);
  EXPECT_EQ(LibraryLines(), Strings{R"(log EventTally: LogEvent, with name: LogEvent, data: {"key1":"value1", "key2":"value2"})"});
}

TEST_F(AnalyticsMenuTest, TheComponentDrawsTheMenuItselfOnlyWithoutTheBootstrapper) {
  EventManager* started = StartedManager();
  // customCodeEnable is still off here, so the component draws the menu during its own frame; no
  // Pass is involved, hence the clearing of `calls` by hand.
  started->DebugMenu = true;
  painter->calls.clear();
  Frames(1);
  EXPECT_TRUE(painter->Find("Custom Code Debug Menu\nPlugin: EventTally\nCurrent Position: Main"));
  // Both static switches are needed for the bootstrapper's case: this one says it is present, the
  // next that its page is open.
  EventManager::customCodeEnable = true;
  EventManager::ccDebugMenu = true;
  painter->calls.clear();
  Frames(1);
  EXPECT_TRUE(painter->calls.empty()) << "the bootstrapper's page draws it then";
}

}  // namespace
