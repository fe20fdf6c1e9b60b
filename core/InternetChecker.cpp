#include "core/InternetChecker.h"

#include <memory>

#include "core/NetworkHosts.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

struct InternetCheckerStatics {
  static void Reset() {
    InternetChecker::internetState_ = false;
    InternetChecker::inited = false;
    InternetChecker::intReach.Clear();
    InternetChecker::Init.Clear();
  }
};

GL_STATIC_RESET([] { InternetCheckerStatics::Reset(); });

InternetChecker::InternetChecker() : Server("http://" + QBUtils::NetworkHosts::Probe()) {}

void InternetChecker::Start() { StartRoutine(Probe()); }

void InternetChecker::InternetAvailable() { intReach.Raise(true); }

void InternetChecker::InternetIsNotAvailable() { intReach.Raise(false); }

engine::Routine InternetChecker::WaitForRealSeconds(float delay) {
  co_await engine::WaitForSecondsRealtime(delay);
}

engine::Routine InternetChecker::Probe() {
  for (;;) {
    double loadTimer = 0;
    auto request = engine::WebRequest::Get(Server);
    request->Send();
    bool abandoned = false;
    while (!request->IsDone()) {
      if (loadTimer > maxLoadTime) {
        abandoned = true;
        break;
      }
      loadTimer += engine::Time::deltaTime();
      co_await engine::WaitFrame();
    }
    if (!abandoned) internetState_ = request->Error().empty();
    request.reset();  // an abandoned probe's transfer ends here

    if (internetState_ && !lastState) InternetAvailable();
    else if (!internetState_ && lastState) InternetIsNotAvailable();
    lastState = internetState_;
    if (!inited) {
      inited = true;
      Init.Raise();
    }

    const double resumeAt = engine::Time::unscaledTime() + updateStatusCooldown;
    co_await engine::WaitUntil([resumeAt] { return engine::Time::unscaledTime() >= resumeAt; });
  }
}
