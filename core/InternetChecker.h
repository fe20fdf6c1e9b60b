// Reachability probes.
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

#include <string>

#include "engine/Event.h"
#include "engine/Object.h"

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
