#include "core/QBNetwork.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/base/AsciiText.h"
#include "engine/device/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/net/WebRequest.h"

namespace QBUtils {

namespace fs = std::filesystem;

GL_STATIC_RESET([] {
  QBNetwork::Instance.reset();
  QBNetwork::printDebug = false;
  QBNetwork::stopDownload = false;
  QBNetwork::postRequestResult.clear();
  QBNetwork::ErrorWebDownload.Clear();
  QBNetwork::getTimeoutMs = 10000;
  QBNetwork::fileTimeoutMs = 300000;
  QBNetwork::postTimeoutMs = 10000;
  QBNetwork::copyBlockBytes = 262144;
  QBNetwork::fileMaxBytes = 2ull << 30;
});

namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";

bool IsWebAddress(const std::string& url) {
  return engine::StartsWithAsciiNoCase(url, "http://") || engine::StartsWithAsciiNoCase(url, "https://");
}

void RequireWebAddress(const std::string& url) {
  if (!IsWebAddress(url)) throw std::invalid_argument("QBNetwork: only http and https addresses are requested: " + url);
}

// The reason a finished request is a web error, or "" when it is an answer to use.
std::string WebErrorOf(const engine::WebRequest& request) {
  if (!request.Error().empty()) return request.Error();
  if (request.ResponseCode() >= 400) return "HTTP status " + std::to_string(request.ResponseCode());
  return {};
}

std::shared_ptr<engine::WebRequest> FormPost(const std::string& url, const std::vector<QBNetwork::UrlParam>& fields) {
  auto request = engine::WebRequest::Post(url, QBNetwork::FormBody(fields), kFormType);
  request->SetTimeoutSeconds(static_cast<double>(QBNetwork::postTimeoutMs) / 1000.0);
  return request;
}

void TakePostAnswer(const std::string& text) {
  if (QBNetwork::printDebug) QBNetwork::qbLogger.Log("Auth result : " + text);
  QBNetwork::postRequestResult = text;
}

// A temporary file beside `target`, removed on destroy unless kept.
class TempFile {
 public:
  explicit TempFile(const fs::path& target) : target_(target) {
    static unsigned counter = 0;
    path_ = target.string() + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) Fail("cannot create a file beside");
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  void Write(const char* p, size_t n) {
    while (n > 0) {
      ssize_t w = ::write(fd_, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) Fail("cannot write");
      p += w;
      n -= static_cast<size_t>(w);
    }
  }
  void Keep() {
    if (::fsync(fd_) != 0) Fail("cannot write");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail("cannot write");
    if (std::rename(path_.c_str(), target_.c_str()) != 0) Fail("cannot replace");
    kept_ = true;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) {
    throw fs::filesystem_error("QBNetwork: " + what, target_, std::error_code(errno, std::generic_category()));
  }
  fs::path target_;
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

// Clears stopDownload however the download ends.
struct StopFlagReset {
  ~StopFlagReset() { QBNetwork::stopDownload = false; }
};

}  // namespace

void QBNetwork::OnCreated() {
  if (Instance) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  Instance = this;
  engine::Object::KeepAcrossLoads(&gameObject());
  stopDownload = false;
}

bool QBNetwork::IsConnected() {
  return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

std::string QBNetwork::FormBody(const std::vector<UrlParam>& urlParams) {
  static const char* hex = "0123456789ABCDEF";
  auto encode = [](std::string& out, const std::string& text) {
    for (char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
          c == '.' || c == '_') {
        out += c;
      } else if (c == ' ') {
        out += '+';
      } else {
        out += '%';
        out += hex[u >> 4];
        out += hex[u & 15];
      }
    }
  };
  std::string body;
  for (const UrlParam& p : urlParams) {
    if (!body.empty()) body += '&';
    encode(body, p.name);
    body += '=';
    encode(body, p.value);
  }
  return body;
}

std::string QBNetwork::GetRequest(const std::string& url, const std::string& urlParams) {
  if (printDebug) engine::Debug::LogWarning("Request to send : GET " + url + urlParams);
  const std::string address = url + urlParams;
  RequireWebAddress(address);
  auto request = engine::WebRequest::Get(address);
  request->SetRequestHeader("User-Agent", kUserAgent);
  request->SetRequestHeader("Content-Type", kFormType);
  request->SetTimeoutSeconds(static_cast<double>(getTimeoutMs) / 1000.0);
  request->SendBlocking();
  if (!WebErrorOf(*request).empty()) {
    ErrorWebDownload.Raise();
    return "";
  }
  return request->Text();
}

std::string QBNetwork::FileGetRequest(const std::string& url, const std::string& urlParams,
                                      const std::string& filePathToDownload) {
  StopFlagReset clearStop;
  if (printDebug) engine::Debug::LogWarning("Request to get files : GET " + url + urlParams);
  const std::string address = url + urlParams;
  RequireWebAddress(address);
  // Made first: a folder that cannot take the file fails before anything is downloaded.
  TempFile file(filePathToDownload);
  auto request = engine::WebRequest::Get(address);
  request->SetRequestHeader("User-Agent", kUserAgent);
  request->SetTimeoutSeconds(static_cast<double>(fileTimeoutMs) / 1000.0);
  request->SetMaxBodyBytes(fileMaxBytes);

  // The body goes to the file in blocks of copyBlockBytes as it arrives; only a block is
  // ever held.
  const size_t blockBytes = std::max<size_t>(1, copyBlockBytes);
  std::string block;
  block.reserve(blockBytes);
  bool stopped = false;
  std::exception_ptr fileError;
  auto writeBlock = [&] {
    try {
      file.Write(block.data(), block.size());
    } catch (...) {
      fileError = std::current_exception();
      return false;
    }
    block.clear();
    if (stopDownload) stopped = true;
    return !stopped;
  };
  request->SetBodySink([&](std::string_view piece) {
    while (!piece.empty()) {
      const size_t n = std::min(piece.size(), blockBytes - block.size());
      block.append(piece.substr(0, n));
      piece.remove_prefix(n);
      if (block.size() == blockBytes && !writeBlock()) return false;
    }
    return true;
  });
  request->SendBlocking();
  if (fileError) std::rethrow_exception(fileError);
  if (stopped) return "";
  if (std::string why = WebErrorOf(*request); !why.empty())
    throw WebError("QBNetwork: GET " + address + " failed: " + why);
  if (!block.empty() && !writeBlock()) {
    if (fileError) std::rethrow_exception(fileError);
    return "";
  }
  if (stopDownload) return "";
  file.Keep();
  return "Downloaded file : " + filePathToDownload;
}

std::string QBNetwork::PostRequest(const std::string& url, const std::vector<UrlParam>& urlParams) {
  RequireWebAddress(url);
  auto request = FormPost(url, urlParams);
  request->SendBlocking();
  if (std::string why = WebErrorOf(*request); !why.empty())
    throw WebError("QBNetwork: POST " + url + " failed: " + why);
  TakePostAnswer(request->Text());
  return request->Text();
}

engine::Routine QBNetwork::PostRequestCoroutine(std::string url, std::vector<UrlParam> urlParams) {
  if (!IsWebAddress(url)) {
    qbLogger.LogError("POST refused: only http and https addresses are requested: " + url);
    co_return;
  }
  auto request = FormPost(url, urlParams);
  request->Send();
  co_await engine::WaitFor(request);
  if (std::string why = WebErrorOf(*request); !why.empty()) {
    qbLogger.LogError("POST " + url + " failed: " + why);
    co_return;
  }
  TakePostAnswer(request->Text());
}

}  // namespace QBUtils
