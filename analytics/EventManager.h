// EventManager: the analytics library: one persistent component and a static reporting
// API that any code may call at any time.
//
// Every call is checked, handed to the back end through the dispatcher NativeBridge,
// written as one line to the library's log ("EventTally: ..."), then announced by a
// notification event on the started component.
//
// Start (one copy per run; the bootstrapper makes two, an object "EventTally" and its
// clone):
//   1. First run: a copy creates the configuration reader "QBConfigsParser" when there is
//      none, and waits on its barrier (QBParseJsonConfig::isParseEnd).
//   2. The gate: a copy finding a started one destroys its own object; so does one whose
//      build's payment channel is not admitted (PERMISSION_PAYMENT holds "_ALL": every
//      channel is). Otherwise it becomes Instance and survives scene loads; then, in this
//      order: the back end's StartApp, its debug mode (from ccDebugMode while
//      customCodeEnable is set, else from DebugMode; only ever switched on), the replay of
//      the held events, the held custom data.
// Before the start, custom events, timed events and their ends are held in call order and
// replayed at the start; custom data is held (the latest wins) and applied after the replay.
// A held dictionary is the caller's own, so changes made to it later are replayed.
//
// Checks, in order: an empty name, then absent data (a line "ERROR ...", nothing sent or
// held); a reserved key ("custom_event_name", "end_timed_event") throws
// std::invalid_argument to the caller, also before the start; then the queue; then the
// 8-key trim: timed data when forwarded, custom data at once. The trim removes the first
// keys of the caller's own dictionary until 8 remain, each with the engine warning
// "Был удален эвент: <key>". A replay never aborts: a held record that throws (a reserved
// key added after it was held) is logged with LogException and the rest goes on.
//
// Each frame, on every live copy, started or not: the bootstrapper's cc values are copied
// in while customCodeEnable is set; a change of the active scene is reported (StartScene
// with its build index and name, then this copy's NewSceneEvent); a time scale of 0 raises
// PauseEvent every frame, and ResumeEvent once when it leaves 0. Application pause and
// resume log "Pause" / "Resume" and go to the back end (a resume binds the Android plug-in
// again, also before the start).
//
// Instance is a weak handle: once the started component is destroyed it reads as none and
// held operations queue again. The test menu and event generator are in
// EventManagerMenu.cpp.
//
// Main thread only. Statics::ResetAll forgets Instance, the held events and data, the
// switches and the menu.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/CustomResourcesManager.h"
#include "core/DebugMenu.h"
#include "core/QBLogger.h"
#include "core/StringDictionary.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace EventTally {

// A notification without arguments. A clone of the component starts without subscribers.
class EmptyEventHandler : public engine::Event<> {
 public:
  EmptyEventHandler() = default;
  EmptyEventHandler(const EmptyEventHandler&) : engine::Event<>() {}
  EmptyEventHandler& operator=(const EmptyEventHandler&) { return *this; }
};

namespace UI {
// The analytics names of the shared test-menu framework.
using Menu = CustomCode::UI::Menu;
using MenuFolder = CustomCode::UI::MenuFolder;
using GUIButton = CustomCode::UI::GUIButton;
}  // namespace UI

class EventManager : public engine::Component {
 public:
  using Data = QBUtils::StringDictionaryPtr;

  static constexpr const char* CUSTOM_EVENT_NAME_KEY = "custom_event_name";
  static constexpr const char* END_TIMED_EVENT_KEY = "end_timed_event";
  static constexpr std::size_t kMaxTrimmedKeys = 8;

  // ---- Per copy
  std::string currentLevel;     // the last active scene the tracking saw
  float currentTimescale = 1;   // the time scale of the previous frame
  bool DebugMode = false;       // the component's own debug switch
  bool DebugMenu = false;       // draw the test menu (the component itself)
  std::string btnIdxOut;        // read by the test menu's highlight; nothing sets it
  bool isGenerateEvent = false; // the event generator runs

  EmptyEventHandler NewSceneEvent, PauseEvent, ResumeEvent, StartLevelEvent, LevelWinEvent, LevelLoseEvent,
      InappShopButtonClickEvent, InappItemButtonClickEvent, InappPurchaseCompletedEvent, InappPurchaseFailedEvent,
      InappPurchaseCancelledEvent, InappPurchaseRefundedEvent, InappPurchaseRestoredEvent, LootAppendEvent,
      LootConsumeEvent, StartSceneEvent, ButtonClickEvent, GameOverEvent, RevenueLogEvent, RevenueLogWithDataEvent,
      SetPropertyEvent, SetPropertyOnceEvent, UnsetPropertyEvent, AddValueEvent, AppendPropertyEvent,
      PrependPropertyEvent, SetUserPropertiesEvent, ClearUserPropertiesEvent, LogEventEvent, LogTimedEventEvent,
      EndTimedEventEvent;

