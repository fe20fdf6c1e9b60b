/*
 * Checks the bounds a WebRequest keeps: body size, time and work per poll, and also how an address
 * is encoded for the wire. The parameterised tests run over both transports; the plain ones cover
 * a long file read and the default limits. The world and the transport are shared by all requests,
 * so tests reset the world around their work, and the transport has to be chosen again after each
 * reset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/net/WebRequest.h"
#include "engine/scene/World.h"
#include "support/FrameWatch.h"
#include "support/HostilePeer.h"
#include "support/HttpTransports.h"
#include "support/LoopbackServer.h"
#include "support/ScratchDir.h"

namespace {

using engine::WebRequest;
using gltest::HostilePeer;
using gltest::PeerMode;
using testsupport::FrameWatch;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Proxy variables are cleared once for the suite, so requests to loopback servers go straight to
// them. Resetting the world on both sides keeps one test's requests and settings out of the next.
class WebRequestLimitsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::ClearProxyVariables(); }
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }
};

// The same limits over the own client and over libcurl.
class WebRequestLimitsOverTest : public WebRequestLimitsTest,
                                 public ::testing::WithParamInterface<testsupport::HttpTransport> {
 protected:
  // Does not call the base SetUp: Reset does the same world reset and then picks the transport,
  // which must come second.
  void SetUp() override { Reset(); }
  // A world reset puts the own client back: the transport goes with it.
  void Reset() {
    engine::World::Reset();
    testsupport::UseTransport(GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(Transports, WebRequestLimitsOverTest, testsupport::kBothTransports, testsupport::TransportName);

TEST_P(WebRequestLimitsOverTest, EveryHostileModeEndsWithinItsLimitInShortFramesAndBoundedMemory) {
  const std::uint64_t limit = WebRequest::kShippedLimits.maxBodyBytes;
  const double limitMiB = static_cast<double>(limit) / FrameWatch::kMiB;
  for (const gltest::HostileCase& c : gltest::HostileCases(limit)) {
    SCOPED_TRACE(gltest::PeerModeName(c.mode));
    Reset();
    // Has to come before Get, because a request takes the default limits when it is made.
    WebRequest::SetDefaultLimits(gltest::ShortLimits());
    HostilePeer peer(c.mode, c.peerBytes);
    peer.Start();
    FrameWatch watch;
    auto request = WebRequest::Get(peer.Url("/answer"));
    const auto start = Clock::now();
    request->Send();
    // The 10 s are an outer bound: a request that never ends fails here instead of hanging the
    // run.
    ASSERT_TRUE(watch.StepUntil([&] { return request->IsDone(); }, 10s));
    // The 2 s limit and a margin wide enough for a sanitizer build on a loaded machine.
    EXPECT_LT(Clock::now() - start, 6000ms);
    EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
    // A body cut off by the peer keeps the 512 bytes that arrived; the other modes checked here
    // end with no text.
    if (!c.slow) {
      EXPECT_EQ(request->Text().size(), c.mode == PeerMode::CloseMidBody ? 512u : 0u);  // too large: dropped
    }
    EXPECT_LT(watch.LongestFrameMs(), 50.0);
    // A poll that waited on the peer would take the whole 2 s limit.
    EXPECT_LT(watch.LongestFrameWallMs(), 1000.0);
    if (FrameWatch::kMemoryIsMeasured) {
      // Growth may reach the body limit plus 8 MiB of slack, so buffering well past the limit
      // shows up.
      EXPECT_LT(watch.GrowthMiB(), limitMiB + 8.0);
    }
    Reset();  // closes the client's side before the peer stops
  }
}

TEST_P(WebRequestLimitsOverTest, CallersRaiseOrLowerTheBodyLimitAndEachPollTakesAShare) {
  // With one byte more than three full shares, the body needs at least four polls, enough to see
  // the share at work.
  const std::size_t bytes = 3 * WebRequest::kPollBytes;
  for (const PeerMode mode : {PeerMode::OneByteOver, PeerMode::OneByteOverChunked}) {
    SCOPED_TRACE(gltest::PeerModeName(mode));
    HostilePeer peer(mode, bytes);  // sends bytes + 1
    peer.Start();
    auto exact = WebRequest::Get(peer.Url("/"));
    // The peer's body is one byte over this limit and exactly at the next one, which shows that a
    // body equal to its limit is still accepted.
    exact->SetMaxBodyBytes(bytes);
    auto roomy = WebRequest::Get(peer.Url("/"));
    roomy->SetMaxBodyBytes(bytes + 1);
    exact->Send();
    roomy->Send();
    std::vector<std::uint64_t> received;
    FrameWatch watch;
    ASSERT_TRUE(watch.StepUntil(
        [&] {
          // Sampled at each check of the condition, so neighbouring samples must be no more than
          // one poll apart for the comparison below to hold.
          received.push_back(roomy->BytesReceived());
          return exact->IsDone() && roomy->IsDone();
        },
        10s));
    EXPECT_EQ(exact->Error(), "answer larger than " + std::to_string(bytes) + " bytes");
    EXPECT_EQ(roomy->Error(), "");
    EXPECT_EQ(roomy->Text().size(), bytes + 1);
    // The counts are unsigned: a count that went down would wrap to a huge difference and fail
    // here too.
    for (std::size_t i = 1; i < received.size(); ++i) EXPECT_LE(received[i] - received[i - 1], WebRequest::kPollBytes);
    Reset();
  }

  // A blocking request is bounded the same way, and so is a file read, before it reads.
  HostilePeer endless(PeerMode::EndlessBody);
  endless.Start();
  auto blocking = WebRequest::Get(endless.Url("/"));
  blocking->SetMaxBodyBytes(100000);
  // The peer's body has no end of its own, so the call relies on a limit to return. What had
  // arrived by then is dropped, not handed over as a partial text.
  blocking->SendBlocking();
  EXPECT_EQ(blocking->Error(), "answer larger than 100000 bytes");
  EXPECT_EQ(blocking->Text(), "");

  testsupport::ScratchDir dir;
  dir.Put("five.txt", "12345");
  // The file has 5 bytes: a limit of 4 refuses it and a limit of 5 lets it through, both within a
  // single poll.
  for (const std::uint64_t max : {4u, 5u}) {
    auto file = WebRequest::Get(WebRequest::FileUrl(dir / "five.txt"));
    file->SetMaxBodyBytes(max);
    file->Send();
    WebRequest::PollAll();
    ASSERT_TRUE(file->IsDone());
    EXPECT_EQ(file->Error(), max == 4 ? "answer larger than 4 bytes" : "");
    EXPECT_EQ(file->Text(), max == 4 ? "" : "12345");
  }
  Reset();
}

TEST_F(WebRequestLimitsTest, ALongFileIsReadAShareAPoll) {
  testsupport::ScratchDir dir;
  const std::string content(WebRequest::kPollBytes * 2 + 10, 'f');
  dir.Put("long.bin", content);
  auto file = WebRequest::Get(WebRequest::FileUrl(dir / "long.bin"));
  file->Send();
  std::vector<std::uint64_t> received;
  // Three polls are expected: two full shares, then the last 10 bytes. The cap of 10 keeps a stuck
  // read from looping forever.
  for (int i = 0; i < 10 && !file->IsDone(); ++i) {
    WebRequest::PollAll();
    received.push_back(file->BytesReceived());
  }
  EXPECT_EQ(received, (std::vector<std::uint64_t>{WebRequest::kPollBytes, 2 * WebRequest::kPollBytes, content.size()}));
  EXPECT_EQ(file->Error(), "");
  // A plain comparison, so that a mismatch does not print the whole content.
  EXPECT_TRUE(file->Text() == content);
}

TEST_P(WebRequestLimitsOverTest, UrlsGoOnTheWireEncodedOnce) {
  struct Case {
    std::string written;  // after the host
    std::string target;   // the request line's target the server saw
  };
  // Blanks, control characters, quotes, brackets and non-ASCII bytes are encoded byte by byte. A
  // percent sign with two hex digits after it counts as encoded and stays; any other becomes %25,
  // so "%zz" turns into "%25zz" and "%4" into "%254".
  const std::vector<Case> cases = {
      {"/a b", "/a%20b"},
      {"/time?tz=a b", "/time?tz=a%20b"},
      {"/\xD0\xB6", "/%D0%B6"},  // "ж"
      {"/%20", "/%20"},
      {"/p?x=1&y=2", "/p?x=1&y=2"},
      {"/p?q=\"<>\\^`{|}", "/p?q=%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"/tab\there", "/tab%09here"},
      {"/100%", "/100%25"},
      {"/p?x=%zz&y=%4", "/p?x=%25zz&y=%254"},
      {"/a:b@c;d,e+f$g!h*i'(j)=~k", "/a:b@c;d,e+f$g!h*i'(j)=~k"},
  };
  gltest::LoopbackServer server;
  server.Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(WebRequest::WireUrl(server.Url(c.written)), server.Url(c.target));
    EXPECT_EQ(WebRequest::WireUrl(server.Url(c.target)), server.Url(c.target));  // once: stable
    auto request = WebRequest::Get(server.Url(c.written));
    // Blocking sends go out one after another, so the server's record has the same order as the
    // table.
    request->SendBlocking();
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Url(), server.Url(c.written));  // as the caller gave it
  }
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(seen[i].target, cases[i].target);

  // Scheme and host are left alone; so is an address with nothing after its host.
  EXPECT_EQ(WebRequest::WireUrl("http://h\xC3\xA9.example:8080"), "http://h\xC3\xA9.example:8080");
  // The query follows the host directly: it is encoded, and no slash is put in front of it.
  EXPECT_EQ(WebRequest::WireUrl("https://h.example?a b#c d"), "https://h.example?a%20b#c%20d");
  Reset();
}

TEST_F(WebRequestLimitsTest, DefaultLimitsAreTakenWhenARequestIsMadeAndResetPutsThemBack) {
  WebRequest::Limits shorter;
  shorter.maxBodyBytes = 10;
  shorter.timeoutSeconds = 1;
  WebRequest::SetDefaultLimits(shorter);
  // The requests of this test are never sent, so nothing has to listen at this address.
  auto made = WebRequest::Get("http://127.0.0.1:9/");
  EXPECT_EQ(made->limits().maxBodyBytes, 10u);
  // Setters change this request's own copy only: the next request made still gets the default of 1
  // second.
  made->SetTimeoutSeconds(0);
  made->SetLowSpeedLimit(0, 0);
  EXPECT_EQ(made->limits().timeoutSeconds, 0);
  EXPECT_EQ(made->limits().lowSpeedBytesPerSecond, 0);
  auto unset = WebRequest::Get("http://127.0.0.1:9/");
  EXPECT_EQ(unset->limits().timeoutSeconds, 1);
  engine::Statics::ResetAll();
  EXPECT_EQ(WebRequest::Get("http://127.0.0.1:9/")->limits().maxBodyBytes, WebRequest::kShippedLimits.maxBodyBytes);
  EXPECT_EQ(made->limits().maxBodyBytes, 10u);  // a made request keeps its own
}

}  // namespace
