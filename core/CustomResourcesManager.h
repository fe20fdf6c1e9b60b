// CustomResourcesManager: the bootstrapper of the start-up scene "SceneCustomCode" and the
// host of the start-up plug-ins.
//
// Start-up road, in order:
//   1. Created (OnCreated): the first bootstrapper of the run becomes Instance and survives
//      scene loads (a later one destroys its own object); it creates the surviving object
//      "QBConfigsParser" with the configuration reader, waits on the reader's barrier,
//      sets customCodeEnable on every bound plug-in type and pushes its settings once.
//   2. Every frame (Update) it pushes its settings into the plug-ins' cc fields
//      (ThrowParameters), for the whole run; a field is written only when it differs.
//   3. Barrier open: it copies the project switches of "qb_project.txt" and pushes its
//      settings (so the plug-ins see them at their first run), then for each
//      marker text asset of Resources/CustomCode whose switch is on (the log console's
//      marker always last) creates the plug-in's object and a clone of it; the plug-in's
//      own single-instance rule makes the clone destroy itself. It logs
//      "Starts with plugins:" with the list. A plug-in that fails to be created is logged
//      and skipped.
//   4. Hand-over, at once (or 0.2 s of scaled time later in a "test" build with the event
//      console on): build index 1 is requested while the active scene is
//      customCodeSceneName, then EndInit is raised, then isInit is set.
//   A missing or broken configuration file ends the app inside the reader: the barrier
//   never opens, no plug-in is made, EndInit is never raised.
//
// Plug-in types live in several layers (the events and analytics components sit above
// this one), so each type is reached through a PluginBinding: what to add to its object,
// how to set its customCodeEnable and cc fields, and its debug-menu page. The two core
// plug-ins, the log console and the quality setup, are bound by default; the app binds
// the others (BindPlugin) before start-up.
//
// While `debugMenu` is on, each GUI pass draws the debug menu through
// QBUtils::GuiPainter; its pages hand drawing over to the analytics and events test menus.
//
// Main thread only. Statics::ResetAll clears the static state and the bindings (back to
// the two core plug-ins).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AutoInterstitialScene.h"
#include "core/QBLogger.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"

namespace CustomCode {

class CustomResourcesManager;

// The plug-in types the bootstrapper knows, in the order its settings are pushed.
enum class PluginSlot { AssetBundles, EventTally, QBEvents, LogConsole, QualitySetup };

// Copies a bootstrapper setting into a plug-in's cc field, only when the two differ (the
// push runs every frame, so it costs a comparison a field); answers whether it wrote.
// Every binding's receiveSettings copies its fields through it.
template <class T>
bool PushWhenDiffers(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}

// What the bootstrapper needs of one plug-in type. Every member may be empty.
struct PluginBinding {
  // Adds the plug-in's components to its new object (the object is cloned afterwards).
  std::function<void(engine::Object&)> addComponents;
  // Sets the type's static customCodeEnable.
  std::function<void()> enableCustomCode;
  // Copies the bootstrapper's settings into the type's cc fields, each only when it differs.
  std::function<void(const CustomResourcesManager&)> receiveSettings;
  // Start-up has ended (the log console's customCodeIsInit).
  std::function<void()> startupEnded;
  // The debug-menu page: open (sets the type's ccDebugMenu), draw for one GUI pass, close.
  // They run whether or not the plug-in has started: its menu is there before its start,
  // and only what needs a started instance (clearing its DebugMenu switch) waits for one.
  std::function<void()> openDebugMenu;
  std::function<void()> drawDebugMenu;
  std::function<void()> closeDebugMenu;
  // The application-inactive notice (the events component).
  std::function<void()> applicationInactive;
};

class CustomResourcesManager : public engine::Component {
 public:
  static constexpr const char* CUSTOM_ITEM_PATH = "CustomCode";
  enum class DebugMenuState { Main = 1, QbEvents = 2, EventTally = 3 };

  // ---- Settings the start-up scene may give (declaration order is the order in which
  //      "debug_mode_for_plugins" searches the bool settings by name)
  std::string customCodeSceneName = "SceneCustomCode";  // build index 1 follows only this scene
  bool shouldLoadNextScene = true;
  bool debugMenu = false;
  std::string assetBundlesNextSceneName;  // set: the asset-bundle loader moves on instead
  bool eventTallyDebugMode = false;
  bool qbEventsAutoInterstitial = true;
  std::shared_ptr<QBEvents::AutoInterstitialScene::List> qbEventsAutoInterstitialScenes;  // handed over as is
  bool qbEventsCrossAd = false;
  bool qbEventsAdAtStart = true;
  float qbEventsStartScreenOpacity = 0.95f;
  bool qbEventsDebugMode = false;
  bool qbEventsAutoPause = false;
  bool enableLogConsole = true;
  int consoleFontSize = 25;
  int consoleLineSize = 300;
  bool cqsCustomMode = false;
  bool enableAssetBundles = false;
  bool enableEventTally = true;
  bool enableQBEvents = true;
  bool enableQBLogger = true;
  bool enableCustomQualitySetup = true;
  DebugMenuState debugMenuState = DebugMenuState::Main;

  // ---- Static state
  static CustomResourcesManager* Instance();  // the bootstrapper of the run; none once destroyed
  static bool isLoadScript;  // the hand-over has begun (at most once a run)
  static bool isInit;        // start-up has ended; never cleared during a run
  static bool isLoading;     // a plug-in load is in progress
  static inline const QBLogging::QBLogger qbLogger{"CustomResourceManager: "};
  // Raised once, at the end of start-up, before isInit is set.
  static engine::Event<>& EndInit();
  // Runs the callback now when start-up has ended, else subscribes it to EndInit.
  static void isInitPlugin(std::function<void()> callback);
  template <class T>
  static void isInitPlugin(T* owner, void (T::*method)()) {
    if (isInit) (owner->*method)();
    else EndInit().Add(owner, method);
  }

  // ---- Plug-in types (bind before the bootstrapper is created)
  static void BindPlugin(PluginSlot slot, PluginBinding binding);
  static const PluginBinding* Binding(PluginSlot slot);  // null when unbound

  // ---- Operations
  // Pushes the settings into the bound plug-ins (once at creation, then each frame).
  void ThrowParameters() const;
  // Passes the application-inactive notice to the events component; also reachable as the
  // message "OnApplicationInactive" sent to the bootstrapper's object.
  void OnApplicationInactive();

  // The start-up log's plug-in list and the markers found, in creation order.
  const std::string& PluginsNames() const { return pluginsNames; }
  const std::vector<std::string>& Classes() const { return classes; }

 protected:
  void OnCreated() override;
  void Update() override;
  void OnGuiPass() override;

 private:
  void LoadPlugin();
  void LoadClassesByResources();
  void MakeItems();
  void StartApp();
  void LoadNextScene();
  engine::Routine StartAppAfter(double scaledSeconds);
  void DrawMainPage();
  void DrawPluginPage(PluginSlot slot);
  void DrawExitButton();
  void ExitToMainMenu();

  std::string pluginsNames;
  std::vector<std::string> classes;
  engine::Rect MenuRect;
  int gridX = 3;
  int gridY = 6;
  int dx = 0;
  int dy = 0;
};

}  // namespace CustomCode
