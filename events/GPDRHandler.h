// GPDRHandler: the consent trigger. Once start-up has ended it asks the events plug-in to
// show its consent content (Policy::ShowPolicyContent), once per component, and then
// disables itself for good.
//
// - First run (Start): at once when CustomResourcesManager::isInit is set (a scene loaded
//   after start-up); otherwise at CustomResourcesManager::EndInit (the start-up scene).
// - What the plug-in shows and answers comes back as Policy's events.
//
// Main thread only.
#pragma once

#include "engine/scene/Object.h"

class GPDRHandler : public engine::Component {
 public:
  void GetQBEventsPolicy();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool asked_ = false;
};
