/*
 * Answers HTTP requests from a table of routes keyed by method and exact path, and keeps a record
 * of each request. The handler runs on the server's side while the test calls On and Requests, so
 * the routes and the records are touched only under the shared mutex. A request is recorded before
 * its route is looked up, which makes unrouted and silent ones show up too. The second class here
 * only reserves a port, and both build their addresses with the same helper.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "support/ServerThread.h"

namespace gltest {

namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// cpp-httplib files the peer's addresses among the request headers; they never came over the wire.
bool IsBookkeeping(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

std::string LoopbackUrl(int port, std::string_view pathAndQuery) {
  return "http://127.0.0.1:" + std::to_string(port) + std::string(pathAndQuery);
}

}  // namespace

struct LoopbackServer::Impl : ServerThread {
  bool silent = false;
  std::map<std::pair<std::string, std::string>, Route> routes;
  std::vector<RecordedRequest> requests;

  void Handle(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    rec.target = req.target;
    // For the target "/a?x=1" the query becomes "x=1"; "/a" and "/a?" both leave it empty.
    std::size_t q = req.target.find('?');
    if (q != std::string::npos) rec.query = req.target.substr(q + 1);
    for (const auto& [name, value] : req.headers)
      if (!IsBookkeeping(name)) rec.headers.emplace_back(name, value);
    // Names compare without regard to case, and the stable sort leaves repeated headers in the
    // order they were copied.
    std::stable_sort(rec.headers.begin(), rec.headers.end(),
                     [](const auto& a, const auto& b) { return Lower(a.first) < Lower(b.first); });
    rec.body = req.body;

    // The route is copied out under the lock and called after its release, so it may itself call
    // On or Requests, which take the same mutex.
    Route route;
    {
      std::unique_lock lock(mutex);
      requests.push_back(rec);
      if (silent) {
        // The wait releases the mutex while it holds the request, so Requests still works
        // meanwhile; the 503 is set only once the wait has ended.
        stopping.wait(lock, [this] { return stopped; });
        res.status = 503;
        return;
      }
      auto it = routes.find({rec.method, rec.path});
      if (it != routes.end()) route = it->second;
    }
    // Also taken when On registered an empty function for this method and path.
    if (!route) {
      res.status = 404;
      res.set_content("no route", "text/plain");
      return;
    }
    Reply reply = route(rec);
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (reply.pieceBytes == 0) {
      res.set_content(reply.body, reply.contentType);
      return;
    }
    // The provider runs after this function has returned, so it captures its own copy of the body.
    res.set_content_provider(
        reply.body.size(), reply.contentType,
        [body = reply.body, piece = reply.pieceBytes, pause = reply.pauseMs](std::size_t offset, std::size_t length,
                                                                              httplib::DataSink& sink) {
          if (offset > 0 && pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
          // With a 10-byte body and pieces of 4, the calls come at offsets 0, 4 and 8 and write 4,
          // 4 and 2 bytes; the pause precedes the second and third only.
          sink.write(body.data() + offset, std::min(piece, length));
          return true;
        });
  }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  // Captures the Impl pointer rather than the outer object; one catch-all handler per method
  // leaves the routing to Handle.
  auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
  impl_->server.Get(".*", handler);
  impl_->server.Post(".*", handler);
  impl_->server.Put(".*", handler);
  impl_->server.Delete(".*", handler);
  impl_->server.Patch(".*", handler);
  impl_->server.Options(".*", handler);
}

LoopbackServer::~LoopbackServer() { Stop(); }

void LoopbackServer::On(std::string method, std::string path, Route route) {
  std::lock_guard lock(impl_->mutex);
  // A second On for the same method and path replaces the earlier route.
  impl_->routes[{std::move(method), std::move(path)}] = std::move(route);
}

void LoopbackServer::SetSilent(bool silent) {
  std::lock_guard lock(impl_->mutex);
  impl_->silent = silent;
}

void LoopbackServer::Start() { impl_->Start("loopback server"); }

void LoopbackServer::Stop() { impl_->Stop(); }

int LoopbackServer::Port() const { return impl_->port; }

std::string LoopbackServer::Url(std::string_view pathAndQuery) const {
  // Reports a test failure but still returns an address, built with the unusable port.
  if (impl_->port <= 0) ADD_FAILURE() << "loopback server: Url before Start";
  return LoopbackUrl(impl_->port, pathAndQuery);
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

RefusedPort::RefusedPort() {
  // Bound but not listening: the kernel answers a connection with a reset, and no other
  // test can take the port meanwhile.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free one; getsockname then reads back which it chose.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ADD_FAILURE() << "refused port: cannot bind 127.0.0.1";
    // The port stays 0 here, and a socket that was opened is still closed by the destructor.
    return;
  }
  port_ = ntohs(addr.sin_port);
}

RefusedPort::~RefusedPort() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RefusedPort::Url(std::string_view pathAndQuery) const { return LoopbackUrl(port_, pathAndQuery); }

}  // namespace gltest
