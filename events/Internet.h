// Internet: the facade of the plug-in's connection checks. The answers come back as the
// message "onInternetConnection": the text "true", exactly, raises Succeeded; any other
// text NotEstablished (QBEvents.h). Main thread only.
#pragma once

#include <string>

#include "engine/base/Event.h"

namespace QBEvents {

class Internet {
 public:
  static void CheckInternetAccess(const std::string& url);
  // Checks now and then every timeInterval seconds, until StopInternetChecking.
  static void StartInternetChecking(const std::string& url, int timeInterval);
  static void StopInternetChecking();

  static engine::Event<>& Succeeded();
  static engine::Event<>& NotEstablished();
  static void OnSucceededEvent();
  static void OnNotEstablishedEvent();
};

}  // namespace QBEvents
