// The single-instance bases, the button view and the notice bus.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/AbstractButtonView.h"
#include "core/GenericSingletonClass.h"
#include "core/Notification.h"
#include "core/Singleton.h"
#include "engine/scene/SceneManager.h"

namespace {

using ComponentBasesTest = coretest::CoreTest;

// An empty body is enough, because the base is given the type itself as its template argument and
// can search for it.
struct Panel : Singleton<Panel> {};

TEST_F(ComponentBasesTest, SingletonFindsCachesAndNeverAnswersADestroyedObject) {
  EXPECT_EQ(Panel::Instance(), nullptr);
  EXPECT_EQ(engine::Object::FindAll<Panel>().size(), 0u);  // it never creates one

  // The inactive panel is made first, so that a search that ignored the active state would return
  // it instead of null here, and instead of a further down.
  auto* hidden = engine::Object::Create("Hidden")->AddComponent<Panel>();
  hidden->gameObject().SetActive(false);
  EXPECT_EQ(Panel::Instance(), nullptr);  // only active objects are found

  auto* a = engine::Object::Create("A")->AddComponent<Panel>();
  auto* b = engine::Object::Create("B")->AddComponent<Panel>();
  EXPECT_EQ(Panel::Instance(), a);
  // No frame runs between this and the next check, so the cached pointer to a must be rejected at
  // once and the search repeated.
  engine::Object::Destroy(&a->gameObject());
  EXPECT_EQ(Panel::Instance(), b);  // looked up again at once
  // An explicitly set instance wins over the search, even though hidden is inactive and b could be
  // found. Setting null drops that choice, and the next call searches again and gets b.
  Panel::SetSingleton(hidden);
  EXPECT_EQ(Panel::Instance(), hidden);
  Panel::SetSingleton(nullptr);
  EXPECT_EQ(Panel::Instance(), b);
}

namespace checks {
// The nested namespace matters: the object made on demand is expected to be named
// "InternetChecker", without "checks::" in front. awakes counts successful claims, since a refused
// claim returns before the increment.
struct InternetChecker : GenericSingletonClass<InternetChecker> {
  int awakes = 0;
  void OnCreated() override {
    if (!ClaimSingleton()) return;
    ++awakes;
  }
};
}  // namespace checks
using checks::InternetChecker;

TEST_F(ComponentBasesTest, GenericSingletonMakesItselfAndOutlivesSceneLoads) {
  // The first scene builds nothing, so the instance has to be made on request. The second scene
  // brings a rival on an object of its own.
  engine::SceneManager::SetBuildOrder({{"First", [] {}},
                                       {"Second", [] { engine::Object::Create("Late")->AddComponent<InternetChecker>(); }}});
  engine::SceneManager::LoadScene(0);
  InternetChecker* made = InternetChecker::Instance();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->gameObject().name(), "InternetChecker");
  EXPECT_TRUE(made->gameObject().SurvivesSceneLoads());
  EXPECT_EQ(made->awakes, 1);
  EXPECT_EQ(InternetChecker::Instance(), made);

  engine::SceneManager::LoadScene(1);  // a second one, placed in the next scene
  Frames(1);
  EXPECT_EQ(engine::Object::FindAll<InternetChecker>().size(), 1u);
  EXPECT_EQ(InternetChecker::Instance(), made);
  // The rival's whole object must be gone, not just its component, while the first instance keeps
  // its place.
  EXPECT_EQ(engine::Object::Find("Late"), nullptr);
}

TEST_F(ComponentBasesTest, GenericSingletonAskedForWhileASceneIsBuiltKeepsItsObject) {
  InternetChecker* during = nullptr;
  // Instance() is called inside the build step, before the new component's OnCreated has run. The
  // later claim must recognise the object already handed out as the holder. If it took it for a
  // duplicate, the pointer in during would refer to a destroyed object.
  engine::SceneManager::SetBuildOrder({{"Only", [&] { during = InternetChecker::Instance(); }}});
  engine::SceneManager::LoadScene(0);  // its OnCreated comes after the build
  Frames(1);
  ASSERT_TRUE(during);
  EXPECT_EQ(InternetChecker::Instance(), during);
  EXPECT_FALSE(during->gameObject().IsDestroyed());
  EXPECT_EQ(during->awakes, 1);
}

struct FakeButton : engine::Component {
  engine::Event<> onClick;
};
struct CountingView : GameDev::Extensions::AbstractButtonViewOf<FakeButton> {
  int clicks = 0;
  void OnButtonClicked() override { ++clicks; }
};

TEST_F(ComponentBasesTest, ButtonViewRoutesClicksUntilDestroyed) {
  auto* o = engine::Object::Create("Button");
  auto* button = o->AddComponent<FakeButton>();
  auto* view = o->AddComponent<CountingView>();
  button->onClick.Raise();
  button->onClick.Raise();
  EXPECT_EQ(view->clicks, 2);
  // This destroys the view component and leaves the button alive, so its event can still be
  // inspected. A count of 0 shows that the view took its handler off, and a later click cannot
  // reach a destroyed view.
  engine::Object::Destroy(view);
  EXPECT_EQ(button->onClick.Count(), 0u);

  // A view without a button beside it reports the object's name in the log and stays usable, with
  // no clicks counted.
  auto* lonely = engine::Object::Create("NoButton")->AddComponent<CountingView>();
  EXPECT_TRUE(Log().Has(engine::LogType::Error, "AbstractButtonView: no button on 'NoButton'"));
  EXPECT_EQ(lonely->clicks, 0);
}

using GameDev::Notifications::Notification;
using GameDev::Notifications::NotificationType;

// Counts calls per object, so a test can tell which notices a raise has reached. The bus picks its
// receivers by comparing type() with the raised value.
struct NoConnection : Notification {
  int shown = 0;
  int hidden = 0;
  NotificationType type() const override { return NotificationType::NoInternet; }
  void Show() override { ++shown; }
  void Hide() override { ++hidden; }
};

TEST_F(ComponentBasesTest, NoticeBusReachesLiveNoticesOfTheType) {
  EXPECT_NO_THROW(Notification::ShowNotification().Raise(NotificationType::NoInternet));  // nobody there
  auto* a = engine::Object::Create("A")->AddComponent<NoConnection>();
  auto* b = engine::Object::Create("B")->AddComponent<NoConnection>();
  Notification::ShowNotification().Raise(NotificationType::NoInternet);
  Notification::HideNotification().Raise(NotificationType::NoInternet);
  Notification::HideNotification().Raise(static_cast<NotificationType>(7));  // another type: ignored
  EXPECT_EQ(a->shown, 1);
  EXPECT_EQ(a->hidden, 1);
  // After b is gone one subscription must be left. A forgotten one would make the next raise call
  // into a destroyed notice.
  engine::Object::Destroy(&b->gameObject());
  Frames(1);
  Notification::ShowNotification().Raise(NotificationType::NoInternet);
  EXPECT_EQ(a->shown, 2);
  EXPECT_EQ(Notification::ShowNotification().Count(), 1u);
}

}  // namespace
