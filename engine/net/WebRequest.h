// engine/net: web requests over libcurl, polled once a frame or blocking, with limits on
// real time, headers, bodies and file:// addresses. It uses base/ and time/ (a routine
// waits on a request).
//
// WebRequest: one GET or POST over http/https (libcurl), or one read of a local file:// URL.
//
// Ownership: requests are shared_ptr-managed. Send() hands the request to one libcurl multi
// handle shared by all requests; the frame loop drives it by calling WebRequest::PollAll()
// once a frame. PollAll never waits on the network (it only moves data that is already there;
// DNS runs in libcurl's resolver thread); its one slow part is reading file:// requests whole. Nothing happens
// between polls and there are no callbacks: callers look at IsDone() or co_await WaitFor().
//
// When calls are valid: everything on the main thread. Settings (headers, time limit) before
// Send()/SendBlocking(); each request is sent once. Results are final once IsDone().
//
// Clock: the time limit counts real (wall) time from Send(); it is checked when PollAll runs,
// so a request times out at the first poll after its limit. Without a limit a request may
// wait for an answer forever (only connecting gives up, after libcurl's 300 s).
//
// Outcomes: Error() is set only when there is no usable answer (refused, time-out, DNS,
// TLS, missing file, abort). Any HTTP status is an answer: a 404 with a body has an empty
// Error(), ResponseCode() 404 and the body in Text().
//
// Headers: exactly what the caller set, plus Host (and Content-Length for a POST). libcurl's
// own defaults (Accept: */*, Expect: 100-continue, the form Content-Type of a POST) are not
// sent unless set here. Names are sent as given, odd ones ("Content%20Type") included.
//
// Schemes: http and https (certificates checked), redirects followed to http/https only.
// file:// URLs (optionally file://localhost/...) are percent-decoded and read whole on the
// first PollAll after Send, never within Send, like a read from a packed archive would be;
// they have no HTTP answer (ResponseCode 0). "file://" followed by a relative path reads it
// relative to the working folder.
//
// On destroy: dropping the last reference to a running request aborts it and frees its
// transfer. A static reset (engine/base/Statics.h) aborts every running request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/time/Wait.h"

namespace engine {

class WebRequest {
 public:
  using Header = std::pair<std::string, std::string>;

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
  void SetTimeoutSeconds(double seconds);  // whole request, real time; 0 or less = no limit (default)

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

  // --- Results
  bool IsDone() const { return state_ == State::Done; }
  float Progress() const;            // received / announced length, 0..1; 1 once done
  long ResponseCode() const { return responseCode_; }  // 0 when no HTTP answer
  const std::string& Error() const { return error_; }  // empty unless the transport failed
  const std::string& Text() const { return body_; }    // the body's bytes, as received
  std::span<const std::uint8_t> Bytes() const;
  // The final answer's headers in arrival order (earlier redirect answers dropped).
  const std::vector<Header>& ResponseHeaders() const { return responseHeaders_; }
  std::string ResponseHeader(std::string_view name) const;  // first match, any case; "" if none

  const std::string& Url() const { return url_; }
  const std::string& Method() const { return method_; }

 private:
  friend struct WebRequestCurl;  // the libcurl glue in WebRequest.cpp
  enum class State { Unsent, Running, Done };
  struct Transfer;  // the libcurl side of a request

  WebRequest(std::string method, std::string url);
  bool IsFileUrl() const;
  bool BeginSend(const char* caller);
  bool StartTransfer();
  void FinishTransfer(int curlResult);
  void ReadFile();
  void Detach();  // leaves the multi handle / file queue and frees the transfer
  void Complete(std::string error);

  std::string method_;
  std::string url_;
  std::string requestBody_;
  std::vector<Header> requestHeaders_;
  long timeoutMs_ = 0;

  State state_ = State::Unsent;
  bool registered_ = false;  // in the registry's running list
  std::unique_ptr<Transfer> transfer_;
  long responseCode_ = 0;
  std::string error_;
  std::string body_;
  std::vector<Header> responseHeaders_;
};

// A routine's wait until the request is done (checked once a frame); the wait holds the
// request alive, and a routine stopped while waiting drops that reference. Send it first.
Wait WaitFor(std::shared_ptr<WebRequest> request);

}  // namespace engine
