// The events test menu on the shared test-menu framework: its layout in whole pixels, the
// navigation, every leaf's call into the plug-in, and the menu before the component has
// started and on the bootstrapper's page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EventsTestSupport.h"
#include "core/StartupTestSupport.h"
#include "engine/device/Device.h"
#include "events/LocalClock.h"
#include "events/NativeBridge.h"

namespace {

using eventstest::Events;
using eventstest::JavaCalls;
using Strings = std::vector<std::string>;

// Drives the debug menu through a recording painter instead of a real screen. Pass arms at most
// one label and runs one GUI pass, after which the tests read the recorded calls, while Position
// asks the menu itself which folder is open. A press changes the folder, but the running pass
// finishes drawing the old one, so a further pass is needed before the new buttons can be checked.
// CloseDebugMenu takes the menu back to Main between cases. Position needs an earlier draw,
// because the menu does not exist before the first one.
class EventsMenuTest : public eventstest::EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    engine::Device::SetScreenSize(1920, 1080);
    painter = std::make_shared<coretest::RecordingPainter>();
    QBUtils::GuiPainter::SetCurrent(painter);
    // Pinned so that the ages in the profile records checked below do not change with the day the
    // test runs.
    QBEvents::LocalClock::SetForTests([] { return QBEvents::LocalTime{2024, 3, 7, 9, 30, 0}; });
  }
  // One GUI pass of the menu, pressing `label` (when given) where it is drawn.
  void Pass(const std::string& label = {}) {
    // Drops the previous pass's calls, so Find and Buttons see just this one.
    painter->calls.clear();
    if (!label.empty()) painter->press.insert(label);
    Events::DrawDebugMenu();
    // The painter takes a label out of press when it presses that button, so a label still there
    // was never drawn. Clearing it afterwards keeps a missed press from firing in a later pass.
    EXPECT_TRUE(painter->press.empty()) << label << " was not on screen";
    painter->press.clear();
  }
  std::string Position() const { return Events::newMenu()->Current().name; }
  // Labels in drawing order, so a comparison checks the sequence as well as the set. The title is
  // left out because its kind is "Box".
  Strings Buttons() const {
    Strings out;
    for (const auto& c : painter->calls)
      if (c.kind == "Button") out.push_back(c.text);
    return out;
  }
  std::shared_ptr<coretest::RecordingPainter> painter;
};

TEST_F(EventsMenuTest, TheLayoutIsFixedInWholePixelsAtTheFirstDraw) {
  struct Case {
    int width, height;
    engine::Rect title;
    int fontSize;
    engine::Rect adApi;   // cell 1 of the first row
    engine::Rect fourth;  // "Interstitial", the fourth button of "AD API"
  };
  // The menu fills the right half in three columns, with sizes cut to whole pixels. At 1000 x 700
  // a cell is 500 / 3 = 166 wide and 700 / 8 = 87 high, so the title box is 3 * 166 = 498 by 5 *
  // 87 = 435, not 500 by 437. "AD API" is cell 1 of the first row, at x = 500 + 166 = 666.
  // "Interstitial" is cell 3, which wraps to the second row at y = 2 * 87 = 174.
  const Case cases[] = {
      {1920, 1080, {960, 0, 960, 675}, 37, {1280, 135, 320, 135}, {960, 270, 320, 135}},
      {1000, 700, {500, 0, 498, 435}, 24, {666, 87, 166, 87}, {500, 174, 166, 87}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // A fresh world for each case: the layout is fixed at the first draw, so a menu kept from the
    // previous case would keep that case's sizes. The case's screen size has to come after it,
    // since SetUp sets 1920 x 1080.
    SetUp();
    engine::Device::SetScreenSize(c.width, c.height);
    EXPECT_EQ(Events::newMenu(), nullptr) << "no menu before the first draw";
    Pass();
    const auto* box = painter->Find("Custom Code Debug Menu\nPlugin: QB Events\nCurrent Position: Main");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->kind, "Box");
    EXPECT_EQ(box->rect, c.title);
    EXPECT_EQ(box->fontSize, c.fontSize);
    EXPECT_EQ(Buttons(), (Strings{"Social API", "AD API"}));
    EXPECT_EQ(painter->Find("Social API")->rect, engine::Rect(c.title.x, c.adApi.y, c.adApi.width, c.adApi.height));
    EXPECT_EQ(painter->Find("AD API")->rect, c.adApi);
    engine::Device::SetScreenSize(c.height, c.width);  // turning the screen moves nothing
    Pass("AD API");
    Pass();
    EXPECT_EQ(Buttons(), (Strings{"Back", "Enable\nCross", "Banner", "Interstitial", "Rewarded"}));
    EXPECT_EQ(painter->Find("Interstitial")->rect, c.fourth);
  }
}

