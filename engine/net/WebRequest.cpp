/*
 * Carries out HTTP, HTTPS and file requests, either across frames (Send, then PollAll) or within
 * one call (SendBlocking). Send picks one of three routes: a file read by the polls, the own HTTP
 * client on a worker thread, or a libcurl transfer in a shared multi handle. The routes bring body
 * bytes through TakeBody, which keeps the size limit, and end in Complete, which frees the route's
 * resources and sets the state to Done. The own client can stop part way and hand the next hop to
 * libcurl, so one request may use both in turn. The list of running requests holds plain pointers,
 * which Detach takes out before a request goes away.
 */
#include "engine/base/AsciiText.h"
#include "engine/net/WebRequest.h"

#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/PlainHttp.h"
#include "engine/net/ProtocolText.h"

namespace engine {

using namespace net_text;

namespace {

constexpr const char* kAborted = "Request aborted";
// The largest size_t, so a budget that no read can use up; the blocking paths run with it, since
// no later poll would come to resume them.
constexpr std::size_t kUnbudgeted = static_cast<std::size_t>(-1);
constexpr const char* kWebProtocols = "http,https";
// Shared by both transports: the own client gets it as its allowance, and what is left of it goes
// along when a hop is handed to libcurl.
constexpr long kMaxRedirects = 32;

// The log line comes first because the assert may end the process. Where asserts are compiled out,
// this returns and the caller gives up its call, leaving the request as it was.
void Misuse(const std::string& what) {
  Debug::LogAssertion("WebRequest: " + what);
  assert(false && "WebRequest misuse (see the log line above)");
}

// libcurl, for calls made only once a transfer exists (which opened it).
const CurlLibrary& Lib() { return *CurlLibrary::Get(); }

}  // namespace

// One libcurl transfer. It has no destructor of its own: Detach takes the handle out of the multi
// handle, cleans it up and frees the header list, so a Transfer must not be dropped any other way.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string url;   // what libcurl reads while it runs
  // libcurl does not copy the data given as CURLOPT_POSTFIELDS, so these bytes must stay unchanged
  // and in place until the handle is cleaned up.
  std::string body;
  bool inMulti = false;
  bool paused = false;            // its body waits for the next poll
  std::size_t pollBudget = kUnbudgeted;  // body bytes it may still take in this poll
  // libcurl writes here through CURLOPT_ERRORBUFFER; a first byte of zero means it left no text,
  // and FinishTransfer then uses the general text of the result code.
  char errorText[CURL_ERROR_SIZE] = {};
};

struct WebRequest::FileRead {
  std::FILE* file = nullptr;
  std::string path;
  // Stays 0 for anything but a regular file, which Progress then reports as 0 until the request is
  // done.
  std::uint64_t total = 0;
  ~FileRead() {
    if (file) std::fclose(file);
  }
};

namespace {
WebRequest::Limits& Defaults() {
  static WebRequest::Limits limits = WebRequest::kShippedLimits;
  return limits;
}

bool& LibcurlForHttp() {
  static bool use = false;
  return use;
}

// The hand-over between a request's worker thread, which runs the exchange, and the main
// thread, which alone touches the request: the head, body blocks (at most about a poll's
// share ahead), trailers and the outcome, under one mutex. It outlives neither: the request
// joins its worker when it lets go.
struct PlainShared final : PlainHttpChannel {
  std::mutex mutex;
  // Made by StartPlain before the worker starts, so both threads can use the descriptor without
  // the mutex.
  int wake = -1;  // an eventfd: the main thread took body, or wants the worker to stop
  bool stop = false;
  PlainHttpPhase phase = PlainHttpPhase::Resolving;
  // Set together with status, headers and announced under one lock, so PollPlain sees the whole
  // head or none of it.
  bool hasHead = false;
  long status = 0;
  std::vector<PlainHttpHeader> headers;
  std::int64_t announced = -1;
  std::deque<std::string> blocks;
  // The sum of the sizes in blocks. TakeBody adds to it and PollPlain subtracts from it, while
  // arrived only grows and serves the timeout text.
  std::size_t buffered = 0;
  std::uint64_t arrived = 0;
  std::vector<PlainHttpHeader> trailers;
  bool finished = false;
  PlainHttpOutcome outcome;

