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

}  // namespace QBUtils
