// SceneManager: the build order, scene loads and the active scene.
//
// A scene is a builder: a function that creates the scene's objects. Loading one (by
// build index or by name) happens at the end of the current frame: every object not
// marked to survive scene loads is disabled and destroyed, the builder runs (OnCreated and
// OnEnable of its objects after it, as for a template), Time::sinceSceneLoad starts
// again from 0 and sceneLoaded is raised. Outside a frame (start-up, tests) a load
// happens at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Event.h"

namespace engine {

class Object;

struct SceneDef {
  std::string name;
  std::function<void()> build;
};

struct Scene {
  std::string name;
  int buildIndex = -1;  // -1: not in the build order (loaded by name only)
  bool IsValid() const { return !name.empty(); }
};

class SceneManager {
 public:
  static void SetBuildOrder(std::vector<SceneDef> scenes);
  // A scene outside the build order, loadable by name (e.g. from a content bundle).
  static void AddScene(SceneDef scene);
  static bool HasScene(const std::string& name);
  static int sceneCountInBuildSettings();
  static std::string SceneNameAt(int buildIndex);  // "" when out of range

  // Requests a load (see banner). An unknown index or name logs an error and loads
  // nothing. The last request of a frame wins.
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  static bool IsLoadPending();

  static Scene GetActiveScene();
  // Root objects of the active scene (survivors excluded), in creation order.
  static std::vector<Object*> GetRootObjects();
  // Raised after a scene has been built.
  static Event<Scene>& sceneLoaded();

 private:
  friend class World;
  friend class Object;
  static void ApplyPendingLoad();
  static int ActiveSceneId();
};

}  // namespace engine
