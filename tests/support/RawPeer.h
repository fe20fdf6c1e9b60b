// RawPeer: a TCP peer on the loopback address (127.0.0.1 or ::1) that answers with bytes the
// test writes itself, in pieces with pauses between them: for answers a library server does
// not make (split status lines, chunk extensions, trailers, interim answers) and for seeing
// the very bytes a client sent (a proxy's request line, a TLS greeting).
//
// One connection at a time, in its own thread: it reads the request's head and its
// Content-Length body (or, when the first byte opens a TLS record, just that and closes),
// records what it read, asks the answer function for the pieces, sends them and closes.
// Stop (or destroy) ends a pause or a read in progress and the thread; safe to call twice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gltest {

struct Piece {
  std::string bytes;
  int pauseMs = 0;  // before these bytes go out
};

class RawPeer {
 public:
  // Answers a request (its raw head and body) with the pieces to send.
  using Answer = std::function<std::vector<Piece>(const std::string& request)>;

  explicit RawPeer(Answer answer);
  ~RawPeer();
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  // Listening when it returns true; false when the address cannot be bound (a machine
  // without IPv6); a failure to bind 127.0.0.1 fails the test.
  bool Start(bool ipv6 = false);
  void Stop();

  int Port() const;
  std::string Url(const std::string& pathAndQuery = "/") const;  // "http://127.0.0.1:port" or "http://[::1]:port"
  std::vector<std::string> Requests() const;  // what each connection sent, in arrival order

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A whole answer in one piece: status line, headers, Content-Length and body.
std::string PlainAnswer(int status, const std::string& body, const std::vector<std::string>& headerLines = {});

}  // namespace gltest
