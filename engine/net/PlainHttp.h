// PlainHttp: the engine's own HTTP/1.1 client over POSIX sockets, for plain http:// addresses.
//
// Why: a request to a plain address (the remote configuration at start-up, the world clock,
// the probes, loopback peers) should not cost the start libcurl and its thirty libraries.
// WebRequest (WebRequest.h) picks this client for an http:// request it covers and libcurl for
// everything else; both keep the same promises, so the rest of the engine cannot tell them
// apart except by what libcurl costs.
//
// What it covers: GET and POST, one connection per hop (no reuse), names resolved off the
// exchange's thread, IPv4 and IPv6, Content-Length, chunked and read-to-close bodies, 1xx
// answers skipped, redirects (at most the caller's count; 301/302 turn a POST into a GET
// and 303 anything into a GET, 307/308 keep method and body; Authorization, Cookie and a
// caller's Host are not carried to another origin), the three limits of WebRequestLimits.
// A redirect to https:// (or to an http address it does not cover) ends the exchange with a
// hand-over: the caller goes on with libcurl from there.
//
// Threads: RunPlainHttp runs on whatever thread calls it (a request's worker, or the main
// thread within SendBlocking) and touches nothing but its arguments; what arrives goes to a
// PlainHttpChannel, which says when the exchange must stop and how much body it takes now.
// Everything else here is plain functions of their arguments.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine {

using PlainHttpHeader = std::pair<std::string, std::string>;

// --- Addresses

struct PlainHttpAddress {
  std::string host;        // what is resolved: a name or an address (IPv6 without brackets)
  std::string hostHeader;  // what the Host header carries: "h", "h:8080", "[::1]:8080"
  int port = 80;
  std::string target;  // path and query as on the wire, "/" at least; no fragment
};
// The parts of an address in wire form (WebRequest::WireUrl); nullopt when this client does not
// take it: another scheme, user:password@, a host that is empty or holds anything but letters,
// digits, '-', '.' and '_' (or a bracketed IPv6 address), a port that is not 1..65535.
std::optional<PlainHttpAddress> ParsePlainHttpAddress(std::string_view url);

// `reference` (a redirect's Location) read against the absolute `base`: an absolute address, one
// of the same scheme ("//host/..."), an absolute path, a query or a relative path, with "." and
// ".." segments taken out.
std::string ResolveUrlReference(std::string_view base, std::string_view reference);

// The proxy variables of the environment as libcurl reads them for http, taken once (on the
// main thread: nothing may set them while a worker reads them).
class ProxyEnvironment {
 public:
  static ProxyEnvironment Read();
  // Whether libcurl would send a request to `host` through a proxy: http_proxy, all_proxy or
  // ALL_PROXY set and not empty, and no entry of no_proxy / NO_PROXY ("*", the host, or a
  // domain it lies in) naming it. An entry this cannot read (an address range) counts as no
  // match, so libcurl, which reads it, decides.
  bool AppliesTo(std::string_view host) const;

 private:
  bool anyProxy_ = false;
  std::string noProxy_;
};

// --- Answers

// Reads one HTTP/1.x answer as its bytes arrive, in pieces of any size: 1xx answers are
// skipped, the body is framed by chunked transfer coding, Content-Length or the end of the
// connection (none for 204 and 304), and chunked bodies lose their extensions; their trailers
// are kept apart.
class HttpAnswerReader {
 public:
  static constexpr std::size_t kMaxHeadBytes = 300 * 1024;  // an answer's head, and its trailers

  // Takes bytes from the front of `in` and appends the body's (decoded) bytes to `body`; it
  // stops right after a final answer's head, so a caller sees the head before any of its body.
  // Answers how many bytes of `in` it took (none once done or failed).
  std::size_t Take(std::string_view in, std::string& body);
  // The peer closed the connection: "" when that ends the answer well, otherwise why it is
  // not whole (and the reader has failed).
  std::string Close();

