// The plug-ins' test-menu framework on its own: the title word and highlight source a
// plug-in gives it, clicks copied when the parent is built, one shared "Back", and a stack
// that always keeps a folder to show.
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "core/DebugMenu.h"
#include "engine/device/Device.h"

namespace {

using CustomCode::UI::Menu;
using CustomCode::UI::MenuFolder;
using Folders = std::vector<std::shared_ptr<MenuFolder>>;

class TestMenuFrameworkTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    painter = std::make_shared<coretest::RecordingPainter>();
    QBUtils::GuiPainter::SetCurrent(painter);
    engine::Device::SetScreenSize(1920, 1080);
  }
  void Pass(Menu& menu, const std::string& press = {}) {
    painter->calls.clear();
    if (!press.empty()) painter->press.insert(press);
    menu.Show();
    painter->press.clear();
  }
  std::shared_ptr<coretest::RecordingPainter> painter;
};

TEST_F(TestMenuFrameworkTest, APlugInsMenuFromItsOwnTree) {
  int calls = 0, lateCalls = 0, highlightReads = 0;
  Menu menu(
      "QB Events",
      [&] {
        ++highlightReads;
        return std::string();
      },
      [&](Menu& m) {
        auto leaf = std::make_shared<MenuFolder>("Show ", Folders{});
        leaf->click = [&] { ++calls; };
        auto banner = std::make_shared<MenuFolder>("Banner", Folders{m.BackFolder(), leaf});
        m.OpensOnClick(banner);
        // Set after the parent copied it: the button keeps the click it had.
        leaf->click = [&] { ++lateCalls; };
        auto ads = std::make_shared<MenuFolder>("AD API", Folders{m.BackFolder(), banner});
        m.OpensOnClick(ads);
        return std::make_shared<MenuFolder>("Main", Folders{ads});
      });
  Pass(menu);
  ASSERT_TRUE(painter->Find("Custom Code Debug Menu\nPlugin: QB Events\nCurrent Position: Main"));
  Pass(menu, "AD API");
  Pass(menu, "Banner");
  Pass(menu, "Show ");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lateCalls, 0);
  EXPECT_EQ(highlightReads, 0) << "nothing is highlighted, so the plug-in is never asked";
  EXPECT_EQ(painter->Find("Back")->rect, engine::Rect(960, 135, 320, 135));
  Pass(menu, "Back");
  EXPECT_EQ(menu.Current().name, "AD API");
  Pass(menu, "Back");
  Pass(menu, "Back");  // not drawn on "Main": nothing happens
  EXPECT_EQ(menu.Current().name, "Main");
  EXPECT_EQ(menu.StackDepth(), 1u);
  menu.Reset();
  EXPECT_EQ(menu.Current().name, "Main");
}

}  // namespace
