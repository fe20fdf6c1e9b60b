#include "app/DataScene.h"

#include "core/LoadOnInit.h"
#include "engine/Object.h"
#include "map/DataBase.h"

namespace app {

void BuildDataScene() {
  auto* store = engine::Object::Create("DataBase")->AddComponent<GLD::DataBase>();
  // A store already running keeps its catalogue; this copy removes itself at its first run.
  if (!GLD::DataBase::Instance()) store->Data = GLD::CountryDictionary::LoadCatalogue("countries");
  engine::Object::Create("LoadOnInit")->AddComponent<LoadOnInit>();
}

}  // namespace app
