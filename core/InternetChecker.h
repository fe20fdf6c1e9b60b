// Reachability probes.
//
// GameDev::InternetChecker: a find-or-create surviving singleton (GenericSingletonClass)
// with the device's own reachability flag (IsInternetEnabled, no request) and an HTTP check
// of the maker's connection-check page ("https://<maker host>/admin/files/check_connection.html",
// host: QBUtils::NetworkHosts) answered to one pair of callbacks. The check fails on an
// error text, a status of 400 or 502, or an empty body (a 404 with a body succeeds); its
// request ends after maxLoadTime seconds of real time and is released as soon as the check
// ends or is stopped. Once either callback runs, both are cleared, so the other one cannot
// answer a later check. Nothing in the app starts the HTTP check.
//
// InternetChecker (global namespace): a scene component that, from its first run until its
// object is destroyed, probes a public web site without end: one asynchronous GET of
// `Server`, abandoned once the load timer (scaled frame time, so it stands still at time
// scale 0) has passed `maxLoadTime`; then a pause of `updateStatusCooldown` seconds of
// unscaled frame time; then the next probe. A finished probe sets internetState() (true
// when the request reports no error text, whatever the status); an abandoned one leaves
// it. intReach is raised only when the state differs from the component's `lastState`;
// Init once per run, when the first probe ends. The statics outlive the component. No
// request blocks a frame (name lookup runs in the request layer's resolver thread).
#pragma once

#include <functional>
#include <string>

#include "core/GenericSingletonClass.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace GameDev {

class InternetChecker : public GenericSingletonClass<InternetChecker> {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kCheckPath = "/admin/files/check_connection.html";

  InternetChecker();

  // ---- Settings
  std::string url;       // the connection-check page
  int maxLoadTime = 10;  // real seconds the HTTP check may take
  Callback OnSuccess = [] {};
  Callback OnFail = [] {};

  // ---- Device reachability (no request)
  // True when the device reports carrier data or a local network.
  static bool IsInternetEnabled();
  // InternetRequest on Instance().
  static void Check(Callback Success, Callback Fail);
  // Stores both callbacks, then answers one of them from IsInternetEnabled.
  void InternetRequest(Callback Success, Callback Fail);

  // ---- The HTTP check
  // Stops a running check (its request goes at once) and starts a new one.
  void CheckInternetConnection();
  bool IsChecking() const { return check_.IsRunning(); }
  // Run OnSuccess / OnFail when set; either clears both first.
  void InternetAvailable();
  void InternetIsNotAvailable();

 private:
  engine::Routine HttpCheck();
  engine::RoutineHandle check_;
};

}  // namespace GameDev

class InternetChecker : public engine::Component {
 public:
  InternetChecker();

  // ---- Settings (the scene may set them)
  std::string Server;                // default "http://" + the probe host (QBUtils::NetworkHosts)
  float maxLoadTime = 10;            // scaled seconds before a probe is abandoned
  float updateStatusCooldown = 5;    // unscaled seconds between probes
  bool lastState = false;            // the state this component reported last

  // ---- State and notices (static: they outlive the component)
  static bool internetState() { return internetState_; }  // result of the last finished probe
  static inline bool inited = false;                       // the first probe has ended
  static inline engine::Event<bool> intReach;              // the state changed to the argument
  static inline engine::Event<> Init;                      // the first probe of the run ended

  void InternetAvailable();      // raises intReach(true)
  void InternetIsNotAvailable(); // raises intReach(false)
  // Ends once `delay` seconds of real time have passed since it began.
  engine::Routine WaitForRealSeconds(float delay);

 protected:
  void Start() override;

 private:
  friend struct InternetCheckerStatics;
  engine::Routine Probe();
  static inline bool internetState_ = false;
};