  ~PlainShared() override {
    if (wake >= 0) ::close(wake);
  }
  // An eventfd adds up its writes, so several wakes before the worker looks merge into one, and
  // one read in DrainWake sets the count back to zero. As the descriptor is non-blocking, a read
  // with nothing pending returns at once.
  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake, &one, sizeof one);
  }

  int WakeFd() const override { return wake; }
  void DrainWake() override {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(wake, &count, sizeof count);
  }
  bool Stopped() override {
    std::lock_guard lock(mutex);
    return stop;
  }
  // TakeBody stores a block without checking it against the room, so buffered may pass kPollBytes;
  // the comparison keeps the unsigned subtraction from wrapping to a huge number.
  std::size_t Room() override {
    std::lock_guard lock(mutex);
    return buffered < WebRequest::kPollBytes ? WebRequest::kPollBytes - buffered : 0;
  }
  void EnterPhase(PlainHttpPhase now) override {
    std::lock_guard lock(mutex);
    phase = now;
  }
  bool TakeHead(long code, std::vector<PlainHttpHeader> head, std::int64_t length) override {
    std::lock_guard lock(mutex);
    hasHead = true;
    status = code;
    headers = std::move(head);
    announced = length;
    return !stop;
  }
  // The block is copied, as the view belongs to the caller. It is stored even when stop is already
  // set; the false result is what tells the exchange to end.
  bool TakeBody(std::string_view block) override {
    std::lock_guard lock(mutex);
    blocks.emplace_back(block);
    buffered += block.size();
    arrived += block.size();
    return !stop;
  }
  void TakeTrailers(std::vector<PlainHttpHeader> lines) override {
    std::lock_guard lock(mutex);
    trailers = std::move(lines);
  }
};
}  // namespace

// Owns the worker thread. Destroying it is how a request lets go of the own client, whether the
// exchange has finished or is still under way.
struct WebRequest::PlainTransfer {
  std::shared_ptr<PlainShared> shared;
  std::thread worker;
  std::int64_t announced = -1;  // the main thread's copy, once it took the head
  bool headTaken = false;

  ~PlainTransfer() {
    // Not joinable when starting the thread failed; there is then no one to stop.
    if (!worker.joinable()) return;
    {
      // The lock must end before the join: the worker takes the same mutex for its last step,
      // storing the outcome, and would otherwise never finish.
      std::lock_guard lock(shared->mutex);
      shared->stop = true;
    }
    shared->Wake();
    worker.join();  // prompt: the worker waits on nothing but its poll, which the wake ends
  }
};

// The own client's glue that touches the request: the main thread's side of a blocking
// exchange, which runs within SendBlocking.
struct WebRequestPlain final : PlainHttpChannel {
  WebRequest& request;
  explicit WebRequestPlain(WebRequest& r) : request(r) {}

  // The exchange, with nothing thrown out of it (a worker thread has no one to catch it).
  static PlainHttpOutcome Run(PlainHttpRequest hop, const WebRequestLimits& limits, const ProxyEnvironment& proxies,
                              std::chrono::steady_clock::time_point start, PlainHttpChannel& channel) {
    try {
      return RunPlainHttp(std::move(hop), limits, kMaxRedirects, proxies, start, channel);
    } catch (const std::exception& e) {
      PlainHttpOutcome failed;
      failed.error = std::string("cannot take the answer: ") + e.what();
      return failed;
    }
  }
  // Copies everything the exchange needs, so a worker thread never reads the request itself. Only
  // a POST carries a body.
  static PlainHttpRequest FirstHop(const WebRequest& r) {
    return {r.method_, WebRequest::WireUrl(r.url_), r.method_ == "POST" ? r.requestBody_ : std::string(), r.requestHeaders_};
  }
  bool TakeHead(long status, std::vector<PlainHttpHeader> headers, std::int64_t announced) override {
    return request.TakeAnswerHead(status, std::move(headers), announced);
  }
  bool TakeBody(std::string_view block) override { return request.TakeBody(block.data(), block.size()); }
  void TakeTrailers(std::vector<PlainHttpHeader> trailers) override { request.TakeTrailers(std::move(trailers)); }
};

// Process-wide libcurl state and the callbacks that write into a request.
struct WebRequestCurl {
  CURLM* multi = nullptr;
  std::vector<WebRequest*> running;  // sent, not done: in the multi handle or waiting for a file read

  // libcurl is opened by the first transfer (CurlLibrary.h), not here: PollAll runs every frame.
  ~WebRequestCurl() {
    // Running requests are ended first, since their handles must leave the multi handle and be
    // cleaned up before libcurl's global state goes.
    Reset();
    if (CurlLibrary::IsOpen()) Lib().global_cleanup();
  }

  static WebRequestCurl& Get() {
    static WebRequestCurl state;
    return state;
  }

  CURLM* Multi() {
    if (!multi) multi = Lib().multi_init();
    return multi;
  }

  void Reset() {
    // Abort takes each request out of running by way of Detach, so the loop walks a copy; walking
    // the list itself would skip entries or run off its end.
    std::vector<WebRequest*> all = running;
    for (WebRequest* r : all) r->Abort();
    if (multi) Lib().multi_cleanup(multi);
    multi = nullptr;
  }

