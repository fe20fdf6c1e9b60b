/*
 * Checks the no-connection notice against real time: how long it stays up after a request, that a
 * hide request takes it down at once, and that building it again in a second scene leaves the
 * first one in place. Requests come through the notification event or through callAlertView, and
 * Up() watches the notice's window while frames advance the clock.
 */
#include <gtest/gtest.h>

#include "core/AlertView.h"
#include "core/Notification.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using GameDev::Notifications::Notification;
using GameDev::Notifications::NotificationType;

class AlertViewTest : public testsupport::EngineTest {
 protected:
  bool Up() const { return window && window->activeOwn(); }
  // Runs frames until `seconds` of real time have passed since the start of the test.
  void RunTo(double seconds) {
    while (engine::Time::realTime() < seconds - 1e-9) Frames(1);
  }
  engine::Ref<engine::Object> window;
};

TEST_F(AlertViewTest, ShowKeepsTheNoticeUpTwoRealSecondsAfterTheLastRequest) {
  for (double scale : {1.0, 0.0}) {
    SCOPED_TRACE(scale);
    // RunTo compares absolute real time, so the second pass needs the clock back at zero. Its
    // scale of 0 shows that the countdown ignores the time scale.
    engine::World::Reset();
    engine::Time::SetTimeScale(scale);
    AlertView* view = AlertView::Build();
    window = view->WindowNoConnection;
    EXPECT_FALSE(Up());
    Notification::ShowNotification().Raise(NotificationType::NoInternet);
    EXPECT_TRUE(Up());
    RunTo(1.0);
    // Moves the end from 2.0 to 3.0 seconds, hence up at 2.9 and down at 3.05.
    AlertView::callAlertView();  // a second request one second later
    RunTo(2.9);
    EXPECT_TRUE(Up());
    RunTo(3.05);
    EXPECT_FALSE(Up());
  }
}

TEST_F(AlertViewTest, HideClosesAtOnceAndOneNoticeServesTheRun) {
  engine::SceneManager::SetBuildOrder({{"A", [] { AlertView::Build(); }}, {"B", [] { AlertView::Build(); }}});
  engine::SceneManager::LoadScene(0);
  AlertView* first = AlertView::instance.get();
  ASSERT_NE(first, nullptr);
  window = first->WindowNoConnection;
  engine::SceneManager::LoadScene(1);  // its own notice removes itself
  Frames(1);
  EXPECT_EQ(AlertView::instance.get(), first);
  EXPECT_EQ(engine::Object::FindAll<AlertView>().size(), 1u);
  Notification::ShowNotification().Raise(NotificationType::NoInternet);
  EXPECT_TRUE(Up());
  Frames(10);
  Notification::HideNotification().Raise(NotificationType::NoInternet);
  EXPECT_FALSE(Up());
}

}  // namespace
