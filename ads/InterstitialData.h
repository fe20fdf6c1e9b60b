// InterstitialData: the data assets of the app's own interstitial windows and the plain
// records the scheduler and the offers configuration pass around.
//
// - InterstitialWindow: an id and the window's template. The window controller
//   (InterstitialWindowController.h) names the window's scene object after the id and
//   reuses closed windows by it.
// - InterstitialData: the id the "offers" configuration uses, the cooldown in seconds
//   started when its window closes (60 unless set; the configuration may replace it for
//   the run) and the window it shows (may be none).
// - MarkData: the placement keys with their switches (Mark.h reads it).
// - The records: one cycle of windows, one start interstitial, one placement key.
//
// The app registers each asset with engine::Resources::RegisterData under "DataAssets/...",
// so every holder of a path shares one instance and sees what the configuration changed in
// it until the process ends; a new run starts from the factories.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager {

class InterstitialWindow : public std::enable_shared_from_this<InterstitialWindow> {
 public:
  InterstitialWindow(std::string id, engine::Template window) : id_(std::move(id)), window_(std::move(window)) {}

  const std::string& Id() const { return id_; }
  const engine::Template& Window() const { return window_; }

  // Raises InterstitialEventManager::ActivateInterstitialWindow(this, status): open (true)
  // or close (false). The window must be held by a shared pointer (a data asset is).
  void ActivateInterstitialWindow(bool status);

 private:
  std::string id_;
  engine::Template window_;
};

class InterstitialData {
 public:
  InterstitialData(std::string id, std::shared_ptr<InterstitialWindow> window, int interval = 60)
      : id_(std::move(id)), interval_(interval), interstitialWindow(std::move(window)) {}

  const std::string& Id() const { return id_; }
  int Interval() const { return interval_; }
  void SetInterval(int seconds) { interval_ = seconds; }
  // Starts the global cooldown with this interval (InterstitialTimerManager::AddTime).
  void AddTime() const;

 private:
  std::string id_;
  int interval_;

 public:
  std::shared_ptr<InterstitialWindow> interstitialWindow;  // may be none
};

using InterstitialWindowPtr = std::shared_ptr<InterstitialWindow>;
using InterstitialDataPtr = std::shared_ptr<InterstitialData>;

// The windows of one cycle, in showing order; NumberOfVersion is its position in the
// configuration.
struct InterstitialCyclesData {
  int NumberOfVersion = 0;
  std::vector<InterstitialDataPtr> interstitialData;
};

// The start interstitial of one version (may be none).
struct StartInterstitialData {
  int NumberOfVersion = 0;
  InterstitialDataPtr interstitialData;
};

// A placement key and whether marks with it may ask for windows.
struct InterstitialKey {
  std::string key;
  bool isShowing = false;
};

// The placement key list, at "DataAssets/Mark/MarkData".
struct MarkData {
  std::vector<InterstitialKey> InterstitialKeys;
};

}  // namespace GameDev::InterstitialManager
