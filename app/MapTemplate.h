// MapTemplate: the templates of the world map and of the "Static Objects" group (the map
// camera), as the map scene's MapGenerator and StaticObjectController clone them.
//
// The map, built under its root ("Map", a world-space canvas at scale 1, kMapDepth in
// front of the camera, with GLD::CountryDetailPreloader for the zoom range of the camera):
//   Background      a flat image larger than any view, the pointer target of the map,
//                   with GLD::BackgroundChanger and Controllers::CameraController (the
//                   camera's element is the ancestor of every country, so moving from
//                   sea to land never leaves it)
//     Walkable      an invisible rectangle the size of the map's frame, centred: the band
//                   the camera stays in (a 16:9 view at the largest size fits it)
//     Sea targets   the micro-states' targets over the sea (GLD::CountryMarker, Sea),
//                   beneath every country
//     <key> ...     one GLD::CountryImage per catalogue country with its
//                   GLD::CountryDataHolderAndHandler, _Data the store's own record; the
//                   rectangle is the box of the country's tappable land in map units,
//                   pivot top-left; micro-states and enclaves come last (drawn over their
//                   neighbours, hit before them)
//     Markers       the micro-states' dots (GLD::CountryMarker, Land), over every country
// The shapes come from the resource "map/shapes" and the countries from the running
// store (GLD::DataBase::Instance()); a catalogue country without a shape, or a build
// without a store, logs one line ("MapTemplate: ...") and leaves those countries out.
//
// "Static Objects": "Main Camera", orthographic, at (0, 0, 0), size kMapMaxZoom (the
// whole world), looking at the map.
#pragma once

#include "engine/scene/Object.h"

namespace app {

inline constexpr float kMapDepth = 10;       // the map's distance in front of the camera
inline constexpr float kMapMaxZoom = 370;    // the camera controller's largest size
// Its smallest size: as close as the 1:10m shapes stay true, about a screen pixel of
// the 1280 x 720 window (the farthest a capital lies off its coast).
inline constexpr float kMapMinZoom = 12;
inline constexpr float kBackgroundSide = 20000;  // larger than any view of the map

engine::Template MapTemplate();
engine::Template StaticObjectsTemplate();

}  // namespace app
