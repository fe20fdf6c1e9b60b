// InterstitialWindowController: opens and closes the app's own interstitial windows on the
// hub's window event (InterstitialEventManager.h), one window at a time, while enabled.
//
// Open (status true):
//   - ignored while the current window's object still exists;
//   - none named: the error "Вызов пустого окна";
//   - a closed window of that id is reused (the first made with it);
//   - else the window's template is built, inactive, under the controller's object and named
//     after the id; it becomes current and is listed, and is activated last, so its own
//     scripts find it current when they are enabled.
// Close (status false): only the current window closes, and only by its own id; an order
// naming another window changes nothing. The window is deactivated, never destroyed, and
// listed once as free for reuse. The controller never starts the cooldown: the windows'
// own scripts do.
//
// Windows made under it go with it. Lines go straight to the engine log. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads/InterstitialData.h"
#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager {

class InterstitialWindowController : public engine::Component {
 public:
  struct WindowPool {
    std::string Id;
    engine::Ref<engine::Object> interstitialWindow;
  };

  std::vector<WindowPool> interstitialWindowInPool;  // every window made, in order
  std::vector<WindowPool> windowPool;                // the closed ones, free for reuse
  std::optional<WindowPool> currentInterstitialWindow;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnActivateInterstitialWindow(const InterstitialWindowPtr& window, bool status);
  void Open(const InterstitialWindowPtr& window);
  void Close(const InterstitialWindowPtr& window);
};

}  // namespace GameDev::InterstitialManager
