// Helpers of the analytics tests: a clean world with the simulated analytics plug-in and
// valid configuration files, one timeline of back-end calls, log lines and events, and a
// back end that records what the library hands it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/EventManager.h"
#include "analytics/INativeBridge.h"
#include "analytics/LogValues.h"
#include "analytics/NativeBridge.h"
#include "core/CoreTestSupport.h"
#include "engine/device/AnalyticsNatives.h"
#include "engine/device/NativePlugins.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace analyticstest {

// What happened, in order: "call Op(args)" for the back end, "log <text>" / "warn <text>" /
// "error <text>" / "exception <text>" for the engine log, "event <name>" for notifications.
struct Timeline {
  std::vector<std::string> entries;
  void Add(std::string entry) { entries.push_back(std::move(entry)); }
  std::vector<std::string> Starting(const std::string& head) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (e.rfind(head, 0) == 0) out.push_back(e);
    return out;
  }
};

// A back end that writes each operation into the timeline, with its arguments as the
// library handed them (data as JSON, so later changes do not show).
class RecordingBridge : public EventTally::INativeBridge {
 public:
  explicit RecordingBridge(Timeline& t) : t_(t) {}
  bool debug = false;
  bool DebugMode() const override { return debug; }
  void SetDebugMode(bool value) override {
    debug = value;
    Call("SetDebugMode(" + std::string(EventTally::BoolText(value)) + ")");
  }
  void StartApp() override { Call("StartApp()"); }
  void PauseApp() override { Call("PauseApp()"); }
  void StartScene(int id, Text name) override { Call("StartScene(" + std::to_string(id) + "," + name + ")"); }
  void ButtonClick(Text n) override { Call("ButtonClick(" + n + ")"); }
  void GameOver(Text m) override { Call("GameOver(" + m + ")"); }
  void LootAppend(Text n, int v) override { Call("LootAppend(" + n + "," + std::to_string(v) + ")"); }
  void LootConsume(Text n, int v, Text t) override {
    Call("LootConsume(" + n + "," + std::to_string(v) + "," + t + ")");
  }
  void StartLevel(Text n, Text m) override { Call("StartLevel(" + n + "," + m + ")"); }
  void LevelWin(Text n, Text m) override { Call("LevelWin(" + n + "," + m + ")"); }
  void LevelLose(Text n, Text m) override { Call("LevelLose(" + n + "," + m + ")"); }
  void InappShopButtonClick() override { Call("InappShopButtonClick()"); }
  void InappItemButtonClick(Text n, Text i) override { Call("InappItemButtonClick(" + n + "," + i + ")"); }
  void InappPurchaseCompleted(Text i) override { Call("InappPurchaseCompleted(" + i + ")"); }
  void InappPurchaseFailed(Text i) override { Call("InappPurchaseFailed(" + i + ")"); }
  void InappPurchaseCancelled(Text i) override { Call("InappPurchaseCancelled(" + i + ")"); }
  void InappPurchaseRefunded(Text i) override { Call("InappPurchaseRefunded(" + i + ")"); }
  void InappPurchaseRestored(bool r) override { Call("InappPurchaseRestored(" + std::string(EventTally::BoolText(r)) + ")"); }
  void LogEvent(Text n) override { Call("LogEvent(" + n + ")"); }
  void LogEvent(Text n, Data d) override { Call("LogEvent(" + n + "," + EventTally::DataJson(d) + ")"); }
  void LogTimedEvent(Text n) override { Call("LogTimedEvent(" + n + ")"); }
  void LogTimedEvent(Text n, Data d) override { Call("LogTimedEvent(" + n + "," + EventTally::DataJson(d) + ")"); }
  void EndTimedEvent(Text n) override { Call("EndTimedEvent(" + n + ")"); }
  void SetCustomData(Data d) override { Call("SetCustomData(" + EventTally::DataJson(d) + ")"); }
  void ETlogRevenue(Text p, float price, int q) override {
    Call("ETlogRevenue(" + p + "," + EventTally::FloatText(price) + "," + std::to_string(q) + ")");
  }
  void ETlogRevenueWithData(Text p, float price, int q, Text type, Text receipt, Text data) override {
    Call("ETlogRevenueWithData(" + p + "," + EventTally::FloatText(price) + "," + std::to_string(q) + "," + type + "," +
         receipt + "," + data + ")");
  }
  void SetProperty(Text p, Text v) override { Call("SetProperty(" + p + "," + v + ")"); }
  void SetPropertyOnce(Text p, Text v) override { Call("SetPropertyOnce(" + p + "," + v + ")"); }
  void UnsetProperty(Text p) override { Call("UnsetProperty(" + p + ")"); }
  void AddValue(float v, Text p) override { Call("AddValue(" + EventTally::FloatText(v) + "," + p + ")"); }
  void AppendProperty(Text p, Text v) override { Call("AppendProperty(" + p + "," + v + ")"); }
  void PrependProperty(Text p, Text v) override { Call("PrependProperty(" + p + "," + v + ")"); }
  void SetUserProperties(Text p) override { Call("SetUserProperties(" + p + ")"); }
  void ClearUserProperties() override { Call("ClearUserProperties()"); }

 private:
  void Call(const std::string& what) { t_.Add("call " + what); }
  Timeline& t_;
};

// A clean world, valid configuration files, the simulated plug-in, and the engine log in
// the timeline.
class AnalyticsTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    assets.WithValidConfigs();
    Prepare();
  }
  // A fresh run in the same test: the world, every static state and the timeline.
  void Restart() {
    engine::World::Reset();
    timeline.entries.clear();
    Prepare();
  }
  // The scene the tracking reports: build index 0, "TrackedScene".
  static constexpr const char* kScene = "TrackedScene";
  void TearDown() override {
    engine::Debug::MessageReceived().Remove(this, this);
    CoreTest::TearDown();
  }
  // Hands the library's calls to a recording back end (instead of the Android one).
  void UseRecordingBridge() { EventTally::NativeBridge::UseBackEndForTests(std::make_shared<RecordingBridge>(timeline)); }
  // An analytics component on an object "EventTally"; its gate runs at its first run.
  EventTally::EventManager* AddManager(const std::string& name = "EventTally") {
    return engine::Object::Create(name)->AddComponent<EventTally::EventManager>();
  }
  // A started library: the component has passed its gate.
  EventTally::EventManager* StartedManager() {
    EventTally::EventManager* manager = AddManager();
    Frames(1);
    return manager;
  }
  void ClearTimeline() { timeline.entries.clear(); }

  coretest::TempAssets assets;
  Timeline timeline;

 private:
  void Prepare() {
    engine::RegisterAnalyticsNatives();
    assets.Use();
    engine::SceneManager::SetBuildOrder({{kScene, [] {}}, {"TrackedScene2", [] {}}});
    engine::SceneManager::LoadScene(0);
    engine::Debug::MessageReceived().Remove(this, this);
    engine::Debug::MessageReceived().Add(this, this, [this](const std::string& text, const std::string&, engine::LogType type) {
      const char* head = type == engine::LogType::Log       ? "log "
                         : type == engine::LogType::Warning ? "warn "
                         : type == engine::LogType::Error   ? "error "
                                                            : "exception ";
      timeline.Add(head + text);
    });
  }
};

}  // namespace analyticstest
