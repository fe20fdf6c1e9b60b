// AbstractInterstitialCyclesManager: the provider of the scheduler's two lists, placed on
// the scheduler's own object (InterstitialManager.h), which takes them once, when it first
// runs. LocalInterstitialCyclesManager answers lists set in the scene as they are; the
// remote provider, KfgInfoManager.h, builds them from the "offers" configuration.
#pragma once

#include <vector>

#include "ads/InterstitialData.h"
#include "engine/scene/Object.h"

class AbstractInterstitialCyclesManager : public engine::Component {
 public:
  virtual std::vector<GameDev::InterstitialManager::InterstitialCyclesData> GetInterstitialCycles() = 0;
  virtual std::vector<GameDev::InterstitialManager::StartInterstitialData> GetStartInterstitialDatas() = 0;
};

class LocalInterstitialCyclesManager : public AbstractInterstitialCyclesManager {
 public:
  std::vector<GameDev::InterstitialManager::StartInterstitialData> startInterstitialData;
  std::vector<GameDev::InterstitialManager::InterstitialCyclesData> interstitialCyclesData;

  std::vector<GameDev::InterstitialManager::InterstitialCyclesData> GetInterstitialCycles() override {
    return interstitialCyclesData;
  }
  std::vector<GameDev::InterstitialManager::StartInterstitialData> GetStartInterstitialDatas() override {
    return startInterstitialData;
  }
};
