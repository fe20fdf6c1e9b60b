// QBEvents: the one persistent component of the native events bridge.
//
// The start-up bootstrapper (core/CustomResourcesManager.h) creates it and a clone, after
// setting customCodeEnable, and writes its settings into the cc fields every frame.
//
// Road, in order:
//   1. Created: makes the configuration reader when there is none and waits on its
//      barrier (at once when it is open already) to run LoadPlugin, once per component.
//   2. LoadPlugin: a second component, or a build whose payment channel is not listed,
//      destroys its own object. The first becomes Instance, survives scene loads and is
//      renamed "QBEvents" (the plug-in's receiver); takes the cc overrides; wires the
//      engine-state events to the native scene calls while AutoInterstitial is on; hooks
//      the pause controller while AutoPause is on; subscribes the sequencer's handlers;
//      sets the bridge's debug mode; makes a deferred enableCross; registers the seven
//      listener channels; sets isInit and raises EndInit.
//   3. Each frame: the cc overrides (while customCodeEnable), the scene-change check
//      (SetNewLevel), the time-scale check (PauseEvent once on reaching 0, ResumeEvent
//      once on leaving it) and the orientation check.
//   4. The plug-in's seven messages arrive by name on the object and become the facades'
//      events (Ad.h, Policy.h, Internet.h, Sharing.h).
//
// The status sequencer (nothing in the app starts it; no screen shows it): SetStatusInside
// announces its status texts one after another (ChangeStatus; the first is not announced),
// each for a random share of ALL_TIME seconds of scaled time, counted in steps of
// deltaInterval by one wait routine on this component. An interstitial-loaded notice
// (subscribed at every start) ends the running wait at its next step and, unless the
// sequence was started "in process" (the rest then run at 2 or 3 s each), the sequence too.
// At its end: the loaded and failed handlers are unsubscribed, the plug-in's interstitial
// listener removed, EndShowStatus raised; after a loaded notice the local day of the year
// is stored under "LastStartupDay" (saved at once) and `shown` set; then `firstShow`.
// isShowStartPopup answers whether a start popup may show: not before the start, not after
// a sequence, not when already settled, offline or without the plug-in's listener, and at
// most once a calendar day (the day of the year only: the same day of another year counts).
//
// The test menu (Menu "QB Events", QBEventsMenu.cpp): DrawDebugMenu and CloseDebugMenu need
// no started component. The component draws it itself in its GUI pass while DebugMenu is on
// and customCodeEnable off; otherwise the bootstrapper's debug page draws and closes it.
// The wiring is idempotent: each engine-state event reaches its native call at most once
// per raise, however often the switch is applied.
//
// Main thread only. Statics::ResetAll clears the static state, the events and the wiring.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AutoInterstitialScene.h"
#include "core/DebugMenu.h"
#include "core/QBLogger.h"
#include "engine/base/Event.h"
#include "engine/device/Device.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"

namespace CustomCode {
struct PluginBinding;
}

namespace QBEvents {

namespace UI {
// The events names of the shared test-menu framework.
using Menu = CustomCode::UI::Menu;
using MenuFolder = CustomCode::UI::MenuFolder;
using GUIButton = CustomCode::UI::GUIButton;
}  // namespace UI

class QBEvents : public engine::Component {
 public:
  using AutoInterstitialScene = ::QBEvents::AutoInterstitialScene;

  static constexpr const char* CUSTOM_CODE_SCENE_NAME = "SceneCustomCode";
  static constexpr const char* NO_NEW_SCENE_EVENT = "NoNewSceneInterstitial";

  QBEvents() = default;
  // A clone takes the settings; it has not loaded and waits on the barrier afresh.
  QBEvents(const QBEvents& other);

  // ---- Settings the scene may give (the cc overrides replace them while customCodeEnable)
  std::shared_ptr<AutoInterstitialScene::List> autoInterstitialScenes;  // null: every change may trigger
  bool DebugMode = false;
  bool DebugMenu = false;
  bool HandleController = false;  // copied only
  bool AutoInterstitial = true;
  bool CrossAd = false;             // copied only
  bool AdAtStart = true;            // copied only
  float StartScreenOpacity = 0.95f;  // copied only
  int InterstitialDelay = 60;       // copied only
  bool AutoPause = false;
  std::string btnIdxOut;

  // ---- Own state (the frame steps)
  std::string currentLevel;  // the last scene SetNewLevel recorded
  double time = 0;           // scaled seconds since that change
  double currentTimescale = 1;
  engine::ScreenOrientation CurrentOrientation = engine::ScreenOrientation::Unknown;