  // libcurl's write callback, called with a piece of the body. Returning anything other than n
  // makes libcurl fail the transfer, and the reason then stands in failure_, which FinishTransfer
  // prefers to libcurl's own text.
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<WebRequest*>(user);
    WebRequest::Transfer& t = *self->transfer_;
    const std::size_t n = size * count;
    if (!self->failure_.empty()) return 0;
    // Over this poll's share (once the poll took something): libcurl keeps the block and
    // hands it over again once unpaused.
    if (t.pollBudget != kUnbudgeted && n > t.pollBudget && t.pollBudget < WebRequest::kPollBytes) {
      t.paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    // Nothing received yet means the body is about to start, the first moment to check the
    // announced length; -1 stands for a length that is not known.
    if (self->received_ == 0) {
      curl_off_t announced = -1;
      if (Lib().easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) announced = -1;
      if (!self->BeginBody(announced)) return 0;
    }
    if (!self->TakeBody(data, n)) return 0;
    // Taking the smaller of the two stops at 0, where a first block above the budget would make
    // the unsigned value wrap.
    if (t.pollBudget != kUnbudgeted) t.pollBudget -= std::min(t.pollBudget, n);
    return n;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<WebRequest*>(user);
    std::string_view line(data, size * count);
    // Each answer (a redirect, a 100 Continue, the final one) opens with its status line;
    // only the last answer's headers are kept.
    if (line.starts_with("HTTP/")) {
      self->responseHeaders_.clear();
      return size * count;
    }
    // The blank line that ends a header block has no colon and is passed over. From "Content-Type:
    // text/html\r\n" the name "Content-Type" and the value "text/html" are kept.
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return size * count;
    self->responseHeaders_.emplace_back(std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
    return size * count;
  }
};

// Running requests end as aborted before the settings return to their shipped values, so nothing
// from before the reset goes on into what follows.
GL_STATIC_RESET([] {
  WebRequestCurl::Get().Reset();
  Defaults() = WebRequest::kShippedLimits;
  LibcurlForHttp() = false;
});

WebRequest::WebRequest(std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)), limits_(Defaults()) {}

WebRequest::~WebRequest() { Detach(); }

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  std::shared_ptr<WebRequest> request(new WebRequest("POST", std::move(url)));
  request->requestBody_ = std::move(body);
  // With an empty type no header is stored, and StartTransfer then keeps libcurl from adding a
  // type of its own.
  if (!contentType.empty()) request->SetRequestHeader("Content-Type", std::move(contentType));
  return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (state_ != State::Unsent) return Misuse("SetRequestHeader after the request was sent: " + url_);
  auto breaks = [](std::string_view s) {
    // The length 3 is given because the set contains a NUL, at which a plain C string would end.
    // Any of these characters could end the header line early and turn the rest of the value into
    // another line.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  if (name.empty() || name.find(':') != std::string::npos || breaks(name) || breaks(value)) {
    Debug::LogError("WebRequest: header refused (empty name, ':' in the name or a line break): " + url_);
    return;
  }
  // A repeated name replaces the earlier header in its place, whatever the case of its letters, so
  // each name is held once and has the spelling given last.
  for (Header& h : requestHeaders_) {
    if (EqualsAsciiNoCase(h.first, name)) {
      h = {std::move(name), std::move(value)};
      return;
    }
  }
  requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetTimeoutSeconds(double seconds) {
  if (state_ != State::Unsent) return Misuse("SetTimeoutSeconds after the request was sent: " + url_);
  // Zero means no time limit; negative values and NaN both fail the comparison and end up there.
  limits_.timeoutSeconds = seconds > 0 ? seconds : 0;
}

void WebRequest::SetMaxBodyBytes(std::uint64_t bytes) {
  if (state_ != State::Unsent) return Misuse("SetMaxBodyBytes after the request was sent: " + url_);
  limits_.maxBodyBytes = bytes;
}

void WebRequest::SetLowSpeedLimit(long bytesPerSecond, long seconds) {
  if (state_ != State::Unsent) return Misuse("SetLowSpeedLimit after the request was sent: " + url_);
  limits_.lowSpeedBytesPerSecond = std::max(0L, bytesPerSecond);
  limits_.lowSpeedSeconds = std::max(0L, seconds);
}

void WebRequest::SetBodySink(BodySink sink) {
  if (state_ != State::Unsent) return Misuse("SetBodySink after the request was sent: " + url_);
  sink_ = std::move(sink);
}

void WebRequest::SetDefaultLimits(const Limits& limits) { Defaults() = limits; }

