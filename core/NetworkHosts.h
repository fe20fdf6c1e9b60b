// NetworkHosts: the hosts of the three network services the framework talks to.
//
// Each has a shipped default and may be overridden by the device settings file ("hosts":
// {"worldClock": ..., "probe": ..., "maker": ...}, see engine::Application::ServiceHost).
// Only the host (with an optional port) is a setting: the schemes and paths are fixed by
// the components that use them. Read on every call, so a settings change is seen at once.
#pragma once

#include <string>

namespace QBUtils {

class NetworkHosts {
 public:
  // Service names in the settings file.
  static constexpr const char* kWorldClock = "worldClock";
  static constexpr const char* kProbe = "probe";
  static constexpr const char* kMaker = "maker";

  static std::string WorldClock();  // the world-clock service (plain HTTP)
  static std::string Probe();       // the public web site the endless probe asks (plain HTTP)
  static std::string Maker();       // the maker's web server with the connection-check page (HTTPS)
};

}  // namespace QBUtils
