// Internal to the object core (Object.cpp, World.cpp, Routine.cpp, SceneManager.cpp):
// the state behind the frame loop. Not for use outside engine/.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {

struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::weak_ptr<void> ownerLife;
  Wait wait;
  long waitFrame = 0;       // frame in which the current wait began
  double waitTarget = 0;    // clock value at which a timed wait ends
  bool done = false;
  bool running = false;     // inside resume()
  bool stopRequested = false;
};

struct DelayedCall {
  Component* owner;
  std::weak_ptr<void> ownerLife;
  std::string name;
  std::function<void()> fn;
  double due;
  double repeat;  // <= 0: once
  bool cancelled = false;
};

struct SystemEntry {
  World::Phase phase;
  std::string name;
  std::function<void()> run;
};

struct WorldState {
  std::vector<std::shared_ptr<Object>> roots;
  std::vector<std::shared_ptr<RoutineState>> routines;
  std::vector<std::shared_ptr<DelayedCall>> delayedCalls;
  std::vector<std::weak_ptr<Object>> pendingObjectDestroys;
  std::vector<std::weak_ptr<Component>> pendingComponentDestroys;
  std::vector<std::weak_ptr<Component>> pendingCreated;
  std::vector<SystemEntry> systems;
  std::function<double()> realClock;
  int buildDepth = 0;
  int hookDepth = 0;  // hooks running right now (destroys and loads wait for them)
  bool inFrame = false;

  // Scenes
  std::vector<SceneDef> buildOrder;
  std::vector<SceneDef> extraScenes;
  Scene active;
  int activeSceneId = 0;   // grows with each load; objects remember theirs
  bool loadPending = false;
  SceneDef pendingScene;
  int pendingIndex = -1;
  Event<Scene> sceneLoaded;
};

WorldState& W();

// Outside a frame and outside every hook, a destroy or a scene load may take effect at
// once; inside one it waits (for the end of the frame), so no caller is freed under itself.
inline bool CanApplyNow() { return !W().inFrame && W().hookDepth == 0; }

// Runs a hook of a component, logging any exception at exception level.
void GuardHook(const char* hook, Component* c, const std::function<void()>& f);

// OnCreated/OnEnable of components held back while a template or scene was built.
void FlushPendingCreated();
// Stops the routines of a component (at once, or at its next suspension for a routine
// that is running right now).
void StopRoutinesOf(Component* c);
// Runs the disable and destroy hooks of a component once.
void RunDestroyHooks(Component* c);
// Destroys that have been requested take effect: hooks run, objects are unlinked.
void FlushDestroys();

// While alive, components added are awoken after the build (templates, scenes).
struct BuildScope {
  BuildScope() { ++W().buildDepth; }
  ~BuildScope() {
    if (--W().buildDepth == 0) FlushPendingCreated();
  }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

// Lifecycle calls made from outside the Component class.
struct ComponentHooks {
  static void OnCreated(Component* c) { c->OnCreated(); }
  static void OnEnable(Component* c) { c->OnEnable(); }
  static void Start(Component* c) { c->Start(); }
  static void Update(Component* c) { c->Update(); }
  static void AfterUpdate(Component* c) { c->AfterUpdate(); }
  static void OnGuiPass(Component* c) { c->OnGuiPass(); }
  static void OnDisable(Component* c) { c->OnDisable(); }
  static void OnDestroy(Component* c) { c->OnDestroy(); }
  static void Pause(Component* c, bool p) { c->OnPause(p); }
  static void Focus(Component* c, bool f) { c->OnFocus(f); }
  static void Quit(Component* c) { c->OnQuit(); }

  // OnCreated (once) and OnEnable (when enabled and active in the hierarchy).
  static void CreateAndEnable(Component* c);
  // OnDisable when OnEnable ran and no OnDisable followed.
  static void Disable(Component* c);
  static std::shared_ptr<Component> Clone(const Component& c) { return c.cloner_ ? c.cloner_(c) : nullptr; }
  static bool IsStarted(const Component* c) { return c->started_; }
  static void MarkStarted(Component* c) { c->started_ = true; }
  static bool IsAwoken(const Component* c) { return c->awoken_; }
  static bool IsEnableCalled(const Component* c) { return c->onEnableCalled_; }
  static bool& DestroyHooksRun(Component* c) { return c->destroyHooksRun_; }
  static std::vector<std::shared_ptr<Component>>& Components(Object& o) { return o.components_; }
  static std::vector<std::shared_ptr<Object>>& Children(Object& o) { return o.children_; }
};

}  // namespace engine
