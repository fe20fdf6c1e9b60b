// Mark and its kinds: placement marks, the places where the app may show one of its own
// interstitial windows. Each names a placement key by its position `index` in the key list
// MarkData ("DataAssets/Mark/MarkData", read afresh at every use, so a switch that the
// "offers" configuration changed is seen at once).
//
// A mark's request (SendMark) becomes the one pending request; the first pending request
// hands a flush to InterstitialManager::OnInitHandler, which runs it at once once the
// scheduler has initialised, else at its initialisation. So after initialisation every
// request runs at once; before it only the latest survives. A pending request of a mark
// destroyed meanwhile does nothing.
//
// The request itself (SendAction): an index outside the keys (or no key list) asks for
// nothing. With `delay` above 0 the block managers are called (BlockManager.h) whether the
// key is on or not, and after `delay` seconds of real time, when the key's switch is on,
// the scheduler is asked (InterstitialEventManager::ShowInterstitial); the wait is a routine
// on the mark, so it ends without a request when the mark's object is deactivated or
// destroyed. Without a delay the switch is tested and the scheduler asked at once.
//
//   ButtonMark   a click of the engine::Button on its object (handler added while enabled)
//   WindowMark   each enabling of its object, and Show()
//   CustomMark   SendCustomMark(), for scene bindings
//
// Main thread only. Statics::ResetAll clears the pending request and tempSource.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/InterstitialData.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

namespace GameDev::InterstitialManager {

class Mark : public engine::Component {
 public:
  static constexpr const char* kMarkDataPath = "DataAssets/Mark/MarkData";

  int index = 0;    // the key's position in the key list
  float delay = 0;  // seconds of real time behind the input block; 0: at once

  static std::function<void()>& markAction();       // the pending request
  static std::vector<std::string>& tempSource();    // the key list's keys, as last read

  static std::shared_ptr<MarkData> markInfo();  // the key list asset (none when missing)
  std::vector<std::string> Keys() const;        // its keys, read afresh
  std::string CurrentKey() const;               // Keys()[index]; "" outside them

  // Refills tempSource from the key list when there is one.
  void ReviewSources();
  // The switch of the first key equal to `source`; false without the list or the key.
  bool ContainKey(const std::string& source) const;
  // Block, wait `duration` seconds of real time, then ask when the key is on.
  void SendInterstitialWithDelay(const std::string& source, float duration);

 protected:
  void SendMark();

 private:
  void SendAction();
  static void CallAction();
  engine::Routine RequestAfter(std::string source, float duration);
};

class ButtonMark : public Mark {
 public:
  engine::Ref<engine::Button> currentButton;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnButtonClicked() { SendMark(); }
};

class WindowMark : public Mark {
 public:
  void Show() { SendMark(); }

 protected:
  void OnEnable() override { SendMark(); }
};

class CustomMark : public Mark {
 public:
  void SendCustomMark() { SendMark(); }
};

}  // namespace GameDev::InterstitialManager
