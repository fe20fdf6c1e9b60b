/*
 * Runs the start-up of the optional plug-ins and hands over to the app. OnCreated keeps one
 * manager, creates the configuration parser and registers LoadPlugin for the end of parsing;
 * LoadPlugin copies the file's settings into the fields, lets MakeItems build the plug-in objects
 * and ends in StartApp, at once or after a short wait. The plug-ins are reached through the
 * callbacks of their PluginBinding, kept with the instance and the end event in one static State.
 * ThrowParameters pushes the fields to them at creation, before they are built and in each Update.
 * The debug menu uses the same bindings.
 */
#include "core/CustomResourcesManager.h"

#include <algorithm>
#include <array>

#include "core/CustomQualitySetup.h"
#include "core/GuiPainter.h"
#include "core/QBLoggerConsole.h"
#include "core/QBParseJsonConfig.h"
#include "engine/base/AsciiText.h"
#include "engine/device/Device.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/base/Statics.h"

namespace CustomCode {

bool CustomResourcesManager::isLoadScript = false;
bool CustomResourcesManager::isInit = false;
bool CustomResourcesManager::isLoading = false;

namespace {

using CRM = CustomResourcesManager;
using QBConfigsParser::QBBuildParamsInside;
using QBConfigsParser::QBParseJsonConfig;
using QBConfigsParser::QBProjectInfoInside;

// SlotIndex casts without a range check, so this count has to stay above the largest PluginSlot
// value.
constexpr std::size_t kSlotCount = 5;
std::size_t SlotIndex(PluginSlot slot) { return static_cast<std::size_t>(slot); }

PluginBinding QualitySetupBinding() {
  using CQS = CustomQualitySetup::CustomQualitySetup;
  PluginBinding b;
  b.addComponents = [](engine::Object& o) { o.AddComponent<CQS>(); };
  // A static switch, so it can be set before the component exists; the component's Start copies
  // ccCustomMode only while this is true.
  b.enableCustomCode = [] { CQS::customCodeEnable = true; };
  b.receiveSettings = [](const CRM& m) {
    PushWhenDiffers(CQS::ccCustomMode, m.cqsCustomMode);
  };
  return b;
}

PluginBinding LogConsoleBinding() {
  using Console = QBLogging::QBLoggerConsole;
  PluginBinding b;
  b.addComponents = [](engine::Object& o) { o.AddComponent<Console>(); };
  b.enableCustomCode = [] {
    Console::customCodeEnable = true;
    // Start-up lines reach the console's lists from now on, before the console exists.
    Console::LinkToLogger();
  };
  b.receiveSettings = [](const CRM& m) {
    PushWhenDiffers(Console::ccEnableConsole, m.enableLogConsole);
    PushWhenDiffers(Console::ccFontSize, m.consoleFontSize);
    PushWhenDiffers(Console::ccLineSize, m.consoleLineSize);
  };
  // StartApp calls this last, after the end event has been raised and isInit is set.
  b.startupEnded = [] { Console::customCodeIsInit = true; };
  return b;
}

struct State {
  engine::Ref<CRM> instance;
  engine::Event<> endInit;
  std::array<PluginBinding, kSlotCount> bindings;
  // Only these two slots are filled from the start; the others stay empty until BindPlugin is
  // called for them.
  State() {
    bindings[SlotIndex(PluginSlot::LogConsole)] = LogConsoleBinding();
    bindings[SlotIndex(PluginSlot::QualitySetup)] = QualitySetupBinding();
  }
};
State& S() {
  // Built on the first call, so BindPlugin can be used from another file's static initialiser
  // whatever the order of initialisation.
  static State s;
  return s;
}
// The fresh State also drops everything set through BindPlugin and brings back the two built-in
// bindings, so other plug-ins have to be bound again after a reset.
GL_STATIC_RESET([] {
  S() = State();
  CRM::isLoadScript = false;
  CRM::isInit = false;
  CRM::isLoading = false;
});

// The plug-in markers: text assets of Resources/CustomCode, chosen by asset name.
struct Marker {
  const char* name;
  // A pointer to the manager's switch, read in MakeItems, so a marker asset alone is not enough:
  // its switch has to be on too.
  bool CRM::*enabled;
  const char* objectName;
  const char* label;  // its line in the start-up log
  PluginSlot slot;
};
const std::array<Marker, 4> kMarkers = {{
    {"QBEvents", &CRM::enableQBEvents, "QBEvents", "QB Events", PluginSlot::QBEvents},
    {"CustomQualitySetup", &CRM::enableCustomQualitySetup, "CustomQualitySetup", "Custom Quality Setup",
     PluginSlot::QualitySetup},
    {"EventManager", &CRM::enableEventTally, "EventTally", "EventTally", PluginSlot::EventTally},
    {"QBLoggerConsole", &CRM::enableQBLogger, "QBLogger", "QB Logger", PluginSlot::LogConsole},
}};
// Has to match the console's name in kMarkers, since LoadClassesByResources finds the entry to
// move by this text.
constexpr const char* kConsoleMarker = "QBLoggerConsole";

// The public bool settings in declaration order, by their declared names.
struct BoolSetting {
  // LoadPlugin searches these names for a part of the text and takes the first hit, so both the
  // spelling and the order of the table matter.
  const char* name;
  bool CRM::*field;
};
const std::array<BoolSetting, 15> kBoolSettings = {{
    {"shouldLoadNextScene", &CRM::shouldLoadNextScene},
    {"debugMenu", &CRM::debugMenu},
    {"eventTallyDebugMode", &CRM::eventTallyDebugMode},
    {"qbEventsAutoInterstitial", &CRM::qbEventsAutoInterstitial},
    {"qbEventsCrossAd", &CRM::qbEventsCrossAd},
    {"qbEventsAdAtStart", &CRM::qbEventsAdAtStart},
    {"qbEventsDebugMode", &CRM::qbEventsDebugMode},
    {"qbEventsAutoPause", &CRM::qbEventsAutoPause},
    {"enableLogConsole", &CRM::enableLogConsole},
    {"cqsCustomMode", &CRM::cqsCustomMode},
    {"enableAssetBundles", &CRM::enableAssetBundles},
    {"enableEventTally", &CRM::enableEventTally},
    {"enableQBEvents", &CRM::enableQBEvents},
    {"enableQBLogger", &CRM::enableQBLogger},
    {"enableCustomQualitySetup", &CRM::enableCustomQualitySetup},
}};

}  // namespace

// ---------------------------------------------------------------------- static state

CRM* CRM::Instance() { return S().instance.get(); }
engine::Event<>& CRM::EndInit() { return S().endInit; }

void CRM::isInitPlugin(std::function<void()> callback) {
  // An empty callback is dropped here, as calling it would throw. Others run at once when start-up
  // has ended, or else wait for the end event that StartApp raises.
  if (!callback) return;
  if (isInit) callback();
  else EndInit().Add(std::move(callback));
}

// Replaces the whole slot, built-in bindings included. enableCustomCode is called only in
// OnCreated, so a binding that needs it has to be set before the manager is created.
void CRM::BindPlugin(PluginSlot slot, PluginBinding binding) { S().bindings[SlotIndex(slot)] = std::move(binding); }

const PluginBinding* CRM::Binding(PluginSlot slot) {
  const PluginBinding& b = S().bindings[SlotIndex(slot)];
  // A slot counts as bound when at least one callback is set. Callers get null for an empty slot,
  // but still have to check the one callback they want.
  const bool any = b.addComponents || b.enableCustomCode || b.receiveSettings || b.startupEnded || b.openDebugMenu ||
                   b.drawDebugMenu || b.closeDebugMenu || b.applicationInactive;
  return any ? &b : nullptr;
}

// ------------------------------------------------------------------------- creation

void CRM::OnCreated() {
  // A later manager gives way before it registers anything, so the parser and the plug-ins are not
  // set up a second time by it.
  if (Instance()) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  S().instance = engine::Ref<CRM>(this);
  engine::Object::KeepAcrossLoads(&gameObject());
  RegisterMessage("OnApplicationInactive", [this](const std::string&) { OnApplicationInactive(); });

  engine::Object::Create("QBConfigsParser")->AddComponent<QBParseJsonConfig>();
  QBParseJsonConfig::isParseEnd(this, &CRM::LoadPlugin);
  pluginsNames += "    QB Configs Parser\n";
  // Switches on the plug-ins' static flags while their components do not exist yet; the push that
  // follows gives them the scene's values, and LoadPlugin later pushes those of the file.
  for (const PluginBinding& b : S().bindings)
    if (b.enableCustomCode) b.enableCustomCode();
  ThrowParameters();
}

// Repeating the push lets a field changed at run time reach its plug-in, such as the debug modes
// that DrawMainPage turns on.
void CRM::Update() { ThrowParameters(); }

void CRM::ThrowParameters() const {
  // Bindings are kept in push order: asset bundles, analytics, events, console, quality.
  for (const PluginBinding& b : S().bindings)
    if (b.receiveSettings) b.receiveSettings(*this);
}

void CRM::OnApplicationInactive() {
  if (const PluginBinding* b = Binding(PluginSlot::QBEvents); b && b->applicationInactive) b->applicationInactive();
}

// ---------------------------------------------------------------------- plug-in load

void CRM::LoadPlugin() {
  // Keeps a second call from starting while a load is in progress.
  if (isLoading) return;
  isLoading = true;

  using P = QBProjectInfoInside;
  // These four take the file holder's values without asking whether a key was present, unlike the
  // two switches below, which keep the scene's value when the holder has none.
  qbEventsAutoInterstitial = !P::disableAutoInterstitial;
  qbEventsCrossAd = P::crossAd;
  qbEventsAdAtStart = P::advertisingAtTheStart;
  qbEventsStartScreenOpacity = P::startScreenOpacity;
  // The holder keeps only "true" or "false" here; a file without the key leaves the scene's value.
  if (P::enableQBLoggerConsole) enableLogConsole = engine::AsciiLower(*P::enableQBLoggerConsole) == "true";
  if (!P::customCodeDebug.empty()) debugMenu = engine::AsciiLower(P::customCodeDebug) == "true";
  for (const std::string& plugin : P::debugModeForPlugins) {
    // "QBEvents" becomes "qbeventsdebugmode" and matches qbEventsDebugMode. Parts match too:
    // "Events" finds the same field, and an empty name leaves "debugmode", whose first hit in the
    // table is eventTallyDebugMode.
    const std::string wanted = engine::AsciiLower(plugin) + "debugmode";
    for (const BoolSetting& s : kBoolSettings) {
      if (engine::AsciiLower(s.name).find(wanted) != std::string::npos) {
        this->*s.field = true;
        break;
      }
    }
  }
  // A list set in the scene is kept as it is; only a missing one is filled from the configured
  // names.
  if (qbEventsAutoInterstitial && P::autoInterstitialScenes)
    qbEventsAutoInterstitialScenes = QBEvents::AutoInterstitialScene::UpdateList(qbEventsAutoInterstitialScenes, false);

  // The plug-ins made next take these switches at their first run, before the next
  // frame's push ("debug_mode_for_plugins" would otherwise come too late for them).
  ThrowParameters();
  LoadClassesByResources();
  MakeItems();

  if (isLoadScript) return;
  isLoadScript = true;
  // With the event console on in a "test" build, StartApp runs only after the wait, so isInit
  // stays false and isInitPlugin goes on collecting callbacks until then.
  if (P::eventConsole && QBBuildParamsInside::build_type == "test") StartRoutine(StartAppAfter(0.2));
  else StartApp();
  isLoading = false;
}

void CRM::LoadClassesByResources() {
  classes.clear();
  // Only the asset's name is used; the text inside a marker has no effect.
  for (const auto& asset : engine::Resources::LoadAllText(CUSTOM_ITEM_PATH)) classes.push_back(asset->Name());
  // The console is always created last, so it sees every other plug-in's start.
  if (auto it = std::find(classes.begin(), classes.end(), kConsoleMarker); it != classes.end()) {
    classes.erase(it);
    classes.push_back(kConsoleMarker);
  }
}

void CRM::MakeItems() {
  // Unlike the marker plug-ins, the loader goes onto the manager's own object and so lives as long
  // as the manager does. If it throws, the error is logged and the other plug-ins are still made.
  if (enableAssetBundles) {
    const PluginBinding* b = Binding(PluginSlot::AssetBundles);
    if (b && b->addComponents) {
      try {
        b->addComponents(gameObject());
      } catch (...) {
        qbLogger.LogException(std::current_exception());
      }
    } else {
      qbLogger.LogWarning("Asset bundles are switched on, but this build has no asset-bundle loader");
    }
  }

  for (const std::string& name : classes) {
    const auto marker = std::find_if(kMarkers.begin(), kMarkers.end(), [&](const Marker& m) { return name == m.name; });
    // An unknown name or a switched-off plug-in is passed over silently; the warning below is for
    // one that is wanted but has no binding to build it.
    if (marker == kMarkers.end() || !(this->*marker->enabled)) continue;
    const PluginBinding* b = Binding(marker->slot);
    if (!b || !b->addComponents) {
      qbLogger.LogWarning("No plug-in type is bound to the marker " + name + "; nothing is created");
      continue;
    }
    engine::Object* object = nullptr;
    bool built = false;
    try {
      object = engine::Object::Create(marker->objectName);
      // Surviving from creation on: when start-up ends in this frame, the scene load at its
      // end would otherwise take the plug-in before its own first run marks it.
      engine::Object::KeepAcrossLoads(object);
      b->addComponents(*object);
      // Set before the copy is made: if Instantiate throws, the complete original stays, while a
      // throw from addComponents leaves this false and the object is destroyed.
      built = true;
      // The plug-in's own single-instance rule keeps one of the two copies.
      engine::Object::KeepAcrossLoads(engine::Object::Instantiate(*object));
      pluginsNames += std::string("    ") + marker->label + "\n";
    } catch (...) {
      qbLogger.LogException(std::current_exception());
      // A half-made plug-in object would run without the parts it failed to get.
      if (object && !built) engine::Object::Destroy(object);
    }
  }

  // Each entry ends with a line break, so this takes off the last one before the list is logged.
  if (!pluginsNames.empty()) pluginsNames.pop_back();
  qbLogger.Log("Starts with plugins:\n" + pluginsNames);
}

// ------------------------------------------------------------------------- hand-over

engine::Routine CRM::StartAppAfter(double scaledSeconds) {
  co_await engine::WaitScaled(scaledSeconds);
  StartApp();
}

void CRM::StartApp() {
  // The next scene is left alone only when asset bundles are on and a scene name is set for them;
  // bundles without a name still load it here.
  if (shouldLoadNextScene && (!enableAssetBundles || assetBundlesNextSceneName.empty())) LoadNextScene();
  // Serves the callbacks collected so far; once isInit is set, isInitPlugin calls new ones
  // directly.
  if (EndInit().HasSubscribers()) EndInit().Raise();
  isInit = true;
  if (const PluginBinding* b = Binding(PluginSlot::LogConsole); b && b->startupEnded) b->startupEnded();
}

void CRM::LoadNextScene() {
  try {
    // Moves on only from the start-up scene, so a manager placed in another scene does not switch
    // away from it.
    if (engine::SceneManager::GetActiveScene().name == customCodeSceneName) engine::SceneManager::LoadScene(1);
  } catch (...) {
    // A failed load leaves start-up to end all the same.
  }
}

// ------------------------------------------------------------------------ debug menu

void CRM::OnGuiPass() {
  if (!debugMenu) return;
  // One page is drawn per pass. The buttons change debugMenuState, so the newly chosen page
  // appears from the next pass on.
  switch (debugMenuState) {
    case DebugMenuState::EventTally: DrawPluginPage(PluginSlot::EventTally); break;
    case DebugMenuState::QbEvents: DrawPluginPage(PluginSlot::QBEvents); break;
    case DebugMenuState::Main: DrawMainPage(); break;
  }
}

void CRM::DrawMainPage() {
  using Align = QBUtils::GuiPainter::Align;
  QBUtils::GuiPainter& gui = QBUtils::GuiPainter::Current();
  // Opening the menu turns on both plug-ins' debug modes through the next push.
  eventTallyDebugMode = true;
  qbEventsDebugMode = true;

  const int width = engine::Device::ScreenWidth();
  const int height = engine::Device::ScreenHeight();
  // The columns share the right half of the screen: 1920 wide with gridX 4 gives dx 240 and a menu
  // 960 wide. At 1080 high with gridY 10, dy is 90 and the menu is 450 high. The tests avoid a
  // division by zero.
  dx = gridX != 0 ? width / (2 * gridX) : 0;
  dy = gridY + 2 != 0 ? height / (gridY + 2) : 0;
  MenuRect = engine::Rect(static_cast<float>(width / 2), 0.0f, static_cast<float>(gridX * dx),
                          static_cast<float>(5 * dy));
  // Follows the shorter side of the menu: 960 by 450 gives 450 / 18 = 25.
  const int fontSize = static_cast<int>(std::min(MenuRect.width, MenuRect.height)) / 18;
  gui.Box(MenuRect, "Custom Code Debug Menu\nPlugin: Custom Code\nCurrent Position: Plugins", fontSize,
          Align::UpperLeft);

  const float fdx = static_cast<float>(dx);
  const float fdy = static_cast<float>(dy);
  if (enableEventTally && gui.Button(engine::Rect(MenuRect.x, MenuRect.y + fdy, fdx, fdy), "EventTally")) {
    // The state changes before openDebugMenu is called, so the plug-in's callback already finds
    // its own page selected.
    debugMenuState = DebugMenuState::EventTally;
    if (const PluginBinding* b = Binding(PluginSlot::EventTally); b && b->openDebugMenu) b->openDebugMenu();
  }
  if (enableQBEvents && gui.Button(engine::Rect(MenuRect.x + fdx, MenuRect.y + fdy, fdx, fdy), "QBEvents")) {
    debugMenuState = DebugMenuState::QbEvents;
    if (const PluginBinding* b = Binding(PluginSlot::QBEvents); b && b->openDebugMenu) b->openDebugMenu();
  }
  if (!enableEventTally && !enableQBEvents)
    gui.Label(engine::Rect(MenuRect.x, 2 * fdy, MenuRect.width, 4 * fdy), "No compatible plugins enabled", fontSize,
              Align::UpperCenter);
}

void CRM::DrawPluginPage(PluginSlot slot) {
  // A plug-in without a page of its own still gets the Exit button, so the user can get back to
  // the main page.
  if (const PluginBinding* b = Binding(slot); b && b->drawDebugMenu) b->drawDebugMenu();
  DrawExitButton();
}

void CRM::DrawExitButton() {
  // dx, dy and MenuRect are the values DrawMainPage left behind, so that page has to be drawn
  // before a plug-in page. The button fills the menu's bottom right cell: for a 960 by 450 menu at
  // x 960 with cells of 240 by 90, it starts at 1680, 360.
  const float fdx = static_cast<float>(dx);
  const float fdy = static_cast<float>(dy);
  if (QBUtils::GuiPainter::Current().Button(
          engine::Rect(MenuRect.x + MenuRect.width - fdx, MenuRect.height - fdy, fdx, fdy), "Exit"))
    ExitToMainMenu();
}

void CRM::ExitToMainMenu() {
  // Has to be worked out before the state goes back to Main, as the state tells which plug-in to
  // close. On the main page this falls to QBEvents, but the test below then skips the callback.
  const PluginSlot slot =
      debugMenuState == DebugMenuState::EventTally ? PluginSlot::EventTally : PluginSlot::QBEvents;
  if (debugMenuState != DebugMenuState::Main)
    if (const PluginBinding* b = Binding(slot); b && b->closeDebugMenu) b->closeDebugMenu();
  debugMenuState = DebugMenuState::Main;
}

}  // namespace CustomCode