  bool HasHead() const { return hasHead_; }
  bool IsDone() const { return state_ == State::Done; }
  bool Failed() const { return state_ == State::Failed; }
  const std::string& Error() const { return error_; }  // why it failed
  long Status() const { return status_; }
  const std::vector<PlainHttpHeader>& Headers() const { return headers_; }
  std::int64_t AnnouncedLength() const { return announced_; }  // Content-Length; -1 if none
  const std::vector<PlainHttpHeader>& Trailers() const { return trailers_; }

 private:
  enum class State { Head, Length, ToClose, ChunkSize, ChunkExtension, ChunkData, ChunkEnd, ChunkEndLf, Trailers, Done, Failed };
  bool Fail(std::string error);
  bool EndHead();  // false when the head is malformed
  // Up to what is left of a length or a chunk; `then` once it is all in. Answers the bytes taken.
  std::size_t TakeCounted(std::string_view in, std::string& body, State then);
  // Fails once the head or trailers being read (`part`) are past kMaxHeadBytes.
  bool Oversized(const char* part);
  // One more byte of a head or of the trailers; true once the block's empty line ended it.
  bool TakeLine(char c, std::string& block, std::size_t& lineStart);

  State state_ = State::Head;
  std::string error_;
  std::string head_;
  std::size_t lineStart_ = 0;
  bool anyByte_ = false;
  bool hasHead_ = false;
  long status_ = 0;
  std::vector<PlainHttpHeader> headers_;
  std::int64_t announced_ = -1;
  std::uint64_t left_ = 0;  // of the announced length, or of the chunk
  int sizeDigits_ = 0;
  std::size_t extensionBytes_ = 0;
  std::vector<PlainHttpHeader> trailers_;
};

// --- Exchanges

// One hop of a request: as libcurl takes it on at a hand-over.
struct PlainHttpRequest {
  std::string method;  // "GET" or "POST"
  std::string url;     // wire form
  std::string body;    // sent (with Content-Length) when the method is POST
  std::vector<PlainHttpHeader> headers;  // the caller's, as they go on the wire
};

enum class PlainHttpPhase { Resolving, Connecting, Exchanging };

// Where an exchange's answer goes; called on the exchange's thread.
class PlainHttpChannel {
 public:
  virtual ~PlainHttpChannel() = default;
  // A descriptor that becomes readable when Stopped() or Room() may have changed; -1 for none.
  virtual int WakeFd() const { return -1; }
  virtual void DrainWake() {}
  virtual bool Stopped() { return false; }  // the request is gone: end at once
  virtual std::size_t Room() { return static_cast<std::size_t>(-1); }  // body bytes it takes now
  virtual void EnterPhase(PlainHttpPhase) {}
  // The final answer's status and headers and its announced length (-1 none); false stops.
  virtual bool TakeHead(long status, std::vector<PlainHttpHeader> headers, std::int64_t announced) = 0;
  virtual bool TakeBody(std::string_view block) = 0;  // false stops
  virtual void TakeTrailers(std::vector<PlainHttpHeader> trailers) = 0;
};

struct PlainHttpOutcome {
  std::string error;        // "" when the whole answer arrived
  bool stopped = false;     // the channel ended it (Stopped, or TakeHead/TakeBody said no)
  bool bodyRefused = false; // the answer's announced length is over the body limit
  std::optional<PlainHttpRequest> handOver;  // the chain goes on where this client does not
  long redirectsLeft = 0;   // for the hand-over
};

// The request `request` with its redirects, to its end, on this thread. `start` is when the
// request was sent: the time limit counts from it. A hop to a host `proxies` sends through a
// proxy is handed over.
PlainHttpOutcome RunPlainHttp(PlainHttpRequest request, const WebRequestLimits& limits, long maxRedirects,
                              const ProxyEnvironment& proxies, std::chrono::steady_clock::time_point start,
                              PlainHttpChannel& channel);

// The error of a request whose time limit passed `elapsedMs` after its start, in `phase`, with
// `received` body bytes of `announced` (-1 unknown) in.
std::string PlainHttpTimeoutText(PlainHttpPhase phase, long long elapsedMs, std::uint64_t received,
                                 std::int64_t announced);

}  // namespace engine
