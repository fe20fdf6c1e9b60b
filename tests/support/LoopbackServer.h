// LoopbackServer: an HTTP server on 127.0.0.1 for tests, the only network peer tests have.
//
// Runs cpp-httplib on an ephemeral port in its own thread. The test sets routes (method +
// exact path) that answer with a Reply; every request that arrives, routed or not, is
// recorded (method, path, raw query, headers as received, body). Unknown paths get 404
// "no route". In silent mode every request is accepted and held without an answer until
// Stop, for time-out tests. Stop (or destroy) ends the thread; it is safe to call twice.
//
// RefusedPort holds a bound port with no listener, so a connection to it is refused.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gltest {

struct RecordedRequest {
  std::string method;
  std::string path;   // without the query
  std::string query;  // raw text after '?', "" when none
  std::string target;  // the request line's target as it came over the wire (path and query)
  // As received (names spelled as sent), sorted by name; the server's own bookkeeping
  // entries (peer addresses) are left out. cpp-httplib drops headers with an empty value.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
  // > 0: the body goes out in pieces of this size with pauseMs between them (its length is
  // still announced first), so a client sees it arrive over several polls.
  std::size_t pieceBytes = 0;
  int pauseMs = 0;
};

using Route = std::function<Reply(const RecordedRequest&)>;

// A route that answers every request with a redirect of `status` to `location`.
inline Route RedirectTo(int status, std::string location) {
  return [status, location = std::move(location)](const RecordedRequest&) {
    Reply r;
    r.status = status;
    r.headers = {{"Location", location}};
    return r;
  };
}

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();  // stops
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void On(std::string method, std::string path, Route route);  // may be called while running
  void SetSilent(bool silent);                                 // before Start
  void Start();  // listening when it returns; a failure to bind fails the test
  void Stop();

  int Port() const;
  std::string Url(std::string_view pathAndQuery = "/") const;  // "http://127.0.0.1:port" + it
  std::vector<RecordedRequest> Requests() const;                // a copy, in arrival order

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  int Port() const { return port_; }
  std::string Url(std::string_view pathAndQuery = "/") const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace gltest
