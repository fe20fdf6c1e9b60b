// SettingsShare: the settings and share windows' templates, the app's audio mixer, and
// the map scene's parts of settings, sound, theme and sharing.
//
// How the map scene composes it: first on its screen canvas (the theme switch must exist
// before the templates that follow it), BuildSettingsAndShare(screenCanvas, view); after
// BuildCountryPanel, FollowTheme(panel, *parts.themeSwitcher). The windows' templates are in the window
// kit's table (LoadWindowData). `view` frames the whole world map for the share camera
// (its world position, z included, and half the height it must show); the map scene
// knows its own map's extent.
#pragma once

#include <memory>

#include "engine/media/Audio.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "map/CountryInfoPanelController.h"
#include "map/ShareController.h"
#include "map/SoundController.h"
#include "map/ThemeSwitcher.h"

namespace app {

inline constexpr const char* kMixerPath = "DataAssets/MainMixer";
// Object names a script or test can find.
inline constexpr const char* kSettingsButtonName = "SettingsButton";
inline constexpr const char* kShareButtonName = "ShareButton";
inline constexpr const char* kThemeToggleName = "ThemeToggle";

// The app's mixer (one shared asset): "General" under the master group and "Music" under
// "General", their volumes exposed as "GeneralVol" and "MusicVol" (0 dB at start).
std::shared_ptr<engine::AudioMixer> MainMixer();

// The settings window: a modal dim layer, a box (app/UiParts.h WindowBox) with the title,
// the two sound switches (general sounds, music), the "Clear all data" button (it opens
// ClearDataWindow), the legal buttons ("PrivacyButton", "TermsButton") and a close button.
// SettingsPanel and an animator on the root.
engine::Template SettingsWindowTemplate();
// The share window: a modal dim layer, a box with the line, a "Share" button
// (GLD::UI::ShareButton) and a close button. SharePanel and an animator on the root.
engine::Template ShareWindowTemplate();

struct ShareView {
  engine::Vector3 cameraPosition{0, 0, -10};
  float orthographicSize = 5.4f;
};

struct SettingsShareParts {
  Sound::SoundController* soundController = nullptr;
  GLD::UI::ThemeSwitcher* themeSwitcher = nullptr;
  ShareController* shareController = nullptr;
};

// Builds into the active scene: the sound controller over MainMixer (the click sound's
// source goes to "General"), the sound player with one child per SoundType, the share
// controller with its camera (off) and its canvas (drawn only by that camera), and, in
// the screen canvas's bottom-right corner above the scheme bar, the night theme's toggle
// with its ThemeSwitcher and the share and settings buttons. The switcher comes first, so
// the map scene calls this before the templates that follow the theme.
SettingsShareParts BuildSettingsAndShare(engine::Object& screenCanvas, const ShareView& view = {});

// The panel's mark buttons follow the theme (their day and night looks), also when it
// changes while the panel is open.
void FollowTheme(GLD::CountryDisplay::CountryInfoPanelController& panel, GLD::UI::ThemeSwitcher& switcher);

}  // namespace app
