/*
 * Keeps the scene list and turns a load request into a new set of objects, with its state in the
 * WorldState returned by W(). Both LoadScene overloads resolve their argument to a SceneDef and
 * pass it to Request, which records it as pending. World::Step applies it near the end of the
 * frame, or Request does so at once when CanApplyNow() allows. ApplyPendingLoad destroys the old
 * objects, switches the active scene, runs the builder and raises sceneLoaded, in that order.
 */
#include "engine/scene/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "engine/scene/WorldInternal.h"

namespace engine {

void SceneManager::SetBuildOrder(std::vector<SceneDef> scenes) { W().buildOrder = std::move(scenes); }

void SceneManager::AddScene(SceneDef scene) { W().extraScenes.push_back(std::move(scene)); }

bool SceneManager::HasScene(const std::string& name) {
  for (auto& s : W().buildOrder)
    if (s.name == name) return true;
  for (auto& s : W().extraScenes)
    if (s.name == name) return true;
  return false;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(W().buildOrder.size()); }

std::string SceneManager::SceneNameAt(int i) {
  auto& order = W().buildOrder;
  return i >= 0 && i < static_cast<int>(order.size()) ? order[i].name : std::string();
}

namespace {
void Request(const SceneDef& def, int index) {
  auto& w = W();
  w.pendingScene = def;
  w.pendingIndex = index;
  w.loadPending = true;
  // The reserved index -2 is the way in from here, because ApplyPendingLoad is private and this
  // free function is no friend.
  if (CanApplyNow()) SceneManager::LoadScene(-2);  // outside a frame: load now
}
}  // namespace

void SceneManager::LoadScene(int buildIndex) {
  auto& w = W();
  if (buildIndex == -2) {  // internal: apply a request made outside a frame
    ApplyPendingLoad();
    FlushDestroys();
    return;
  }
  if (buildIndex < 0 || buildIndex >= static_cast<int>(w.buildOrder.size())) {
    Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                    " couldn't be loaded because it has not been added to the build settings");
    return;
  }
  Request(w.buildOrder[buildIndex], buildIndex);
}

void SceneManager::LoadScene(const std::string& name) {
  auto& w = W();
  // The build order is searched first, so a name present in both lists loads with its build index,
  // not -1.
  for (size_t i = 0; i < w.buildOrder.size(); ++i)
    if (w.buildOrder[i].name == name) return Request(w.buildOrder[i], static_cast<int>(i));
  for (auto& s : w.extraScenes)
    if (s.name == name) return Request(s, -1);
  Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
}

bool SceneManager::IsLoadPending() { return W().loadPending; }

Scene SceneManager::GetActiveScene() { return W().active; }

int SceneManager::ActiveSceneId() { return W().activeSceneId; }

std::vector<Object*> SceneManager::GetRootObjects() {
  std::vector<Object*> out;
  for (auto& r : W().roots)
    if (!r->IsDestroyed() && r->SceneIndex() == W().activeSceneId) out.push_back(r.get());
  return out;
}

Event<Scene>& SceneManager::sceneLoaded() { return W().sceneLoaded; }

void SceneManager::ApplyPendingLoad() {
  auto& w = W();
  if (!w.loadPending) return;
  // Cleared before the builder and listeners run, so a load they request stays pending instead of
  // being wiped.
  w.loadPending = false;
  SceneDef def = std::move(w.pendingScene);
  int index = w.pendingIndex;

  // The old scene goes: everything but the survivors.
  auto roots = w.roots;
  bool wasInFrame = w.inFrame;
  w.inFrame = true;  // destroys below are flushed together
  for (auto& r : roots)
    if (r->SceneIndex() != -1) Object::Destroy(r.get());
  w.inFrame = wasInFrame;
  FlushDestroys();

  // Changed after the flush, so destroy hooks still see the old scene as active. Loading the same
  // scene again also gets a new id.
  w.activeSceneId += 1;
  w.active = Scene{def.name, index};
  Time::S().sceneLoadTime = Time::S().time;
  // Makes Step move the load time to the next frame's time: a load at 10 followed by a step of
  // 0.02 restarts from 10.02.
  Time::S().sceneLoadRestart = true;
  {
    BuildScope scope;
    if (def.build) {
      try {
        def.build();
      } catch (const std::exception& e) {
        Debug::LogException(std::string(e.what()) + " (building scene " + def.name + ")");
      }
    }
  }
  Scene loaded = w.active;
  try {
    w.sceneLoaded.Raise(loaded);
  } catch (const std::exception& e) {
    Debug::LogException(std::string(e.what()) + " (in sceneLoaded)");
  }
}

}  // namespace engine
