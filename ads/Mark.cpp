/*
 * Turns a placement mark's trigger into a request for an interstitial window. SendMark parks a
 * callback in one slot shared by the marks, CallAction empties that slot and runs the callback,
 * and SendAction resolves the mark's index to a key and asks at once or after a delay. ButtonMark
 * feeds the same path from clicks.
 */
#include "ads/Mark.h"

#include "ads/BlockManager.h"
#include "ads/InterstitialEventManager.h"
#include "ads/InterstitialManager.h"
#include "engine/base/Statics.h"
#include "engine/storage/Resources.h"

namespace GameDev::InterstitialManager {

namespace {

struct State {
  std::function<void()> markAction;
  std::vector<std::string> tempSource;
};
State& S() {
  static State state;
  return state;
}
GL_STATIC_RESET([] { S() = State{}; });

}  // namespace

std::function<void()>& Mark::markAction() { return S().markAction; }
std::vector<std::string>& Mark::tempSource() { return S().tempSource; }

std::shared_ptr<MarkData> Mark::markInfo() { return engine::Resources::LoadData<MarkData>(kMarkDataPath); }

std::vector<std::string> Mark::Keys() const {
  std::vector<std::string> keys;
  if (auto info = markInfo())
    for (const InterstitialKey& k : info->InterstitialKeys) keys.push_back(k.key);
  return keys;
}

std::string Mark::CurrentKey() const {
  const std::vector<std::string> keys = Keys();
  // The sign is tested before the cast, because -1 cast to size_t would become a huge position.
  // With three keys, index 2 gives the last key, while 3 and -1 give "".
  return index >= 0 && static_cast<std::size_t>(index) < keys.size() ? keys[static_cast<std::size_t>(index)] : "";
}

void Mark::ReviewSources() {
  if (!markInfo()) return;
  tempSource() = Keys();
}

bool Mark::ContainKey(const std::string& source) const {
  if (auto info = markInfo())
    for (const InterstitialKey& k : info->InterstitialKeys)
      if (k.key == source) return k.isShowing;
  return false;
}

void Mark::SendMark() {
  // Read before the slot is overwritten: a full slot means a flush is already registered. If marks
  // A and B both send before initialisation, one flush is registered and it runs B's callback.
  const bool pending = static_cast<bool>(markAction());
  markAction() = [mark = engine::Ref<Mark>(this)] {
    if (mark) mark->SendAction();
  };
  // Comes after the slot is filled, since the handler may run CallAction within this very call.
  if (!pending) InterstitialManager::OnInitHandler(&Mark::CallAction);
}

void Mark::CallAction() {
  // Cleared first: the request may lead to another mark's SendMark, which must flush anew.
  std::function<void()> action = std::exchange(markAction(), nullptr);
  if (action) action();
}

void Mark::SendAction() {
  // Without a key list there is nothing to ask for (an old tempSource does not count).
  if (!markInfo()) return;
  ReviewSources();
  const std::vector<std::string>& keys = tempSource();
  if (index < 0 || static_cast<std::size_t>(index) >= keys.size()) return;
  // Copied because `keys` refers to the shared tempSource, which another mark's ReviewSources can
  // overwrite.
  const std::string key = keys[static_cast<std::size_t>(index)];
  if (delay > 0) {
    SendInterstitialWithDelay(key, delay);
  } else if (ContainKey(key)) {
    InterstitialEventManager::ShowInterstitial();
  }
}

void Mark::SendInterstitialWithDelay(const std::string& source, float duration) {
  BlockManager::CallBlock();
  // A routine cannot run on an inactive object: the wait has ended with it.
  if (gameObject().activeInTree()) StartRoutine(RequestAfter(source, duration));
}

// Takes `source` by value: the coroutine outlives the caller's string, so a reference would dangle
// after the wait.
engine::Routine Mark::RequestAfter(std::string source, float duration) {
  co_await engine::WaitReal(duration);
  if (ContainKey(source)) InterstitialEventManager::ShowInterstitial();
}

void ButtonMark::OnEnable() {
  currentButton = GetComponent<engine::Button>();
  if (currentButton) currentButton->onClick.Add(this, &ButtonMark::OnButtonClicked);
}

void ButtonMark::OnDisable() {
  if (currentButton) currentButton->onClick.Remove(this, &ButtonMark::OnButtonClicked);
}

}  // namespace GameDev::InterstitialManager