const WebRequest::Limits& WebRequest::DefaultLimits() { return Defaults(); }

void WebRequest::UseLibcurlForHttp(bool use) { LibcurlForHttp() = use; }

bool WebRequest::BeginBody(std::int64_t announced) {
  // An announced length past the limit fails before any of the body is held.
  if (announced > 0 && static_cast<std::uint64_t>(announced) > limits_.maxBodyBytes) {
    failure_ = TooLarge(limits_.maxBodyBytes);
    return false;
  }
  // Held in one piece from the start: growing it by doubling would copy it all in one poll.
  if (announced > 0 && !sink_) {
    try {
      body_.reserve(static_cast<std::size_t>(announced));
    } catch (const std::exception&) {
      failure_ = "cannot hold an answer of " + std::to_string(announced) + " bytes";
      return false;
    }
  }
  return true;
}

bool WebRequest::TakeAnswerHead(long status, std::vector<Header> headers, std::int64_t announced) {
  responseCode_ = status;
  responseHeaders_ = std::move(headers);
  return BeginBody(announced);
}

void WebRequest::TakeTrailers(std::vector<Header> trailers) {
  for (Header& t : trailers) responseHeaders_.push_back(std::move(t));
}

bool WebRequest::TakeBody(const char* data, std::size_t size) {
  // Written as a subtraction so that adding a large size cannot overflow, with min guarding
  // against a negative remainder. With a limit of 100 and 90 received, 10 more bytes pass and 11
  // are refused.
  if (size > limits_.maxBodyBytes - std::min(received_, limits_.maxBodyBytes)) {
    failure_ = TooLarge(limits_.maxBodyBytes);
    return false;
  }
  received_ += size;
  // Called from libcurl's C code: nothing may be thrown through it.
  try {
    if (!sink_) {
      body_.append(data, size);
      return true;
    }
    // received_ has already been raised, so after a refusal it includes the block that the sink
    // turned down.
    if (!sink_(std::string_view(data, size))) {
      failure_ = kStoppedByReceiver;
      return false;
    }
  } catch (const std::exception& e) {
    failure_ = std::string("cannot take the answer: ") + e.what();
    return false;
  }
  return true;
}

bool WebRequest::IsFileUrl() const { return StartsWithAsciiNoCase(url_, "file://"); }

bool WebRequest::UsesPlainHttp(const ProxyEnvironment& proxies) const {
  if (LibcurlForHttp() || !StartsWithAsciiNoCase(url_, "http://")) return false;
  // A body in chunks is libcurl's to send.
  for (const Header& h : requestHeaders_)
    if (EqualsAsciiNoCase(h.first, "Transfer-Encoding")) return false;
  // An address the own client cannot parse, or a host that a proxy applies to, also goes to
  // libcurl.
  const std::optional<PlainHttpAddress> address = ParsePlainHttpAddress(WireUrl(url_));
  return address && !proxies.AppliesTo(address->host);
}

bool WebRequest::BeginSend(const char* caller) {
  if (state_ != State::Unsent) {
    Misuse(std::string(caller) + " on a request that was already sent: " + url_);
    return false;
  }
  // Set before any work starts, so a request can be sent only once, even when that start fails.
  state_ = State::Running;
  sentAt_ = std::chrono::steady_clock::now();
  return true;
}

void WebRequest::Send() {
  if (!BeginSend("Send")) return;
  auto& curl = WebRequestCurl::Get();
  // Entered before a transport is chosen, so that a start that fails goes through Complete and
  // Detach, which takes it out again.
  curl.running.push_back(this);
  registered_ = true;
  if (IsFileUrl()) return;  // read by the next PollAll
  // Read once: the worker and the choice of transport see the same variables.
  const ProxyEnvironment proxies = ProxyEnvironment::Read();
  if (UsesPlainHttp(proxies)) return StartPlain(proxies);
  if (!StartTransfer()) return;
  AddToMulti();
}

void WebRequest::AddToMulti() {
  transfer_->pollBudget = kPollBytes;
  CURLMcode added = Lib().multi_add_handle(WebRequestCurl::Get().Multi(), transfer_->easy);
  // inMulti is still false here, so Detach cleans up the handle without trying to remove it from
  // the multi handle.
  if (added != CURLM_OK) return Complete(Lib().multi_strerror(added));
  transfer_->inMulti = true;
}

