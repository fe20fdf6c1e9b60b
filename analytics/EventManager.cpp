/*
 * Front door for analytics: game code calls the static operations, which pass the event to
 * NativeBridge, write a log line and raise a C++ event for listeners. Log, timed and custom-data
 * calls made before the library has started are held in a static state; the other operations go
 * straight through. A component waits for the parsed configuration, then LoadPlugin makes it the
 * single instance, starts the back end and replays what was held. After that its frame update
 * reports scene changes and time-scale pauses.
 */
#include "analytics/EventManager.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "analytics/LogValues.h"
#include "analytics/NativeBridge.h"
#include "core/QBParseJsonConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace EventTally {

namespace detail {
std::unique_ptr<UI::Menu> MakeTestMenu();  // EventManagerMenu.cpp
}

// LoadPlugin treats the entry "_ALL" as a match for every payment text, an empty one included.
const std::vector<std::string> EventManager::PERMISSION_PAYMENT = {"_ALL"};
// Once this is on, LoadPlugin and Update overwrite the component's own DebugMenu and DebugMode
// with the two cc flags below, and OnGuiPass stops drawing the menu.
bool EventManager::customCodeEnable = false;
bool EventManager::ccDebugMode = false;
bool EventManager::ccDebugMenu = false;

namespace {

using QBUtils::StringDictionary;
using EM = EventManager;

// One held event: its name, the caller's data (absent for the name-only forms) and
// "start" for a timed event, "stop" for its end, empty for a plain event.
struct CachedEvent {
  std::string name;
  // Shared with the caller and not copied, so entries changed before the start are sent as they
  // stand at replay.
  QBUtils::StringDictionaryPtr data;
  std::string timed;
};

struct State {
  // Null until LoadPlugin accepts a component; the code reads a null here as "not started".
  engine::Ref<EventManager> instance;
  // Absent until the first event is held, and absent again once the replay has taken the list.
  std::optional<std::vector<CachedEvent>> cachedLogEvents;
  // Only the latest custom data is held: a second SetCustomData before the start replaces the
  // first.
  QBUtils::StringDictionaryPtr custoData;
  std::unique_ptr<UI::Menu> menu;
};

// Gives the state without building the menu, which the reset below relies on.
State& RawState() {
  static State s;
  return s;
}
// The static state; its first use lays the test menu out for the screen of that moment.
State& S() {
  State& s = RawState();
  if (!s.menu) s.menu = detail::MakeTestMenu();
  return s;
}
// Replacing the whole state drops the instance, the held calls and the menu together. It goes
// through RawState because S() would build a menu only to discard it; the next S() call makes a
// fresh one.
GL_STATIC_RESET([] {
  RawState() = State();
  EM::customCodeEnable = false;
  EM::ccDebugMode = false;
  EM::ccDebugMenu = false;
});

// Raises the started component's event when someone listens.
void Announce(EmptyEventHandler EventManager::*event) {
  // Before the start there is no component and so nobody to notify. A direct operation made that
  // early still reaches NativeBridge and the log, but raises nothing.
  EventManager* started = EventManager::Instance();
  if (started && (started->*event).HasSubscribers()) (started->*event).Raise();
}

// A direct operation's line, "<word>, <inner>", then its event.
void Report(const std::string& word, const std::string& inner, EmptyEventHandler EventManager::*event) {
  // GameOver with mode "easy" gives the line "GameOver, mode=easy".
  EM::qbLogger.Log(word + ", " + inner);
  Announce(event);
}

// Runs before anything is sent or queued, so a refused dictionary has no effect beyond the
// exception.
void RefuseReservedKeys(const StringDictionary& data) {
  if (data.ContainsKey(EM::CUSTOM_EVENT_NAME_KEY))
    throw std::invalid_argument("Нельзя использовать custom_event_name в качестве ключа кастомного события!");
  if (data.ContainsKey(EM::END_TIMED_EVENT_KEY))
    throw std::invalid_argument("Нельзя использовать end_timed_event в качестве ключа кастомного события!");
}

// Keeps the last 8 keys of the caller's own dictionary.
void TrimToLastKeys(StringDictionary& data) {
  if (data.size() <= EM::kMaxTrimmedKeys) return;
  // A separate list of keys is needed because the loop below removes entries from the dictionary.
  // With 10 keys and a limit of 8, the list is cut to its first 2, and those are removed.
  std::vector<std::string> removed = data.Keys();
  removed.resize(data.size() - EM::kMaxTrimmedKeys);
  for (const std::string& key : removed) {
    data.Remove(key);
    engine::Debug::LogWarning("Был удален эвент: " + key);
  }
}

// Appends in call order, which is the order of the replay. Equal events are not merged.
void CacheEvent(const std::string& name, const QBUtils::StringDictionaryPtr& data, const std::string& timed) {
  auto& queue = S().cachedLogEvents;
  if (!queue) queue.emplace();
  queue->push_back({name, data, timed});
}

// The checks and the queue of a held operation, in this order: an empty name, absent data,
// a reserved key (thrown to the caller), then the queue while the library has not started.
// `data` is null for the forms without data. True when the call ends here.
bool RefusedOrHeld(const std::string& name, const QBUtils::StringDictionaryPtr* data, const char* emptyNameError,
                   const char* nullDataError, const char* timed) {
  if (name.empty()) {
    EM::qbLogger.LogError(emptyNameError);
    return true;
  }
  // Two levels of null differ here: a null outer pointer is a name-only call and is fine, while a
  // null dictionary inside it is a caller's mistake and is logged.
  if (data) {
    if (!*data) {
      EM::qbLogger.LogError(nullDataError);
      return true;
    }
    RefuseReservedKeys(**data);
  }
  // The test comes after the checks, so a bad call is refused when it is made and never enters the
  // queue. A replayed call passes through here again, finds the instance and goes on to be sent.
  if (EventManager::Instance()) return false;
  CacheEvent(name, data ? *data : nullptr, timed);
  return true;
}

// An exception pointer cannot be read directly, so the exception is thrown again here and caught
// by type to get its text.
std::string ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

// ------------------------------------------------------------------------ static state

EventManager* EventManager::Instance() { return S().instance.get(); }
// S() makes the menu when it is missing, so the pointer is set by the time it is dereferenced.
UI::Menu& EventManager::newMenu() { return *S().menu; }

// ------------------------------------------------------------------------- held events

void EventManager::LogEvent(const std::string& logEventName) {
  if (RefusedOrHeld(logEventName, nullptr, "ERROR Empty logEventName; LogEvent", nullptr, "")) return;
  // The order is the same in the other event operations: back end first, then the log line, then
  // the listeners, who therefore hear of an event already handed over.
  NativeBridge::LogEvent(logEventName);
  qbLogger.Log("LogEvent, with name: " + logEventName);
  Announce(&EM::LogEventEvent);
}

void EventManager::LogEvent(const std::string& logEventName, const Data& data) {
  if (RefusedOrHeld(logEventName, &data, "ERROR Empty logEventName at LogEvent", "ERROR Data is null at LogEvent", ""))
    return;
  // This form passes on all entries; only timed events and custom data are cut to the key limit.
  NativeBridge::LogEvent(logEventName, *data);
  qbLogger.Log("LogEvent, with name: " + logEventName + ", data: " + DataJson(*data));
  Announce(&EM::LogEventEvent);
}

void EventManager::LogTimedEvent(const std::string& timedEventName) {
  if (RefusedOrHeld(timedEventName, nullptr, "ERROR Empty timedEventName at LogTimedEvent", nullptr, "start")) return;
  NativeBridge::LogTimedEvent(timedEventName);
  qbLogger.Log("LogTimedEvent, with name: " + timedEventName);
  Announce(&EM::LogTimedEventEvent);
}

void EventManager::LogTimedEvent(const std::string& timedEventName, const Data& data) {
  if (RefusedOrHeld(timedEventName, &data, "ERROR Empty timedEventName at LogTimedEvent",
                    "ERROR Data is null at LogTimedEvent", "start"))
    return;
  // Happens after the hold test, so a held timed event is trimmed at its replay. The caller's own
  // dictionary loses the keys too, because it is the same object.
  TrimToLastKeys(*data);
  NativeBridge::LogTimedEvent(timedEventName, *data);
  qbLogger.Log("LogTimedEvent, with name: " + timedEventName + ", data: " + DataJson(*data));
  Announce(&EM::LogTimedEventEvent);
}

void EventManager::EndTimedEvent(const std::string& timedEventName) {
  // The tag "stop" sends a held record back to this method at replay. Whether a matching start was
  // ever logged is not checked here.
  if (RefusedOrHeld(timedEventName, nullptr, "ERROR Empty timedEventName at EndTimedEvent", nullptr, "stop")) return;
  NativeBridge::EndTimedEvent(timedEventName);
  qbLogger.Log("EndTimedEvent: " + timedEventName);
  Announce(&EM::EndTimedEventEvent);
}

void EventManager::SetCustomData(const Data& data) {
  if (!data || data->empty()) {
    // An absent dictionary counts as an empty one, which changes nothing (a held one stays).
    return;
  }
  RefuseReservedKeys(*data);
  // Checking and trimming come before the hold, unlike for timed events: a reserved key throws at
  // once even before the start, and the held dictionary is already cut to size.
  TrimToLastKeys(*data);
  if (!Instance()) {
    S().custoData = data;
    return;
  }
  NativeBridge::SetCustomData(*data);
  // Custom data is logged but raises no listener event.
  qbLogger.Log("SetCustomData  : " + DataJson(*data));
}

// ------------------------------------------------------------------- direct operations

void EventManager::StartScene(int sceneID, const std::string& sceneName) {
  // This and the following operations neither check their texts nor wait for the start. Each calls
  // NativeBridge immediately, then Report writes the line and notifies listeners.
  NativeBridge::StartScene(sceneID, sceneName);
  Report("StartScene", "sceneName=" + sceneName + ", sceneID=" + std::to_string(sceneID), &EM::StartSceneEvent);
}
void EventManager::ButtonClick(const std::string& nameButton) {
  NativeBridge::ButtonClick(nameButton);
  Report("ButtonClick", "nameButton=" + nameButton, &EM::ButtonClickEvent);
}
void EventManager::GameOver(const std::string& mode) {
  NativeBridge::GameOver(mode);
  Report("GameOver", "mode=" + mode, &EM::GameOverEvent);
}
void EventManager::LootAppend(const std::string& name, int volume) {
  NativeBridge::LootAppend(name, volume);
  Report("LootAppend", "name=" + name + ", volume=" + std::to_string(volume), &EM::LootAppendEvent);
}
void EventManager::LootConsume(const std::string& name, int volume, const std::string& target) {
  NativeBridge::LootConsume(name, volume, target);
  Report("LootConsume", "name=" + name + ", volume=" + std::to_string(volume) + ", target=" + target,
         &EM::LootConsumeEvent);
}
void EventManager::StartLevel(const std::string& nameLevel, const std::string& mode) {
  NativeBridge::StartLevel(nameLevel, mode);
  Report("StartLevel", "nameLevel=" + nameLevel + ", mode=" + mode, &EM::StartLevelEvent);
}
void EventManager::LevelWin(const std::string& nameLevel, const std::string& mode) {
  NativeBridge::LevelWin(nameLevel, mode);
  Report("LevelWin", "nameLevel=" + nameLevel + ", mode=" + mode, &EM::LevelWinEvent);
}
void EventManager::LevelLose(const std::string& nameLevel, const std::string& mode) {
  NativeBridge::LevelLose(nameLevel, mode);
  Report("LevelLose", "nameLevel=" + nameLevel + ", mode=" + mode, &EM::LevelLoseEvent);
}
void EventManager::InappShopButtonClick() {
  NativeBridge::InappShopButtonClick();
  // The inner text is empty, so the logged line is "InappShopButtonClick, " with the separator
  // still there.
  Report("InappShopButtonClick", "", &EM::InappShopButtonClickEvent);
}
void EventManager::InappItemButtonClick(const std::string& name, const std::string& inappItemID) {
  NativeBridge::InappItemButtonClick(name, inappItemID);
  Report("InappItemButtonClick", "name=" + name + ", inappItemID=" + inappItemID, &EM::InappItemButtonClickEvent);
}
void EventManager::InappPurchaseCompleted(const std::string& inappItemID) {
  NativeBridge::InappPurchaseCompleted(inappItemID);
  Report("InappPurchaseCompleted", "inappItemID=" + inappItemID, &EM::InappPurchaseCompletedEvent);
}
void EventManager::InappPurchaseFailed(const std::string& inappItemID) {
  NativeBridge::InappPurchaseFailed(inappItemID);
  Report("InappPurchaseFailed", "inappItemID=" + inappItemID, &EM::InappPurchaseFailedEvent);
}
void EventManager::InappPurchaseCancelled(const std::string& inappItemID) {
  NativeBridge::InappPurchaseCancelled(inappItemID);
  Report("InappPurchaseCancelled", "inappItemID=" + inappItemID, &EM::InappPurchaseCancelledEvent);
}
void EventManager::InappPurchaseRefunded(const std::string& inappItemID) {
  NativeBridge::InappPurchaseRefunded(inappItemID);
  Report("InappPurchaseRefunded", "inappItemID=" + inappItemID, &EM::InappPurchaseRefundedEvent);
}
void EventManager::InappPurchaseRestored(bool result) {
  NativeBridge::InappPurchaseRestored(result);
  Report("InappPurchaseRestored", std::string("result=") + BoolText(result), &EM::InappPurchaseRestoredEvent);
}
void EventManager::ETlogRevenue(const std::string& productID, float price, int quantity) {
  NativeBridge::ETlogRevenue(productID, price, quantity);
  Report("ETlogRevenue",
         "productID=" + productID + ", price=" + FloatText(price) + ", quantity=" + std::to_string(quantity),
         &EM::RevenueLogEvent);
}
void EventManager::ETlogRevenueWithData(const std::string& productID, float price, int quantity,
                                        const std::string& type, const std::string& receipt,
                                        const std::string& data) {
  // The back end gets the receipt; the log never shows it.
  NativeBridge::ETlogRevenueWithData(productID, price, quantity, type, receipt, data);
  // Listeners get only the signal that revenue was logged; Raise carries no product, price or
  // receipt.
  Report("ETlogRevenueWithData",
         "productID=" + productID + ", price=" + FloatText(price) + ", quantity=" + std::to_string(quantity) +
             ", type=" + type + ", receipt=" + MaskedReceipt(receipt) + ", data=" + data,
         &EM::RevenueLogWithDataEvent);
}
void EventManager::SetProperty(const std::string& property, const std::string& value) {
  NativeBridge::SetProperty(property, value);
  Report("SetProperty", "property=" + property + ", value=" + value, &EM::SetPropertyEvent);
}
void EventManager::SetPropertyOnce(const std::string& property, const std::string& value) {
  NativeBridge::SetPropertyOnce(property, value);
  Report("SetPropertyOnce", "property=" + property + ", value=" + value, &EM::SetPropertyOnceEvent);
}
void EventManager::UnsetProperty(const std::string& property) {
  NativeBridge::UnsetProperty(property);
  Report("UnsetProperty", "property=" + property, &EM::UnsetPropertyEvent);
}
void EventManager::AddValue(float value, const std::string& property) {
  NativeBridge::AddValue(value, property);
  Report("AddValue", "value=" + FloatText(value) + ", property=" + property, &EM::AddValueEvent);
}
void EventManager::AppendProperty(const std::string& property, const std::string& value) {
  NativeBridge::AppendProperty(property, value);
  Report("AppendProperty", "property=" + property + ", value=" + value, &EM::AppendPropertyEvent);
}
void EventManager::PrependProperty(const std::string& property, const std::string& value) {
  NativeBridge::PrependProperty(property, value);
  Report("PrependProperty", "property=" + property + ", value=" + value, &EM::PrependPropertyEvent);
}
void EventManager::SetUserProperties(const std::string& properties) {
  NativeBridge::SetUserProperties(properties);
  Report("SetUserProperties", "properties=" + properties, &EM::SetUserPropertiesEvent);
}
void EventManager::ClearUserProperties() {
  NativeBridge::ClearUserProperties();
  // Logs directly instead of using Report, so this line has no trailing separator.
  qbLogger.Log("ClearUserProperties");
  Announce(&EM::ClearUserPropertiesEvent);
}

// ------------------------------------------------------------------------------- start

void EventManager::Start() {
  using QBConfigsParser::QBParseJsonConfig;
  // The parser is created only when none exists, so several components starting up share one.
  if (!QBParseJsonConfig::instance()) engine::Object::Create("QBConfigsParser")->AddComponent<QBParseJsonConfig>();
  // LoadPlugin is handed over as the callback for the end of parsing, because the payment test
  // there needs the parsed build parameters.
  QBParseJsonConfig::isParseEnd(this, &EventManager::LoadPlugin);
}

void EventManager::LoadPlugin() {
  // Lets the body run once per component. Without it a second callback would find this very
  // component as the instance and destroy its own object.
  if (gateRun_) return;
  gateRun_ = true;
  // Another component has already started the library, so this one removes its whole object, with
  // everything else on it.
  if (Instance()) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  const auto build = QBConfigsParser::QBParseJsonConfig::GetQBBuildParams();
  // Missing build parameters count as an empty payment text instead of stopping the start.
  const std::string payment = build ? build->payment : std::string();
  const bool admitted = std::any_of(PERMISSION_PAYMENT.begin(), PERMISSION_PAYMENT.end(),
                                    [&](const std::string& p) { return p == payment || p == "_ALL"; });
  if (!admitted) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  // Must come before the replay below: the public methods hold their calls while there is no
  // instance, so the events would only be queued again.
  S().instance = engine::Ref<EventManager>(this);
  // Keeps the object through scene changes, so the frame update can go on reporting new scenes.
  engine::Object::KeepAcrossLoads(&gameObject());

  // The back end is started before anything held is sent to it.
  NativeBridge::StartApp();
  if (customCodeEnable) {
    // With custom code on, the component's own settings are replaced, even when they were true and
    // the cc flags are false.
    DebugMenu = ccDebugMenu;
    DebugMode = ccDebugMode;
    if (ccDebugMode) NativeBridge::SetDebugMode(true);
  } else if (DebugMode) {
    NativeBridge::SetDebugMode(true);
  }
  // Held events go out first and the held custom data after them, whatever order the calls were
  // made in.
  SendCachedEvents();
  CacheCutomData();
}

void EventManager::SendCachedEvents() {
  State& s = S();
  if (!s.cachedLogEvents) return;
  const std::vector<CachedEvent> records = std::move(*s.cachedLogEvents);
  // The list is emptied before the loop, so a second call has nothing to send and a record that
  // fails is not tried again.
  s.cachedLogEvents.reset();
  for (const CachedEvent& record : records) {
    // A record that throws (a reserved key added to its data after it was held) costs only
    // itself: the later records and the held custom data still go out.
    try {
      // Any tag that is neither empty nor "start" counts as an end, so "stop" lands here.
      if (!record.timed.empty() && record.timed != "start") {
        EndTimedEvent(record.name);
      } else if (record.timed == "start") {
        // The presence of data picks the overload, so a name-only call is replayed as one and does
        // not trip the null-data check.
        if (record.data) LogTimedEvent(record.name, record.data);
        else LogTimedEvent(record.name);
      } else {
        if (record.data) LogEvent(record.name, record.data);
        else LogEvent(record.name);
      }
    } catch (...) {
      qbLogger.LogException(
          std::runtime_error("The held event " + record.name + " was not sent: " + ExceptionText(std::current_exception())));
    }
  }
}

void EventManager::CacheCutomData() {
  // The held dictionary stays held: it is the caller's, and the caller may still hold it.
  if (!S().custoData) return;
  try {
    // The instance is set by now, so this sends the data instead of storing it again.
    SetCustomData(S().custoData);
  } catch (...) {
    qbLogger.LogException(
        std::runtime_error("The held custom data was not sent: " + ExceptionText(std::current_exception())));
  }
}

// -------------------------------------------------------------------------- each frame

void EventManager::Update() {
  // Copied every frame, so a flag changed through the binding takes effect at the next update.
  if (customCodeEnable) {
    DebugMenu = ccDebugMenu;
    DebugMode = ccDebugMode;
  }
  SetNewLevel();
  ProcessTimescale();
}

void EventManager::SetNewLevel() {
  const engine::Scene scene = engine::SceneManager::GetActiveScene();
  // Scenes are compared by name alone, so loading the same scene again reports nothing.
  if (scene.name == currentLevel) return;
  // Stored before the report, so even a listener that throws does not cause the same scene to be
  // reported again next frame.
  currentLevel = scene.name;
  StartScene(scene.buildIndex, scene.name);
  if (NewSceneEvent.HasSubscribers()) NewSceneEvent.Raise();
}

void EventManager::ProcessTimescale() {
  const auto scale = static_cast<float>(engine::Time::timeScale());
  if (scale == 0.0f) {
    // Raised on every frame at scale 0, not just the first. For the frame scales 1, 0, 0, 0.5 it
    // fires on the second and third, and ResumeEvent fires once on the fourth.
    if (PauseEvent.HasSubscribers()) PauseEvent.Raise();
    currentTimescale = 0.0f;
    return;
  }
  // Must be read before the next line overwrites the stored scale. A change between two non-zero
  // scales, such as 1 to 0.5, is no resume.
  const bool wasPaused = currentTimescale == 0.0f;
  currentTimescale = scale;
  if (wasPaused && ResumeEvent.HasSubscribers()) ResumeEvent.Raise();
}

// Handles the application going to the background and back, separately from the time-scale pause.
// It does not look at the instance, so it also works before the start.
void EventManager::OnPause(bool paused) {
  if (paused) {
    qbLogger.Log("Pause");
    NativeBridge::PauseApp();
  } else {
    qbLogger.Log("Resume");
    NativeBridge::ResumeApp();
  }
}

void EventManager::OnGuiPass() {
  // With custom code on, drawing is left to the binding's drawDebugMenu.
  if (DebugMenu && !customCodeEnable) DrawDebugMenu();
}

// ---------------------------------------------------------------------------- binding

CustomCode::PluginBinding BootstrapperBinding() {
  // The functions capture nothing and work on static members or the object passed in, so the
  // binding can be made before any component exists.
  CustomCode::PluginBinding b;
  b.addComponents = [](engine::Object& o) { o.AddComponent<EventManager>(); };
  // Turned on before LoadPlugin, it also decides the debug mode given to the back end at the
  // start.
  b.enableCustomCode = [] { EventManager::customCodeEnable = true; };
  b.receiveSettings = [](const CustomCode::CustomResourcesManager& m) {
    // Stores only the static flag; LoadPlugin or the next Update carries it to the component.
    if (EventManager::ccDebugMode != m.eventTallyDebugMode) EventManager::ccDebugMode = m.eventTallyDebugMode;
  };
  // Update copies this flag into DebugMenu while custom code is on.
  b.openDebugMenu = [] { EventManager::ccDebugMenu = true; };
  // The page works before the start too: the menu holds or drops what it sends.
  b.drawDebugMenu = [] { EventManager::DrawDebugMenu(); };
  b.closeDebugMenu = [] { EventManager::CloseDebugMenu(); };
  return b;
}

}  // namespace EventTally
