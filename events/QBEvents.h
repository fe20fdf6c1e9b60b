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
#include "core/QBLogger.h"
#include "engine/base/Event.h"
#include "engine/device/Device.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"

namespace CustomCode {
struct PluginBinding;
}

namespace QBEvents {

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

  // ---- The test menu's seams (the bootstrapper's debug page draws and closes it)
  void DrawDebugMenu();
  void CloseDebugMenu();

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
  // The status sequencer's notices of a loaded or failed interstitial (its seams).
  static void InterstitialLoadedHandler();
  static void InterstitialFailedHandler();

  bool loaded_ = false;
};

}  // namespace QBEvents
