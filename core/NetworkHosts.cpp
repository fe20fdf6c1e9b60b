/*
 * Picks each host at call time, a device setting winning over the built-in name.
 */
#include "core/NetworkHosts.h"

#include "engine/device/Device.h"

namespace QBUtils {

namespace {

std::string HostOr(const char* service, const char* shipped) {
  return engine::Application::ServiceHost(service).value_or(shipped);
}

}  // namespace

std::string NetworkHosts::WorldClock() { return HostOr(kWorldClock, "worldclockapi.com"); }
std::string NetworkHosts::Probe() { return HostOr(kProbe, "www.google.com"); }
// The maker's real host belongs to the release build's settings; this one only keeps the
// address well formed.
std::string NetworkHosts::Maker() { return HostOr(kMaker, "www.example.com"); }

std::string NetworkHosts::RemoteConfig(const std::string& mainAddress) {
  const auto host = engine::Application::ServiceHost(kRemoteConfig);
  if (!host) return mainAddress;
  const std::size_t scheme = mainAddress.find("://");
  if (scheme == std::string::npos || scheme == 0) return mainAddress;
  const std::size_t begin = scheme + 3;
  // The host ends at the first path, query or fragment mark, or at the end of the address.
  std::size_t end = mainAddress.find_first_of("/?#", begin);
  if (end == std::string::npos) end = mainAddress.size();
  if (end == begin) return mainAddress;
  return mainAddress.substr(0, begin) + *host + mainAddress.substr(end);
}

}  // namespace QBUtils
