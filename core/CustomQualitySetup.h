// CustomQualitySetup: picks the engine's quality level (and master texture limit) from the
// device's memory size, using the memory tiers "quality_settings" of "qb_project.txt".
//
// - A start-up plug-in: the bootstrapper creates it from the marker "CustomQualitySetup"
//   and pushes its custom-mode override (ccCustomMode, honoured only while
//   customCodeEnable is set); it also works placed in a scene on its own.
// - Acts once per run, when it first runs and the configuration barrier is open; the
//   first setup of the run survives scene loads, any later one destroys its own object.
// - A tier's `ram` is its upper bound in MB: the device takes the tier with the smallest
//   bound above its memory; at or above the highest bound it takes the highest tier.
// - In development builds it draws the memory and the chosen tier in each GUI pass.
// - Main thread only. Statics::ResetAll clears the static switches.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace CustomQualitySetup {

struct CustomQualitySetting {
  int ram = 0;                         // MB, the upper bound of the tier
  int qualityLevel = 0;                // the engine quality level of the tier
  int overrideMasterTextureLevel = 0;  // the master texture limit of the tier
};

class CustomQualitySetup : public engine::Component {
 public:
  // ---- Settings
  bool CustomMode = false;  // leave the master texture limit alone
  std::vector<CustomQualitySetting> customQualitySettings;  // the scene's own tiers
  std::string testInfo;                                     // the on-screen line

  // ---- Static state
  static bool ccCustomMode;      // the bootstrapper's override of CustomMode
  static bool customCodeEnable;  // the bootstrapper is present: its override applies
  static bool used;              // a setup has taken charge in this run

  // ---- Steps, run in this order from the barrier
  void StartCustomQuality();  // adds the file's tiers, sorts by ram, then Calculate
  void Calculate();           // finds the tier for the device memory, then SetLevel
  void SetLevel(int index);   // index bounded to the tiers; applies level and texture limit

 protected:
  void Start() override;
  void OnGuiPass() override;
};

}  // namespace CustomQualitySetup
