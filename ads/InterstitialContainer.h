// InterstitialContainer: the registry of interstitial data assets by id for the run.
//
// When created, it becomes Instance and its object survives scene loads, unless a registry
// is in use already (Instance set and its object alive); a later copy stays in its scene
// unregistered. The indexer answers the first entry with that id, else none.
// Main thread only. Statics::ResetAll clears Instance.
#pragma once

#include <string>
#include <vector>

#include "ads/InterstitialData.h"
#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager {

class InterstitialContainer : public engine::Component {
 public:
  std::vector<InterstitialDataPtr> interstitialDatas;

  static engine::Ref<InterstitialContainer>& Instance();
  InterstitialDataPtr operator[](const std::string& id) const;

 protected:
  void OnCreated() override;
};

}  // namespace GameDev::InterstitialManager
