/*
 * Tells the game whether the network answers, in two ways. The global InternetChecker probes
 * Server in an endless routine begun by Start, raising intReach when the state flips and Init
 * after the first probe. GameDev::InternetChecker answers through one-shot callbacks, from the
 * device's reachability flag or from an HTTP request.
 */
#include "core/InternetChecker.h"

#include <memory>

#include "core/NetworkHosts.h"
#include "engine/device/Device.h"
#include "engine/base/Statics.h"
#include "engine/time/Time.h"
#include "engine/net/WebRequest.h"

struct InternetCheckerStatics {
  static void Reset() {
    // With inited false again, the next probe to end raises Init once more.
    InternetChecker::internetState_ = false;
    InternetChecker::inited = false;
    InternetChecker::intReach.Clear();
    InternetChecker::Init.Clear();
  }
};

GL_STATIC_RESET([] { InternetCheckerStatics::Reset(); });

namespace {

// Waits are made here, outside the routines: a lambda built inside a co_await expression
// is a temporary that GCC 12 destroys twice (ASan sees the second destruction).
engine::Wait UntilUnscaledTime(double resumeAt) {
  return engine::WaitUntil([resumeAt] { return engine::Time::frameTime() >= resumeAt; });
}

// Holds no reference: the routine's own is the only one, so stopping the routine ends the
// transfer at once.
engine::Wait UntilDoneOrGone(const std::shared_ptr<engine::WebRequest>& request) {
  // A request that no longer exists counts as done, so the wait cannot hang on it.
  return engine::WaitUntilOwning([watched = std::weak_ptr<engine::WebRequest>(request)] {
    auto r = watched.lock();
    return !r || r->IsDone();
  });
}

}  // namespace

InternetChecker::InternetChecker() : Server("http://" + QBUtils::NetworkHosts::Probe()) {}

void InternetChecker::Start() { StartRoutine(Probe()); }

void InternetChecker::InternetAvailable() { intReach.Raise(true); }

void InternetChecker::InternetIsNotAvailable() { intReach.Raise(false); }

engine::Routine InternetChecker::WaitForRealSeconds(float delay) {
  co_await engine::WaitReal(delay);
}

engine::Routine InternetChecker::Probe() {
  for (;;) {
    double loadTimer = 0;
    auto request = engine::WebRequest::Get(Server);
    request->Send();
    bool abandoned = false;
    while (!request->IsDone()) {
      // Tested before the frame's time is added: with a maxLoadTime of 2 and frames of 0.5 s, a
      // sum of 2.0 still waits and 2.5 gives up.
      if (loadTimer > maxLoadTime) {
        abandoned = true;
        break;
      }
      loadTimer += engine::Time::deltaTime();
      co_await engine::WaitFrame();
    }
    // Only the transfer's error decides, not the status code. An abandoned probe leaves the
    // previous state standing.
    if (!abandoned) internetState_ = request->Error().empty();
    request.reset();  // an abandoned probe's transfer ends here

    // Events mark changes only: false to true raises true, true to false raises false, and an
    // equal result raises nothing.
    if (internetState_ && !lastState) InternetAvailable();
    else if (!internetState_ && lastState) InternetIsNotAvailable();
    lastState = internetState_;
    // Comes after the state is set, so Init handlers already see the first result.
    if (!inited) {
      inited = true;
      Init.Raise();
    }

    // Counted from the end of the probe, so a slow probe pushes the next one back.
    const double resumeAt = engine::Time::frameTime() + updateStatusCooldown;
    co_await UntilUnscaledTime(resumeAt);
  }
}

// ---------------------------------------------------------------- GameDev::InternetChecker

namespace GameDev {

InternetChecker::InternetChecker() : url("https://" + QBUtils::NetworkHosts::Maker() + kCheckPath) {}

bool InternetChecker::IsInternetEnabled() {
  return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

void InternetChecker::Check(Callback Success, Callback Fail) { Instance()->InternetRequest(std::move(Success), std::move(Fail)); }

void InternetChecker::InternetRequest(Callback Success, Callback Fail) {
  OnSuccess = std::move(Success);
  OnFail = std::move(Fail);
  // The answer comes before this call returns, so callers must be ready for their callback at
  // once.
  if (IsInternetEnabled()) InternetAvailable();
  else InternetIsNotAvailable();
}

void InternetChecker::InternetAvailable() {
  // Moved to a local and the fields emptied before the call, so a callback that starts a new check
  // can store its own pair without losing it.
  Callback answer = std::move(OnSuccess);
  // Both go: the one left over would otherwise answer a later check.
  OnSuccess = nullptr;
  OnFail = nullptr;
  if (answer) answer();
}

void InternetChecker::InternetIsNotAvailable() {
  Callback answer = std::move(OnFail);
  OnSuccess = nullptr;
  OnFail = nullptr;
  if (answer) answer();
}

void InternetChecker::CheckInternetConnection() {
  // Stopping the older routine also ends its request, so only the latest check delivers an answer.
  if (check_.IsRunning()) StopRoutine(check_);
  check_ = StartRoutine(HttpCheck());
}

engine::Routine InternetChecker::HttpCheck() {
  auto request = engine::WebRequest::Get(url);
  request->SetTimeoutSeconds(maxLoadTime);
  request->Send();
  co_await UntilDoneOrGone(request);
  const long code = request->ResponseCode();
  // An empty body counts as failure even with a good status. Everything needed is read here,
  // before the request is released.
  const bool failed = !request->Error().empty() || code == 400 || code == 502 || request->Text().empty();
  request.reset();
  if (failed) InternetIsNotAvailable();
  else InternetAvailable();
}

}  // namespace GameDev
