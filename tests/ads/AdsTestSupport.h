// Helpers of the ad-presentation tests: a clean world at 1/60 s over one preferences file
// (a new run is a quit, every static and asset fresh, the file kept), small windows and data
// assets, the hub's window orders as text, and the scheduler on its own object.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ads/AbstractInterstitialCyclesManager.h"
#include "ads/InterstitialData.h"
#include "ads/InterstitialEventManager.h"
#include "ads/InterstitialManager.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace adstest {

namespace IM = GameDev::InterstitialManager;

// A window whose template is an empty object.
inline IM::InterstitialWindowPtr Window(const std::string& id, engine::Template window = {}) {
  if (!window.build) window = {id, [](engine::Object&) {}};
  return std::make_shared<IM::InterstitialWindow>(id, std::move(window));
}
// Data showing a window of its own id (none when `withWindow` is false).
inline IM::InterstitialDataPtr Data(const std::string& id, bool withWindow = true, int interval = 60) {
  return std::make_shared<IM::InterstitialData>(id, withWindow ? Window(id) : nullptr, interval);
}
inline IM::InterstitialCyclesData Cycle(int version, std::vector<IM::InterstitialDataPtr> windows) {
  return {version, std::move(windows)};
}
inline IM::StartInterstitialData StartOf(int version, IM::InterstitialDataPtr data) { return {version, std::move(data)}; }

class AdsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Begin();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Prefs::Close();
  }

  // A new run of the app over the same preferences file: the last one quits (saving), then
  // every static and asset starts afresh.
  void NewRun() {
    engine::World::Quit();
    engine::Prefs::Close();
    engine::World::Reset();
    Begin();
  }

  // The scheduler with a local provider of these lists; its first run is the next frame.
  IM::InterstitialManager* StartScheduler(std::vector<IM::InterstitialCyclesData> cycles,
                                          std::vector<IM::StartInterstitialData> starts = {}) {
    engine::Object* o = engine::Object::Create("Scheduler");
    auto* manager = o->AddComponent<IM::InterstitialManager>();
    auto* provider = o->AddComponent<LocalInterstitialCyclesManager>();
    provider->interstitialCyclesData = std::move(cycles);
    provider->startInterstitialData = std::move(starts);
    Frames(1);
    return manager;
  }

  // One request through the hub; the id it opened ("" for none).
  std::string Request() {
    const size_t before = opened.size();
    IM::InterstitialEventManager::ShowInterstitial();
    return opened.size() > before ? opened.back() : "";
  }
  // Frames for `seconds` (rounded to whole frames).
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  testsupport::ScratchDir dir;
  testsupport::LogCapture log;
  std::vector<std::string> opened;  // ids of the open orders, in order
  std::vector<std::string> orders;  // "open <id>" / "close <id>"

 private:
  void Begin() {
    engine::Prefs::Open(dir / "prefs.sqlite");
    log.Clear();
    log.Attach();
    opened.clear();
    orders.clear();
    IM::InterstitialEventManager::onActivateInterstitialWindow().Add(
        this, this, [this](const IM::InterstitialWindowPtr& window, bool status) {
          const std::string id = window ? window->Id() : "<none>";
          orders.push_back((status ? "open " : "close ") + id);
          if (status) opened.push_back(id);
        });
  }
};

}  // namespace adstest
