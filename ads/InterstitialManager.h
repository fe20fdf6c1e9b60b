// InterstitialManager: the scheduler of the app's own interstitial windows.
//
// One per process: it counts the runs of the app in the preference "Session", takes the
// list of cycles and the list of start interstitials from the provider on its own object
// (AbstractInterstitialCyclesManager.h), picks one of each for this run by the run counter,
// answers the run's first request with the start interstitial and every later one with the
// next element of the cycle, and drops requests while the global cooldown runs
// (TimerManager.h). What it picks goes to the window controller through the hub
// (InterstitialEventManager.h); it never learns whether the controller opened it.
//
//   created     a second manager of the process destroys its own object; the first adds 1
//               to "Session" (no explicit save; the count stops at the int maximum) and
//               survives scene loads.
//   first run   Init(true): the hub's three requests, the provider's lists (a remote
//               provider may fetch its configuration here, blocking the frame), the
//               callbacks waiting in OnInitHandler, then isInited.
//   destroyed   the hub's requests go.
//
// This run's version of each list: index (Session - 1) mod the list's count, floored so a
// stored count of 0 or less still lands in the list; 0 for an empty list. Session is read
// from the preference at each use.
//
// A request (ShowInterstitial) does nothing while the cooldown runs; otherwise the first of
// the run shows the start interstitial (none: a 60 s cooldown instead; one without a window:
// nothing) and clears the first-request flag whatever happened; each later one shows the
// cycle element at the position and moves the position past it (an element without a
// window logs "Нет окна на элементе цикла" and the position stays there until ResetCycle).
//
// Lines go straight to the engine log. Main thread only. Statics::ResetAll puts the
// process-wide state back (no manager, not initialised, no callbacks, no current data).
#pragma once

#include <functional>
#include <vector>

#include "ads/InterstitialData.h"
#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager {

class InterstitialManager : public engine::Component {
 public:
  static constexpr const char* sessionKey = "Session";
  static constexpr int kNoStartCoolDownSeconds = 60;

  std::vector<StartInterstitialData> startInterstitialData;
  std::vector<InterstitialCyclesData> interstitialCyclesData;
  int currentInterstitialDatas = 0;   // the position of the next element in this run's cycle
  bool firstShowInterstitial = true;  // the next request is the run's first

  // Runs the action now when the manager has initialised, else when it does; none is ignored.
  static void OnInitHandler(std::function<void()> initAction);
  static bool isInited();
  static bool isInitedObject();
  // The last interstitial the scheduler showed (none before the first).
  static const InterstitialDataPtr& CurrentInterstitialData();

  // Initialises once per process, only when value is true.
  void Init(bool value);

  // ---- The hub's requests
  void ShowInterstitial();      // behind the cooldown
  void TestShowInterstitial();  // without it
  void ResetCycle();            // the position back to 0

  // ---- The steps of a request
  void ShowStartInterstitial(const std::function<void(const InterstitialDataPtr&)>& onShowStartInterstitial);
  void ShowCycle(const std::function<void(const InterstitialDataPtr&)>& onShowCycle);
  void ShowInterstitial(const InterstitialDataPtr& interstitialData);

 protected:
  void OnCreated() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static int Session();
  static void SetSession(int value);
  // This run's index into a list of `count` entries.
  static int VersionOf(std::size_t count);
  int InterstitialCycleConfigVersion() const { return VersionOf(interstitialCyclesData.size()); }
  int StartInterstitialConfigVersion() const { return VersionOf(startInterstitialData.size()); }
  std::vector<InterstitialDataPtr> InterstitialCycle() const;
  InterstitialDataPtr StartInterstitial() const;
  bool subscribed_ = false;
};

}  // namespace GameDev::InterstitialManager
