// NetworkHosts: the hosts of the network services the framework talks to.
//
// Each has a shipped default and may be overridden by the device settings file ("hosts":
// {"worldClock": ..., "probe": ..., "maker": ..., "remoteConfig": ...}, see
// engine::Application::ServiceHost). Only the host (with an optional port) is a setting: the
// schemes and paths are fixed by the components that use them. Read on every call, so a
// settings change is seen at once.
//
// The remote configuration service's shipped address is project content ("main_kfg_domain"
// of "app_config.json"), so its setting replaces only the host part of that address.
#pragma once

#include <string>

namespace QBUtils {

class NetworkHosts {
 public:
  // Service names in the settings file.
  static constexpr const char* kWorldClock = "worldClock";
  static constexpr const char* kProbe = "probe";
  static constexpr const char* kMaker = "maker";
  static constexpr const char* kRemoteConfig = "remoteConfig";

  static std::string WorldClock();  // the world-clock service (plain HTTP)
  static std::string Probe();       // the public web site the endless probe asks (plain HTTP)
  static std::string Maker();       // the maker's web server with the connection-check page (HTTPS)
  // `mainAddress` ("scheme://host[:port][/path]") with the setting's host[:port] in place of
  // its own, scheme and path kept; unchanged when the settings name none or the address has
  // no "scheme://host".
  static std::string RemoteConfig(const std::string& mainAddress);
};

}  // namespace QBUtils
