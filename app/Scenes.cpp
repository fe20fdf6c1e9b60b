#include "app/Scenes.h"

#include "app/AdPacing.h"
#include "app/ButtonLoggerHotSpot.h"
#include "app/CountryPanel.h"
#include "app/DataScene.h"
#include "app/EventsScreens.h"
#include "app/InterstitialWindows.h"
#include "app/MapScene.h"
#include "app/PickerTestScene.h"
#include "app/SearchTemplates.h"
#include "app/ScreenLayout.h"
#include "app/SettingsShare.h"
#include "app/WindowKit.h"
#include "analytics/EventManager.h"
#include "core/AlertView.h"
#include "core/CustomResourcesManager.h"
#include "core/CustomResourcesManagerAssetBundles.h"
#include "core/HVBconfigsHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "events/QBEvents.h"
#include "map/AndroidAskPermission.h"

namespace app {

namespace {

// The bootstrapper with the start-up scene's settings: its defaults, and the events
// component's automatic pause while a network interstitial is up. Components wake after the
// builder, so its first push carries the switch.
void BuildSceneCustomCode() {
  auto* bootstrapper =
      engine::Object::Create("CustomResourcesManager")->AddComponent<CustomCode::CustomResourcesManager>();
  bootstrapper->qbEventsAutoPause = true;
}

// The app's own controls and windows: settings, sound, theme and share, search, the
// visited and wanted overview, the log console's hot spot, the country panel, the window
// kit with its pop-ups, and the no-connection notice. They lie on a canvas of their own,
// drawn over the map scene's canvas (the scheme bar), laid out by the rules of
// app/ScreenLayout.h (a 1920 x 1080 or 1080 x 1920 reference by the screen's orientation),
// so pop-ups lie over everything.
void BuildAppControls(MapScene&) {
  engine::Object* canvasObject = engine::Object::Create("AppCanvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  layout::FitScreen(*canvasObject->AddComponent<engine::CanvasScale>());

  // First: the corner column holds the theme switch, which every template built after it
  // follows. The share camera frames the whole map (1280 x 651.6 map units about the
  // origin) in a 16:9 picture.
  SettingsShareParts parts = BuildSettingsAndShare(*canvasObject, ShareView{{0, 0, 0}, 362.0f});
  BuildSearchBar(*canvasObject);
  Overview overview = BuildUserDataOverview(*canvasObject);
  // The console's hot spot in the one free corner, under the panel, which covers it (and
  // its photo button there) only while it is open.
  BuildButtonLoggerHotSpot(*canvasObject, ScreenCorner::BottomLeft);
  GLD::CountryDisplay::CountryInfoPanelController* panel = BuildCountryPanel(*canvasObject);
  BuildWindowKit(*canvasObject);
  if (panel && parts.themeSwitcher) FollowTheme(*panel, *parts.themeSwitcher);
  // Where the app may show one of its own interstitial windows: the panel's close, the lists.
  if (panel && overview.panel) PlaceInterstitialMarks(panel->gameObject(), *overview.panel);
  // The no-connection notice, on a root object above the pop-ups. The first of the run
  // stays; a later scene load's copy removes itself when created, so it gets no look.
  AlertView* notice = AlertView::Build();
  if (notice && (!AlertView::instance || AlertView::instance.get() == notice)) BuildNoConnectionNotice(*notice);
  // The gallery's storage permission, asked for when the map first runs.
  engine::Object::Create("AndroidAskPermission")->AddComponent<AndroidAskPermission>();
}

}  // namespace

void RegisterScenes() {
  // Plug-in types of the layers above core are bound here, before start-up, with
  // CustomCode::CustomResourcesManager::BindPlugin; the quality setup is bound by core.
  // The asset-bundle loader is bound too; the start-up scene leaves its switch off.
  CustomCode::CustomResourcesManagerAssetBundles::Bind();
  // The app's own interstitial windows: their data assets and the placement keys.
  RegisterInterstitialAssets();
  CustomCode::CustomResourcesManager::BindPlugin(CustomCode::PluginSlot::EventTally, EventTally::BootstrapperBinding());
  CustomCode::CustomResourcesManager::BindPlugin(CustomCode::PluginSlot::QBEvents, QBEvents::QBEvents::Binding());
  // The remote configuration's version report goes to the analytics library.
  HVBconfigsHandler::BindReport({
      [](const std::string& name, const QBUtils::StringDictionaryPtr& data) { EventTally::EventManager::LogEvent(name, data); },
      [](const QBUtils::StringDictionaryPtr& data) { EventTally::EventManager::SetCustomData(data); },
  });
  engine::SceneManager::SetBuildOrder({
      {"SceneCustomCode", BuildSceneCustomCode},
      {app::kDataSceneName, app::BuildDataScene},
      {app::kMapSceneName, [] {
         // The parts of the map scene, in order; each subsystem that shows something on
         // the map joins here.
         // The app's controls first: the scheme bar's box follows the theme they bring. The app's
         // own interstitial windows lie over everything.
         app::BuildMapScene({BuildAppControls, app::BuildSchemeBar, app::BuildEventsParts, app::BuildAdPacingParts,
                             BuildInterstitialWindows});
       }},
      // A developer test screen that nothing loads (--scene starts the app in it).
      {app::kPickerTestSceneName, app::BuildPickerTestScene},
  });
}

}  // namespace app
