// HostilePeer: an HTTP server on 127.0.0.1 that misbehaves on purpose, for the tests of
// bounded answers (cpp-httplib in its own thread, like LoopbackServer).
//
// Every GET or POST, whatever its path, is answered the one way its mode says; `bytes` sizes the
// modes that need a size. Bodies are made block by block, so the peer holds no large body
// in the test's process (its resident memory is the client's). Steady is the one
// well-behaved mode: a large answer for streaming tests, byte i being SteadyByte(i). Each request seen is counted, with its raw request target (path
// and query as they came over the wire). Stop (or destroy) ends every answer in progress
// (drips and silences included) and the thread; it is safe to call twice.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

namespace gltest {

enum class PeerMode {
  EndlessBody,      // 200, no length announced, 64 KiB blocks until the client goes
  OneByteOver,      // 200, `bytes` + 1 bytes, their length announced
  OneByteOverChunked,  // the same without a length: only counting finds it
  Drip,             // 200, 1000 bytes announced, four bytes a second
  NeverAnswer,      // accepts the request and says nothing
  CloseMidBody,     // 200, `bytes` announced, half of them, then the connection closes
  WrongLength,      // 200, 1 TiB announced, 1 KiB sent, then the connection closes
  Steady,           // 200, `bytes` announced and sent in 64 KiB blocks
};

inline char SteadyByte(std::size_t i) { return static_cast<char>((i * 131) % 251); }

// Limits that end the slow modes quickly: 2 s in all, under 1 byte/s for 1 s; the body
// limit as shipped.
engine::WebRequest::Limits ShortLimits();

// Each hostile mode, the peer's `bytes` for it, and what a request with ShortLimits() and
// a body limit of `limit` (at least 1024) says against it (a part of its error text).
struct HostileCase {
  PeerMode mode;
  std::size_t peerBytes;
  std::string error;
  bool slow;  // ended by a time or speed limit, not by what arrived
};
std::vector<HostileCase> HostileCases(std::uint64_t limit);

const char* PeerModeName(PeerMode mode);

class HostilePeer {
 public:
  explicit HostilePeer(PeerMode mode, std::size_t bytes = 1024);
  ~HostilePeer();  // stops
  HostilePeer(const HostilePeer&) = delete;
  HostilePeer& operator=(const HostilePeer&) = delete;

  // Called on the peer's thread after each block it sent, with the bytes sent so far.
  void SetSentHook(std::function<void(std::size_t sent)> hook);  // before Start
  void Start();  // listening when it returns; a failure to bind fails the test
  void Stop();

  int Port() const;
  std::string Host() const;                            // "127.0.0.1:port"
  std::string Url(const std::string& pathAndQuery = "/") const;  // "http://" + Host() + it
  std::size_t RequestCount() const;
  std::vector<std::string> Targets() const;  // raw request targets, in arrival order

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gltest
