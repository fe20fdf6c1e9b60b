// KFG_Switcher: activates one object of a set by the text found at a path of the stored
// remote configuration, below offers/config.
//
// When it first runs (while NeedToPArse is on) it reads only the stored preference
// "default_storage_configs", never a fetch: param_congig takes the name of each level of
// Path that is found, then the value text of the node reached (empty for an object or
// array; a path that goes on under a text leaf ends on that text). A stored text that is
// not JSON logs a warning; one without offers/config logs "Не Найден "<param_congig>"
// параметр"; nothing stored logs nothing. Any throw of the read is swallowed. Then, while
// UseOnStart is on, CustomOpen().
//
// CustomOpen(): pairs are compared in order with param_congig (ordinal, case-sensitive):
// each pair before the match is hidden, the match shown, the later ones left as they are;
// with no match and UseDefault on, the first pair's object is shown.
//
// Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

class KFG_Switcher : public engine::Component {
 public:
  // One candidate: its key and the scene object it stands for.
  class KeySceneobject {
   public:
    KeySceneobject() = default;
    KeySceneobject(std::string key, engine::Object* sceneObject) : key(std::move(key)), sceneObject(sceneObject) {}

    std::string key;
    engine::Ref<engine::Object> sceneObject;

    const std::string& Key() const { return key; }
    engine::Object* SceneObject() const { return sceneObject.get(); }
    explicit operator std::string() const { return key; }

    // Shows the object exactly when `otherKey` equals key (ordinal); answers whether it does.
    bool changeStatus(const std::string& otherKey);
    bool changeStatus(const char* otherKey) { return changeStatus(std::string(otherKey)); }
    // Shows or hides the object (when it still exists).
    void changeStatus(bool status);
  };

  std::vector<KeySceneobject> keyPairs;
  bool UseDefault = true;          // no match: show the first candidate
  std::vector<std::string> Path;   // below offers/config, one level per entry
  bool UseOnStart = true;          // select when it first runs
  bool NeedToPArse = true;         // the path is still to be read (cleared after the first read)
  std::string param_congig;        // the selection text read from the path

  // Bindable in the scene: selects the candidate for param_congig.
  void CustomOpen();

 protected:
  void Start() override;

 private:
  void ReadStoredPath();
};
