// Helpers of the remote configuration tests: runs of the app over one preferences file (every
// static fresh, what a run did not save lost, as after a crash), a loopback configuration
// service whose answer the test sets, valid configuration files with a shipped copy, and a
// recording of the version report.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "CoreTestSupport.h"
#include "core/HVBconfigsHandler.h"
#include "core/NetworkHosts.h"
#include "core/QBConfigHolders.h"
#include "engine/device/Device.h"
#include "engine/scene/World.h"
#include "engine/storage/Prefs.h"
#include "support/HttpTransports.h"
#include "support/LoopbackServer.h"
#include "support/ScratchDir.h"

namespace remotetest {

constexpr const char* kConfigPath = "/api/v1/get-config";

// A sound configuration text of the "offers" provider.
inline std::string OffersConfig(const std::string& version, const std::string& config = "{}") {
  return R"({"offers": {"version": ")" + version + R"(", "config": )" + config + "}}";
}

inline gltest::Reply Answer(int status, std::string body) {
  gltest::Reply r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = "application/json";
  return r;
}

// One "init balancer" report as the hook saw it.
struct ReportCall {
  std::string what;  // "LogEvent <name>" or "SetCustomData"
  QBUtils::StringDictionaryPtr data;
};

class RemoteConfigTest : public testsupport::EngineTest {
 protected:
  static constexpr const char* kShippedVersion = "1";

  static void SetUpTestSuite() {
    testsupport::ClearProxyVariables();
  }

  void SetUp() override {
    EngineTest::SetUp();
    assets.WithValidConfigs().WriteStreaming(HVBconfigsHandler::SHIPPED_FILE_NAME, OffersConfig(kShippedVersion));
    server.On("POST", kConfigPath, [this](const gltest::RecordedRequest&) {
      std::lock_guard lock(mutex_);
      return reply_;
    });
    server.Start();
    SetAnswer(200, OffersConfig("7"));
    BeginRun();
  }

  // A new run over the same preferences file, the service at `host` (the loopback server
  // when empty).
  void BeginRun(const std::string& version = "1.0", const std::string& buildType = "release", std::string host = "") {
    engine::World::Reset();
    log = std::make_unique<coretest::LogCapture>();
    reports.clear();
    engine::Prefs::Open(dir / "prefs.sqlite");
    assets.Use();
    engine::Application::SetVersion(version);
    engine::Application::SetServiceHost(QBUtils::NetworkHosts::kRemoteConfig,
                                        host.empty() ? "127.0.0.1:" + std::to_string(server.Port()) : host);
    QBConfigsParser::QBBuildParamsInside::build_type = buildType;
    QBConfigsParser::QBBuildParamsInside::_loaded = !buildType.empty();
    HVBconfigsHandler::BindReport({
        [this](const std::string& name, const QBUtils::StringDictionaryPtr& d) { reports.push_back({"LogEvent " + name, d}); },
        [this](const QBUtils::StringDictionaryPtr& d) { reports.push_back({"SetCustomData", d}); },
    });
  }
  void BeginRunServerDown(const std::string& version = "1.0") { BeginRun(version, "release", RefusedHost()); }
  std::string RefusedHost() const { return "127.0.0.1:" + std::to_string(refused.Port()); }

  // What the loopback service answers from now on.
  void SetAnswer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    reply_ = Answer(status, std::move(body));
  }
  // Requests of the configuration path so far.
  std::vector<gltest::RecordedRequest> ConfigRequests() const {
    std::vector<gltest::RecordedRequest> out;
    for (auto& r : server.Requests())
      if (r.path == kConfigPath) out.push_back(r);
    return out;
  }

  // The stored configuration ("<none>" when there is none).
  static std::string Stored() {
    return engine::Prefs::HasKey(HVBconfigsHandler::STORAGE_KEY) ? engine::Prefs::GetString(HVBconfigsHandler::STORAGE_KEY)
                                                                 : "<none>";
  }
  // Writes the stored state a previous run of `version` would have left, saved.
  static void Seed(const std::string& version, const std::string* stored) {
    engine::Prefs::SetString(HVBStaticData::VERS_APP_KEY, version);
    if (stored) engine::Prefs::SetString(HVBconfigsHandler::STORAGE_KEY, *stored);
    else engine::Prefs::DeleteKey(HVBconfigsHandler::STORAGE_KEY);
    engine::Prefs::Save();
  }
  // The version the parsed configuration holds for "offers" ("" when none is loaded).
  static std::string ParsedVersion() { return HVBconfigsHandler::jsonNode()["offers"]["version"].Value(); }

  bool HasLine(engine::LogType type, const std::string& part) const {
    for (const auto& l : log->lines)
      if (l.type == type && l.text.find(part) != std::string::npos) return true;
    return false;
  }

  testsupport::ScratchDir dir;
  coretest::TempAssets assets;
  gltest::LoopbackServer server;
  gltest::RefusedPort refused;
  std::unique_ptr<coretest::LogCapture> log = std::make_unique<coretest::LogCapture>();
  std::vector<ReportCall> reports;

 private:
  std::mutex mutex_;
  gltest::Reply reply_;
};

}  // namespace remotetest