TEST_F(EventsMenuTest, APressRunsOnceInItsPassAndTheRestOfTheFolderIsStillDrawn) {
  Pass("Social API");
  EXPECT_EQ(Buttons(), (Strings{"Social API", "AD API"})) << "the pass goes on over the old folder";
  EXPECT_TRUE(painter->Find("Custom Code Debug Menu\nPlugin: QB Events\nCurrent Position: Main"));
  EXPECT_EQ(Position(), "Social API");
  Pass();
  EXPECT_EQ(Buttons(), (Strings{"Back", "FB API", "VK API"}));
  // Main and "Social API" make two levels; a press handled twice would make three.
  EXPECT_EQ(Events::newMenu()->StackDepth(), 2u) << "one push for one press";
}

TEST_F(EventsMenuTest, BackReturnsAndClosingFromInsideAFolderShowsMain) {
  Events* started = StartComponent();
  Pass("AD API");
  Pass("Banner");
  EXPECT_EQ(Position(), "Banner");
  Pass("Back");
  EXPECT_EQ(Position(), "AD API");
  Pass("Back");
  EXPECT_EQ(Position(), "Main");
  Pass();
  EXPECT_FALSE(painter->Find("Back")) << "Main has no Back";

  Pass("AD API");
  Pass("Banner");
  // Set by hand to show that closing clears the flag as well as the folder stack, here from two
  // levels below Main.
  started->DebugMenu = true;
  Events::CloseDebugMenu();
  EXPECT_FALSE(started->DebugMenu);
  Pass();
  EXPECT_EQ(Position(), "Main");
  EXPECT_EQ(Buttons(), (Strings{"Social API", "AD API"}));
}

TEST_F(EventsMenuTest, EveryLeafMakesItsCall) {
  struct Row {
    Strings path;     // the buttons pressed from "Main", the leaf last
    Strings calls;    // the plug-in's Java calls
  };
  // Opening a folder makes no Java call, so a row lists just what its leaf does. The rewarded
  // "Show " asks for readiness before showing, hence two calls in that order; the two social
  // leaves write to the log and call nothing.
  const Row rows[] = {
      {{"AD API", "Enable\nCross"}, {R"(enableCross("QBEvents", "onCrossClicked"))"}},
      {{"AD API", "Banner", "Add\nListener "}, {R"(addAdListener("QBEvents", "banner"))"}},
      {{"AD API", "Banner", "Remove\nListener "}, {R"(removeAdListener("QBEvents", "banner"))"}},
      {{"AD API", "Banner", "Get\nWidth"}, {"getBannerWidth()"}},
      {{"AD API", "Banner", "Get\nHeight"}, {"getBannerHeight()"}},
      {{"AD API", "Banner", "Show\nBanner"}, {"setBannerVisible(True)"}},
      {{"AD API", "Banner", "Hide\nBanner"}, {"setBannerVisible(False)"}},
      {{"AD API", "Interstitial", "Add\nListener "}, {R"(addAdListener("QBEvents", "interstitial"))"}},
      {{"AD API", "Interstitial", "Remove\nListener "}, {R"(removeAdListener("QBEvents", "interstitial"))"}},
      {{"AD API", "Interstitial", "Is Ready"}, {"isInterstitialReady()"}},
      {{"AD API", "Interstitial", "Show "}, {"showInterstitial()"}},
      {{"AD API", "Interstitial", "Time After\nInterstitial "}, {"timeAfterInterstitial()"}},
      {{"AD API", "Rewarded", "Add\nListener "}, {R"(addAdListener("QBEvents", "rewardedVideo"))"}},
      {{"AD API", "Rewarded", "Remove\nListener "}, {R"(removeAdListener("QBEvents", "rewardedVideo"))"}},
      {{"AD API", "Rewarded", "Show "}, {"isRewardedVideoReady()", "showRewardedVideo()"}},
      {{"AD API", "Rewarded", "Is Ready"}, {"isRewardedVideoReady()"}},
      {{"Social API", "FB API"}, {}},
      {{"Social API", "VK API"}, {}},
  };
  StartComponent();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.back());
    engine::NativeRegistry::ClearCalls();
    for (const std::string& label : row.path) Pass(label);
    EXPECT_EQ(JavaCalls(), row.calls);
    // Each path starts from "Main", so the menu must be back there before the next row.
    Events::CloseDebugMenu();
  }
}

