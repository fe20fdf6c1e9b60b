/*
 * Creates two long-lived objects once per run, each guarded by its own flag, so that components in
 * scenes loaded later do not create them again.
 */
#include "map/MapGenerator.h"

#include "engine/base/Statics.h"

namespace {

struct GeneratorFlags {
  bool map = false;
  bool statics = false;
};
GeneratorFlags& Flags() {
  static GeneratorFlags f;
  return f;
}
GL_STATIC_RESET([] { Flags() = GeneratorFlags{}; });

}  // namespace

bool MapGenerator::inited() { return Flags().map; }

void MapGenerator::OnCreated() {
  if (currentObject) {
    Flags().map = true;
    engine::Object::KeepAcrossLoads(currentObject.get());
    return;
  }
  if (Flags().map) return;
  engine::Object* made = engine::Object::Instantiate(map, nullptr);
  engine::Object::KeepAcrossLoads(made);
  clone_ = made;
  Flags().map = true;
}

bool StaticObjectController::inited() { return Flags().statics; }

void StaticObjectController::OnCreated() {
  if (Flags().statics) {
    gameObject().SetActive(false);
    return;
  }
  Flags().statics = true;
  // Cloned under this object, so that keeping this object across loads keeps the group with it.
  if (!currentObject) engine::Object::Instantiate(objects, &gameObject(), "Static Objects");
  engine::Object::KeepAcrossLoads(&gameObject());
}
