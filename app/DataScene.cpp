#include "app/DataScene.h"

#include "analytics/AnaliticsBridge.h"
#include "app/InterstitialWindows.h"
#include "core/LoadOnInit.h"
#include "core/LocalizationController.h"
#include "engine/scene/Object.h"
#include "map/DataBase.h"

namespace app {

void BuildDataScene() {
  auto* store = engine::Object::Create("DataBase")->AddComponent<GLD::DataBase>();
  // A store already running keeps its catalogue; this copy removes itself at its first run.
  if (!GLD::DataBase::Instance()) store->Data = GLD::CountryDictionary::LoadCatalogue("countries");
  // Chooses the language of the word lists at its first run; the choice outlives the scene.
  engine::Object::Create("LocalizationController")->AddComponent<Localization::LocalizationController>();
  engine::Object::Create("LoadOnInit")->AddComponent<LoadOnInit>();
  // Reports the run's start now and its end at quit; it survives the scene.
  engine::Object::Create("AnaliticsBridge")->AddComponent<StageDev::AnalyticsBridge::AnaliticsBridge>();
  // The scheduler of the app's own interstitial windows with its remote provider, and the
  // analytics front's reports of them; both survive the scene.
  BuildInterstitialScheduler();
}

}  // namespace app
