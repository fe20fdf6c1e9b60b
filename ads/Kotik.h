// Kotik: the suggestion popup (the template `kotik` of WindowData) and the pacing of the
// network's interstitials against it, with the popup's two buttons and its analytics.
//
// The pacing is static and lasts for the process; it starts disarmed.
// - Reset: logs "Kotik: updating cooldown!", arms (readyToPlay) and sets readyTime to the
//   unscaled time now (engine::Time::frameTime) + cooldown, 10 s instead inside the editor.
// - Show (the settings and share windows call it when they close):
//   1. a popup on screen (Instance): Ad.Interstitial::Show() at once, nothing else;
//   2. logs "Kotik Show";
//   3. nothing more unless an interstitial is ready (passed inside the editor), the pacing
//      is armed and the unscaled time is strictly above readyTime;
//   4. showAdsNext: Ad.Interstitial::Show(), "SHOW ADS", Reset, then the popup is next;
//   5. else the popup opens through WindowContract (StateChange(true), the template under
//      SceneCanvas::Instance, the popup the instance when created), "SHOW KOTIK", and an
//      ad is next. The cooldown is not restarted: the popup's close restarts it. Without
//      a WindowManager, its template or a SceneCanvas: the contract's one warning and
//      nothing else (no StateChange, showAdsNext stays).
// - Close(reason, skipAd): with a popup on screen and active, KotikAnalytics::Click
//   (reason), StateChange(false) and the popup's object destroyed (it reads as none at
//   once); in every case InappLoader::Switch(false), then Reset. skipAd has no effect.
//   The no-internet screen's close calls it too, so that close arms the pacing.
// - The popup, when created, becomes the instance and sets the trigger "Reveal" on its
//   animator. At the application's next focus gain while adsOnFocus is set (the Pro
//   button sets it; the window host forwards focus, tests call World::SendFocus), it
//   clears adsOnFocus and closes with "Came back after clicking on 'Pro' button".
//   adsOnFocus is cleared nowhere else, so a Pro press that kept the focus (no address)
//   followed by No leaves it set for the next popup's first focus gain.
// - OpenPro: adsOnFocus = true first; then the popup's paidURL: empty (or no popup) logs
//   the warning "Kotik: Paid URL not set!", else "Kotik: Opening url '<url>'" and the
//   address goes to engine::Application::OpenURL.
//
// Every line goes to the engine log without a prefix. Main thread only. Statics::ResetAll
// puts the pacing back (disarmed, an ad next) and drops StateChange's subscribers.
#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "map/ButtonHandler.h"

class Kotik : public Singleton<Kotik> {
 public:
  static constexpr float kEditorCooldown = 10;  // seconds instead of `cooldown` in the editor

  // ---- The pacing (static, for the process)
  static float cooldown;     // seconds of unscaled time between a Reset and the next act (60)
  static double readyTime;   // the unscaled time after which Show may act (seconds)
  static bool readyToPlay;   // armed
  static bool adsOnFocus;    // Pro was pressed: the next focus gain closes the popup
  static bool showAdsNext;   // the next eligible Show asks for an ad (else the popup)

  static engine::Event<bool>& StateChange();  // true: a popup is put on screen; false: closed
  static void CallStateChange(bool state);    // raises StateChange when it has subscribers

  static void Show();
  static void Close(const std::string& reason, bool skipAd);
  static void Reset();
  static void OpenPro();

  std::string paidURL;  // the paid edition's store page (set on the template)

 protected:
  void OnCreated() override;
  void OnFocus(bool focused) override;
};

// The popup's report: "Remove Ads suggestion popup" with "Result" = result, through
// EventTally::EventManager::LogEvent.
class KotikAnalytics {
 public:
  static constexpr const char* kEventName = "Remove Ads suggestion popup";
  static constexpr const char* kResultKey = "Result";
  static void Click(const std::string& result);
};

// The popup's No: the click sound, then Kotik::Close("Cross click", false).
class KotikButton_No : public ButtonHandler {
 public:
  static constexpr const char* kReason = "Cross click";
  void OnClick() override;
};

// The popup's Pro, bound to its button's click by the template: no sound, Kotik::OpenPro().
class KotikButton_Pro : public engine::Component {
 public:
  void OnClick();
};
