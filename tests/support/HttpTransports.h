// HttpTransports: the two ways an http:// request can go (the engine's own client, libcurl),
// for suites that must hold over both: parametrize a fixture on HttpTransport, call
// UseTransport() in SetUp (and again after any static reset, which puts the own client back)
// and instantiate with kBothTransports and TransportName. Beside it, what the web request
// suites share: a loop of polls and an environment without proxies.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "engine/net/WebRequest.h"

namespace testsupport {

enum class HttpTransport { Own, Libcurl };

inline const auto kBothTransports = ::testing::Values(HttpTransport::Own, HttpTransport::Libcurl);

inline std::string TransportName(const ::testing::TestParamInfo<HttpTransport>& info) {
  return info.param == HttpTransport::Own ? "OwnClient" : "Libcurl";
}

inline void UseTransport(HttpTransport transport) { engine::WebRequest::UseLibcurlForHttp(transport == HttpTransport::Libcurl); }

// Runs polls (WebRequest::PollAll) until done() holds or the time is up; false on time-out.
inline bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::WebRequest::PollAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Loopback traffic must not be sent to a proxy from the environment.
inline void ClearProxyVariables() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                           "NO_PROXY"})
    ::unsetenv(name);
}

}  // namespace testsupport
