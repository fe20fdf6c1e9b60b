/*
 * Runs the world frame by frame: World::Step advances the clock, delivers messages, calls systems
 * and component hooks in a fixed order, then carries out destroys and a pending scene load. The
 * shared state is the WorldState behind W(). Hooks run through GuardHook, which logs an exception
 * so that the rest of the pass goes on. The per-frame passes walk snapshots, which lets hooks
 * create or destroy objects meanwhile, and FlushDestroys does the queued removals. Quit and Reset
 * both end the objects through TearDown.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/device/NativePlugins.h"
#include "engine/base/Statics.h"
#include "engine/time/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/WorldInternal.h"

namespace engine {

WorldState& W() {
  // Built on first use, so code that runs during static initialisation can already call W().
  static WorldState w;
  return w;
}

void GuardHook(const char* hook, Component* c, const std::function<void()>& f) {
  // A guard object restores the depth on every way out, including exceptions; a hook that triggers
  // another hook raises it to 2.
  struct Depth {
    Depth() { ++W().hookDepth; }
    ~Depth() { --W().hookDepth; }
  } depth;
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(std::string(e.what()) + " (in " + hook + " of '" + (c ? c->name() : "?") + "')");
  } catch (...) {
    Debug::LogException(std::string("unknown exception (in ") + hook + " of '" + (c ? c->name() : "?") + "')");
  }
}

void ComponentHooks::CreateAndEnable(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    // Set before the hook, so a nested call during OnCreated cannot run it a second time.
    c->awoken_ = true;
    GuardHook("OnCreated", c, [c] { c->OnCreated(); });
  }
  // Checked anew after OnCreated, which may have destroyed, disabled or already enabled the
  // component.
  if (c->destroyed_ || !c->enabled_ || c->onEnableCalled_ || !c->object_->activeInTree()) return;
  c->onEnableCalled_ = true;
  GuardHook("OnEnable", c, [c] { c->OnEnable(); });
}

// Pairs each OnDisable with an earlier OnEnable. Further calls do nothing, which lets
// FlushDestroys and RunDestroyHooks both call it.
void ComponentHooks::Disable(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  GuardHook("OnDisable", c, [c] { c->OnDisable(); });
}

void FlushPendingCreated() {
  auto& w = W();
  // Hooks may create more components, so batches are taken until the queue stays empty. Moving the
  // batch out keeps the iteration valid while the queue grows.
  while (!w.pendingCreated.empty()) {
    auto batch = std::move(w.pendingCreated);
    w.pendingCreated.clear();
    for (auto& weak : batch) {
      auto c = weak.lock();
      if (!c || c->IsDestroyed() || !c->gameObject().activeInTree()) continue;
      ComponentHooks::CreateAndEnable(c.get());
    }
  }
}

// Runs the final hooks at most once: OnDisable if still enabled, then OnDestroy, which is skipped
// for a component that never had OnCreated.
void RunDestroyHooks(Component* c) {
  bool& done = ComponentHooks::DestroyHooksRun(c);
  if (done) return;
  done = true;
  ComponentHooks::Disable(c);
  if (ComponentHooks::IsAwoken(c)) GuardHook("OnDestroy", c, [c] { ComponentHooks::OnDestroy(c); });
}

namespace {

void CollectComponents(Object& o, std::vector<Component*>& out) {
  for (auto& c : ComponentHooks::Components(o)) out.push_back(c.get());
  for (auto& ch : ComponentHooks::Children(o)) CollectComponents(*ch, out);
}

void Unlink(const std::shared_ptr<Object>& obj) {
  auto& list = obj->parent() ? ComponentHooks::Children(*obj->parent()) : W().roots;
  list.erase(std::remove(list.begin(), list.end(), obj), list.end());
}

// Components of live, active objects (depth-first), for one pass of a hook.
std::vector<std::shared_ptr<Component>> ActiveComponents() {
  std::vector<std::shared_ptr<Component>> out;
  std::function<void(Object&)> walk = [&](Object& o) {
    // Testing the object's own flag is enough, because the walk does not descend below an inactive
    // parent.
    if (o.IsDestroyed() || !o.activeOwn()) return;
    for (auto& c : ComponentHooks::Components(o))
      if (!c->IsDestroyed() && c->enabled()) out.push_back(c);
    for (auto& ch : ComponentHooks::Children(o)) walk(*ch);
  };
  // The copied roots and the shared pointers in the result keep objects and components alive while
  // a pass uses them.
  auto roots = W().roots;
  for (auto& r : roots) walk(*r);
  return out;
}

void RunPhase(World::Phase phase) {
  // Works on a copy, so a system may add or remove systems; the change shows from the next phase
  // on.
  auto systems = W().systems;
  for (auto& s : systems)
    if (s.phase == phase) {
      try {
        s.run();
      } catch (const std::exception& e) {
        Debug::LogException(std::string(e.what()) + " (in system " + s.name + ")");
      }
    }
}

void RunStarts() {
  // Start may create components that need their own Start, so the pass repeats until nothing is
  // new. The limit of 64 rounds stops an endless chain; what is left waits for the next frame.
  for (int guard = 0; guard < 64; ++guard) {
    bool any = false;
    for (auto& c : ActiveComponents()) {
      if (ComponentHooks::IsStarted(c.get()) || !ComponentHooks::IsAwoken(c.get()) || !c->isActiveAndEnabled()) continue;
      ComponentHooks::MarkStarted(c.get());
      any = true;
      GuardHook("Start", c.get(), [&] { ComponentHooks::Start(c.get()); });
    }
    if (!any) return;
  }
}

// The checks are repeated for each component because an earlier hook in the pass may have disabled
// it. One created during Update has no Start yet, so it joins the passes from the next frame.
template <class F>
void RunPass(const char* hook, F&& call) {
  for (auto& c : ActiveComponents()) {
    if (!ComponentHooks::IsStarted(c.get()) || !c->isActiveAndEnabled()) continue;
    GuardHook(hook, c.get(), [&] { call(c.get()); });
  }
}

void RunDelayedCalls() {
  auto& w = W();
  // Copies the pointers, not the calls: calls added meanwhile wait for a later frame, while a
  // cancellation made by an earlier call is still seen here.
  auto due = w.delayedCalls;
  for (auto& inv : due) {
    if (inv->cancelled || inv->ownerLife.expired()) {
      inv->cancelled = true;
      continue;
    }
    if (Time::time() < inv->due) continue;
    // The due time advances from the old one, so lateness does not add up: due 1.0 with repeat
    // 0.5, run at 1.1, is next due at 1.5. Each call runs at most once per frame.
    if (inv->repeat > 0) inv->due += inv->repeat;
    else inv->cancelled = true;
    GuardHook(inv->name.c_str(), inv->owner, inv->fn);
  }
  std::erase_if(w.delayedCalls, [](auto& i) { return i->cancelled; });
}

}  // namespace

void RunRoutines(bool endOfFrame);  // Routine.cpp
void KillAllRoutines();             // Routine.cpp

void FlushDestroys() {
  auto& w = W();
  // Destroy hooks may queue further destroys, so both queues are drained until neither has
  // entries.
  while (!w.pendingObjectDestroys.empty() || !w.pendingComponentDestroys.empty()) {
    auto comps = std::move(w.pendingComponentDestroys);
    w.pendingComponentDestroys.clear();
    for (auto& weak : comps) {
      // The locked pointer keeps the component alive through its hooks and its removal from the
      // object's list.
      auto c = weak.lock();
      if (!c) continue;
      RunDestroyHooks(c.get());
      auto& list = ComponentHooks::Components(c->gameObject());
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
    auto objs = std::move(w.pendingObjectDestroys);
    w.pendingObjectDestroys.clear();
    for (auto& weak : objs) {
      auto o = weak.lock();
      if (!o) continue;
      std::vector<Component*> all;
      CollectComponents(*o, all);
      // The whole subtree is disabled before the first OnDestroy runs. Unlinking comes last, so
      // the hooks can still reach the parent.
      for (Component* c : all) ComponentHooks::Disable(c);
      for (Component* c : all) RunDestroyHooks(c);
      Unlink(o);
    }
  }
}

void World::AddSystem(Phase phase, const std::string& name, std::function<void()> run) {
  W().systems.push_back({phase, name, std::move(run)});
}

void World::AddSystemBefore(Phase phase, const std::string& before, const std::string& name,
                            std::function<void()> run) {
  auto& list = W().systems;
  auto at = std::find_if(list.begin(), list.end(), [&](const SystemEntry& s) { return s.name == before; });
  // When no system has the name `before`, the position is the end of the list and the call acts
  // like AddSystem.
  list.insert(at, {phase, name, std::move(run)});
}

void World::RemoveSystem(const std::string& name) {
  std::erase_if(W().systems, [&](const SystemEntry& s) { return s.name == name; });
}

void World::SetRealClock(std::function<double()> clock) { W().realClock = std::move(clock); }

bool World::InFrame() { return W().inFrame; }

void World::Step(double dt) {
  auto& w = W();
  auto& t = Time::S();
  // While this is set, destroys and scene loads requested by hooks wait for the end of the frame.
  w.inFrame = true;
  t.frames += 1;
  t.unscaledDelta = dt;
  t.frameTime += dt;
  // Game time follows the scale and frameTime does not: a dt of 0.02 at scale 0.5 advances them by
  // 0.01 and 0.02. Scale 0 stops game time while frames go on.
  t.delta = dt * t.scale;
  t.time += t.delta;
  // The loaded scene's first frame reads 0 since its load, as code that counts its own
  // time from the load compares against it.
  if (t.sceneLoadRestart) {
    t.sceneLoadTime = t.time;
    t.sceneLoadRestart = false;
  }
  t.realtime = w.realClock ? w.realClock() : t.realtime + dt;

  // Requests finishing now are seen by this frame's routines.
  WebRequest::PollAll();
  // Messages the native side sent before this frame reach their objects now.
  NativeMessages::DeliverPending([](const std::string& object, const std::string& method, const std::string& text) {
    Object* target = Object::Find(object);
    if (!target) return false;
    if (!target->DeliverMessage(method, text))
      Debug::LogWarning("DeliverMessage " + method + " has no receiver!");
    return true;
  });
  RunPhase(Phase::FrameStart);
  // Comes before Update so that a component's first Update follows its Start.
  RunStarts();
  RunPass("Update", [](Component* c) { ComponentHooks::Update(c); });
  RunDelayedCalls();
  RunRoutines(false);
  RunPass("AfterUpdate", [](Component* c) { ComponentHooks::AfterUpdate(c); });
  RunPhase(Phase::BeforeGui);
  RunPass("OnGuiPass", [](Component* c) { ComponentHooks::OnGuiPass(c); });
  RunPhase(Phase::AfterGui);
  RunRoutines(true);
  // Clears this frame's destroys while the old scene is still active. The second flush takes what
  // the builder or sceneLoaded listeners destroyed, so EndOfFrame systems see the new scene
  // settled.
  FlushDestroys();
  SceneManager::ApplyPendingLoad();
  FlushDestroys();
  RunPhase(Phase::EndOfFrame);
  w.inFrame = false;
}

namespace {
// Unlike ActiveComponents, this includes disabled components and inactive objects, as long as
// their OnCreated has run.
template <class F>
void ForAllLive(F&& f) {
  std::vector<Component*> all;
  auto roots = W().roots;
  for (auto& r : roots)
    if (!r->IsDestroyed()) CollectComponents(*r, all);
  for (Component* c : all)
    if (!c->IsDestroyed() && ComponentHooks::IsAwoken(c)) f(c);
}
}  // namespace

void World::SendPause(bool paused) {
  ForAllLive([&](Component* c) { GuardHook("OnPause", c, [&] { ComponentHooks::Pause(c, paused); }); });
}

void World::SendFocus(bool focused) {
  ForAllLive([&](Component* c) { GuardHook("OnFocus", c, [&] { ComponentHooks::Focus(c, focused); }); });
}

namespace {
void TearDown() {
  auto& w = W();
  // Makes the destroys queue up, so that one flush handles all roots, survivors included. Routines
  // and delayed calls are cleared after it, which also drops those that destroy hooks have just
  // added.
  w.inFrame = true;
  auto roots = w.roots;
  for (auto& r : roots) Object::Destroy(r.get());
  w.inFrame = false;
  FlushDestroys();
  KillAllRoutines();
  w.delayedCalls.clear();
  w.roots.clear();
  w.pendingCreated.clear();
}
}  // namespace

void World::Quit() {
  // OnQuit reaches the components before any object is torn down, so they can still use one
  // another.
  ForAllLive([](Component* c) { GuardHook("OnQuit", c, [c] { ComponentHooks::Quit(c); }); });
  TearDown();
}

void World::Reset() {
  // Objects go first, so their destroy hooks still run with the old clock, systems and statics.
  TearDown();
  auto& w = W();
  w.systems.clear();
  w.realClock = nullptr;
  w.buildOrder.clear();
  w.extraScenes.clear();
  w.active = {};
  w.activeSceneId = 0;
  w.loadPending = false;
  w.sceneLoaded.Clear();
  w.buildDepth = 0;
  Time::S() = Time::State{};
  Statics::ResetAll();
}

// Counts cancelled calls too, until the next RunDelayedCalls removes them.
size_t World::DelayedCallCount() { return W().delayedCalls.size(); }

// ----------------------------------------------------------------- delayed calls

void Component::CallLater(const std::string& name, std::function<void()> fn, double delaySeconds) {
  CallRepeating(name, std::move(fn), delaySeconds, 0);
}

void Component::CallRepeating(const std::string& name, std::function<void()> fn, double delaySeconds,
                                double repeatSeconds) {
  if (destroyed_) return;
  auto e = std::make_shared<DelayedCall>();
  e->owner = this;
  e->ownerLife = LifeToken();
  e->name = name;
  e->fn = std::move(fn);
  // A negative delay counts as 0. Names need not be unique: two calls with one name are separate
  // entries, and CancelCall(name) cancels both.
  e->due = Time::time() + std::max(0.0, delaySeconds);
  e->repeat = repeatSeconds;
  W().delayedCalls.push_back(std::move(e));
}

// Only marks the entries and leaves the list as it is, so a call can cancel itself or others while
// RunDelayedCalls is working.
void Component::CancelCall(const std::string& name) {
  for (auto& i : W().delayedCalls)
    if (i->owner == this && i->name == name) i->cancelled = true;
}

void Component::CancelCall() {
  for (auto& i : W().delayedCalls)
    if (i->owner == this) i->cancelled = true;
}

bool Component::IsCallPending(const std::string& name) const {
  for (auto& i : W().delayedCalls)
    if (i->owner == this && i->name == name && !i->cancelled && !i->ownerLife.expired()) return true;
  return false;
}

}  // namespace engine
