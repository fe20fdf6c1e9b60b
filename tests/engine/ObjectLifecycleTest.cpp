/*
 * Pins down the order in which component hooks run and the moment at which changes to objects take
 * effect. The tests build objects, advance the engine with Frames, and compare the strings left by
 * Recorder components with an expected list. Creation and activation act inside the call, while
 * Start waits for a frame. A destroyed object reads as null at once, but its hooks wait for the
 * end of the frame, as does a scene load asked for in Update. Small components local to a test
 * make these changes from inside a hook, where the timing matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using engine::Object;
using engine::Ref;
using testsupport::Recorder;
using Timeline = std::vector<std::string>;

namespace {

class Lifecycle : public testsupport::EngineTest {};

TEST_F(Lifecycle, CreateRunsCreatedAndEnableInsideTheCallThenStartBeforeFirstUpdate) {

  Object* o = Object::Create("a");
  o->AddComponent<Recorder>(&t, "a");
  EXPECT_EQ(t, (Timeline{"a.OnCreated", "a.OnEnable"}));
  // The first frame runs Start and then Update, the second only Update.
  Frames(2);
  EXPECT_EQ(t, (Timeline{"a.OnCreated", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

// Makes a child from inside Update. "spawned" is written after AddComponent returns, so its place
// behind b.OnEnable shows that the child's first hooks ran within that call.
struct Spawner : engine::Component {
  Timeline* t;
  bool done = false;
  explicit Spawner(Timeline* tl) : t(tl) {}
  void Update() override {
    // Without this guard the second frame would make another child, and its hooks would join the
    // expected list.
    if (done) return;
    done = true;
    Object::Create("child")->AddComponent<Recorder>(t, "b");
    t->push_back("spawned");
  }
};

TEST_F(Lifecycle, ObjectMadeDuringUpdateStartsNextFrame) {

  Object::Create("s")->AddComponent<Spawner>(&t);
  Frames(1);
  EXPECT_EQ(t, (Timeline{"b.OnCreated", "b.OnEnable", "spawned"}));
  Frames(1);
  EXPECT_EQ(t, (Timeline{"b.OnCreated", "b.OnEnable", "spawned", "b.Start", "b.Update"}));
}

TEST_F(Lifecycle, DestroyedReadsNoneAtOnceAndHooksRunAtEndOfFrame) {

  struct Killer : engine::Component {
    Ref<Object> victim;
    bool sawNone = false;
    bool found = true;
    void Update() override {
      if (!victim) return;
      Object::Destroy(victim.get());
      // A Ref reads empty as soon as its object is destroyed, so the change shows inside the same
      // Update although the hooks have not run yet.
      sawNone = !victim;
      // The victim carries the only Recorder, so a null result means that the search skips
      // destroyed objects.
      found = Object::FindFirst<Recorder>() != nullptr;
    }
  };
  // Made before the killer, so that its Start and Update come first in the frame and appear in the
  // timeline.
  Object* v = Object::Create("victim");
  v->AddComponent<Recorder>(&t, "v");
  Ref<Recorder> rec = v->GetComponent<Recorder>();
  auto* k = Object::Create("killer")->AddComponent<Killer>();
  k->victim = v;
  // Drops the OnCreated and OnEnable entries, leaving only what the frame itself adds.
  t.clear();
  Frames(1);
  EXPECT_TRUE(k->sawNone);
  EXPECT_FALSE(k->found);
  EXPECT_FALSE(rec);
  // Started and updated in that frame before the destroy took effect, then hooks.
  EXPECT_EQ(t, (Timeline{"v.Start", "v.Update", "v.OnDisable", "v.OnDestroy"}));
  EXPECT_EQ(Object::Find("victim"), nullptr);
}

TEST_F(Lifecycle, DeactivationDisablesAndStopsRoutinesReactivationEnablesWithoutSecondCreated) {

  struct Ticker : Recorder {
    using Recorder::Recorder;
    int ticks = 0;
    // An endless coroutine that gives way once a frame. It ends only when the engine stops it, so
    // ticks standing still proves the stop.
    engine::Routine Tick() {
      while (true) {
        ++ticks;
        co_await engine::WaitFrame();
      }
    }
    // Replaces the Recorder's own Start, so the timeline has no "c.Start". As Start runs once per
    // component, the routine is not started again on reactivation.
    void Start() override { StartRoutine(Tick()); }
  };
  Object* o = Object::Create("o");
  Object* child = Object::Create("child", o);
  auto* ticker = child->AddComponent<Ticker>(&t, "c");
  Frames(3);
  int before = ticker->ticks;
  // A lower bound only: the test does not fix whether the routine takes its first step within
  // Start or later.
  EXPECT_GE(before, 3);
  t.clear();
  o->SetActive(false);  // the parent: the child goes inactive in the hierarchy
  EXPECT_EQ(t, (Timeline{"c.OnDisable"}));
  // The routine is gone and not merely paused, so there is nothing left to resume when the parent
  // becomes active again.
  EXPECT_EQ(engine::World::RoutineCount(), 0u);
  Frames(3);
  EXPECT_EQ(ticker->ticks, before);
  o->SetActive(true);
  EXPECT_EQ(t, (Timeline{"c.OnDisable", "c.OnEnable"}));
  Frames(1);
  EXPECT_EQ(ticker->ticks, before);  // no new Start, routine stays stopped
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWakesOnFirstActivation) {

  Object* o = Object::Create("o");
  // Switched off before the component is added, so AddComponent has to hold both hooks back. The
  // later SetActive(true) then runs them inside its own call, with no frame needed.
  o->SetActive(false);
  o->AddComponent<Recorder>(&t, "x");
  Frames(1);
  EXPECT_TRUE(t.empty());
  o->SetActive(true);
  EXPECT_EQ(t, (Timeline{"x.OnCreated", "x.OnEnable"}));
}

TEST_F(Lifecycle, TemplateBuildWakesAfterTheWholeHierarchyExists) {

  struct FindsSibling : engine::Component {
    Timeline* t;
    explicit FindsSibling(Timeline* tl) : t(tl) {}
    void OnCreated() override { t->push_back(GetComponent<Recorder>() ? "sibling found" : "sibling missing"); }
  };
  engine::Template p{"Panel", [&](Object& root) {
                     // Added before the Recorder on purpose: if OnCreated ran inside this
                     // AddComponent, the sibling would not exist yet and the timeline would start
                     // with "sibling missing".
                     root.AddComponent<FindsSibling>(&t);
                     root.AddComponent<Recorder>(&t, "r");
                   }};
  Object* made = Object::Instantiate(p);
  EXPECT_EQ(made->name(), "Panel(Clone)");
  EXPECT_EQ(t, (Timeline{"sibling found", "r.OnCreated", "r.OnEnable"}));
}

TEST_F(Lifecycle, CloneOfAnObjectCopiesComponentSettings) {
  struct Setting : engine::Component {
    int value = 1;
  };
  Object* o = Object::Create("QBEvents");
  // 7 differs from the default of 1, so a component that was built anew and not copied would fail
  // the check below.
  o->AddComponent<Setting>()->value = 7;
  Object::Create("inner", o);
  Object* c = Object::Instantiate(*o);
  EXPECT_EQ(c->name(), "QBEvents(Clone)");
  ASSERT_NE(c->GetComponent<Setting>(), nullptr);
  EXPECT_EQ(c->GetComponent<Setting>()->value, 7);
  EXPECT_NE(c->GetComponent<Setting>(), o->GetComponent<Setting>());
  EXPECT_NE(c->FindChild("inner"), nullptr);
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void Update() override { throw std::runtime_error("boom"); }
  };

  testsupport::LogCapture log;
  const auto& errors = log.exceptions;
  // Made before the Recorder's object, so "r.Update" as the last entry shows that the frame went
  // on after the throw.
  Object::Create("t")->AddComponent<Thrower>();
  Object::Create("r")->AddComponent<Recorder>(&t, "r");
  Frames(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_EQ(t.back(), "r.Update");
}

TEST_F(Lifecycle, SceneLoadAtEndOfFrameKeepsSurvivors) {

  engine::SceneManager::SetBuildOrder({
      {"First", [&] { Object::Create("local")->AddComponent<Recorder>(&t, "local"); }},
      {"Second", [&] { Object::Create("second")->AddComponent<Recorder>(&t, "second"); }},
  });
  engine::SceneManager::LoadScene(0);
  // Made while First is the active scene, so without KeepAcrossLoads it would go when Second is
  // loaded.
  Object* keeper = Object::Create("keeper");
  keeper->AddComponent<Recorder>(&t, "keeper");
  Object::KeepAcrossLoads(keeper);
  std::vector<std::string> loaded;
  int tag;
  // The address of tag serves only as a unique key for the subscription; its value is not read.
  // Subscribing after the first load keeps "First" out of the list.
  engine::SceneManager::sceneLoaded().Add(&tag, &tag, [&](engine::Scene s) { loaded.push_back(s.name); });
  struct Loader : engine::Component {
    bool asked = false;
    std::string activeAfterRequest;
    void Update() override {
      // The loader sits on the kept object and so outlives the load. Without the flag it would ask
      // for Second again in every later frame.
      if (asked) return;
      asked = true;
      engine::SceneManager::LoadScene(1);
      activeAfterRequest = engine::SceneManager::GetActiveScene().name;
    }
  };
  auto* loader = keeper->AddComponent<Loader>();
  Frames(1);
  EXPECT_EQ(loader->activeAfterRequest, "First");  // not until the end of the frame
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Second");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_EQ(loaded, std::vector<std::string>{"Second"});
  EXPECT_EQ(Object::Find("local"), nullptr);
  EXPECT_NE(Object::Find("keeper"), nullptr);
  auto roots = engine::SceneManager::GetRootObjects();
  // Survivors are not counted among the active scene's roots: keeper is still found by name, yet
  // only "second" is listed.
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "second");
  EXPECT_NE(std::find(t.begin(), t.end(), "local.OnDestroy"), t.end());
  EXPECT_EQ(std::find(t.begin(), t.end(), "keeper.OnDestroy"), t.end());
  EXPECT_DOUBLE_EQ(engine::Time::sinceSceneLoad(), 0.0);
}

TEST_F(Lifecycle, TheTimeSinceASceneLoadReadsZeroThroughTheLoadedScenesFirstFrame) {
  engine::SceneManager::SetBuildOrder({{"First", [] {}}, {"Second", [] {}}});
  engine::SceneManager::LoadScene(0);
  struct Reader : engine::Component {
    std::vector<double> seen;
    void Update() override {
      seen.push_back(engine::Time::sinceSceneLoad());
      // The second Update asks for the load, which happens at the end of that frame. The third
      // frame therefore reads 0 again and the fourth one step.
      if (seen.size() == 2) engine::SceneManager::LoadScene(1);
    }
  };
  Object* keeper = Object::Create("keeper");
  Object::KeepAcrossLoads(keeper);
  auto* reader = keeper->AddComponent<Reader>();
  Frames(4);
  // A load outside a frame (the first scene) and one at a frame's end alike: the next frame
  // reads 0, the one after it one step.
  ASSERT_EQ(reader->seen.size(), 4u);
  EXPECT_DOUBLE_EQ(reader->seen[0], 0.0);
  EXPECT_DOUBLE_EQ(reader->seen[1], kStep);
  EXPECT_DOUBLE_EQ(reader->seen[2], 0.0);
  EXPECT_DOUBLE_EQ(reader->seen[3], kStep);
}

TEST_F(Lifecycle, QuitRunsQuitThenDisableAndDestroy) {

  Object::Create("a")->AddComponent<Recorder>(&t, "a");
  t.clear();
  // No frame has run, so neither Start nor Update shows up before the quit hooks.
  engine::World::Quit();
  EXPECT_EQ(t, (Timeline{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, FindsSkipInactiveAndDestroyedAndSearchParents) {
  struct Base : engine::Component {};
  struct Derived : Base {};
  Object* p = Object::Create("p");
  // The component is a Derived while the searches ask for Base, so they have to match by base type
  // too.
  p->AddComponent<Derived>();
  Object* c = Object::Create("c", p);
  EXPECT_NE(c->FindInParents<Base>(), nullptr);
  // The search includes the object itself: the component sits on p, and its child has none.
  EXPECT_NE(p->GetComponentInChildren<Base>(), nullptr);
  p->SetActive(false);
  EXPECT_EQ(Object::FindFirst<Base>(), nullptr);
  p->SetActive(true);
  EXPECT_NE(Object::FindFirst<Base>(), nullptr);
  Object::Destroy(p);
  EXPECT_EQ(Object::FindFirst<Base>(), nullptr);
}

}  // namespace

namespace {

struct SelfDestroyer : engine::Component {
  // Runs while AddComponent is still on the stack and has yet to return the component to its
  // caller.
  void OnCreated() override { Object::Destroy(&gameObject()); }
};

TEST_F(Lifecycle, DestroyInsideOnCreatedOutsideAFrameLeavesTheCallerValid) {
  Object* o = Object::Create("short-lived");
  Ref<Object> handle = o;
  auto* c = o->AddComponent<SelfDestroyer>();
  // Not freed under the caller: the component reads destroyed, its memory is still there.
  EXPECT_TRUE(c->IsDestroyed());
  // The Ref already reads empty while the raw pointer c can still be followed: destruction is
  // visible at once, but the memory is freed later.
  EXPECT_FALSE(handle);
  Frames(1);
  EXPECT_EQ(Object::Find("short-lived"), nullptr);
}

}  // namespace
