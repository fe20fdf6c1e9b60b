// engine/net: web requests, polled once a frame or blocking, with limits on real time, speed
// and body size, headers, bodies and file:// addresses. It uses base/ and time/ (a routine
// waits on a request).
//
// WebRequest: one GET or POST over http/https, or one read of a local file:// URL.
//
// Transports: a plain http:// request goes over the engine's own HTTP/1.1 client
// (PlainHttp.h), so the many requests to plain addresses (the start's remote configuration
// among them) never load libcurl and its thirty libraries; https://, and what the own client
// leaves alone (a proxy from the environment that applies to the host, user:password@ in the
// address, a Transfer-Encoding the caller set), go over libcurl (CurlLibrary.h), opened by
// the first transfer that needs it. A redirect from a plain address to https:// hands the
// rest of the chain to libcurl. Every promise below holds for both.
//
// Ownership: requests are shared_ptr-managed. Send() starts the request's transfer: a worker
// thread of its own for the own client (names resolved off it, connect, send and receive
// with poll() and the limits; it touches only a hand-over of head, body blocks and outcome,
// and holds at most about kPollBytes of body ahead of the main thread), or one libcurl multi
// handle shared by all libcurl requests. The frame loop calls WebRequest::PollAll() once a
// frame, which moves what is already there into the requests; it never waits on the network,
// and each running request takes in at most kPollBytes of body a poll, the rest staying with
// the peer until the next poll, so no peer can hold a frame, however fast or much it sends.
// Requests change only in polls and there are no callbacks: callers look at IsDone() or
// co_await WaitFor(). SendBlocking runs the exchange on the calling thread.
//
// When calls are valid: everything on the main thread (body sinks are called there too, from
// PollAll or within SendBlocking). Settings (headers, limits, the body sink) before
// Send()/SendBlocking(); each request is sent once. Results are final once IsDone().
//
// Limits: every request has three, taken from DefaultLimits() when it is made and each
// settable before sending (README, "Network limits", lists the shipped values):
//   - the body limit: body bytes are counted as they arrive (an announced Content-Length
//     counts as soon as the body begins); past it the transfer ends with Error() "answer
//     larger than N bytes" and the body is dropped. A file:// read larger than it fails the
//     same way, before anything is read.
//   - the time limit on real (wall) time from Send(), checked when PollAll runs, so a
//     request times out at the first poll after its limit; 0 means none.
//   - the low-speed limit: fewer than `lowSpeedBytesPerSecond` for `lowSpeedSeconds` whole
//     seconds ends the request (a peer that accepts and never answers, or stalls mid-body).
//
// Outcomes: Error() is set only when there is no usable answer (refused, time-out, too slow,
// too large, DNS, TLS, missing file, abort). Any HTTP status is an answer: a 404 with a body
// has an empty Error(), ResponseCode() 404 and the body in Text().
//
// Headers: exactly what the caller set, plus Host (and Content-Length for a POST); no Accept,
// Expect, Content-Type, User-Agent or Connection of the transport's own. Names are sent as
// given, odd ones ("Content%20Type") included. ResponseHeaders are the final answer's (1xx
// answers skipped), a chunked answer's trailers after them.
//
// Addresses: http and https (certificates checked), host names, IPv4 and bracketed IPv6
// addresses. Redirects are followed to http/https only, at most 32: a 301 or 302 after a POST,
// and a 303, are fetched with a GET without body, 307 and 308 repeat method and body; the
// caller's Authorization, Cookie and Host headers are not carried to another host or port.
// What follows the host goes on the wire as WireUrl() makes it: the bytes a URL cannot carry
// percent-encoded once, everything else as written. Url() stays as the caller gave it.
// file:// URLs (optionally file://localhost/...) are percent-decoded and read on the polls
// after Send (kPollBytes a poll), never within Send, like a read from a packed archive
// would be; they have no HTTP answer (ResponseCode 0). "file://" followed by a relative path
// reads it relative to the working folder.
//
// On destroy: dropping the last reference to a running request aborts it and frees its
// transfer (a worker is told to stop and joined at once; a name lookup it waited on finishes
// on its own thread and frees itself). A static reset (engine/base/Statics.h) aborts every
// running request and puts the shipped default limits and the own client back.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/Wait.h"

namespace engine {

// A request's limits (see the banner); the defaults here are the shipped ones.
struct WebRequestLimits {
  std::uint64_t maxBodyBytes = 16u << 20;  // 16 MiB
  double timeoutSeconds = 60;              // whole request, real time; 0 = none
  long lowSpeedBytesPerSecond = 1;         // 0 = no low-speed limit
  long lowSpeedSeconds = 15;               // whole seconds; 0 = no low-speed limit
};

struct PlainHttpRequest;
struct PlainHttpOutcome;
class ProxyEnvironment;

class WebRequest {
 public:
  using Header = std::pair<std::string, std::string>;
  // Receives the body block by block as it arrives; false stops the request (Error()
  // kStoppedByReceiver).
  using BodySink = std::function<bool(std::string_view block)>;

  using Limits = WebRequestLimits;
  static constexpr Limits kShippedLimits{};
  static constexpr std::size_t kPollBytes = 1u << 20;  // the most body a running request takes in a poll
  static constexpr const char* kStoppedByReceiver = "Request stopped by the receiver of its body";

