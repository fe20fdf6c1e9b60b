// QBNetwork: simple HTTP requests for the framework, and whether the device has a network.
//
// A persistent singleton when placed in a scene (the first becomes Instance, survives scene
// loads and clears stopDownload; a later one destroys its own object when created), but its
// operations are static and need no instance. Its "QBNetwork: " logger writes "Auth result
// : "; the printDebug request lines go straight to the engine log as warnings.
//
// - Only http and https addresses are requested (redirects too); another address is
//   refused with std::invalid_argument before anything is sent.
// - A web error is no answer, the time limit, or a status of 400 or more.
// - GetRequest, FileGetRequest and PostRequest block the calling frame for the whole
//   request; their time limits count real time for the whole request (the settings below,
//   shortened by tests). PostRequestCoroutine waits as a routine; the frame goes on.
// - Certificates of https addresses are checked as the platform normally does.
// - Answers are bounded like every web request (engine/net/WebRequest.h): GetRequest and
//   PostRequest take the default body limit, FileGetRequest fileMaxBytes; a larger answer
//   is a web error.
// Main thread only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/QBLogger.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace QBUtils {

class QBNetwork : public engine::Component {
 public:
  struct UrlParam {
    std::string name;
    std::string value;
  };

  // A request that failed, for the callers that are told (FileGetRequest, PostRequest).
  class WebError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // ---- Request settings (the whole text below is the User-Agent header's value)
  static constexpr const char* kUserAgent = "User-Agent=Mozilla/5.0 Firefox/1.0.7";
  static inline long getTimeoutMs = 10000;    // GetRequest, whole request
  static inline long fileTimeoutMs = 300000;  // FileGetRequest, whole request
  static inline long postTimeoutMs = 10000;   // PostRequest and PostRequestCoroutine
  static inline std::size_t copyBlockBytes = 262144;  // FileGetRequest writes the body in these
  static inline std::uint64_t fileMaxBytes = 2ull << 30;  // the largest body FileGetRequest takes (2 GiB)

  // ---- State (static)
  static inline engine::Ref<QBNetwork> Instance;
  static inline bool printDebug = false;      // write the request lines
  // Asks a file download to stop. Atomic: the download blocks the main thread, so only
  // another thread can ask while it runs.
  static inline std::atomic<bool> stopDownload{false};
  static inline std::string postRequestResult;  // the answer text of the last successful POST
  static inline engine::Event<> ErrorWebDownload;  // a GetRequest ended in a web error
  static inline const QBLogging::QBLogger qbLogger{"QBNetwork: "};

  // ---- Operations
  // True when the device reports reachability through carrier data or a local network.
  static bool IsConnected();
  // Blocking GET of url + urlParams (joined as they stand) with the user agent and the form
  // content type; the body as text, or "" after raising ErrorWebDownload for a web error.
  static std::string GetRequest(const std::string& url, const std::string& urlParams);
  // Blocking GET whose body replaces the file at filePathToDownload: written block by block
  // as it arrives to a temporary file beside it, which is renamed over the file at the end.
  // "Downloaded file : " + the path; "" when stopDownload was found set after a block (the
  // transfer ends there, the temporary goes, the old file stays). A web error throws
  // WebError and a file error std::filesystem::filesystem_error, the old file kept; a
  // missing folder is a file error before anything is requested. Clears stopDownload.
  static std::string FileGetRequest(const std::string& url, const std::string& urlParams,
                                    const std::string& filePathToDownload);
  // Blocking form POST (fields url-encoded in list order); stores the answer text in
  // postRequestResult and returns it. A web error throws WebError, postRequestResult kept.
  static std::string PostRequest(const std::string& url, const std::vector<UrlParam>& urlParams);
  // The same POST as a routine for a component to start; a failure is logged as an error,
  // postRequestResult kept.
  static engine::Routine PostRequestCoroutine(std::string url, std::vector<UrlParam> urlParams);
  static void StopDownload() { stopDownload = true; }

  // The form body of the fields: name=value pairs joined by "&", each url-encoded
  // (letters, digits and "*-._" kept, a blank as "+", every other byte as %XX).
  static std::string FormBody(const std::vector<UrlParam>& urlParams);

 protected:
  void OnCreated() override;
};

}  // namespace QBUtils
