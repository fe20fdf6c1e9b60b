// DataScene: the scene at build index 1, between start-up and the map. It holds the user
// data store with the country catalogue, the word lists' controller (which chooses the
// language at its first run) and LoadOnInit, which moves on to the next build index once
// the store has loaded.
#pragma once

namespace app {

inline constexpr const char* kDataSceneName = "SceneData";

// Builds the scene's objects: "DataBase" (GLD::DataBase, its catalogue read from the
// resource "countries"), "LocalizationController", "LoadOnInit", "AnaliticsBridge" (the
// app-level analytics front's reports of the run's start and end), and the interstitial
// scheduler's "InterstitialManager" with "OfferAnalytics" (app/InterstitialWindows.h).
void BuildDataScene();

}  // namespace app
