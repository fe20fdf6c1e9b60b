/*
 * Runs the plug-in side of the program as one component that survives scene loads. Creation
 * registers the message handlers and waits for the build configuration; LoadPlugin then makes the
 * object the instance or destroys it. The frame step watches scene, time scale and orientation and
 * raises events, which Wire connects to NativeBridge, while incoming messages are decoded and
 * passed on to Ad, Policy, Sharing and Internet. A separate status sequence steps through texts
 * and is sped up or cut short when an interstitial loads. These parts share static state, which a
 * statics reset puts back together.
 */
#include "events/QBEvents.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "core/CustomResourcesManager.h"
#include "core/QBNetwork.h"
#include "core/QBParseJsonConfig.h"
#include "engine/base/Random.h"
#include "engine/base/Statics.h"
#include "engine/format/JsonCodec.h"
#include "engine/format/JsonNode.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "events/Ad.h"
#include "events/Internet.h"
#include "events/LocalClock.h"
#include "events/NativeBridge.h"
#include "events/PauseController.h"
#include "events/Policy.h"
#include "events/Sharing.h"
#include "events/WholeNumber.h"

namespace QBEvents {

namespace detail {
std::unique_ptr<UI::Menu> MakeTestMenu();  // QBEventsMenu.cpp
}

// The cc values are overrides: the binding writes to them and TakeOverrides copies them onto the
// component, where they have no effect until customCodeEnable is set. The starting values are
// repeated in the reset below, so a change here has to be made there too.
bool QBEvents::customCodeEnable = false;
std::shared_ptr<QBEvents::AutoInterstitialScene::List> QBEvents::ccAutoInterstitialScenes;
bool QBEvents::ccDebugMode = false;
bool QBEvents::ccDebugMenu = false;
bool QBEvents::ccHandleController = false;
bool QBEvents::ccAutoInterstitial = false;
bool QBEvents::ccCrossAd = false;
bool QBEvents::ccAdAtStart = false;
bool QBEvents::ccAutoPause = false;
float QBEvents::ccStartScreenOpacity = 0.95f;
int QBEvents::ccInterstitialDelay = 60;
bool QBEvents::isInit = false;
std::string QBEvents::currentSceneObjectName;
// "_ALL" lets every payment value through LoadPlugin, even an empty one; a list without it admits
// exact matches alone.
std::vector<std::string> QBEvents::PERMISSION_PAYMENT{"_ALL"};
std::vector<std::string> QBEvents::statuses;
int QBEvents::indexStatus = 0;
bool QBEvents::isProcessStatus = false;
bool QBEvents::fastChange = false;
bool QBEvents::adsLoaded = false;
bool QBEvents::shown = false;
bool QBEvents::firstShow = false;
bool QBEvents::ListenerReady = false;
float QBEvents::acum = 0;
float QBEvents::deltaInterval = 0.5f;
bool QBEvents::TokenCancel = false;

namespace {

constexpr const char* kObjectName = "QBEvents";
// The listener channels, in the order the plug-in is told of them.
constexpr const char* kChannels[] = {"banner", "interstitial", "video", "rewardedVideo", "sharing", "internet", "policy"};

// Holds what a statics reset can drop in one assignment. Subscribers and the wired flag go
// together, so the flag cannot claim handlers that the emptied events no longer hold.
struct State {
  engine::Ref<QBEvents> instance;
  engine::Event<> newScene, pause, resume, applicationInactive, orientationChange;
  engine::Event<> interstitialLoaded, interstitialFailed, endInit;
  engine::Event<> endShowStatus;
  engine::Event<const std::string&, float> changeStatus;
  std::unique_ptr<UI::Menu> menu;
  bool wired = false;
};
State& S() {
  static State s;
  return s;
}
GL_STATIC_RESET([] {
  S() = State();
  QBEvents::customCodeEnable = false;
  QBEvents::ccAutoInterstitialScenes.reset();
  QBEvents::ccDebugMode = QBEvents::ccDebugMenu = QBEvents::ccHandleController = false;
  QBEvents::ccAutoInterstitial = QBEvents::ccCrossAd = QBEvents::ccAdAtStart = QBEvents::ccAutoPause = false;
  QBEvents::ccStartScreenOpacity = 0.95f;
  QBEvents::ccInterstitialDelay = 60;
  QBEvents::isInit = false;
  QBEvents::currentSceneObjectName.clear();
  QBEvents::PERMISSION_PAYMENT = {"_ALL"};
  QBEvents::statuses.clear();
  QBEvents::indexStatus = 0;
  QBEvents::isProcessStatus = QBEvents::fastChange = QBEvents::adsLoaded = false;
  QBEvents::shown = QBEvents::firstShow = QBEvents::ListenerReady = false;
  QBEvents::acum = 0;
  QBEvents::deltaInterval = 0.5f;
  QBEvents::TokenCancel = false;
});

void RaiseIfHeard(engine::Event<>& event) {
  if (event.HasSubscribers()) event.Raise();
}

// ---- Reading the messages

// A member of a decoded message: absent, its text, or unreadable (present, not a text).
struct Member {
  std::optional<std::string> text;
  bool unreadable = false;
};
// An explicit null counts as absent, so {"event":null} and {} read alike, while {"event":5} is
// unreadable.
Member ReadMember(const engine::JsonValue& message, const char* key) {
  const engine::JsonValue* m = message.Find(key);
  if (!m || m->IsNull()) return {};
  if (const std::string* s = m->GetIf<std::string>()) return {*s, false};
  return {std::nullopt, true};
}

// Reads the members in order; from the first one that cannot be read (or when the
// message is not an object) every member still to read is "none". True when all read.
bool ReadMembers(const engine::JsonValue& message, std::initializer_list<std::pair<const char*, std::optional<std::string>*>> members) {
  bool readable = message.IsDict();
  for (auto& [key, out] : members) {
    if (readable) {
      Member m = ReadMember(message, key);
      readable = !m.unreadable;
      *out = m.text;
    }
    // Not an else branch, because the member that has just failed must become "none" too.
    // {"bannerType":7,"event":"imp"} gives "none" twice, without a look at the event;
    // {"bannerType":"interstitial","event":7} keeps the first text and gives "none" for the
    // second.
    if (!readable) *out = "none";
  }
  return readable;
}

// The reward of a rewarded video's "success" ("data"."reward"); nullopt (with `why`) when
// it cannot be read.
std::optional<int> ReadReward(const std::string& text, std::string& why) {
  const engine::JsonValue message = engine::JsonCodec::Deserialize(text);
  const engine::JsonValue* data = message.Find("data");
  if (!data || !data->IsDict()) {
    why = "\"data\" is missing or not an object";
    return std::nullopt;
  }
  const engine::JsonValue* reward = data->Find("reward");
  // A missing or null reward is a valid 0, unlike missing data, which is an error.
  if (!reward || reward->IsNull()) return 0;
  if (const bool* b = reward->GetIf<bool>()) return *b ? 1 : 0;
  if (const std::string* s = reward->GetIf<std::string>()) {
    const std::optional<int> whole = ReadWholeNumber(*s);
    if (!whole) why = "the reward text \"" + *s + "\" is no whole number in the 32-bit range";
    return whole;
  }
  if (const auto number = reward->NumberValue()) {
    // To the nearest whole number, a half to the even neighbour.
    const double rounded = std::nearbyint(*number);
    // The range test is negated so that NaN, which fails both comparisons, is refused as well;
    // casting it to int would be undefined. Within the range, 2.5 becomes 2 and 3.5 becomes 4.
    if (!(rounded >= INT_MIN && rounded <= INT_MAX)) {
      why = "the reward " + engine::JsonCodec::Serialize(*reward) + " is outside the 32-bit range";
      return std::nullopt;
    }
    return static_cast<int>(rounded);
  }
  why = "the reward is " + std::string(reward->TypeName()) + ", not a number";
  return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------------------ static state

QBEvents::QBEvents(const QBEvents& other) : engine::Component(other) {
  // Only settings are copied. loaded_, time, currentLevel and the rest of the running state are
  // left at their initial values, so a clone goes through its own start.
  autoInterstitialScenes = other.autoInterstitialScenes;
  DebugMode = other.DebugMode;
  DebugMenu = other.DebugMenu;
  HandleController = other.HandleController;
  AutoInterstitial = other.AutoInterstitial;
  CrossAd = other.CrossAd;
  AdAtStart = other.AdAtStart;
  StartScreenOpacity = other.StartScreenOpacity;
  InterstitialDelay = other.InterstitialDelay;
  AutoPause = other.AutoPause;
  btnIdxOut = other.btnIdxOut;
}

QBEvents* QBEvents::Instance() { return S().instance.get(); }

engine::Event<>& QBEvents::NewSceneEvent() { return S().newScene; }
engine::Event<>& QBEvents::PauseEvent() { return S().pause; }
engine::Event<>& QBEvents::ResumeEvent() { return S().resume; }
engine::Event<>& QBEvents::ApplicationInactiveEvent() { return S().applicationInactive; }
engine::Event<>& QBEvents::OrientationChangeEvent() { return S().orientationChange; }
engine::Event<>& QBEvents::InterstitialLoadedEvent() { return S().interstitialLoaded; }
engine::Event<>& QBEvents::InterstitialFailedEvent() { return S().interstitialFailed; }
engine::Event<>& QBEvents::EndInit() { return S().endInit; }
engine::Event<>& QBEvents::EndShowStatus() { return S().endShowStatus; }
engine::Event<const std::string&, float>& QBEvents::ChangeStatus() { return S().changeStatus; }

void QBEvents::isInitPlugin(std::function<void()> callback) {
  // After the start the callback runs at once, before it the callback waits for endInit, so a
  // caller need not know which side of the start it is on. If LoadPlugin refuses the payment,
  // isInit stays false and the callback keeps waiting.
  if (!callback) return;
  if (isInit) callback();
  else EndInit().Add(std::move(callback));
}

void QBEvents::OnApplicationInactive() { RaiseIfHeard(S().applicationInactive); }
void QBEvents::OnNewScene() { RaiseIfHeard(S().newScene); }
void QBEvents::OnPauseEvent() { RaiseIfHeard(S().pause); }
void QBEvents::OnResumeEvent() { RaiseIfHeard(S().resume); }

void QBEvents::onInterstitialFailedStatic() {
  // The handler ignores its argument. Without an instance nothing is raised.
  if (QBEvents* events = Instance()) events->onInterstitialFailed("");
}

void QBEvents::Wire() {
  // Without this guard a second call would add the handlers again, and NativeBridge would hear
  // each event twice.
  if (S().wired) return;
  S().wired = true;
  S().newScene.Add(&NativeBridge::NewSceneEvent);
  S().pause.Add(&NativeBridge::PauseSceneEvent);
  S().resume.Add(&NativeBridge::ResumeSceneEvent);
  S().applicationInactive.Add(&NativeBridge::ApplicationInactiveEvent);
  S().orientationChange.Add(&NativeBridge::OrientationChangeEvent);
}

// Takes off just the five bridge handlers, so other subscribers of these events survive a switch
// of AutoInterstitial.
void QBEvents::Unwire() {
  S().wired = false;
  S().newScene.Remove(&NativeBridge::NewSceneEvent);
  S().pause.Remove(&NativeBridge::PauseSceneEvent);
  S().resume.Remove(&NativeBridge::ResumeSceneEvent);
  S().applicationInactive.Remove(&NativeBridge::ApplicationInactiveEvent);
  S().orientationChange.Remove(&NativeBridge::OrientationChangeEvent);
}

// ------------------------------------------------------------------- status sequencer

void QBEvents::InterstitialLoadedHandler() {
  qbLogger.Log("interstitialLoadedEvent");
  adsLoaded = true;
  // Cuts the running wait short: WaitStatus sees the token when its current deltaInterval step
  // ends, and NextStatus then acts on adsLoaded.
  TokenCancel = true;
}

// A failed load changes neither flag, so the statuses go on at their own pace.
void QBEvents::InterstitialFailedHandler() {}

void QBEvents::SetStatusInside(const std::vector<std::string>& _statuses, bool isProcess) {
  // One sequence at a time shares the counters: a wait still running would step on the
  // same acum, and a loaded notice from before the sequence would end its first status.
  StopRoutine(statusWait_);
  acum = 0;
  TokenCancel = false;
  statuses = _statuses;
  isProcessStatus = isProcess;
  // One before the first entry, because NextStatus increments before it reads.
  indexStatus = -1;
  adsLoaded = false;
  NextStatus();
}

void QBEvents::NextStatus() {
  const int count = static_cast<int>(statuses.size());
  // Once an ad has loaded, a process sequence keeps its remaining statuses but hurries through
  // them. Another sequence jumps to the end: with 5 statuses indexStatus becomes 5, then 6 after
  // the increment, and the test below ends it.
  if (adsLoaded) {
    if (isProcessStatus) fastChange = true;
    else indexStatus = count;
  }
  ++indexStatus;
  // Also catches an empty list (0 >= 0) before the division by count.
  if (indexStatus >= count) {
    EndStatuses();
    return;
  }
  // An even share of ALL_TIME. For a share of 8 the normal wait lies between 4 and 8, and the
  // number raised with the status is 6 / interval: 1.5 for the shortest wait, 0.75 for the
  // longest.
  const float a = static_cast<float>(ALL_TIME) / static_cast<float>(count);
  const float interval = fastChange ? static_cast<float>(engine::Random::Range(2, 4))
                                    : engine::Random::RangeInclusive(a / 2, a);
  // Status 0 raises nothing; subscribers hear from the second status on.
  if (indexStatus != 0 && S().changeStatus.HasSubscribers())
    S().changeStatus.Raise(statuses[static_cast<size_t>(indexStatus)], (a - a / 4) / interval);
  // The handle is kept so that SetStatusInside can stop this wait before it starts another
  // sequence.
  statusWait_ = StartRoutine(WaitStatus(interval));
}

engine::Routine QBEvents::WaitStatus(float interval) {
  while (true) {
    // Time is counted in steps, so a wait ends on the first step at or past the interval: with
    // steps of 0.5 and an interval of 2.2 it ends at 2.5.
    if (acum >= interval || TokenCancel) {
      // Both are cleared before NextStatus, which may start the next wait on the same counters.
      // That wait is a new routine with its own interval, and this one ends.
      acum = 0;
      TokenCancel = false;
      NextStatus();
      co_return;
    }
    acum += deltaInterval;
    co_await engine::WaitScaled(deltaInterval);
  }
}

void QBEvents::EndStatuses() {
  // With the handler off, a load that arrives later no longer sets adsLoaded, so the test below
  // tells whether an ad came during the sequence.
  InterstitialLoadedEvent().Remove(&QBEvents::InterstitialLoadedHandler);
  InterstitialFailedEvent().Remove(&QBEvents::InterstitialFailedHandler);
  NativeBridge::RemoveInterstitialListener();
  RaiseIfHeard(S().endShowStatus);
  if (adsLoaded) {
    // isShowStartPopup compares this day with the current one, so a sequence that got its ad keeps
    // the popup away for the rest of the day, across restarts too.
    engine::Prefs::SetInt(NAME_LAST_STARTUP_DAY, LocalClock::Now().DayOfYear());
    engine::Prefs::Save();
    shown = true;
  }
  // Set with or without an ad: from here on isShowStartPopup answers false until the statics are
  // reset.
  firstShow = true;
}

bool QBEvents::isShowStartPopup() {
  try {
    if (!Instance()) return false;
    if (firstShow) return false;
    // Asking has an effect: the bridge's listener is set here, and ListenerReady, which
    // isShowExitPopup returns, is updated before the remaining conditions are tested.
    ListenerReady = NativeBridge::SetInterstitialListener(currentSceneObjectName);
    if (shown || !QBUtils::QBNetwork::IsConnected() || !ListenerReady) return false;
    // -1 stands for a day never stored and matches no real one, so a first start gets true.
    if (engine::Prefs::GetInt(NAME_LAST_STARTUP_DAY, -1) != LocalClock::Now().DayOfYear()) return true;
    shown = true;
    return false;
  } catch (const std::exception& e) {
    qbLogger.LogError(std::string("isShowStartPopup Error. Message: ") + e.what());
  } catch (...) {
    qbLogger.LogError("isShowStartPopup Error. Message: unknown failure");
  }
  return false;
}

bool QBEvents::isShowExitPopup() { return ListenerReady; }

// ------------------------------------------------------------------------- start

void QBEvents::OnCreated() {
  // Registered before the configuration is waited for, so a message can be handled ahead of
  // LoadPlugin. The handlers work on this object and on static events and do not need Instance()
  // to be set.
  RegisterMessage("onAdEvent", [this](const std::string& t) { onAdEvent(t); });
  RegisterMessage("onPolicyHandler", [this](const std::string& t) { onPolicyHandler(t); });
  RegisterMessage("onShareHandler", [this](const std::string& t) { onShareHandler(t); });
  RegisterMessage("onInternetConnection", [this](const std::string& t) { onInternetConnection(t); });
  RegisterMessage("onCrossClicked", [this](const std::string& t) { onCrossClicked(t); });
  RegisterMessage("onInterstitialLoaded", [this](const std::string& t) { onInterstitialLoaded(t); });
  RegisterMessage("onInterstitialFailed", [this](const std::string& t) { onInterstitialFailed(t); });

  using QBConfigsParser::QBParseJsonConfig;
  // Two checks, because a parser may already be in the scene without having become the instance,
  // and a second one must not be created.
  if (!QBParseJsonConfig::instance() && !engine::Object::FindFirst<QBParseJsonConfig>())
    engine::Object::Create("QBConfigsParser")->AddComponent<QBParseJsonConfig>();
  QBParseJsonConfig::isParseEnd(this, &QBEvents::LoadPlugin);
}

void QBEvents::LoadPlugin() {
  // loaded_ stops a repeated callback from reaching the duplicate test below, where the object
  // would find itself as the instance and destroy itself.
  if (loaded_ || IsDestroyed()) return;
  loaded_ = true;
  // A later copy gives way to the instance, and its whole object goes, not just this component.
  if (Instance()) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  const auto build = QBConfigsParser::QBParseJsonConfig::GetQBBuildParams();
  // Without build parameters the payment is empty, which passes only through "_ALL" or an empty
  // entry.
  const std::string payment = build ? build->payment : std::string();
  const bool allowed = std::any_of(PERMISSION_PAYMENT.begin(), PERMISSION_PAYMENT.end(),
                                   [&](const std::string& p) { return p == payment || p == "_ALL"; });
  if (!allowed) {
    engine::Object::Destroy(&gameObject());
    return;
  }

  S().instance = engine::Ref<QBEvents>(this);
  engine::Object::KeepAcrossLoads(&gameObject());
  // The bridge is given this name with each listener, so the object is renamed and the name stored
  // before the first listener is added.
  gameObject().SetName(kObjectName);
  currentSceneObjectName = kObjectName;

  // Taken before AutoInterstitial, AutoPause and DebugMode are read below, so the overrides decide
  // the first wiring. Wire may already have run from inside this call; its guard makes the second
  // call harmless.
  if (customCodeEnable) TakeOverrides(false);
  if (AutoInterstitial) {
    Wire();
    autoInterstitialScenes = AutoInterstitialScene::UpdateList(autoInterstitialScenes, false);
  }
  if (AutoPause) {
    engine::SceneManager::sceneLoaded().Add(this, &QBEvents::AfterSceneLoad);
    PauseController::Init();
  }
  InterstitialLoadedEvent().Add(&QBEvents::InterstitialLoadedHandler);
  InterstitialFailedEvent().Add(&QBEvents::InterstitialFailedHandler);
  NativeBridge::SetDebugMode(DebugMode);
  if (Ad::enableCrossRequired) NativeBridge::EnableCross(currentSceneObjectName);
  for (const char* channel : kChannels) NativeBridge::AddAdListener(currentSceneObjectName, channel);

  // Set before the event is raised, so a callback handed to isInitPlugin by an endInit subscriber
  // runs at once instead of joining a list that is already being raised.
  isInit = true;
  RaiseIfHeard(S().endInit);
}

void QBEvents::AfterSceneLoad(engine::Scene) {
  // AutoPause is read afresh, so switching it off later ends the pausing after scene loads,
  // although the PauseController handlers stay subscribed.
  if (AutoPause && PauseController::needToPause) StartRoutine(PauseController::SetPauseIfNecessery());
}

// ------------------------------------------------------------------------ each frame

void QBEvents::TakeOverrides(bool eachFrame) {
  // At the start eachFrame is false, because LoadPlugin passes DebugMode to the bridge itself, on
  // or off, a little later.
  DebugMode = ccDebugMode;
  DebugMenu = ccDebugMenu;
  HandleController = ccHandleController;
  CrossAd = ccCrossAd;
  AdAtStart = ccAdAtStart;
  StartScreenOpacity = ccStartScreenOpacity;
  InterstitialDelay = ccInterstitialDelay;
  // The frame step only ever switches the bridge's lines on.
  if (eachFrame && DebugMode && !NativeBridge::GetDebugMode()) NativeBridge::SetDebugMode(true);
  if (ccAutoInterstitial != AutoInterstitial) {
    // Stored before the call, since ChangeAutoInterstitial reads the new value to decide whether
    // to wire again.
    AutoInterstitial = ccAutoInterstitial;
    ChangeAutoInterstitial();
  }
  // A comparison of pointers: a replaced list is taken over, while edits inside a shared list show
  // through without it.
  if (ccAutoInterstitialScenes != autoInterstitialScenes) autoInterstitialScenes = ccAutoInterstitialScenes;
  // Pause handling is wired only at start.
  if (ccAutoPause != AutoPause) AutoPause = ccAutoPause;
}

void QBEvents::ChangeAutoInterstitial() {
  Unwire();
  if (AutoInterstitial) Wire();
}

void QBEvents::Update() {
  if (customCodeEnable) TakeOverrides(true);
  // A load restarts the engine's count at 0, so the first frame of every loaded scene
  // lands here; later frames the count runs one step ahead of `time`.
  if (time >= engine::Time::sinceSceneLoad()) SetNewLevel();
  else time += engine::Time::deltaTime();
  if (engine::Time::timeScale() != currentTimescale) CheckTimeScale();
  CheckOrientation();
}

void QBEvents::SetNewLevel() {
  const std::string name = engine::SceneManager::GetActiveScene().name;
  // The same name leaves `time` untouched, so a reload of the current scene raises no event, and
  // frames keep coming here until the engine's count passes the old `time`.
  if (name == currentLevel) return;
  // currentLevel still names the scene being left, so the first scene seen and the one that
  // follows the custom code scene raise nothing.
  bool skip = currentLevel == CUSTOM_CODE_SCENE_NAME || currentLevel.empty();
  for (engine::Object* root : engine::SceneManager::GetRootObjects())
    if (root->name() == NO_NEW_SCENE_EVENT) skip = true;
  // The list names the scenes that may raise the event: the new one must be in it with its skip
  // unset. A null list adds no condition, while an empty list lets no scene through.
  if (!skip && autoInterstitialScenes)
    skip = std::none_of(autoInterstitialScenes->begin(), autoInterstitialScenes->end(),
                        [&](const AutoInterstitialScene& s) { return s.name == name && !s.skip; });
  // The scene is recorded even when its event is skipped, so the tests above run once per change
  // of scene.
  time = 0;
  currentLevel = name;
  if (AutoInterstitial && !skip) OnNewScene();
}

void QBEvents::CheckTimeScale() {
  const double scale = engine::Time::timeScale();
  // Events mark the crossing of 0 alone: going from 1 to 0 raises pause, from 0 to 2 raises
  // resume, and from 1 to 2 is just recorded.
  if (scale == 0) {
    OnPauseEvent();
    currentTimescale = 0;
  } else {
    const double previous = currentTimescale;
    currentTimescale = scale;
    if (previous == 0) OnResumeEvent();
  }
}

void QBEvents::CheckOrientation() {
  const engine::ScreenOrientation orientation = engine::Device::Orientation();
  if (orientation == CurrentOrientation) return;
  CurrentOrientation = orientation;
  RaiseIfHeard(S().orientationChange);
}

// ------------------------------------------------------------------------ test menu

void QBEvents::OnGuiPass() {
  // With overrides on, drawing is left to the binding's drawDebugMenu, which calls the same
  // method; without this test both could draw in one pass.
  if (DebugMenu && !customCodeEnable) DrawDebugMenu();
}

UI::Menu* QBEvents::newMenu() { return S().menu.get(); }

void QBEvents::DrawDebugMenu() {
  // Made at the first draw and then kept: closing resets the menu but does not free it, so the
  // same object is shown next time.
  if (!S().menu) S().menu = detail::MakeTestMenu();
  S().menu->Show();
}

void QBEvents::CloseDebugMenu() {
  if (QBEvents* started = Instance()) started->DebugMenu = false;
  if (S().menu) S().menu->Reset();
}

// ------------------------------------------------------------------------ messages

void QBEvents::onAdEvent(const std::string& text) {
  std::optional<std::string> bannerType, event;
  // An unreadable message is logged and still goes on. Its "none" matches no known name, so it
  // ends in an unknown event: the one of the interstitial or rewarded video if bannerType could be
  // read, the general one otherwise.
  if (!ReadMembers(engine::JsonCodec::Deserialize(text), {{"bannerType", &bannerType}, {"event", &event}}))
    qbLogger.Log("Error Parse Event. json : " + text);
  auto debug = [this](const std::string& line) {
    if (DebugMode) qbLogger.Log(line);
  };
  using I = Ad::Interstitial;
  using R = Ad::RewardedVideo;
  if (bannerType == "interstitial") {
    if (event == "ready") {
      debug("Interstitial ready event handled");
      I::OnReadyEvent();
    } else if (event == "commercialReady") {
      debug("Interstitial commercial ready event handled");
      I::OnCommercialReady();
    } else if (event == "imp") {
      debug("Interstitial impression event handled");
      I::OnImpressionEvent();
    } else if (event == "closed") {
      debug("Interstitial closed event handled");
      I::OnClosedEvent();
    } else {
      I::OnUnknownEvent();
    }
  } else if (bannerType == "rewardedVideo") {
    if (event == "ready") {
      debug("Rewarded video ready event handled");
      R::OnReadyEvent();
    } else if (event == "imp") {
      debug("Rewarded video impression event handled");
      R::OnImpressionEvent();
    } else if (event == "success") {
      std::string why;
      const std::optional<int> read = ReadReward(text, why);
      // A reward that cannot be read is logged and passed on as 0, so subscribers still hear of
      // the success.
      if (!read) qbLogger.LogError("Error Parse Event. json : " + text + "\n" + why);
      const int reward = read.value_or(0);
      debug("Rewarded video success event handled with value: " + std::to_string(reward));
      R::OnSuccessEvent(reward);
    } else if (event == "closed") {
      debug("Rewarded video closed event handled");
      R::OnClosedEvent();
    } else {
      R::OnUnknownEvent();
    }
  } else {
    Ad::OnAdUnknownEvent();
  }
}

void QBEvents::onPolicyHandler(const std::string& text) {
  std::optional<std::string> event, type;
  // Read as the plug-in's message was always read: the event, then the text decoded again
  // for the type.
  bool readable = ReadMembers(engine::JsonCodec::Deserialize(text), {{"event", &event}});
  // When the event cannot be read, the type becomes "none" as well. With
  // {"event":"accepted","type":3} the accepted event is still raised, with "none" as its type.
  if (readable) readable = ReadMembers(engine::JsonCodec::Deserialize(text), {{"type", &type}});
  else type = "none";
  if (!readable) qbLogger.Log("Error Parse Event. json: " + text);
  const std::string t = type.value_or("");
  auto debug = [this](const std::string& line) {
    if (DebugMode) qbLogger.Log(line);
  };
  if (event == "ready") {
    debug("Policy ready event handled");
    Policy::OnReadyEvent();
  } else if (event == "shown") {
    debug("Policy shown event handled");
    Policy::OnShownEvent();
  } else if (event == "error") {
    debug("Policy error event handled: " + t);
    Policy::OnErrorEvent(t);
  } else if (event == "accepted") {
    debug("Policy accepted event handled: " + t);
    Policy::OnAcceptedEvent(t);
  } else if (event == "revoked") {
    debug("Policy revoked event handled: " + t);
    Policy::OnRevokedEvent(t);
  } else {
    Policy::OnUnknownEvent();
  }
}

void QBEvents::onShareHandler(const std::string& text) {
  // Compared as JSON texts: the result "complete" is the eight letters in quotes.
  const engine::JsonNode message = engine::JsonNode::Parse(text);
  const std::string result = message["result"].ToString();
  // Also in JSON form, so a text reaches OnErrorEvent with its quotes.
  const std::string errorText = message["errorText"].ToString();
  // Unlike the ad and policy handlers, a result not listed here raises nothing.
  if (result == "\"complete\"") Sharing::OnCompletedEvent();
  else if (result == "\"canceled\"") Sharing::OnCaneledEvent();
  else if (result == "\"error\"") Sharing::OnErrorEvent(errorText);
}

void QBEvents::onInternetConnection(const std::string& text) {
  // Just the exact text "true" counts as a connection; "True" or "1" would raise the
  // not-established event.
  if (text == "true") Internet::OnSucceededEvent();
  else Internet::OnNotEstablishedEvent();
}

void QBEvents::onCrossClicked(const std::string&) { Ad::OnCrossClicked(); }
// LoadPlugin ties this event to InterstitialLoadedHandler, which is how the plug-in's message
// reaches the status sequence.
void QBEvents::onInterstitialLoaded(const std::string&) { RaiseIfHeard(S().interstitialLoaded); }
void QBEvents::onInterstitialFailed(const std::string&) { RaiseIfHeard(S().interstitialFailed); }

// ------------------------------------------------------------------------ binding

CustomCode::PluginBinding QBEvents::Binding() {
  using CRM = CustomCode::CustomResourcesManager;
  // The lambdas capture nothing and work on static state or on their arguments, so the binding can
  // be held before an instance exists and after it is gone.
  CustomCode::PluginBinding b;
  b.addComponents = [](engine::Object& o) { o.AddComponent<QBEvents>(); };
  b.enableCustomCode = [] { customCodeEnable = true; };
  b.receiveSettings = [](const CRM& m) {
    // Settings land in the cc statics, not on the component. TakeOverrides carries them over at
    // the start and then on each Update while customCodeEnable is set.
    if (ccDebugMode != m.qbEventsDebugMode) ccDebugMode = m.qbEventsDebugMode;
    if (ccAutoInterstitial != m.qbEventsAutoInterstitial) ccAutoInterstitial = m.qbEventsAutoInterstitial;
    // The same list, never a copy: the bootstrapper and the component share it.
    if (ccAutoInterstitialScenes != m.qbEventsAutoInterstitialScenes)
      ccAutoInterstitialScenes = m.qbEventsAutoInterstitialScenes;
    if (ccCrossAd != m.qbEventsCrossAd) ccCrossAd = m.qbEventsCrossAd;
    if (ccAdAtStart != m.qbEventsAdAtStart) ccAdAtStart = m.qbEventsAdAtStart;
    if (ccStartScreenOpacity != m.qbEventsStartScreenOpacity) ccStartScreenOpacity = m.qbEventsStartScreenOpacity;
    if (ccAutoPause != m.qbEventsAutoPause) ccAutoPause = m.qbEventsAutoPause;
  };
  // Sets the override and not the component's DebugMenu, which TakeOverrides would overwrite on
  // the next frame.
  b.openDebugMenu = [] { ccDebugMenu = true; };
  // The page works before the start too: its calls then pass an empty listener name.
  b.drawDebugMenu = [] { DrawDebugMenu(); };
  b.closeDebugMenu = [] { CloseDebugMenu(); };
  b.applicationInactive = [] { OnApplicationInactive(); };
  return b;
}

}  // namespace QBEvents
