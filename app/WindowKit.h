// WindowKit: the app's window templates and the window kit's scene objects.
//
// How the map scene composes it: after making its screen canvas (an overlay canvas with
// its scaler), it calls BuildWindowKit(screenCanvas). Pop-ups are then instantiated as
// the last children of that canvas, so they lie over everything built in it before
// (the country panel included) and keep their layout relative to it.
#pragma once

#include <memory>

#include "core/AlertView.h"
#include "engine/scene/Object.h"
#include "map/WindowData.h"

namespace app {

inline constexpr const char* kWindowDataPath = "DataAssets/WindowData";
inline constexpr const char* kClickSoundPath = "Sounds/click";  // Resources/Sounds/click.wav

// The modal error window: a full-screen dim layer that takes every pointer, a box with
// the title, the message and an "OK" button (ErrorButton). ErrorScreen on the root.
engine::Template ErrorWindowTemplate();
// The busy overlay: a full-screen dim layer that takes every pointer (InappLoader on
// the root), a box with its spinning "loader" and "Please wait".
engine::Template LoaderTemplate();

// The look of the no-connection notice: its root (the AlertView's object) becomes an
// overlay canvas over every other (kNoticeDrawOrder) and its WindowNoConnection a band
// along the top of the screen with "No internet connection", readable day and night.
// Nothing of it takes the pointer.
inline constexpr int kNoticeDrawOrder = 100;
void BuildNoConnectionNotice(AlertView& notice);

// The table of the app's window templates (no-internet, error, the suggestion popup, loader,
// settings and share; the others empty until their windows exist), the shared data asset at
// kWindowDataPath.
std::shared_ptr<WindowData> LoadWindowData();

// Builds the kit into the active scene: SceneCanvas on `screenCanvas`, the object
// "WindowManager" with the table, and "UISoundPlayer" with its audio source and the
// click clip (a missing clip logs one warning; the sound then stays silent).
void BuildWindowKit(engine::Object& screenCanvas);

}  // namespace app
