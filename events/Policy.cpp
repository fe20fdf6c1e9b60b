/*
 * Forwards consent queries and requests to NativeBridge unchanged, and keeps the six events
 * through which consent messages reach the rest of the program. The events live in one struct that
 * a statics reset replaces as a whole; the accessors hand out references into it, and the raisers
 * fire on the same objects.
 */
#include "events/Policy.h"

#include "engine/base/Statics.h"
#include "events/NativeBridge.h"

namespace QBEvents {

namespace {

// Three events carry nothing. The other three pass a text by reference, and the caller's text may
// end with the call, so a subscriber that wants to keep it has to copy it.
struct Events {
  engine::Event<> ready, shown, unknown;
  engine::Event<const std::string&> error, accepted, revoked;
};
// Built on first use, so code that subscribes during static initialisation finds it constructed.
Events& E() {
  static Events e;
  return e;
}
// Assigning a fresh struct drops the old subscribers while the struct stays at its address, so
// references handed out earlier remain valid.
GL_STATIC_RESET([] { E() = Events(); });

}  // namespace

bool Policy::IsReady() { return NativeBridge::IsPolicyReady(); }
void Policy::ShowPolicyContent() { NativeBridge::ShowPolicyContent(); }
void Policy::ShowRegisterPolicyContent() { NativeBridge::ShowRegisterPolicyContent(); }
std::optional<std::string> Policy::GetRegisterText() { return NativeBridge::GetRegisterText(); }
std::optional<std::string> Policy::GetPrivacyUrl() { return NativeBridge::GetPrivacyUrl(); }
std::optional<std::string> Policy::GetEulaUrl() { return NativeBridge::GetEulaUrl(); }
std::optional<std::string> Policy::GetTosUrl() { return NativeBridge::GetTosUrl(); }
void Policy::StartGDPR() { NativeBridge::StartGDPR(); }
bool Policy::IsPolicyShown() { return NativeBridge::IsPolicyShown(); }
bool Policy::IsBasePolicyRequired() { return NativeBridge::IsBasePolicyRequired(); }
bool Policy::IsRegisterPolicyRequired() { return NativeBridge::IsRegisterPolicyRequired(); }
bool Policy::IsBasePolicyAccepted() { return NativeBridge::IsBasePolicyAccepted(); }
bool Policy::IsRegisterPolicyAccepted() { return NativeBridge::IsRegisterPolicyAccepted(); }
bool Policy::IsRegisterPolicyRevoked() { return NativeBridge::IsRegisterPolicyRevoked(); }
std::optional<std::string> Policy::GetPolicyError() { return NativeBridge::GetPolicyError(); }

engine::Event<>& Policy::Ready() { return E().ready; }
engine::Event<>& Policy::Shown() { return E().shown; }
engine::Event<>& Policy::Unknown() { return E().unknown; }
engine::Event<const std::string&>& Policy::Error() { return E().error; }
engine::Event<const std::string&>& Policy::Accepted() { return E().accepted; }
engine::Event<const std::string&>& Policy::Revoked() { return E().revoked; }

void Policy::OnReadyEvent() {
  if (E().ready.HasSubscribers()) E().ready.Raise();
}
void Policy::OnShownEvent() {
  if (E().shown.HasSubscribers()) E().shown.Raise();
}
void Policy::OnUnknownEvent() {
  if (E().unknown.HasSubscribers()) E().unknown.Raise();
}
void Policy::OnErrorEvent(const std::string& type) {
  if (E().error.HasSubscribers()) E().error.Raise(type);
}
void Policy::OnAcceptedEvent(const std::string& type) {
  if (E().accepted.HasSubscribers()) E().accepted.Raise(type);
}
void Policy::OnRevokedEvent(const std::string& type) {
  if (E().revoked.HasSubscribers()) E().revoked.Raise(type);
}

}  // namespace QBEvents