  // --- Making a request
  static std::shared_ptr<WebRequest> Get(std::string url);
  // contentType empty: no Content-Type header (unless set with SetRequestHeader).
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType = {});

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // --- Settings (before sending)
  // Sent as "name: value"; a name set again (any letter case) is replaced. A name with ':',
  // CR or LF, or a value with CR or LF, is refused with a logged error (it would split the
  // request).
  void SetRequestHeader(std::string name, std::string value);
  void SetTimeoutSeconds(double seconds);  // whole request, real time; 0 or less = no limit
  void SetMaxBodyBytes(std::uint64_t bytes);  // a caller that needs more (or less) than the default
  // Fewer than `bytesPerSecond` for `seconds` ends the request; either 0 turns it off.
  void SetLowSpeedLimit(long bytesPerSecond, long seconds);
  const Limits& limits() const { return limits_; }
  // The body goes to `sink` instead of Text() (which stays empty); the body limit still
  // counts it. Called on the main thread, from PollAll or within SendBlocking.
  void SetBodySink(BodySink sink);

  // What requests made from now on start with (tests shorten them; a static reset puts
  // kShippedLimits back).
  static void SetDefaultLimits(const Limits& limits);
  static const Limits& DefaultLimits();
  // Sends http:// requests made from now on over libcurl too (tests run the same suites over
  // both transports; a static reset puts the engine's own client back).
  static void UseLibcurlForHttp(bool use);

  // --- Running
  void Send();          // starts in the background; results after later PollAll calls
  void SendBlocking();  // runs to the end in this call (blocks the frame), no PollAll needed
  void Abort();         // not done yet: ends now with Error() "Request aborted"
  static void PollAll();               // the frame loop calls this once a frame
  static std::size_t RunningCount();   // sent and not done

  // --- Addresses
  // engine::FileUrl (FileUtil.h): "file://" + the path percent-encoded, so a path with
  // blanks, '#', '%' or '?' reads back as the same file.
  static std::string FileUrl(std::string_view absolutePath);
  // The address as it goes on the wire: after "scheme://host", control bytes, the blank,
  // bytes past ASCII and `"<>\^`{|}` become %XX, and so does a '%' that does not begin
  // a %XX; everything else (reserved characters, existing %XX) stays as written, so an
  // address encoded once comes back unchanged.
  static std::string WireUrl(std::string_view url);

  // --- Results
  bool IsDone() const { return state_ == State::Done; }
  float Progress() const;            // received / announced length, 0..1; 1 once done
  std::uint64_t BytesReceived() const { return received_; }  // body bytes so far (sink included)
  long ResponseCode() const { return responseCode_; }  // 0 when no HTTP answer
  const std::string& Error() const { return error_; }  // empty unless there is no usable answer
  const std::string& Text() const { return body_; }    // the body's bytes, as received
  std::span<const std::uint8_t> Bytes() const;
  // The final answer's headers in arrival order (earlier redirect answers dropped).
  const std::vector<Header>& ResponseHeaders() const { return responseHeaders_; }
  std::string ResponseHeader(std::string_view name) const;  // first match, any case; "" if none

  const std::string& Url() const { return url_; }
  const std::string& Method() const { return method_; }

 private:
  friend struct WebRequestCurl;   // the libcurl glue in WebRequest.cpp
  friend struct WebRequestPlain;  // the glue of the own client (PlainHttp.h) in WebRequest.cpp
  enum class State { Unsent, Running, Done };
  struct Transfer;       // the libcurl side of a request
  struct PlainTransfer;  // the own client's side of a request sent with Send

  WebRequest(std::string method, std::string url);
  bool IsFileUrl() const;
  // An http:// request the own client takes, with the proxy variables as they were read.
  bool UsesPlainHttp(const ProxyEnvironment& proxies) const;
  bool BeginSend(const char* caller);
  // A libcurl transfer of the request, or of the rest of its redirects from `hop` on.
  bool StartTransfer(const PlainHttpRequest* hop = nullptr, long maxRedirects = -1);
  void AddToMulti();
  void FinishTransfer(int curlResult);
  void StartPlain(const ProxyEnvironment& proxies);
  void PollPlain();
  void FinishPlain(PlainHttpOutcome outcome, bool blocking);
  // The body is about to begin, `announced` long (-1 unknown): false when it must not (the
  // reason in failure_).
  bool BeginBody(std::int64_t announced);
  // The own client's final answer head, then its body begins (as BeginBody answers); a
  // chunked answer's trailers go after the headers.
  bool TakeAnswerHead(long status, std::vector<Header> headers, std::int64_t announced);
  void TakeTrailers(std::vector<Header> trailers);
  // Reads up to `budget` bytes of a file:// request, opening it first; completes at its end.
  void ReadFile(std::size_t budget);
  bool TakeBody(const char* data, std::size_t size);  // false: the request must end
  void Detach();  // leaves the multi handle / file queue and frees the transfer
  void Complete(std::string error);

  std::string method_;
  std::string url_;
  std::string requestBody_;
  std::vector<Header> requestHeaders_;
  Limits limits_;
  BodySink sink_;

  State state_ = State::Unsent;
  bool registered_ = false;  // in the registry's running list
  std::unique_ptr<Transfer> transfer_;
  std::unique_ptr<PlainTransfer> plain_;
  std::chrono::steady_clock::time_point sentAt_;
  struct FileRead;  // an open file:// read
  std::unique_ptr<FileRead> file_;
  std::uint64_t received_ = 0;
  std::string failure_;  // why the body was refused (limit, receiver), as the error to report
  long responseCode_ = 0;
  std::string error_;
  std::string body_;
  std::vector<Header> responseHeaders_;
};

// A routine's wait until the request is done (checked once a frame); the wait holds the
// request alive, and a routine stopped while waiting drops that reference. Send it first.
Wait WaitFor(std::shared_ptr<WebRequest> request);

}  // namespace engine
