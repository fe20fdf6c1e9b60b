// WindowData: the table of pop-up window templates, in its fixed order. The scene's
// WindowManager holds one (a data asset registered by the app); each window class
// instantiates its own field under SceneCanvas::Instance.
//
// A field whose template has no build step is empty: opening that window logs one
// warning and opens nothing (see WindowContract.h). Fields that no operation of the app
// opens are kept so the table stays whole for the scene.
#pragma once

#include "engine/scene/Object.h"

struct WindowData {
  engine::Template noInternet;        // NoInternetScreen::Open
  engine::Template error;             // ErrorScreen::Open
  engine::Template kotik;             // the suggestion popup's Kotik::Show
  engine::Template loader;            // InappLoader::Switch(true)
  engine::Template settings;          // SettingsPanel::Open
  engine::Template help;              // opened by nothing; kept for the scene
  engine::Template search;            // opened by nothing; kept for the scene
  engine::Template share;             // SharePanel::Open
  engine::Template country;           // opened by nothing; kept for the scene
  engine::Template firstRunTutorial;  // opened by nothing; kept for the scene

  static bool IsSet(const engine::Template& window) { return static_cast<bool>(window.build); }
};
