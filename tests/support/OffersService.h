// OffersService: the remote configuration service for runs of the app's real scenes, whose
// interstitial scheduler asks for the configuration once a run: a loopback server that
// answers the configuration request with a given text (the shipped copy by default), so
// such a run logs no failed request and meets the configuration a phone would get.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "core/NetworkHosts.h"
#include "engine/device/Device.h"
#include "support/LoopbackServer.h"

namespace testsupport {

class OffersService {
 public:
  static std::string Shipped() {
    std::ifstream in(std::string(GL_ASSETS_DIR) + "/StreamingAssets/default_storage_config.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  explicit OffersService(std::string answer = Shipped()) : answer_(std::move(answer)) {
    server_.On("POST", "/api/v1/get-config", [this](const gltest::RecordedRequest&) {
      gltest::Reply reply;
      reply.body = answer_;
      reply.contentType = "application/json";
      return reply;
    });
    server_.Start();
  }

  std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }
  // Points this process's runs at it (again after every reset of the device facts).
  void Use() const { engine::Application::SetServiceHost(QBUtils::NetworkHosts::kRemoteConfig, Host()); }
  // The device settings member that points the app binary at it.
  std::string HostsSetting() const { return R"("hosts": {"remoteConfig": ")" + Host() + R"("})"; }
  size_t Requests() const { return server_.Requests().size(); }

 private:
  std::string answer_;
  gltest::LoopbackServer server_;
};

}  // namespace testsupport
