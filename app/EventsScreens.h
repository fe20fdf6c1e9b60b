// EventsScreens: the events bridge's parts of the map scene and the no-internet screen's
// template.
//
// How the map scene composes it: BuildEventsParts is one of its scene parts (app/Scenes.cpp);
// the template is in the window kit's table (LoadWindowData).
#pragma once

#include "app/MapScene.h"
#include "engine/scene/Object.h"

namespace app {

// The no-internet screen: a full-screen dim layer that takes every pointer, a box
// (app/UiParts.h WindowBox) with the title, the message and one "OK" button
// (NoInternetButton). NoInternetScreen on the root.
engine::Template NoInternetWindowTemplate();

// Root objects of the map scene: "GPDRHandler" (the consent trigger, which asks at its first
// run since start-up has ended by then), "IosBannerController" (hides the banner on the
// IphoneX screen class) and "NoInternetOnStart" (opens the no-internet screen at its first
// run when the device reports no network).
void BuildEventsParts(MapScene& scene);

}  // namespace app
