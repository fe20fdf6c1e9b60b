/*
 * Runs WebRequest against loopback servers and local files, and checks both what the server saw
 * and what the request reports. A request is made, sent and then moved on by polling until it is
 * done, and its answer is read after that; SendBlocking does the whole way in one call. Running
 * requests and the chosen transport are global, so every test ends with a reset. The tests run
 * once per transport, apart from the one for file addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/net/WebRequest.h"
#include "support/HttpTransports.h"
#include "support/LoopbackServer.h"

namespace {

using engine::WebRequest;
using Clock = std::chrono::steady_clock;
using Headers = std::vector<std::pair<std::string, std::string>>;
using namespace std::chrono_literals;

using testsupport::PollUntil;

// Returns false when the limit runs out first, so callers assert on the result and a stuck request
// fails the test instead of hanging it.
bool PollUntilDone(const WebRequest& r, std::chrono::milliseconds limit = 5s) {
  return PollUntil([&] { return r.IsDone(); }, limit);
}

// Orders headers by name, ignoring letter case. The sort is stable, so headers of the same name
// keep their order and a duplicate still shows in a comparison.
Headers Sorted(Headers h) {
  auto lower = [](std::string s) {
    // The cast to unsigned char is needed: std::tolower is undefined for a negative value, which a
    // plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::stable_sort(h.begin(), h.end(), [&](const auto& a, const auto& b) { return lower(a.first) < lower(b.first); });
  return h;
}

// A fresh folder of this process (parallel runs of the binary must not share files).
std::filesystem::path ScratchDir(const std::string& name) {
  auto dir = std::filesystem::path(::testing::TempDir()) / (name + " " + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

class WebRequestTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::ClearProxyVariables(); }
  // Ends whatever a test left running, such as the request without a time limit, before the server
  // members are destroyed.
  void TearDown() override { engine::Statics::ResetAll(); }

  // The Host header a client must send: the port belongs in it because it is not the default one
  // of http.
  std::string Host() const { return "127.0.0.1:" + std::to_string(server.Port()); }

  gltest::LoopbackServer server;
  gltest::LoopbackServer second;  // stops after TearDown has closed the client's connections
};

// The same promises over the own client and over libcurl.
class WebRequestOverTest : public WebRequestTest, public ::testing::WithParamInterface<testsupport::HttpTransport> {
 protected:
  // Needed before each test, since the reset in TearDown also drops the chosen transport.
  void SetUp() override { testsupport::UseTransport(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Transports, WebRequestOverTest, testsupport::kBothTransports, testsupport::TransportName);

TEST_P(WebRequestOverTest, TimeLimitEndsAnUnansweredRequestAndZeroMeansNoLimit) {
  // A silent server takes requests and records them but does not answer, so only the client's own
  // limit can end one.
  server.SetSilent(true);
  server.Start();
  auto limited = WebRequest::Get(server.Url("/slow"));
  limited->SetTimeoutSeconds(0.3);
  auto unlimited = WebRequest::Get(server.Url("/slow"));
  unlimited->SetTimeoutSeconds(0);
  auto start = Clock::now();
  limited->Send();
  unlimited->Send();

  ASSERT_TRUE(PollUntilDone(*limited));
  auto elapsed = Clock::now() - start;
  // The lower bound leaves 50 ms below the 0.3 s limit for coarse timers; the upper one leaves
  // room for a loaded machine.
  EXPECT_GE(elapsed, 250ms);
  EXPECT_LT(elapsed, 3s);
  EXPECT_FALSE(limited->Error().empty());
  EXPECT_EQ(limited->ResponseCode(), 0);
  EXPECT_EQ(server.Requests().size(), 2u);  // both reached the server: silence, not refusal

  // The condition is never true, so this simply polls for 300 ms. The unlimited request has then
  // been open for at least 550 ms, well past the other's limit.
  PollUntil([] { return false; }, 300ms);
  EXPECT_FALSE(unlimited->IsDone());
  EXPECT_EQ(WebRequest::RunningCount(), 1u);
}

TEST_P(WebRequestOverTest, HttpStatusesAreAnswersWithBodyAndNoError) {
  struct Case {
    int status;
    std::string body;
  };
  const std::vector<Case> cases = {{200, "hello"}, {404, "nothing here"}, {500, "oops"}, {502, ""}};
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const Case& c : cases) {
    std::string path = "/status" + std::to_string(c.status);
    // The case is captured by copy because the server is a fixture member and keeps the handler
    // after this test's locals are gone.
    server.On("GET", path, [c](const gltest::RecordedRequest&) {
      gltest::Reply r;
      r.status = c.status;
      r.body = c.body;
      r.headers = {{"X-Answer", std::to_string(c.status)}};
      return r;
    });
  }
  server.Start();
  for (const Case& c : cases) requests.push_back(WebRequest::Get(server.Url("/status" + std::to_string(c.status))));
  for (auto& r : requests) r->Send();
  // All four requests run side by side; a count of zero means that the last of them has ended.
  ASSERT_TRUE(PollUntil([&] { return WebRequest::RunningCount() == 0; }));

  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].status);
    const WebRequest& r = *requests[i];
    EXPECT_EQ(r.Error(), "");
    EXPECT_EQ(r.ResponseCode(), cases[i].status);
    EXPECT_EQ(r.Text(), cases[i].body);
    // Asked for in lower case although the server sends "X-Answer": the lookup ignores letter
    // case.
    EXPECT_EQ(r.ResponseHeader("x-answer"), std::to_string(cases[i].status));
    // Holds for the 502 with its empty body too, where there are no bytes to measure progress by.
    EXPECT_EQ(r.Progress(), 1.0f);
  }
}

TEST_P(WebRequestOverTest, TransportFailuresGiveAnErrorAndNoCode) {
  gltest::RefusedPort refused;
  auto toRefused = WebRequest::Get(refused.Url("/"));
  auto otherScheme = WebRequest::Get("ftp://127.0.0.1:" + std::to_string(refused.Port()) + "/file");
  toRefused->Send();
  otherScheme->Send();
  EXPECT_FALSE(toRefused->IsDone());  // only polling moves a request on

  ASSERT_TRUE(PollUntilDone(*toRefused));
  ASSERT_TRUE(PollUntilDone(*otherScheme));
  for (const WebRequest* r : {toRefused.get(), otherScheme.get()}) {
    SCOPED_TRACE(r->Url());
    EXPECT_FALSE(r->Error().empty());
    // A code of 0 means that no HTTP answer came, which tells these failures from a 404 or 500,
    // where Error() stays empty.
    EXPECT_EQ(r->ResponseCode(), 0);
    EXPECT_EQ(r->Text(), "");
  }
}

TEST_P(WebRequestOverTest, RedirectsAreFollowedToWebAddressesOnly) {
  auto dir = ScratchDir("web_redirect");
  std::ofstream(dir / "secret.txt") << "local secret";
  server.On("GET", "/hop", gltest::RedirectTo(302, "/final"));
  server.On("GET", "/final", [](const gltest::RecordedRequest&) {
    gltest::Reply r;
    r.body = "arrived";
    r.headers = {{"X-Final", "yes"}};
    return r;
  });
  // The target file exists and can be read, so a failure below means the redirect was refused, not
  // that the file was missing.
  server.On("GET", "/to-file", gltest::RedirectTo(302, "file://" + (dir / "secret.txt").string()));
  server.Start();
  auto hop = WebRequest::Get(server.Url("/hop"));
  auto toFile = WebRequest::Get(server.Url("/to-file"));
  hop->Send();
  toFile->Send();
  ASSERT_TRUE(PollUntil([&] { return WebRequest::RunningCount() == 0; }));

  EXPECT_EQ(hop->Error(), "");
  EXPECT_EQ(hop->ResponseCode(), 200);
  EXPECT_EQ(hop->Text(), "arrived");
  EXPECT_EQ(hop->ResponseHeader("X-Final"), "yes");
  EXPECT_EQ(hop->ResponseHeader("Location"), "");  // the redirect's own headers are gone

  EXPECT_FALSE(toFile->Error().empty());
  EXPECT_EQ(toFile->Text().find("local secret"), std::string::npos);
}

TEST_P(WebRequestOverTest, SendsExactlyTheHeadersAskedFor) {
  gltest::Reply ok;
  ok.body = "ok";
  for (const char* method : {"GET", "POST"})
    server.On(method, "/h", [ok](const gltest::RecordedRequest&) { return ok; });
  server.Start();

  std::string binaryBody(1536 * 1024, 'x');  // past libcurl's threshold for Expect: 100-continue
  // A zero byte and a non-ASCII byte show that the body travels by its length: handled as a C
  // string it would end after 10 bytes.
  binaryBody[10] = '\0';
  binaryBody[11] = '\xff';

  auto get = WebRequest::Get(server.Url("/h?x=1&y=a%20b"));
  // An ordinary header name, sent as written: it is neither decoded nor taken for Content-Type.
  get->SetRequestHeader("Content%20Type", "application/json");
  get->SetRequestHeader("User-Agent", "User-Agent=Mozilla/5.0 Firefox/1.0.7");
  get->SetRequestHeader("x-token", "old");
  get->SetRequestHeader("X-Token", "new");             // replaces, any letter case
  get->SetRequestHeader("X-Split", "1\r\nX-Injected: yes");  // refused: would add a header

  // Made without a content type, and the list below expects none on the wire. libcurl by itself
  // would add the form type to a POST.
  auto postNoType = WebRequest::Post(server.Url("/h"), binaryBody);
  postNoType->SetRequestHeader("Content%20Type", "application/json");
  auto postTyped = WebRequest::Post(server.Url("/h"), "a=1&b=2", "application/x-www-form-urlencoded");

  struct Case {
    std::shared_ptr<WebRequest> request;
    std::string body;
    Headers headers;
  };
  // These lists are complete. A header that a transport adds by itself, such as Accept or Expect,
  // makes the comparison fail.
  const std::vector<Case> cases = {
      {get, "",
       {{"Host", Host()},
        {"Content%20Type", "application/json"},
        {"User-Agent", "User-Agent=Mozilla/5.0 Firefox/1.0.7"},
        {"X-Token", "new"}}},
      {postNoType, binaryBody,
       {{"Host", Host()},
        {"Content-Length", std::to_string(binaryBody.size())},
        {"Content%20Type", "application/json"}}},
      {postTyped, "a=1&b=2",
       {{"Host", Host()}, {"Content-Length", "7"}, {"Content-Type", "application/x-www-form-urlencoded"}}},
  };
  // Each request is finished before the next is sent, so the server's record can be matched to the
  // cases by index.
  for (const Case& c : cases) {
    c.request->Send();
    ASSERT_TRUE(PollUntilDone(*c.request));
    EXPECT_EQ(c.request->Error(), "");
  }

  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].request->Method());
    EXPECT_EQ(seen[i].method, cases[i].request->Method());
    // Only the expected side is sorted here, so the match relies on the server recording its
    // headers in that same order.
    EXPECT_EQ(seen[i].headers, Sorted(cases[i].headers));
    EXPECT_EQ(seen[i].body, cases[i].body);
  }
  // The server sees the query as it was written: "%20" is neither decoded nor encoded a second
  // time.
  EXPECT_EQ(seen[0].query, "x=1&y=a%20b");
}

TEST_P(WebRequestOverTest, ProgressRisesToOneWhileTheBodyArrives) {
  std::string big(64 * 1024, '\0');
  // The cast keeps the low 8 bits of i * 7, so each run of 256 bytes holds every byte value once,
  // zero included.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  server.On("GET", "/big", [&](const gltest::RecordedRequest&) {
    gltest::Reply r;
    r.body = big;
    r.contentType = "application/octet-stream";
    // 64 KiB in pieces of 8 KiB makes 8 pieces. The pauses spread them over time, so that some
    // polls find the body partly there.
    r.pieceBytes = 8 * 1024;
    r.pauseMs = 20;
    return r;
  });
  server.Start();
  auto r = WebRequest::Get(server.Url("/big"));
  EXPECT_EQ(r->Progress(), 0.0f);
  r->Send();

  std::vector<float> seen;
  ASSERT_TRUE(PollUntil([&] {
    seen.push_back(r->Progress());
    return r->IsDone();
  }));
  // Equal neighbours count as sorted, so polls that bring no new bytes are fine; only a step back
  // fails.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 1.0f; }));
  EXPECT_EQ(r->Progress(), 1.0f);
  EXPECT_EQ(r->Error(), "");
  ASSERT_EQ(r->Bytes().size(), big.size());
  EXPECT_TRUE(std::equal(big.begin(), big.end(), reinterpret_cast<const char*>(r->Bytes().data())));
}

TEST_F(WebRequestTest, FileUrlsAreReadOnALaterPoll) {
  auto dir = ScratchDir("web file");
  // The length is given because the literal holds a zero byte: without it the string would end
  // after "PNG".
  const std::string content("PNG\0bytes\xff", 10);
  std::string path = (dir / "photo 1.bin").string();
  std::ofstream(path, std::ios::binary) << content;
  std::string encoded;
  // Both the folder and the file name contain blanks, so the encoded path really differs from the
  // plain one.
  for (char c : path) encoded += c == ' ' ? std::string("%20") : std::string(1, c);

  struct Case {
    std::string url;
    bool found;
  };
  // A file address may have an empty host or localhost, and its scheme may be in any letter case.
  const std::vector<Case> cases = {
      {"file://" + encoded, true},
      {"file://localhost" + encoded, true},
      {"FILE://" + path, true},  // unencoded blanks pass as they are
      {"file://" + (dir / "missing.png").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = WebRequest::Get(c.url);
    r->Send();
    EXPECT_FALSE(r->IsDone());
    EXPECT_EQ(r->Progress(), 0.0f);
    // One poll is enough for these 10 bytes. Nothing was read in Send, as the checks above show.
    WebRequest::PollAll();
    ASSERT_TRUE(r->IsDone());
    // Progress of 1 means finished, not successful: the missing file reaches it too. The code
    // stays 0 because no HTTP answer is involved.
    EXPECT_EQ(r->Progress(), 1.0f);
    EXPECT_EQ(r->ResponseCode(), 0);
    if (c.found) {
      EXPECT_EQ(r->Error(), "");
      EXPECT_EQ(r->Text(), content);
    } else {
      EXPECT_FALSE(r->Error().empty());
      EXPECT_EQ(r->Text(), "");
    }
  }
}

TEST_P(WebRequestOverTest, AbortDropAndResetEndRunningRequests) {
  server.SetSilent(true);
  server.Start();
  second.On("GET", "/", [](const gltest::RecordedRequest&) {
    gltest::Reply r;
    r.body = "fresh";
    return r;
  });
  second.Start();

  auto aborted = WebRequest::Get(server.Url("/a"));
  aborted->Send();
  // Polls for a while so that the request is under way when it is aborted.
  PollUntil([] { return false; }, 50ms);
  aborted->Abort();
  // Checked with no poll in between: Abort ends the request at once.
  EXPECT_TRUE(aborted->IsDone());
  EXPECT_EQ(aborted->Error(), "Request aborted");

  auto file = ScratchDir("web abort") / "never read.txt";
  std::ofstream(file) << "never read";
  auto abortedFile = WebRequest::Get("file://" + file.string());
  abortedFile->Send();
  abortedFile->Abort();
  // The poll that would have read the file must leave the aborted request alone, so its error
  // stays and its text is empty.
  WebRequest::PollAll();
  EXPECT_EQ(abortedFile->Error(), "Request aborted");
  EXPECT_EQ(abortedFile->Text(), "");

  auto dropped = WebRequest::Get(server.Url("/b"));
  dropped->Send();
  PollUntil([] { return false; }, 50ms);
  dropped.reset();  // the last reference: aborted and freed
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  // Polling goes on after the request is freed, to show that nothing still refers to it.
  PollUntil([] { return false; }, 20ms);

  auto atReset = WebRequest::Get(server.Url("/c"));
  atReset->Send();
  PollUntil([] { return false; }, 50ms);
  engine::Statics::ResetAll();
  // The reset dropped the chosen transport, so without this line the last request would not run
  // over the one under test.
  testsupport::UseTransport(GetParam());
  EXPECT_TRUE(atReset->IsDone());
  EXPECT_EQ(atReset->Error(), "Request aborted");
  EXPECT_EQ(WebRequest::RunningCount(), 0u);

  // Goes to the second server because the first stays silent. It shows that requests work again
  // after a reset.
  auto after = WebRequest::Get(second.Url("/"));
  after->Send();
  ASSERT_TRUE(PollUntilDone(*after));
  EXPECT_EQ(after->Text(), "fresh");
}

TEST_P(WebRequestOverTest, SendBlockingReturnsWithTheAnswer) {
  server.On("POST", "/echo", [](const gltest::RecordedRequest& req) {
    gltest::Reply r;
    r.status = 201;
    r.body = "got " + req.body;
    return r;
  });
  server.Start();
  auto post = WebRequest::Post(server.Url("/echo"), "payload", "text/plain");
  // The test does no polling of its own: the call drives the request to its end and leaves none
  // running.
  post->SendBlocking();
  EXPECT_TRUE(post->IsDone());
  EXPECT_EQ(post->ResponseCode(), 201);
  EXPECT_EQ(post->Text(), "got payload");
  EXPECT_EQ(WebRequest::RunningCount(), 0u);

  gltest::RefusedPort refused;
  auto fail = WebRequest::Get(refused.Url("/"));
  // A refused connection also returns, with the error set, instead of waiting.
  fail->SendBlocking();
  EXPECT_TRUE(fail->IsDone());
  EXPECT_FALSE(fail->Error().empty());
  EXPECT_EQ(fail->ResponseCode(), 0);
}

TEST_P(WebRequestOverTest, WaitForHoldsTheRequestUntilItIsDone) {
  server.On("GET", "/w", [](const gltest::RecordedRequest&) {
    gltest::Reply r;
    r.body = "w";
    return r;
  });
  server.Start();
  auto r = WebRequest::Get(server.Url("/w"));
  // Watches the request without keeping it alive, so it can tell when the last owner lets go.
  std::weak_ptr<WebRequest> watch = r;
  r->Send();
  // The only strong reference moves into the wait, and r is empty from here on.
  engine::Wait wait = engine::WaitFor(std::move(r));
  ASSERT_EQ(wait.kind, engine::Wait::Kind::Until);
  EXPECT_FALSE(wait.until());
  ASSERT_TRUE(PollUntil(wait.until));  // the wait alone keeps it alive and running
  EXPECT_EQ(watch.lock()->Text(), "w");
  // Overwriting the wait destroys its condition and with it the last reference, so the request is
  // freed here.
  wait = engine::WaitFrame();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
