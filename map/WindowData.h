// WindowData: the table of pop-up window templates, in its fixed order. The scene's
// WindowManager holds one (a data asset registered by the app); each window class
// instantiates its own field under SceneCanvas::Instance.
//
// A field whose template has no build step is empty: opening that window logs one
// warning and opens nothing (see WindowContract.h). Fields that no operation of the app
// opens are kept so the table stays whole for the scene.
#pragma once

#include "engine/Object.h"

struct WindowData {
  engine::Prefab noInternet;        // NoInternetScreen::Open
  engine::Prefab error;             // ErrorScreen::Open
  engine::Prefab kotik;             // the suggestion popup's Kotik::Show
  engine::Prefab loader;            // InappLoader::Switch(true)
  engine::Prefab settings;          // SettingsPanel::Open
  engine::Prefab help;              // opened by nothing; kept for the scene
  engine::Prefab search;            // opened by nothing; kept for the scene
  engine::Prefab share;             // SharePanel::Open
  engine::Prefab country;           // opened by nothing; kept for the scene
  engine::Prefab firstRunTutorial;  // opened by nothing; kept for the scene

  static bool IsSet(const engine::Prefab& window) { return static_cast<bool>(window.build); }
};
