// Sharing: the facade of the plug-in's share sheet and its list of social networks. A
// share's result comes back as the message "onShareHandler" (QBEvents.h): "complete"
// raises Completed, "canceled" Canceled, "error" Error with the error text as its JSON
// text (quotes included; null when the message has none). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "events/INativeBridge.h"

namespace QBEvents {

class Sharing {
 public:
  static std::vector<std::string> GetSocialNetworks();
  static void Share(const std::string& networkName, const ShareParameters& parameters);

  static engine::Event<>& Completed();
  static engine::Event<>& Canceled();
  static engine::Event<const std::string&>& Error();  // the error text as JSON text
  static void OnCompletedEvent();
  static void OnCaneledEvent();  // kept as the plug-in's users spell it
  static void OnErrorEvent(const std::string& errorText);
};

}  // namespace QBEvents
