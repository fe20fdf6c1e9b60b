/*
 * Passes share requests straight on to NativeBridge and holds the three result events, which the
 * On... methods raise only while they have subscribers.
 */
#include "events/Sharing.h"

#include "engine/base/Statics.h"
#include "events/NativeBridge.h"

namespace QBEvents {

namespace {

struct Events {
  engine::Event<> completed, canceled;
  engine::Event<const std::string&> error;
};
Events& E() {
  static Events e;
  return e;
}
// The reset assigns fresh events into the same object, so subscribers are dropped while references
// handed out earlier still refer to live events.
GL_STATIC_RESET([] { E() = Events(); });

}  // namespace

std::vector<std::string> Sharing::GetSocialNetworks() { return NativeBridge::GetSocialNetworks(); }
void Sharing::Share(const std::string& networkName, const ShareParameters& parameters) {
  NativeBridge::Share(networkName, parameters);
}

engine::Event<>& Sharing::Completed() { return E().completed; }
engine::Event<>& Sharing::Canceled() { return E().canceled; }
engine::Event<const std::string&>& Sharing::Error() { return E().error; }
void Sharing::OnCompletedEvent() {
  if (E().completed.HasSubscribers()) E().completed.Raise();
}
void Sharing::OnCaneledEvent() {
  if (E().canceled.HasSubscribers()) E().canceled.Raise();
}
void Sharing::OnErrorEvent(const std::string& errorText) {
  if (E().error.HasSubscribers()) E().error.Raise(errorText);
}

}  // namespace QBEvents
