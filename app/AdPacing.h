// AdPacing: the map scene's parts of the network interstitials' pacing and the banner, and
// the suggestion popup's template.
//
// How the map scene composes it: BuildAdPacingParts is one of its scene parts
// (app/Scenes.cpp), after the events parts; the popup's template is in the window kit's
// table (LoadWindowData). The settings and share windows' own banner managers (Hide) are
// in their templates (app/SettingsShare.cpp); the popup has none, since it opens inside
// their close and outlives them.
#pragma once

#include "app/MapScene.h"
#include "engine/scene/Object.h"

namespace app {

inline constexpr const char* kPaidUrl = "https://pro.globeledger.example/";
// Names a script or test can find.
inline constexpr const char* kStartAdBadgeName = "StartAdBadge";
inline constexpr const char* kKotikNoName = "NoButton";
inline constexpr const char* kKotikProName = "ProButton";

// The suggestion popup: a dim layer that takes every pointer, a box (app/UiParts.h
// WindowBox) with the title, the text and two buttons side by side, "No, thanks"
// (KotikButton_No, which the back key presses too: app/BackKey.h) and "Get Pro"
// (KotikButton_Pro); Kotik (paidURL kPaidUrl) and an animator on the root.
engine::Template KotikWindowTemplate();

// Root objects of the map scene, none ever deactivated:
//   "PauseManager"          the pause while a network interstitial is up
//   "BottomBanner"          BottomBannerManager Show: the map screen wants the banner
//   "EnableCross"           the banner's close cross, and the 45 fps target
//   "CrossClickedOffer"     a cross click opens the offer window "offer_share"
//   "KfgCrossPromoManager"  the cross-promotion window's settings, into its option assets
//   "StartAd"               the start-up countdown, shown in a small badge at the top of the
//                           screen canvas (kStartAdBadgeName) that takes no pointer and
//                           hides once the pacing is armed
void BuildAdPacingParts(MapScene& scene);

}  // namespace app
