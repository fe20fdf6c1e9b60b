// MapGenerator and StaticObjectController: the map and the "Static Objects" group (the
// map camera) come into being once per run and survive scene loads.
//
// MapGenerator, when created (OnCreated): with `currentObject` set, that object is the map: it
// survives scene loads and `inited` is set. Otherwise, the first time in the run, it
// clones `map` at the scene root, makes the clone survive scene loads and sets `inited`;
// a MapGenerator in a scene loaded later creates nothing.
//
// StaticObjectController, when created (OnCreated): once `inited` is set, it deactivates its
// own object (a later scene's copy does nothing else). Otherwise it sets `inited`, clones
// its template under its own object as "Static Objects" (unless `currentObject` is set)
// and makes its own object survive scene loads.
//
// `inited` is per run (false at start; reset by engine::Statics::ResetAll). Nothing here
// writes to the log.
#pragma once

#include "engine/scene/Object.h"

class MapGenerator : public engine::Component {
 public:
  static bool inited();

  engine::Template map;                    // the map template (scene data)
  engine::Ref<engine::Object> currentObject;  // a map already in the scene, or none
  engine::Object* clone() const { return clone_.get(); }  // the map this one made, or none

 protected:
  void OnCreated() override;

 private:
  engine::Ref<engine::Object> clone_;
};

class StaticObjectController : public engine::Component {
 public:
  static bool inited();

  engine::Template objects;                     // the template of "Static Objects" (scene data)
  engine::Ref<engine::Object> currentObject;  // a group already in the scene, or none

 protected:
  void OnCreated() override;
};