void WebRequest::SendBlocking() {
  if (!BeginSend("SendBlocking")) return;
  // The call is made for its effect: it constructs the process-wide state, whose destructor closes
  // libcurl at exit. A blocking request does not enter the running list.
  WebRequestCurl::Get();
  if (IsFileUrl()) {
    while (state_ != State::Done) ReadFile(kUnbudgeted);
    return;
  }
  if (const ProxyEnvironment proxies = ProxyEnvironment::Read(); UsesPlainHttp(proxies)) {
    WebRequestPlain channel(*this);
    return FinishPlain(WebRequestPlain::Run(WebRequestPlain::FirstHop(*this), limits_, proxies, sentAt_, channel),
                       true);
  }
  if (!StartTransfer()) return;
  // The transfer keeps its default unlimited budget, so OnBody does not pause it; easy_perform
  // would wait on a paused transfer with no poll to resume it.
  FinishTransfer(Lib().easy_perform(transfer_->easy));
}

void WebRequest::StartPlain(const ProxyEnvironment& proxies) {
  auto shared = std::make_shared<PlainShared>();
  shared->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (shared->wake < 0) return Complete(std::string("Cannot start a transfer: ") + std::strerror(errno));
  plain_ = std::make_unique<PlainTransfer>();
  plain_->shared = shared;
  try {
    // The captures are copies, apart from the shared state that both sides own. The start time is
    // that of Send, so time spent before the thread runs counts toward the limit.
    plain_->worker = std::thread([shared, hop = WebRequestPlain::FirstHop(*this), limits = limits_, start = sentAt_,
                                  proxies]() mutable {
      PlainHttpOutcome outcome = WebRequestPlain::Run(std::move(hop), limits, proxies, start, *shared);
      std::lock_guard lock(shared->mutex);
      shared->outcome = std::move(outcome);
      shared->finished = true;
    });
  } catch (const std::exception& e) {
    Complete(std::string("Cannot start a transfer: ") + e.what());
  }
}

// Runs on the main thread in two parts: what has come is moved out under the mutex, then given to
// the request with the mutex released. A slow sink thus does not hold up the worker, and Complete
// can join it without a deadlock.
void WebRequest::PollPlain() {
  PlainTransfer& t = *plain_;
  PlainShared& s = *t.shared;
  std::vector<std::string> taken;
  std::vector<PlainHttpHeader> head, trailers;
  std::optional<PlainHttpOutcome> outcome;
  bool newHead = false, wasFull = false;
  long status = 0;
  PlainHttpPhase phase = PlainHttpPhase::Resolving;
  std::uint64_t arrived = 0;
  {
    std::lock_guard lock(s.mutex);
    // The head is moved out once; headTaken keeps later polls from replacing the request's headers
    // with the emptied list.
    if (s.hasHead && !t.headTaken) {
      newHead = t.headTaken = true;
      status = s.status;
      head = std::move(s.headers);
      t.announced = s.announced;
    }
    wasFull = s.buffered >= kPollBytes;
    std::size_t budget = kPollBytes;
    while (budget > 0 && !s.blocks.empty()) {
      std::string& front = s.blocks.front();
      // A block larger than what is left of the budget is split: with 10 bytes left and a front
      // block of 25, 10 go out now and 15 stay for the next poll.
      const std::size_t n = std::min(budget, front.size());
      if (n == front.size()) {
        taken.push_back(std::move(front));
        s.blocks.pop_front();
      } else {
        taken.push_back(front.substr(0, n));
        front.erase(0, n);
      }
      s.buffered -= n;
      budget -= n;
    }
    // Trailers and outcome wait until the last block has been taken. If finished were honored
    // sooner, the request would end and lose the body still in the queue.
    if (s.blocks.empty()) {
      trailers = std::move(s.trailers);
      if (s.finished) outcome = std::move(s.outcome);
    }
    phase = s.phase;
    arrived = s.arrived;
  }
  // The worker is without room only when the buffer was full, so only then does taking blocks need
  // to wake it.
  if (wasFull && !taken.empty()) s.Wake();
  // Complete destroys plain_, and with it what t and s refer to, so every path that calls it
  // returns at once.
  if (newHead && !TakeAnswerHead(status, std::move(head), t.announced)) return Complete(failure_);
  for (const std::string& block : taken)
    if (!TakeBody(block.data(), block.size())) return Complete(failure_);
  TakeTrailers(std::move(trailers));
  if (outcome) return FinishPlain(std::move(*outcome), false);
  // Checked after the outcome, so an answer that is complete by this poll counts even if the limit
  // has just passed.
  if (limits_.timeoutSeconds > 0) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - sentAt_;
    if (elapsed.count() >= limits_.timeoutSeconds) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
      Complete(PlainHttpTimeoutText(phase, ms, arrived, t.announced));
    }
  }
}

