#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/FileUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {

constexpr const char* kAborted = "Request aborted";
constexpr const char* kWebProtocols = "http,https";
constexpr long kMaxRedirects = 32;

void Misuse(const std::string& what) {
  Debug::LogAssertion("WebRequest: " + what);
  assert(false && "WebRequest misuse (see the log line above)");
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && std::string_view(" \t\r\n").find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

}  // namespace

struct WebRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool inMulti = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

// Process-wide libcurl state and the callbacks that write into a request.
struct WebRequestCurl {
  CURLM* multi = nullptr;
  std::vector<WebRequest*> running;  // sent, not done: in the multi handle or waiting for a file read

  WebRequestCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~WebRequestCurl() {
    Reset();
    curl_global_cleanup();
  }

  static WebRequestCurl& Get() {
    static WebRequestCurl state;
    return state;
  }

  CURLM* Multi() {
    if (!multi) multi = curl_multi_init();
    return multi;
  }

  void Reset() {
    std::vector<WebRequest*> all = running;
    for (WebRequest* r : all) r->Abort();
    if (multi) curl_multi_cleanup(multi);
    multi = nullptr;
  }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<WebRequest*>(user);
    self->body_.append(data, size * count);
    return size * count;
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
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return size * count;
    self->responseHeaders_.emplace_back(std::string(line.substr(0, colon)), std::string(Trim(line.substr(colon + 1))));
    return size * count;
  }
};

GL_STATIC_RESET([] { WebRequestCurl::Get().Reset(); });

WebRequest::WebRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

WebRequest::~WebRequest() { Detach(); }

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  std::shared_ptr<WebRequest> request(new WebRequest("POST", std::move(url)));
  request->requestBody_ = std::move(body);
  if (!contentType.empty()) request->SetRequestHeader("Content-Type", std::move(contentType));
  return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (state_ != State::Unsent) return Misuse("SetRequestHeader after the request was sent: " + url_);
  auto breaks = [](std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  if (name.empty() || name.find(':') != std::string::npos || breaks(name) || breaks(value)) {
    Debug::LogError("WebRequest: header refused (empty name, ':' in the name or a line break): " + url_);
    return;
  }
  for (Header& h : requestHeaders_) {
    if (EqualsNoCase(h.first, name)) {
      h = {std::move(name), std::move(value)};
      return;
    }
  }
  requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetTimeoutSeconds(double seconds) {
  if (state_ != State::Unsent) return Misuse("SetTimeoutSeconds after the request was sent: " + url_);
  timeoutMs_ = seconds > 0 ? std::max(1L, static_cast<long>(seconds * 1000.0 + 0.5)) : 0;
}

bool WebRequest::IsFileUrl() const { return StartsWithNoCase(url_, "file://"); }

bool WebRequest::BeginSend(const char* caller) {
  if (state_ != State::Unsent) {
    Misuse(std::string(caller) + " on a request that was already sent: " + url_);
    return false;
  }
  state_ = State::Running;
  return true;
}

void WebRequest::Send() {
  if (!BeginSend("Send")) return;
  auto& curl = WebRequestCurl::Get();
  curl.running.push_back(this);
  registered_ = true;
  if (IsFileUrl()) return;  // read by the next PollAll
  if (!StartTransfer()) return;
  CURLMcode added = curl_multi_add_handle(curl.Multi(), transfer_->easy);
  if (added != CURLM_OK) return Complete(curl_multi_strerror(added));
  transfer_->inMulti = true;
}

void WebRequest::SendBlocking() {
  if (!BeginSend("SendBlocking")) return;
  WebRequestCurl::Get();  // libcurl's global set-up
  if (IsFileUrl()) return ReadFile();
  if (!StartTransfer()) return;
  FinishTransfer(curl_easy_perform(transfer_->easy));
}

bool WebRequest::StartTransfer() {
  transfer_ = std::make_unique<Transfer>();
  Transfer& t = *transfer_;
  t.easy = curl_easy_init();
  if (!t.easy) {
    Complete("Cannot start a transfer");
    return false;
  }
  // libcurl adds headers of its own unless each one is named with an empty value.
  bool hasAccept = false, hasExpect = false, hasContentType = false;
  for (const Header& h : requestHeaders_) {
    hasAccept |= EqualsNoCase(h.first, "Accept");
    hasExpect |= EqualsNoCase(h.first, "Expect");
    hasContentType |= EqualsNoCase(h.first, "Content-Type");
    // "Name;" is libcurl's way to send a header with an empty value ("Name:" would remove it).
    std::string line = h.second.empty() ? h.first + ";" : h.first + ": " + h.second;
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  if (!hasAccept) t.headers = curl_slist_append(t.headers, "Accept:");
  if (!hasExpect) t.headers = curl_slist_append(t.headers, "Expect:");
  if (!hasContentType && method_ == "POST") t.headers = curl_slist_append(t.headers, "Content-Type:");

  CURL* e = t.easy;
  bool ok = curl_easy_setopt(e, CURLOPT_URL, url_.c_str()) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kWebProtocols) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestCurl::OnBody) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_WRITEDATA, this) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequestCurl::OnHeader) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_HEADERDATA, this) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_PRIVATE, this) == CURLE_OK;
  ok &= curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs_) == CURLE_OK;
  if (method_ == "POST") {
    ok &= curl_easy_setopt(e, CURLOPT_POST, 1L) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size())) == CURLE_OK;
    ok &= curl_easy_setopt(e, CURLOPT_POSTFIELDS, requestBody_.data()) == CURLE_OK;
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
  curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &responseCode_);
  std::string error;
  if (result != CURLE_OK) error = transfer_->errorText[0] ? transfer_->errorText : curl_easy_strerror(result);
  Complete(std::move(error));
}