  // ---- Static state
  static EventManager* Instance();  // the started component; none before the start or once it is destroyed
  static inline const QBLogging::QBLogger qbLogger{"EventTally: "};
  static const std::vector<std::string> PERMISSION_PAYMENT;
  static bool customCodeEnable;  // the bootstrapper is present: the cc values rule
  static bool ccDebugMode;
  static bool ccDebugMenu;
  static UI::Menu& newMenu();    // the test menu, laid out at the first use of the static state

  // ---- Held operations (checked; held before the start)
  static void LogEvent(const std::string& logEventName);
  static void LogEvent(const std::string& logEventName, const Data& data);
  static void LogTimedEvent(const std::string& timedEventName);
  static void LogTimedEvent(const std::string& timedEventName, const Data& data);
  static void EndTimedEvent(const std::string& timedEventName);
  // Absent counts as empty; empty is ignored; held (replacing) before the start.
  static void SetCustomData(const Data& data);

  // ---- Direct operations (never held or checked)
  static void StartScene(int sceneID, const std::string& sceneName);
  static void ButtonClick(const std::string& nameButton);
  static void GameOver(const std::string& mode);
  static void LootAppend(const std::string& name, int volume);
  static void LootConsume(const std::string& name, int volume, const std::string& target);
  static void StartLevel(const std::string& nameLevel, const std::string& mode);
  static void LevelWin(const std::string& nameLevel, const std::string& mode);
  static void LevelLose(const std::string& nameLevel, const std::string& mode);
  static void InappShopButtonClick();
  static void InappItemButtonClick(const std::string& name, const std::string& inappItemID);
  static void InappPurchaseCompleted(const std::string& inappItemID);
  static void InappPurchaseFailed(const std::string& inappItemID);
  static void InappPurchaseCancelled(const std::string& inappItemID);
  static void InappPurchaseRefunded(const std::string& inappItemID);
  static void InappPurchaseRestored(bool result);
  static void ETlogRevenue(const std::string& productID, float price, int quantity);
  static void ETlogRevenueWithData(const std::string& productID, float price, int quantity, const std::string& type,
                                   const std::string& receipt, const std::string& data);
  static void SetProperty(const std::string& property, const std::string& value);
  static void SetPropertyOnce(const std::string& property, const std::string& value);
  static void UnsetProperty(const std::string& property);
  static void AddValue(float value, const std::string& property);
  static void AppendProperty(const std::string& property, const std::string& value);
  static void PrependProperty(const std::string& property, const std::string& value);
  static void SetUserProperties(const std::string& properties);
  static void ClearUserProperties();

  // ---- Test menu and generator (EventManagerMenu.cpp)
  // Draws the menu for one GUI pass; needs no started component.
  static void DrawDebugMenu();
  // Clears the started component's DebugMenu switch (when there is one) and puts "Main"
  // on screen again.
  static void CloseDebugMenu();
  // Fires a random operation 0.3 s of scaled time from now, then every 0.1 s; each call
  // schedules another run. Stop cancels them all.
  void GenerateEventsStart();
  void GenerateEventsStop();
  const std::array<std::string, 26>& ListGenerateEvents() const { return listGenerateEvents; }

 protected:
  void Start() override;
  void Update() override;
  void OnGuiPass() override;
  void OnPause(bool paused) override;

 private:
  void LoadPlugin();
  void SetNewLevel();
  void ProcessTimescale();
  void RandomGenerate();
  void GenerateEvent(const std::string& name);
  static void SendCachedEvents();
  static void CacheCutomData();

  std::array<std::string, 26> listGenerateEvents = {
      "StartScene",          "ButtonClick",          "LootAppend",          "LootConsume",
      "StartLevel",          "LevelWin",             "LevelLose",           "GameOver",
      "InappShopButtonClick", "InappItemButtonClick", "InappPurchaseCompleted", "InappPurchaseFailed",
      "InappPurchaseCancelled", "InappPurchaseRefunded", "InappPurchaseRestored", "LogEvent",
      "ETlogRevenue",        "ETlogRevenueWithData", "SetProperty",         "SetPropertyOnce",
      "UnsetProperty",       "AddValue",             "AppendProperty",      "PrependProperty",
      "SetUserProperties",   "ClearUserProperties"};
  bool gateRun_ = false;
};

// The bootstrapper's binding of the analytics component (CustomResourcesManager::BindPlugin
// with PluginSlot::EventTally): the component on its object, customCodeEnable, ccDebugMode
// from eventTallyDebugMode, ccDebugMenu when its page opens, and the test menu for the page.
CustomCode::PluginBinding BootstrapperBinding();

}  // namespace EventTally