void WebRequest::FinishPlain(PlainHttpOutcome outcome, bool blocking) {
  // Joins the worker before the request goes on. The outcome was passed by value and does not
  // depend on the state freed here.
  plain_.reset();
  if (outcome.handOver) {
    // The chain goes on where the own client does not: libcurl takes it from this hop.
    if (!StartTransfer(&*outcome.handOver, outcome.redirectsLeft)) return;
    if (blocking) return FinishTransfer(Lib().easy_perform(transfer_->easy));
    return AddToMulti();
  }
  // failure_ is set so that Complete also drops the body held so far; an error without it leaves a
  // partial body in place.
  if (outcome.bodyRefused) failure_ = outcome.error;
  Complete(!failure_.empty() ? failure_ : outcome.error);
}

// Builds the libcurl handle, from the request itself or from the hop where the own client stopped.
// On false it has already called Complete, so a caller only has to return. A negative maxRedirects
// means the full allowance, while 0 allows none.
bool WebRequest::StartTransfer(const PlainHttpRequest* hop, long maxRedirects) {
  // A transfer exists only with libcurl open: everything that handles one may call it.
  std::string unavailable;
  const CurlLibrary* lib = CurlLibrary::Get(&unavailable);
  if (!lib) {
    Complete("Cannot start a transfer: " + unavailable);
    return false;
  }
  transfer_ = std::make_unique<Transfer>();
  Transfer& t = *transfer_;
  t.easy = lib->easy_init();
  if (!t.easy) {
    Complete("Cannot start a transfer");
    return false;
  }
  // libcurl adds headers of its own unless each one is named with an empty value.
  const std::string& method = hop ? hop->method : method_;
  const std::vector<Header>& headers = hop ? hop->headers : requestHeaders_;
  t.url = hop ? hop->url : WireUrl(url_);
  if (method == "POST") t.body = hop ? hop->body : requestBody_;
  bool hasAccept = false, hasExpect = false, hasContentType = false;
  for (const Header& h : headers) {
    hasAccept |= EqualsAsciiNoCase(h.first, "Accept");
    hasExpect |= EqualsAsciiNoCase(h.first, "Expect");
    hasContentType |= EqualsAsciiNoCase(h.first, "Content-Type");
    // "Name;" is libcurl's way to send a header with an empty value ("Name:" would remove it).
    std::string line = h.second.empty() ? h.first + ";" : h.first + ": " + h.second;
    t.headers = Lib().slist_append(t.headers, line.c_str());
  }
  // A name with nothing after the colon removes the header libcurl would add. Without "Expect:" a
  // larger POST could wait for a 100 Continue before its body is sent.
  if (!hasAccept) t.headers = Lib().slist_append(t.headers, "Accept:");
  if (!hasExpect) t.headers = Lib().slist_append(t.headers, "Expect:");
  if (!hasContentType && method == "POST") t.headers = Lib().slist_append(t.headers, "Content-Type:");

  CURL* e = t.easy;
  // What is left of the time limit (all of it, unless the own client took the first hops).
  const double leftMs =
      limits_.timeoutSeconds * 1000.0 -
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sentAt_).count();
  // libcurl reads 0 as no limit, so time already used up becomes 1 ms instead. With a limit of 2 s
  // and 750 ms spent, leftMs is 1250 and so is the result.
  const long timeoutMs = limits_.timeoutSeconds > 0 ? std::max(1L, static_cast<long>(leftMs + 0.5)) : 0;
  // Both numbers must be positive for the check to apply; with either at 0, both options are set
  // to 0, which turns it off.
  const bool lowSpeed = limits_.lowSpeedBytesPerSecond > 0 && limits_.lowSpeedSeconds > 0;
  bool ok = Lib().easy_setopt(e, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_PROTOCOLS_STR, kWebProtocols) == CURLE_OK;
  // Redirects have a list of their own, so an answer from the web cannot lead the transfer on to
  // another scheme such as file.
  ok &= Lib().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_MAXREDIRS, maxRedirects < 0 ? kMaxRedirects : maxRedirects) == CURLE_OK;
  // Keeps libcurl from using signals for its timeouts, which are process-wide and do not go well
  // with several threads.
  ok &= Lib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_HTTPHEADER, t.headers) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestCurl::OnBody) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_WRITEDATA, this) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequestCurl::OnHeader) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_HEADERDATA, this) == CURLE_OK;
  // PollAll gets from a finished handle back to its request through this pointer.
  ok &= Lib().easy_setopt(e, CURLOPT_PRIVATE, this) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, lowSpeed ? limits_.lowSpeedBytesPerSecond : 0L) == CURLE_OK;
  ok &= Lib().easy_setopt(e, CURLOPT_LOW_SPEED_TIME, lowSpeed ? limits_.lowSpeedSeconds : 0L) == CURLE_OK;
  if (method == "POST") {
    ok &= Lib().easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
    // The size is given because a body may contain NUL bytes, where libcurl would otherwise end
    // it.
    ok &= Lib().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size())) == CURLE_OK;
    ok &= Lib().easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data()) == CURLE_OK;
  }
  if (!ok) {
    Debug::LogError("WebRequest: libcurl refused the request's settings: " + url_);
    Complete("Cannot set up the transfer");
    return false;
  }
  return true;
}