void WebRequest::ReadFile() {
  if (method_ != "GET") return Complete("Only GET can read a file URL");
  std::string_view rest = std::string_view(url_).substr(std::strlen("file://"));
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(std::strlen("localhost"));
  std::string path = PercentDecode(rest);
  // A decoded NUL would cut the path short and name another file.
  if (path.empty() || path.find('\0') != std::string::npos) return Complete("Bad file URL: " + url_);
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Complete("Cannot open file " + path + ": " + std::strerror(errno));
  std::string data;
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) data.append(block, n);
  bool failed = std::ferror(f) != 0;
  int readErrno = errno;
  std::fclose(f);
  if (failed) return Complete("Cannot read file " + path + ": " + std::strerror(readErrno));
  body_ = std::move(data);
  Complete({});
}

void WebRequest::Detach() {
  if (registered_) {
    auto& running = WebRequestCurl::Get().running;
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    registered_ = false;
  }
  if (transfer_) {
    if (transfer_->inMulti) curl_multi_remove_handle(WebRequestCurl::Get().multi, transfer_->easy);
    if (transfer_->easy) curl_easy_cleanup(transfer_->easy);
    curl_slist_free_all(transfer_->headers);
    transfer_.reset();
  }
}

void WebRequest::Complete(std::string error) {
  Detach();
  error_ = std::move(error);
  state_ = State::Done;
}

void WebRequest::Abort() {
  if (state_ == State::Done) return;
  Complete(kAborted);
}

void WebRequest::PollAll() {
  auto& curl = WebRequestCurl::Get();
  // Every file request in the list was sent before this poll; reading cannot send or free others.
  std::vector<WebRequest*> files;
  for (WebRequest* r : curl.running)
    if (!r->transfer_) files.push_back(r);
  for (WebRequest* r : files) r->ReadFile();

  if (!curl.multi) return;
  int active = 0;
  CURLMcode rc = curl_multi_perform(curl.multi, &active);
  if (rc != CURLM_OK) Debug::LogError(std::string("WebRequest: polling failed: ") + curl_multi_strerror(rc));
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(curl.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* r = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
    CURLcode result = msg->data.result;  // msg dies with the handle's removal
    if (r) r->FinishTransfer(result);
  }
}

std::size_t WebRequest::RunningCount() { return WebRequestCurl::Get().running.size(); }

float WebRequest::Progress() const {
  if (state_ == State::Done) return 1.0f;
  if (!transfer_ || !transfer_->easy) return 0.0f;
  curl_off_t total = -1;
  if (curl_easy_getinfo(transfer_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) != CURLE_OK || total <= 0)
    return 0.0f;
  return std::clamp(static_cast<float>(static_cast<double>(body_.size()) / static_cast<double>(total)), 0.0f, 1.0f);
}

std::span<const std::uint8_t> WebRequest::Bytes() const {
  return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

std::string WebRequest::ResponseHeader(std::string_view name) const {
  for (const Header& h : responseHeaders_)
    if (EqualsNoCase(h.first, name)) return h.second;
  return {};
}

std::string WebRequest::FileUrl(std::string_view absolutePath) { return engine::FileUrl(absolutePath); }

Wait WaitFor(std::shared_ptr<WebRequest> request) {
  if (!request) {
    Misuse("WaitFor without a request");
    return WaitFrame();
  }
  return WaitUntilOwning([request = std::move(request)] { return request->IsDone(); });
}

}  // namespace engine
