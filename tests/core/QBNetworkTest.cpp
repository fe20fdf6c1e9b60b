/*
 * Runs QBNetwork's GET, file download and form POST against loopback servers and compares both
 * what went over the wire and what the caller, the event counter, the log and the disk saw. The
 * failure styles differ by method: GetRequest answers web errors with an empty string and one
 * ErrorWebDownload event, while FileGetRequest and PostRequest throw WebError. Settings such as
 * timeouts, the debug switch and the stop flag are static, so a test sets them before the call
 * they should affect.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/QBNetwork.h"
#include "engine/device/Device.h"
#include "engine/time/Time.h"
#include "engine/net/WebRequest.h"
#include "NetTestSupport.h"
#include "support/FrameWatch.h"
#include "support/HostilePeer.h"
#include "support/LoopbackServer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::LogType;
using QBUtils::QBNetwork;
using Headers = std::vector<std::pair<std::string, std::string>>;

gltest::Reply Text(int status, std::string body) {
  gltest::Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so compare with known content to prove that it exists.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class QBNetworkTest : public nettest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "gl-qbnetwork-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in `pattern`, so `dir` can be set only
    // after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    server.On("GET", "/a", [](const gltest::RecordedRequest&) { return Text(200, "answer"); });
    server.On("GET", "/missing", [](const gltest::RecordedRequest&) { return Text(404, "not here"); });
    server.On("GET", "/broken", [](const gltest::RecordedRequest&) { return Text(500, "oops"); });
    server.On("POST", "/post", [](const gltest::RecordedRequest& r) { return Text(200, "got " + r.body); });
    server.On("POST", "/post-fails", [](const gltest::RecordedRequest&) { return Text(500, "no"); });
    server.Start();
    // This server stands for a peer that gives no answer. Tests that use it shorten the matching
    // timeout first, or they would wait out the default one.
    silent.SetSilent(true);
    silent.Start();
    QBNetwork::ErrorWebDownload.Add([this] { ++webErrors; });
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw on a filesystem error, so a failed removal cannot
    // keep the base class from its own TearDown.
    fs::remove_all(dir, ec);
    NetTest::TearDown();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    return out;
  }
  std::vector<gltest::RecordedRequest> At(const std::string& path) const {
    std::vector<gltest::RecordedRequest> out;
    for (auto& r : server.Requests())
      if (r.path == path) out.push_back(r);
    return out;
  }

  gltest::LoopbackServer server;  // both outlive TearDown, which closes the client's connections
  gltest::LoopbackServer silent;
  gltest::RefusedPort refused;
  fs::path dir;
  int webErrors = 0;
};

TEST_F(QBNetworkTest, GetSendsExactlyItsHeadersToTheJoinedAddress) {
  QBNetwork::printDebug = true;
  EXPECT_EQ(QBNetwork::GetRequest(server.Url("/a"), "?x=1&q=\xD0\xB6 b"), "answer");
  const auto requests = At("/a");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "x=1&q=%D0%B6%20b");  // what a URL cannot carry, encoded once
  // The whole list is compared, so an extra header or another order fails too. The User-Agent
  // value really begins with "User-Agent=".
  EXPECT_EQ(requests[0].headers, (Headers{{"Content-Type", "application/x-www-form-urlencoded"},
                                          {"Host", "127.0.0.1:" + std::to_string(server.Port())},
                                          {"User-Agent", "User-Agent=Mozilla/5.0 Firefox/1.0.7"}}));
  // The debug line shows the address as it was joined, before encoding, and is written as a
  // warning.
  EXPECT_EQ(log->Texts(LogType::Warning),
            std::vector<std::string>{"Request to send : GET " + server.Url("/a") + "?x=1&q=\xD0\xB6 b"});
  EXPECT_EQ(webErrors, 0);
}

TEST_F(QBNetworkTest, WebErrorsGiveAnEmptyAnswerAndOneEvent) {
  // The timeout ends the silent case after about 0.3 seconds. The 3 second bound below leaves room
  // for a slow machine and still catches a timeout that is ignored.
  QBNetwork::getTimeoutMs = 300;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"404", server.Url("/missing")}, {"500", server.Url("/broken")}, {"refused", refused.Url("/a")},
      {"silent", silent.Url("/a")}};
  for (const auto& [name, url] : cases) {
    SCOPED_TRACE(name);
    webErrors = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(QBNetwork::GetRequest(url, ""), "");
    EXPECT_EQ(webErrors, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  }
  // Redirects are followed to http and https only.
  server.On("GET", "/to-a", [this](const gltest::RecordedRequest&) {
    gltest::Reply r = Text(302, "");
    r.headers = {{"Location", server.Url("/a")}};
    return r;
  });
  server.On("GET", "/to-file", [](const gltest::RecordedRequest&) {
    gltest::Reply r = Text(302, "");
    r.headers = {{"Location", "file:///etc/hostname"}};
    return r;
  });
  webErrors = 0;
  EXPECT_EQ(QBNetwork::GetRequest(server.Url("/to-a"), ""), "answer");
  EXPECT_EQ(webErrors, 0);
  // A refused redirect counts as a web error: empty answer, one event. A wrong scheme given by the
  // caller, as in the calls further down, throws invalid_argument and raises no event.
  EXPECT_EQ(QBNetwork::GetRequest(server.Url("/to-file"), ""), "");
  EXPECT_EQ(webErrors, 1);

  webErrors = 0;
  EXPECT_THROW(QBNetwork::GetRequest("file:///etc/", "passwd"), std::invalid_argument);
  EXPECT_THROW(QBNetwork::GetRequest("ftp://127.0.0.1/", ""), std::invalid_argument);
  EXPECT_EQ(webErrors, 0);
}

TEST_F(QBNetworkTest, FileDownloadIsWholeOrNotAtAll) {
  std::string big(600 * 1024, '\0');
  // The pattern runs 0, 131, 11, ... and repeats every 251 bytes. As 251 is an odd prime, the
  // repeat never lines up with power-of-two buffers, and a lost, doubled or swapped block changes
  // the content.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131) % 251);
  server.On("GET", "/file.bin", [&big](const gltest::RecordedRequest&) { return Text(200, big); });
  const std::string target = (dir / "file.bin").string();
  std::ofstream(target) << "old";

  QBNetwork::printDebug = true;
  EXPECT_EQ(QBNetwork::FileGetRequest(server.Url("/file.bin"), "", target), "Downloaded file : " + target);
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing 600 KiB of binary data.
  EXPECT_TRUE(Read(target) == big);
  EXPECT_EQ(log->Texts(LogType::Warning),
            std::vector<std::string>{"Request to get files : GET " + server.Url("/file.bin")});
  EXPECT_EQ(At("/file.bin").at(0).headers.back(), (std::pair<std::string, std::string>{"User-Agent", QBNetwork::kUserAgent}));

  // A stop asked before the copy: nothing written, the file as it was, the flag cleared.
  std::ofstream(target, std::ios::trunc) << "old";
  // The request is remembered in a static flag, so it also works before a download starts. The
  // call that obeys it must clear it, or the next download would stop as well.
  QBNetwork::StopDownload();
  EXPECT_EQ(QBNetwork::FileGetRequest(server.Url("/file.bin"), "", target), "");
  EXPECT_EQ(Read(target), "old");
  EXPECT_FALSE(QBNetwork::stopDownload);

  // Error answers and unreachable peers reach the caller and leave the file alone.
  QBNetwork::fileTimeoutMs = 300;
  for (const std::string& url : {server.Url("/missing"), server.Url("/broken"), refused.Url("/x"), silent.Url("/x")}) {
    SCOPED_TRACE(url);
    EXPECT_THROW(QBNetwork::FileGetRequest(url, "", target), QBNetwork::WebError);
    EXPECT_EQ(Read(target), "old");
  }
  // The failed downloads may leave nothing beside the target, which also rules out a forgotten
  // temporary file.
  EXPECT_EQ(Names(), std::vector<std::string>{"file.bin"});
  EXPECT_EQ(webErrors, 0);

  // A folder that does not exist is a file error, before anything is requested.
  const size_t asked = server.Requests().size();
  EXPECT_THROW(QBNetwork::FileGetRequest(server.Url("/a"), "", (dir / "no" / "f").string()), fs::filesystem_error);
  EXPECT_EQ(server.Requests().size(), asked);
}

TEST_F(QBNetworkTest, ALargeDownloadStreamsToDiskAndAStopHalfwayKeepsTheOldFile) {
  // 64 MiB against the 8 MiB growth allowed below: a download that gathers the answer in memory
  // before writing it would clearly exceed the bound.
  const size_t size = 64u << 20;
  const std::string target = (dir / "large.bin").string();
  for (const bool stopHalfway : {false, true}) {
    SCOPED_TRACE(stopHalfway ? "stopped halfway" : "whole");
    std::ofstream(target, std::ios::trunc) << "old";
    gltest::HostilePeer peer(gltest::PeerMode::Steady, size);
    // Sampled on the peer's thread while the download blocks this one.
    std::atomic<double> peak{testsupport::FrameWatch::ResidentBytes()};
    const double before = peak;
    // Set before Start, so that sampling covers the transfer from its beginning. `peak` is atomic
    // because this hook writes it on the peer's thread and the test reads it on its own.
    peer.SetSentHook([&](size_t sent) {
      const double now = testsupport::FrameWatch::ResidentBytes();
      if (now > peak) peak = now;
      // `sent` counts what the peer has handed out, so the client may have stored less than 32 MiB
      // when the flag goes up.
      if (stopHalfway && sent >= size / 2) QBNetwork::StopDownload();
    });
    peer.Start();
    const std::string result = QBNetwork::FileGetRequest(peer.Url("/large.bin"), "", target);
    if (testsupport::FrameWatch::kMemoryIsMeasured) {
      EXPECT_LT((peak - before) / testsupport::FrameWatch::kMiB, 8.0);
    }
    EXPECT_FALSE(QBNetwork::stopDownload);
    EXPECT_EQ(Names(), std::vector<std::string>{"large.bin"});  // no temporary left
    if (stopHalfway) {
      EXPECT_EQ(result, "");
      EXPECT_EQ(Read(target), "old");
    } else {
      EXPECT_EQ(result, "Downloaded file : " + target);
      ASSERT_EQ(fs::file_size(target), size);
      std::ifstream in(target, std::ios::binary);
      std::string block(1 << 20, '\0');
      size_t at = 0, wrong = 0;
      // The last read can fail at end of file and still deliver bytes. Testing gcount keeps such a
      // short block in the comparison.
      while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        // `at` is the offset in the whole file and runs on across blocks. Mismatches are counted,
        // so a damaged file gives one failure and not millions.
        for (std::streamsize i = 0; i < in.gcount(); ++i, ++at) wrong += block[static_cast<size_t>(i)] != gltest::SteadyByte(at);
      }
      EXPECT_EQ(at, size);
      EXPECT_EQ(wrong, 0u);
    }
    Restart();  // closes the client's connection before the peer stops
  }
}

TEST_F(QBNetworkTest, AnswersPastTheirLimitAreWebErrors) {
  gltest::HostilePeer endless(gltest::PeerMode::EndlessBody);
  endless.Start();
  EXPECT_EQ(QBNetwork::GetRequest(endless.Url("/"), ""), "");
  EXPECT_EQ(webErrors, 1);
  // 1 << 20 is 1048576, the number the error text has to name.
  QBNetwork::fileMaxBytes = 1 << 20;
  const std::string target = (dir / "endless.bin").string();
  // A try block is used because the message is checked too; EXPECT_THROW would only check the
  // type.
  try {
    QBNetwork::FileGetRequest(endless.Url("/"), "", target);
    ADD_FAILURE() << "no error";
  } catch (const QBNetwork::WebError& e) {
    EXPECT_NE(std::string(e.what()).find("answer larger than 1048576 bytes"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Names().empty());
  // `endless` is destroyed when this body ends, which is before TearDown, so the client's
  // connection is closed here.
  Restart();
}

TEST_F(QBNetworkTest, PostSendsTheFormAndKeepsTheLastAnswer) {
  QBNetwork::printDebug = true;
  EXPECT_EQ(QBNetwork::PostRequest(server.Url("/post"), {{"a", "1"}, {"b", "2"}}), "got a=1&b=2");
  EXPECT_EQ(QBNetwork::postRequestResult, "got a=1&b=2");
  EXPECT_EQ(log->Texts(LogType::Log), std::vector<std::string>{"QBNetwork: Auth result : got a=1&b=2"});
  const auto posted = At("/post");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].body, "a=1&b=2");
  // "a=1&b=2" is 7 bytes long.
  EXPECT_EQ(posted[0].headers.at(0), (std::pair<std::string, std::string>{"Content-Length", "7"}));
  EXPECT_EQ(posted[0].headers.at(1),
            (std::pair<std::string, std::string>{"Content-Type", "application/x-www-form-urlencoded"}));

  EXPECT_EQ(QBNetwork::PostRequest(server.Url("/post"), {}), "got ");
  EXPECT_EQ(At("/post").at(1).body, "");
  // Form coding differs from the address coding of GetRequest: a blank becomes "+", not "%20". The
  // characters * - . _ stay as they are, and an empty value keeps its equals sign.
  EXPECT_EQ(QBNetwork::FormBody({{"name", "a b&c=ж"}, {"x*-._", ""}}), "name=a+b%26c%3D%D0%B6&x*-._=");

  // Failures reach the caller; the last answer stays.
  QBNetwork::postTimeoutMs = 300;
  for (const std::string& url : {server.Url("/post-fails"), refused.Url("/post"), silent.Url("/post")}) {
    SCOPED_TRACE(url);
    EXPECT_THROW(QBNetwork::PostRequest(url, {{"a", "1"}}), QBNetwork::WebError);
    // "got " is the answer to the empty form above, the last POST that succeeded.
    EXPECT_EQ(QBNetwork::postRequestResult, "got ");
  }
}

TEST_F(QBNetworkTest, PostAsARoutineLetsFramesGoOn) {
  auto* owner = engine::Object::Create("Poster")->AddComponent<QBNetwork>();
  owner->StartRoutine(QBNetwork::PostRequestCoroutine(server.Url("/post"), {{"k", "v"}}));
  ASSERT_TRUE(FramesUntil([] { return QBNetwork::postRequestResult == "got k=v"; }));

  QBNetwork::postTimeoutMs = 300;
  owner->StartRoutine(QBNetwork::PostRequestCoroutine(silent.Url("/post"), {{"k", "w"}}));
  // Counted from here, so that the frames spent on the first, successful POST do not help the
  // check below.
  const long before = engine::Time::frameCount();
  ASSERT_TRUE(FramesUntil([] { return engine::WebRequest::RunningCount() == 0; }));
  EXPECT_GT(engine::Time::frameCount() - before, 5);  // the frames went on meanwhile
  EXPECT_EQ(QBNetwork::postRequestResult, "got k=v");
  // A routine has no caller to catch a WebError, so the failure has to end up as one error line
  // instead.
  EXPECT_EQ(log->Count("QBNetwork: POST " + silent.Url("/post") + " failed: ", LogType::Error), 1);
}

TEST_F(QBNetworkTest, ConnectedFollowsTheDeviceAndTheInstanceClearsTheStopFlag) {
  using R = engine::NetworkReachability;
  for (auto [reach, connected] : {std::pair{R::NotReachable, false}, std::pair{R::ReachableViaCarrierDataNetwork, true},
                                  std::pair{R::ReachableViaLocalAreaNetwork, true}}) {
    engine::Application::SetInternetReachability(reach);
    EXPECT_EQ(QBNetwork::IsConnected(), connected);
  }
  QBNetwork::StopDownload();
  auto* first = engine::Object::Create("Network")->AddComponent<QBNetwork>();
  // The flag is down as soon as AddComponent returns; no frame has to pass.
  EXPECT_FALSE(QBNetwork::stopDownload);
  QBNetwork::StopDownload();
  engine::Object::Create("Network2")->AddComponent<QBNetwork>();
  // The surplus component's object is looked up only after this frame, which gives its removal
  // time to take effect.
  Frames(1);
  EXPECT_TRUE(QBNetwork::stopDownload);  // only the instance clears it
  EXPECT_EQ(QBNetwork::Instance.get(), first);
  EXPECT_EQ(engine::Object::Find("Network2"), nullptr);
}

}  // namespace