  // ---- Static state
  static bool customCodeEnable;
  static std::shared_ptr<AutoInterstitialScene::List> ccAutoInterstitialScenes;
  static bool ccDebugMode, ccDebugMenu, ccHandleController, ccAutoInterstitial, ccCrossAd, ccAdAtStart, ccAutoPause;
  static float ccStartScreenOpacity;
  static int ccInterstitialDelay;
  static inline const QBLogging::QBLogger qbLogger{"QBEvents: "};
  static QBEvents* Instance();  // the started component; none before, or once destroyed
  static bool isInit;           // LoadPlugin has finished
  static std::string currentSceneObjectName;  // "QBEvents" once started
  static std::vector<std::string> PERMISSION_PAYMENT;  // payment channels that start; "_ALL": all

  // ---- The status sequencer's state
  static constexpr const char* NAME_LAST_STARTUP_DAY = "LastStartupDay";  // int, day of the year; -1 absent
  static constexpr int ALL_TIME = 30;           // seconds a whole sequence is spread over
  static std::vector<std::string> statuses;     // the texts of the running sequence
  static int indexStatus;                       // the current status; -1 before the first
  static bool isProcessStatus;                  // a loaded notice speeds the rest up instead of ending
  static bool fastChange;                       // the rest last 2 or 3 s each (stays set for the run)
  static bool adsLoaded;                        // a loaded notice came during the sequence
  static bool shown;                            // the start popup is settled for this run
  static bool firstShow;                        // a sequence has ended in this run
  static bool ListenerReady;                    // the plug-in took the interstitial listener
  static float acum;                            // seconds counted by the running wait
  static float deltaInterval;                   // the wait's step, scaled seconds
  static bool TokenCancel;                      // ends the running wait at its next step
  static engine::Event<>& EndShowStatus();
  static engine::Event<const std::string&, float>& ChangeStatus();  // the status, 0.75 a / interval

  // ---- The test menu
  static UI::Menu* newMenu();  // none until the first DrawDebugMenu

  // ---- Events (no arguments)
  static engine::Event<>& NewSceneEvent();
  static engine::Event<>& PauseEvent();
  static engine::Event<>& ResumeEvent();
  static engine::Event<>& ApplicationInactiveEvent();
  static engine::Event<>& OrientationChangeEvent();
  static engine::Event<>& InterstitialLoadedEvent();
  static engine::Event<>& InterstitialFailedEvent();
  static engine::Event<>& EndInit();

  // ---- Operations
  // Runs the callback now when the component has started, else on EndInit.
  static void isInitPlugin(std::function<void()> callback);
  static void OnApplicationInactive();
  // Raise their events when they have subscribers.
  static void OnNewScene();
  static void OnPauseEvent();
  static void OnResumeEvent();
  static void onInterstitialFailedStatic();

  // ---- The plug-in's messages (each registered under its name on the object)
  void onAdEvent(const std::string& text);
  void onPolicyHandler(const std::string& text);
  void onShareHandler(const std::string& text);
  void onInternetConnection(const std::string& text);
  void onCrossClicked(const std::string& text);
  void onInterstitialLoaded(const std::string& text);
  void onInterstitialFailed(const std::string& text);

  // ---- The status sequencer
  // Starts a sequence of these texts (a running wait is stopped first).
  void SetStatusInside(const std::vector<std::string>& _statuses, bool isProcess);
  static bool isShowStartPopup();
  static bool isShowExitPopup();  // ListenerReady

  // ---- The test menu (for one GUI pass; no started component needed)
  // Makes the menu at the first call (laid out for the screen of that moment), then draws it.
  static void DrawDebugMenu();
  // Clears the started component's DebugMenu and puts "Main" on screen again.
  static void CloseDebugMenu();

  // What the bootstrapper needs of this type (bound in the app's scene set-up).
  static CustomCode::PluginBinding Binding();

 protected:
  void OnCreated() override;
  void Update() override;
  void OnGuiPass() override;

 private:
  void LoadPlugin();
  void TakeOverrides(bool eachFrame);
  void ChangeAutoInterstitial();
  void SetNewLevel();
  void CheckTimeScale();
  void CheckOrientation();
  void AfterSceneLoad(engine::Scene scene);
  static void Wire();
  static void Unwire();
  // The status sequencer's notices of a loaded or failed interstitial.
  static void InterstitialLoadedHandler();
  static void InterstitialFailedHandler();
  void NextStatus();
  engine::Routine WaitStatus(float interval);
  void EndStatuses();

  bool loaded_ = false;
  engine::RoutineHandle statusWait_;
};

}  // namespace QBEvents
