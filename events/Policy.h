// Policy: the facade of the plug-in's consent screens. Requests pass to the dispatcher
// (the consent-state queries and StartGDPR are answered by the bridge itself, without the
// plug-in); the consent messages come back as the static events below, raised by the events
// component's handler (QBEvents.h). Each event has a raiser that raises it when it has
// subscribers. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Event.h"

namespace QBEvents {

class Policy {
 public:
  static bool IsReady();
  static void ShowPolicyContent();
  static void ShowRegisterPolicyContent();
  // Absent where the plug-in answered no text at all.
  static std::optional<std::string> GetRegisterText();
  static std::optional<std::string> GetPrivacyUrl();
  static std::optional<std::string> GetEulaUrl();
  static std::optional<std::string> GetTosUrl();
  static void StartGDPR();
  static bool IsPolicyShown();
  static bool IsBasePolicyRequired();
  static bool IsRegisterPolicyRequired();
  static bool IsBasePolicyAccepted();
  static bool IsRegisterPolicyAccepted();
  static bool IsRegisterPolicyRevoked();
  static std::optional<std::string> GetPolicyError();

  static engine::Event<>& Ready();
  static engine::Event<>& Shown();
  static engine::Event<>& Unknown();
  static engine::Event<const std::string&>& Error();     // the consent type
  static engine::Event<const std::string&>& Accepted();  // the consent type
  static engine::Event<const std::string&>& Revoked();   // the consent type
  static void OnReadyEvent();
  static void OnShownEvent();
  static void OnUnknownEvent();
  static void OnErrorEvent(const std::string& type);
  static void OnAcceptedEvent(const std::string& type);
  static void OnRevokedEvent(const std::string& type);
};

}  // namespace QBEvents