TEST_F(EventsMenuTest, TheLeavesEdgeCases) {
  // Before the start: an empty listener name.
  Pass("AD API");
  Pass("Banner");
  Pass("Add\nListener ");
  EXPECT_EQ(JavaCalls(), Strings{R"(addAdListener("", "banner"))"});
  Events::CloseDebugMenu();  // no started component: only the reset
  EXPECT_EQ(Position(), "Main");

  // A rewarded video that is not ready is not shown.
  Settings(R"({"events": {"rewarded": {"load": "never"}}})");
  StartComponent();
  // The listener call made before the start is still recorded and would spoil the exact comparison
  // below.
  engine::NativeRegistry::ClearCalls();
  Pass("AD API");
  Pass("Rewarded");
  Pass("Show ");
  EXPECT_EQ(JavaCalls(), Strings{"isRewardedVideoReady()"});
  Events::CloseDebugMenu();

  // A banner width answered 0 is asked for once more.
  int widthCalls = 0;
  engine::NativeClass plugin;
  // Stands in for the plug-in's class: the first width request gets 0, later ones 320, and other
  // methods get an empty value. It counts through a reference to widthCalls.
  plugin.callStatic = [&](const std::string& method, const engine::JavaArgs&) -> engine::JavaValue {
    if (method == "getBannerWidth") return ++widthCalls == 1 ? 0 : 320;
    return {};
  };
  engine::NativeRegistry::Register(engine::EventsPlugin::kJavaClass, plugin);
  QBEvents::NativeBridge::SetBridgeForTests(nullptr);  // a new bridge takes a new class handle
  QBEvents::NativeBridge::SetDebugMode(true);
  // Cleared last, so the two lines expected below come from the presses alone: one for the 0 and
  // one for the repeat.
  log.Clear();
  Pass("AD API");
  Pass("Banner");
  Pass("Get\nWidth");
  EXPECT_EQ(widthCalls, 2);
  EXPECT_EQ(log.all, (Strings{"QBEvents: Call Android. GetBannerWidth", "QBEvents: Call Android. GetBannerWidth"}));
  Events::CloseDebugMenu();

  // The two profile records, logged as JSON.
  log.Clear();
  Pass("Social API");
  Pass("FB API");
  Pass("VK API");
  // On the pinned 7 March 2024 the first age is 2024 - 2000 - 1 = 23, as 2 October is still to
  // come, and the second is 2024 - 1990 = 34, as 20 February has passed.
  EXPECT_EQ(log.all, (Strings{
                         R"(QBEvents: json social: {"gender":"male", "birthday":"2000:10:02", "marital_status":"single", "age":"23"})",
                         R"(QBEvents: json social: {"gender":"female", "birthday":"1990:02:20", "marital_status":"actively searching", "age":"34"})"}));
}

TEST_F(EventsMenuTest, TheComponentDrawsTheMenuItselfOnlyWithoutTheBootstrapper) {
  Events* started = StartComponent();
  started->DebugMenu = true;
  painter->calls.clear();
  Frames(1);
  EXPECT_TRUE(painter->Find("Custom Code Debug Menu\nPlugin: QB Events\nCurrent Position: Main"));

  // With the bootstrapper the page draws it: its open sets ccDebugMenu, its draw and close
  // need no started component.
  Events::customCodeEnable = true;
  CustomCode::PluginBinding page = Events::Binding();
  page.openDebugMenu();
  EXPECT_TRUE(Events::ccDebugMenu);
  // Empties the record, so the next check sees what the component alone draws in that frame.
  painter->calls.clear();
  Frames(1);
  EXPECT_TRUE(started->DebugMenu) << "copied from the override";
  EXPECT_TRUE(painter->calls.empty()) << "the bootstrapper's page draws it then";
  // Armed by hand instead of through Pass, because the draw has to go through the page's binding.
  painter->press.insert("AD API");
  page.drawDebugMenu();
  EXPECT_EQ(Position(), "AD API");
  page.closeDebugMenu();
  EXPECT_EQ(Position(), "Main");
  EXPECT_FALSE(started->DebugMenu);
}

}  // namespace
