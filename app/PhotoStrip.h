// PhotoStrip: the country panel's photo strip and its thumbnail template.
//
// How the panel composes it: BuildCountryPanel calls BuildPhotoStrip on the strip's place
// (a rectangle of the panel's layout) and hands the controller to the panel, which gives
// it the country and calls Init each time it opens. The strip: the add button at the left
// ("+"), then the thumbnails in a row (the layout parent holds thumbnails only), or the
// "no photos" line while the country has none.
#pragma once

#include "engine/scene/Object.h"
#include "map/PhotoController.h"

namespace app {

inline constexpr float kThumbnailSize = 72;

// One thumbnail: the picture (PhotoViewController's photo) and a small delete button in
// its top-right corner bound to DeleteClick.
engine::Template PhotoThumbnailTemplate();

// Builds the strip into `place` (ImageDownloader and PhotoController on it, scene data
// set) and answers the controller.
GLD::UI::PhotoController* BuildPhotoStrip(engine::Object& place);

}  // namespace app
