// MapScene: the scene "SceneMap" (build index 2), where the app itself lives.
//
// BuildMapScene makes, in order:
//   "MapGenerator"            MapGenerator with the map template (map/MapGenerator.h):
//                             the map, once per run
//   "StaticObjectController"  its clone "Static Objects" holds the map camera, once per run
//   "Canvas"                  the screen canvas (overlay, fitting 1280 x 720, or 720 x 1280
//                             on a portrait screen), where the parts may put controls
//   then each scene part, in the order given, with the scene's handles
//   "EventSystem"
//   "MapSceneBinder"          when the build's objects have woken (after the map and the
//                             camera exist), it hands the camera to the camera controller
//                             (its mainCamera) and to the map's canvas
// A reload of the scene makes no second map or camera: the survivors of the first load
// are bound again.
//
// The scene parts are composed in app/Scenes.cpp: each subsystem that shows something on
// the map (scheme bar, country panel, search, ...) adds one function to that list.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/scene/Object.h"

namespace app {

inline constexpr const char* kMapSceneName = "SceneMap";

// What a scene part gets while the scene is being built (before any OnCreated runs: the map
// and its camera do not exist yet; look them up in a component's OnCreated or Start).
struct MapScene {
  engine::Canvas* screenCanvas = nullptr;  // parent of the part's controls and windows
};
using MapScenePart = std::function<void(MapScene&)>;

void BuildMapScene(const std::vector<MapScenePart>& parts);

// The scheme bar, bottom right: one switch per colour scheme of the resource "schemes" (Id 1
// first) in a toggle group, with GLD::UI::MapBackGroundController; every scheme change is
// copied into the store (SaveToggleState answers ChangeDefaultCountriesColour, which is
// raised after the scheme changed). Its objects: "SchemeBar" with "Scheme <Id>" switches.
void BuildSchemeBar(MapScene& scene);

}  // namespace app
