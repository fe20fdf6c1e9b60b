// HttpTransports: the two ways an http:// request can go (the engine's own client, libcurl),
// for suites that must hold over both: parametrize a fixture on HttpTransport, call
// UseTransport() in SetUp (and again after any static reset, which puts the own client back)
// and instantiate with kBothTransports and TransportName.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/net/WebRequest.h"

namespace testsupport {

enum class HttpTransport { Own, Libcurl };

inline const auto kBothTransports = ::testing::Values(HttpTransport::Own, HttpTransport::Libcurl);

inline std::string TransportName(const ::testing::TestParamInfo<HttpTransport>& info) {
  return info.param == HttpTransport::Own ? "OwnClient" : "Libcurl";
}

inline void UseTransport(HttpTransport transport) { engine::WebRequest::UseLibcurlForHttp(transport == HttpTransport::Libcurl); }

// Loopback traffic must not be sent to a proxy from the environment.
inline void ClearProxyVariables() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy",
                           "NO_PROXY"})
    ::unsetenv(name);
}

}  // namespace testsupport
