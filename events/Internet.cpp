/*
 * Forwards connection checks to NativeBridge and holds the two events that carry the answers, so a
 * caller must subscribe to learn a result; the checks themselves return nothing.
 */
#include "events/Internet.h"

#include "engine/base/Statics.h"
#include "events/NativeBridge.h"

namespace QBEvents {

namespace {

struct Events {
  engine::Event<> succeeded, notEstablished;
};
Events& E() {
  static Events e;
  return e;
}
// The events are replaced inside the same object, so references handed out earlier by Succeeded
// and NotEstablished still refer to live events.
GL_STATIC_RESET([] { E() = Events(); });

}  // namespace

void Internet::CheckInternetAccess(const std::string& url) { NativeBridge::CheckInternetAccess(url); }
void Internet::StartInternetChecking(const std::string& url, int timeInterval) {
  NativeBridge::StartInternetChecking(url, timeInterval);
}
void Internet::StopInternetChecking() { NativeBridge::StopInternetChecking(); }

engine::Event<>& Internet::Succeeded() { return E().succeeded; }
engine::Event<>& Internet::NotEstablished() { return E().notEstablished; }
void Internet::OnSucceededEvent() {
  if (E().succeeded.HasSubscribers()) E().succeeded.Raise();
}
void Internet::OnNotEstablishedEvent() {
  if (E().notEstablished.HasSubscribers()) E().notEstablished.Raise();
}

}  // namespace QBEvents
