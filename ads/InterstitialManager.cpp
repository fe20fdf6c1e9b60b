/*
 * Decides which interstitial a request shows, using the stored run counter to choose the lists'
 * versions. Creation claims the process and counts the run; Start then subscribes to the hub,
 * loads the provider's lists and releases the waiting callbacks. A request goes to either the
 * start step or the cycle step, and both hand their pick to one overload that records it and
 * raises the window order. The claim, the initialised flag, the callbacks and the current data are
 * process-wide, while the lists and the position belong to the object.
 */
#include "ads/InterstitialManager.h"

#include <climits>
#include <cstdint>
#include <utility>

#include "ads/AbstractInterstitialCyclesManager.h"
#include "ads/InterstitialEventManager.h"
#include "ads/TimerManager.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/storage/Prefs.h"

namespace GameDev::InterstitialManager {

namespace {

struct State {
  bool isInited = false;
  bool isInitedObject = false;
  std::vector<std::function<void()>> onInit;
  InterstitialDataPtr currentInterstitialData;
};
State& S() {
  static State state;
  return state;
}
GL_STATIC_RESET([] { S() = State{}; });

using Request = void (InterstitialManager::*)();

}  // namespace

void InterstitialManager::OnInitHandler(std::function<void()> initAction) {
  if (!initAction) return;
  if (S().isInited) initAction();
  else S().onInit.push_back(std::move(initAction));
}

bool InterstitialManager::isInited() { return S().isInited; }
bool InterstitialManager::isInitedObject() { return S().isInitedObject; }
const InterstitialDataPtr& InterstitialManager::CurrentInterstitialData() { return S().currentInterstitialData; }

int InterstitialManager::Session() { return engine::Prefs::GetInt(sessionKey, 0); }
void InterstitialManager::SetSession(int value) { engine::Prefs::SetInt(sessionKey, value); }

int InterstitialManager::VersionOf(std::size_t count) {
  if (count == 0) return 0;
  // Floored, in 64 bits: any stored count (0, -7, INT_MIN) gives an index in the list.
  const std::int64_t n = static_cast<std::int64_t>(count);
  // With 3 entries, session 1 gives 0 and session 5 gives (4 % 3 + 3) % 3 = 1; session 0 gives (-1
  // + 3) % 3 = 2, where a plain % would give -1.
  const std::int64_t index = ((static_cast<std::int64_t>(Session()) - 1) % n + n) % n;
  return static_cast<int>(index);
}

std::vector<InterstitialDataPtr> InterstitialManager::InterstitialCycle() const {
  // VersionOf answers 0 for an empty list, which is no valid index there, so emptiness is tested
  // first.
  if (interstitialCyclesData.empty()) return {};
  return interstitialCyclesData[static_cast<std::size_t>(InterstitialCycleConfigVersion())].interstitialData;
}

InterstitialDataPtr InterstitialManager::StartInterstitial() const {
  if (startInterstitialData.empty()) return nullptr;
  return startInterstitialData[static_cast<std::size_t>(StartInterstitialConfigVersion())].interstitialData;
}

void InterstitialManager::OnCreated() {
  // The claim is made at creation, so a second copy is turned away before it can count the run
  // twice.
  if (S().isInitedObject) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  S().isInitedObject = true;
  const int session = Session();
  // With nothing stored, the first run writes 1, which VersionOf maps to index 0.
  SetSession(session == INT_MAX ? session : session + 1);
  engine::Object::KeepAcrossLoads(&gameObject());
}

void InterstitialManager::Start() { Init(true); }

void InterstitialManager::Init(bool value) {
  if (!value || S().isInited) return;
  // ShowInterstitial is overloaded; the cast picks the one without arguments, and OnDestroy names
  // the same one to remove it.
  InterstitialEventManager::onShowInterstitial().Add(this, static_cast<Request>(&InterstitialManager::ShowInterstitial));
  InterstitialEventManager::onTestShowInterstitial().Add(this, &InterstitialManager::TestShowInterstitial);
  InterstitialEventManager::onResetCycle().Add(this, &InterstitialManager::ResetCycle);
  subscribed_ = true;

  if (auto* provider = GetComponent<AbstractInterstitialCyclesManager>()) {
    interstitialCyclesData = provider->GetInterstitialCycles();
    startInterstitialData = provider->GetStartInterstitialDatas();
  } else {
    interstitialCyclesData.clear();
    startInterstitialData.clear();
  }

  // A callback that asks to be run at initialisation is run in this same pass.
  while (!S().onInit.empty()) {
    // The queue is emptied into a local list, since a callback may append to it through
    // OnInitHandler while this loop runs. isInited stays false until the queue is drained, so such
    // a late action waits for the next round instead of running at once.
    auto waiting = std::exchange(S().onInit, {});
    for (auto& callback : waiting) callback();
  }
  S().isInited = true;
}

void InterstitialManager::OnDestroy() {
  if (!subscribed_) return;
  InterstitialEventManager::onShowInterstitial().Remove(this, static_cast<Request>(&InterstitialManager::ShowInterstitial));
  InterstitialEventManager::onTestShowInterstitial().Remove(this, &InterstitialManager::TestShowInterstitial);
  InterstitialEventManager::onResetCycle().Remove(this, &InterstitialManager::ResetCycle);
}

void InterstitialManager::ShowInterstitial() {
  if (!InterstitialTimerManager::TimeIsOver()) return;
  TestShowInterstitial();
}

void InterstitialManager::TestShowInterstitial() {
  auto show = [this](const InterstitialDataPtr& data) { ShowInterstitial(data); };
  if (firstShowInterstitial) {
    // Cleared before the show, so a request raised from within it goes on to the cycle.
    firstShowInterstitial = false;
    ShowStartInterstitial(show);
  } else {
    ShowCycle(show);
  }
}

void InterstitialManager::ResetCycle() { currentInterstitialDatas = 0; }

void InterstitialManager::ShowStartInterstitial(const std::function<void(const InterstitialDataPtr&)>& onShowStartInterstitial) {
  const InterstitialDataPtr start = StartInterstitial();
  if (!start) {
    InterstitialTimerManager::AddTime(kNoStartCoolDownSeconds);
    return;
  }
  if (!start->interstitialWindow) return;
  onShowStartInterstitial(start);
}

void InterstitialManager::ShowCycle(const std::function<void(const InterstitialDataPtr&)>& onShowCycle) {
  const std::vector<InterstitialDataPtr> cycle = InterstitialCycle();
  if (cycle.empty()) return;
  // The wrap happens here, not after the increment: with 3 elements the position reaches 3 after
  // the last one, and the next request turns it into 0.
  if (currentInterstitialDatas < 0 || static_cast<std::size_t>(currentInterstitialDatas) >= cycle.size())
    currentInterstitialDatas = 0;
  const int position = currentInterstitialDatas;
  const InterstitialDataPtr element = cycle[static_cast<std::size_t>(position)];
  if (!element || !element->interstitialWindow) {
    engine::Debug::LogError("Нет окна на элементе цикла");
    return;
  }
  // Moved on before the show, so a request raised while the window opens sees the next one.
  currentInterstitialDatas = position + 1;
  onShowCycle(element);
}

void InterstitialManager::ShowInterstitial(const InterstitialDataPtr& interstitialData) {
  if (!interstitialData || !interstitialData->interstitialWindow) return;
  // Recorded before the order goes out, so its handlers already read this data as the current one.
  S().currentInterstitialData = interstitialData;
  InterstitialEventManager::ActivateInterstitialWindow(interstitialData->interstitialWindow, true);
}

}  // namespace GameDev::InterstitialManager
