/*
 * Carries out the hub's window orders with a list of windows made, a list of those free for reuse,
 * and the current window. An open order takes a free window or builds one, and a close order puts
 * the current one back on the free list. Switching a window on or off can run scripts that raise
 * further orders, so each path finishes its bookkeeping first and switches the object last.
 */
#include "ads/InterstitialWindowController.h"

#include <algorithm>
#include <utility>

#include "ads/InterstitialEventManager.h"
#include "engine/base/Log.h"

namespace GameDev::InterstitialManager {

void InterstitialWindowController::OnEnable() {
  InterstitialEventManager::onActivateInterstitialWindow().Add(this, &InterstitialWindowController::OnActivateInterstitialWindow);
}

void InterstitialWindowController::OnDisable() {
  InterstitialEventManager::onActivateInterstitialWindow().Remove(this, &InterstitialWindowController::OnActivateInterstitialWindow);
}

void InterstitialWindowController::OnActivateInterstitialWindow(const InterstitialWindowPtr& window, bool status) {
  if (status) Open(window);
  else Close(window);
}

void InterstitialWindowController::Open(const InterstitialWindowPtr& window) {
  // The object is tested too: if the current window was destroyed elsewhere, its leftover entry
  // does not block the next one.
  if (currentInterstitialWindow && currentInterstitialWindow->interstitialWindow) return;
  if (!window) {
    engine::Debug::LogError("Вызов пустого окна");
    return;
  }
  const std::string& id = window->Id();
  auto free = std::find_if(windowPool.begin(), windowPool.end(), [&](const WindowPool& p) { return p.Id == id; });
  if (free != windowPool.end()) {
    windowPool.erase(free);
    auto made = std::find_if(interstitialWindowInPool.begin(), interstitialWindowInPool.end(),
                             [&](const WindowPool& p) { return p.Id == id; });
    if (made != interstitialWindowInPool.end()) {
      if (made->interstitialWindow) {
        currentInterstitialWindow = *made;
        // Held in a local reference, because scripts run by the activation may change the list
        // that made points into.
        engine::Ref<engine::Object> reused = made->interstitialWindow;
        reused->SetActive(true);
        return;
      }
      // Destroyed by someone else: made again below.
      interstitialWindowInPool.erase(made);
    }
  }

  engine::Object* object = engine::Object::Create(id, &gameObject());
  // Inactive while it is built, so its components are not enabled before the template is complete.
  object->SetActive(false);
  if (window->Window().build) window->Window().build(*object);
  WindowPool entry{id, object};
  currentInterstitialWindow = entry;
  interstitialWindowInPool.push_back(entry);
  object->SetActive(true);
}

void InterstitialWindowController::Close(const InterstitialWindowPtr& window) {
  if (!window || !currentInterstitialWindow || currentInterstitialWindow->Id != window->Id()) return;
  auto made = std::find_if(interstitialWindowInPool.begin(), interstitialWindowInPool.end(),
                           [&](const WindowPool& p) { return p.Id == window->Id(); });
  if (made == interstitialWindowInPool.end()) return;
  const WindowPool found = *made;
  // Cleared before the deactivation below; otherwise an open order from the window's own scripts
  // would meet a current window that still exists and be ignored.
  const WindowPool closing = *std::exchange(currentInterstitialWindow, std::nullopt);
  const bool listed = std::any_of(windowPool.begin(), windowPool.end(), [&](const WindowPool& p) { return p.Id == found.Id; });
  if (!listed) windowPool.push_back(found);
  // Last: the window's own scripts may open the next one while they are disabled.
  if (closing.interstitialWindow) closing.interstitialWindow->SetActive(false);
}

}  // namespace GameDev::InterstitialManager
