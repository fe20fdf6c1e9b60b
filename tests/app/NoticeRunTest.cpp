// The no-connection notice in the running app: NoInternet raised on the notice bus shows the
// banner with its words along the top of the screen, over everything, for two seconds of
// real time (a time scale of 0 does not hold it), then it hides; taps under it reach the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapSceneSupport.h"
#include "app/WindowKit.h"
#include "core/AlertView.h"
#include "core/Notification.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "support/LayoutWalk.h"

namespace {

using engine::Object;
using engine::Vector2;

class NoticeRunTest : public maptest::MapSceneTest {
 protected:
  static bool Up() {
    return AlertView::instance && AlertView::instance->WindowNoConnection &&
           AlertView::instance->WindowNoConnection->activeInTree();
  }
};

TEST_F(NoticeRunTest, NoInternetShowsTheBannerTwoRealSecondsAndTapsPassThrough) {
  StartMap();
  ASSERT_TRUE(AlertView::instance);
  EXPECT_FALSE(Up());
  // A point under the banner where the map has a country, found before it shows.
  Vector2 under;
  std::string key;
  for (float x = 100; x < 1280 && key.empty(); x += 20) {
    const std::string hit = HitAtScreen({x, 720 - 60});
    if (hit.size() == 2) {
      key = hit;
      under = {x, 720 - 60};
    }
  }
  ASSERT_FALSE(key.empty()) << "no country under the top band";

  engine::Time::SetTimeScale(0);
  const double shown = engine::Time::realTime();
  GameDev::Notifications::Notification::ShowNotification().Raise(GameDev::Notifications::NotificationType::NoInternet);
  Step();
  ASSERT_TRUE(Up());
  auto* words = AlertView::instance->WindowNoConnection->GetComponentInChildren<engine::Text>();
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->text(), "No internet connection");
  const auto band = engine::RectFrame::Of(*AlertView::instance->WindowNoConnection).GetWorldCorners();
  EXPECT_TRUE(band[0].y < under.y && under.y < band[1].y) << "the band lies along the top";
  EXPECT_TRUE(testsupport::WalkScreen().empty());

  // A tap under it reaches the map (the camera flies and the country is announced).
  std::vector<std::string> announced;
  GLD::CountryDataHolderAndHandler::CountryToShow().Add(this, this, [&](const std::string& k) { announced.push_back(k); });
  EXPECT_EQ(HitAtScreen(under), key);
  engine::Time::SetTimeScale(1);
  Press(under);
  Release(under);
  engine::Time::SetTimeScale(0);
  EXPECT_EQ(announced, std::vector<std::string>{key});

  while (engine::Time::realTime() - shown < 1.95) Step();
  EXPECT_TRUE(Up());
  while (engine::Time::realTime() - shown < 2.05) Step();
  EXPECT_FALSE(Up());
}

}  // namespace