void WebRequest::FinishTransfer(int curlResult) {
  auto result = static_cast<CURLcode>(curlResult);
  Lib().easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &responseCode_);
  std::string error;
  if (!failure_.empty()) error = failure_;
  else if (result != CURLE_OK) error = transfer_->errorText[0] ? transfer_->errorText : Lib().easy_strerror(result);
  Complete(std::move(error));
}

// Opens the file on the first call and reads up to budget bytes on each one. A call that spends
// its budget without meeting the end leaves the request running, and the next goes on from the
// same position.
void WebRequest::ReadFile(std::size_t budget) {
  if (!file_) {
    if (method_ != "GET") return Complete("Only GET can read a file URL");
    std::string_view rest = std::string_view(url_).substr(std::strlen("file://"));
    // Only the host name is removed and the slash stays: "localhost/tmp/a" becomes "/tmp/a".
    if (StartsWithAsciiNoCase(rest, "localhost/")) rest.remove_prefix(std::strlen("localhost"));
    std::string path = PercentDecode(rest);
    // A decoded NUL would cut the path short and name another file.
    if (path.empty() || path.find('\0') != std::string::npos) return Complete("Bad file URL: " + url_);
    auto read = std::make_unique<FileRead>();
    read->file = std::fopen(path.c_str(), "rb");
    if (!read->file) return Complete("Cannot open file " + path + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(::fileno(read->file), &st) == 0 && S_ISREG(st.st_mode)) read->total = static_cast<std::uint64_t>(st.st_size);
    // Refuses a file that is too large before reading any of it. TakeBody still counts the bytes,
    // for files that grow or have no size to report.
    if (read->total > limits_.maxBodyBytes) return Complete(TooLarge(limits_.maxBodyBytes));
    if (!sink_) body_.reserve(static_cast<std::size_t>(read->total));
    read->path = std::move(path);
    file_ = std::move(read);
  }
  char block[65536];
  std::size_t taken = 0;
  while (taken < budget) {
    const std::size_t n = std::fread(block, 1, std::min(sizeof block, budget - taken), file_->file);
    if (n > 0 && !TakeBody(block, n)) return Complete(failure_);
    taken += n;
    if (n == 0) break;
  }
  if (std::ferror(file_->file)) {
    // Saved at once, because building the message may change errno.
    const int readErrno = errno;
    const std::string path = file_->path;
    return Complete("Cannot read file " + path + ": " + std::strerror(readErrno));
  }
  // The end shows only when a read runs into it. A file exactly as long as the budget therefore
  // completes on the next call, with a read of 0 bytes, and an empty file completes on its first.
  if (std::feof(file_->file)) Complete({});
}

// Lets go of whatever route is in use and may be called repeatedly, since each part is checked or
// reset. Both Complete and the destructor rely on it.
void WebRequest::Detach() {
  file_.reset();
  plain_.reset();
  if (registered_) {
    auto& running = WebRequestCurl::Get().running;
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    registered_ = false;
  }
  if (transfer_) {
    // The order matters to libcurl: a handle leaves the multi handle before its cleanup, and the
    // header list is freed only once the handle that refers to it is gone.
    if (transfer_->inMulti) Lib().multi_remove_handle(WebRequestCurl::Get().multi, transfer_->easy);
    if (transfer_->easy) Lib().easy_cleanup(transfer_->easy);
    Lib().slist_free_all(transfer_->headers);
    transfer_.reset();
  }
}

void WebRequest::Complete(std::string error) {
  Detach();
  // A refused body is dropped whole: a caller sees no part of an answer it did not take.
  if (!failure_.empty()) std::string().swap(body_);
  error_ = std::move(error);
  state_ = State::Done;
}

void WebRequest::Abort() {
  // A finished request keeps its result. One that was not sent yet also becomes Done here and can
  // no longer be sent.
  if (state_ == State::Done) return;
  Complete(kAborted);
}

// Moves every running request forward by at most about one budget each, and finishes those that
// are through. Without regular calls, a request sent with Send does not complete.
void WebRequest::PollAll() {
  auto& curl = WebRequestCurl::Get();
  // Every request in the list was sent before this poll; reading or finishing one cannot
  // send or free others.
  std::vector<WebRequest*> files, plains, paused;
  // Sorted into separate lists first, because finishing a request erases it from running and would
  // upset this loop.
  for (WebRequest* r : curl.running) {
    if (r->plain_) plains.push_back(r);
    else if (!r->transfer_) files.push_back(r);
    else r->transfer_->pollBudget = kPollBytes;
    if (r->transfer_ && r->transfer_->paused) paused.push_back(r);
  }
  for (WebRequest* r : files) r->ReadFile(kPollBytes);
  for (WebRequest* r : plains) r->PollPlain();
  for (WebRequest* r : paused) {
    // Cleared before the call because OnBody can run inside easy_pause and set it again when the
    // block after next no longer fits.
    r->transfer_->paused = false;
    // Unpausing hands over what libcurl kept at once; a refusal then ends the request here.
    CURLcode resumed = Lib().easy_pause(r->transfer_->easy, CURLPAUSE_CONT);
    if (resumed != CURLE_OK) r->FinishTransfer(resumed);
  }

  // Still null until a libcurl transfer has been added. A request handed over by PollPlain above
  // is already in the multi handle and moves on in this same poll.
  if (!curl.multi) return;
  int active = 0;
  CURLMcode rc = Lib().multi_perform(curl.multi, &active);
  if (rc != CURLM_OK) Debug::LogError(std::string("WebRequest: polling failed: ") + Lib().multi_strerror(rc));
  int left = 0;
  while (CURLMsg* msg = Lib().multi_info_read(curl.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* r = nullptr;
    Lib().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
    CURLcode result = msg->data.result;  // msg dies with the handle's removal
    if (r) r->FinishTransfer(result);
  }
}

// Counts requests started with Send only; a blocking one is never in the list.
std::size_t WebRequest::RunningCount() { return WebRequestCurl::Get().running.size(); }

float WebRequest::Progress() const {
  if (state_ == State::Done) return 1.0f;
  curl_off_t total = -1;
  if (file_) total = static_cast<curl_off_t>(file_->total);
  else if (plain_) total = plain_->announced;
  else if (!transfer_ || !transfer_->easy ||
           Lib().easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) != CURLE_OK)
    return 0.0f;
  if (total <= 0) return 0.0f;
  // Clamped because more can arrive than was announced, as with a file that grows during the read.
  // 512 bytes of 2048 give 0.25.
  return std::clamp(static_cast<float>(static_cast<double>(received_) / static_cast<double>(total)), 0.0f, 1.0f);
}

// The span points into body_, so more arriving data can leave an earlier one dangling. With a sink
// the body is not kept and the span is empty.
std::span<const std::uint8_t> WebRequest::Bytes() const {
  return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

std::string WebRequest::ResponseHeader(std::string_view name) const {
  // The first match wins when a header came more than once, and a missing header gives the same
  // empty string as one without a value.
  for (const Header& h : responseHeaders_)
    if (EqualsAsciiNoCase(h.first, name)) return h.second;
  return {};
}

std::string WebRequest::FileUrl(std::string_view absolutePath) { return engine::FileUrl(absolutePath); }

std::string WebRequest::WireUrl(std::string_view url) {
  // The scheme and host stay as they are (a host is no place for %XX); the rest is encoded.
  std::size_t from = 0;
  if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) {
    from = url.find_first_of("/?#", scheme + 3);
    if (from == std::string_view::npos) return std::string(url);
  }
  static const char* hex = "0123456789ABCDEF";
  std::string out(url.substr(0, from));
  out.reserve(url.size());
  for (std::size_t i = from; i < url.size(); ++i) {
    // Unsigned, as a byte above 0x7F could be negative as a char and would give a negative index
    // into hex below.
    const auto u = static_cast<unsigned char>(url[i]);
    // An escape that is already valid is kept, so it is not encoded twice: "%20" stays, while "%2"
    // at the end or "%zz" gets its percent sign written as "%25". A space becomes "%20".
    const bool escapeOk = url[i] == '%' && i + 2 < url.size() && HexDigit(url[i + 1]) >= 0 && HexDigit(url[i + 2]) >= 0;
    const bool plain = u > 0x20 && u < 0x7F && std::string_view("\"<>\\^`{|}").find(url[i]) == std::string_view::npos &&
                       (url[i] != '%' || escapeOk);
    if (plain) {
      out += url[i];
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

Wait WaitFor(std::shared_ptr<WebRequest> request) {
  if (!request) {
    Misuse("WaitFor without a request");
    return WaitFrame();
  }
  // The lambda owns a reference to the request, so it stays alive until the wait is over even if
  // the caller keeps none.
  return WaitUntilOwning([request = std::move(request)] { return request->IsDone(); });
}

}  // namespace engine
