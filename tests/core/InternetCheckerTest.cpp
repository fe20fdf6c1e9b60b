#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/InternetChecker.h"
#include "core/NetworkHosts.h"
#include "engine/device/Device.h"
#include "engine/time/Time.h"
#include "engine/net/WebRequest.h"
#include "NetTestSupport.h"
#include "support/FrameWatch.h"
#include "support/HostilePeer.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;

class ProbeTest : public nettest::NetTest {
 protected:
  void SetUp() override {
    nettest::NetTest::SetUp();
    server.On("GET", "/", [](const gltest::RecordedRequest&) {
      gltest::Reply r;
      r.body = "<html>hello</html>";
      return r;
    });
  }
  void Watch() {
    InternetChecker::intReach.Add([this](bool on) { reach.push_back(on); });
    InternetChecker::Init.Add([this] { ++inits; });
  }
  InternetChecker* Place(const std::string& url) {
    auto* checker = engine::Object::Create("InternetChecker")->AddComponent<InternetChecker>();
    checker->Server = url;
    return checker;
  }
  bool ProbesAnswered(size_t count) {
    return FramesUntil([&] { return server.Requests().size() >= count && engine::WebRequest::RunningCount() == 0; });
  }

  gltest::LoopbackServer server;  // outlives TearDown, which closes the client's connections
  std::vector<bool> reach;
  int inits = 0;
};

TEST_F(ProbeTest, AProbeLeftAsPlacedAsksTheProbeHostOverPlainHttp) {
  server.Start();
  engine::Application::SetServiceHost(QBUtils::NetworkHosts::kProbe, "127.0.0.1:" + std::to_string(server.Port()));
  Watch();
  engine::Object::Create("InternetChecker")->AddComponent<InternetChecker>();  // its Server untouched
  ASSERT_TRUE(ProbesAnswered(1));
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].target, "/");
  EXPECT_TRUE(InternetChecker::internetState());
  EXPECT_EQ(reach, std::vector<bool>{true});
}

TEST_F(ProbeTest, FirstProbeAgainstEachKindOfPeer) {
  struct Case {
    const char* peer;
    bool state;
    std::vector<bool> reach;
  };
  gltest::RefusedPort refused;
  gltest::LoopbackServer silent;
  silent.SetSilent(true);
  server.Start();
  silent.Start();
  for (const Case& c : {Case{"up", true, {true}}, Case{"refusing", false, {}}, Case{"silent", false, {}}}) {
    SCOPED_TRACE(c.peer);
    Restart();
    reach.clear();
    inits = 0;
    Watch();
    const std::string peer = c.peer;
    Place(peer == "up" ? server.Url("/") : peer == "refusing" ? refused.Url("/") : silent.Url("/"));
    if (peer == "silent") Frames(602);  // just past the 10 s of scaled load time
    else ASSERT_TRUE(FramesUntil([&] { return InternetChecker::inited; }));
    EXPECT_TRUE(InternetChecker::inited);
    EXPECT_EQ(InternetChecker::internetState(), c.state);
    EXPECT_EQ(reach, c.reach);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);  // nothing left hanging or open
  }
  Restart();
}

TEST_F(ProbeTest, HostilePeersEndEachProbeBoundedAsNoConnectionOrAbandoned) {
  const std::uint64_t limit = engine::WebRequest::kShippedLimits.maxBodyBytes;
  server.Start();
  for (const gltest::HostileCase& c : gltest::HostileCases(limit)) {
    SCOPED_TRACE(gltest::PeerModeName(c.mode));
    Restart();
    reach.clear();
    Watch();
    gltest::HostilePeer peer(c.mode, c.peerBytes);
    peer.Start();
    auto* checker = Place(server.Url("/"));
    // A slow peer is abandoned by the load timer; a peer that fails must fail by its own
    // limit, whatever the pace of the frames against the peer's on a loaded machine.
    checker->maxLoadTime = c.slow ? 1 : 60;
    checker->updateStatusCooldown = 1;
    ASSERT_TRUE(FramesUntil([&] { return reach == std::vector<bool>{true}; }));  // up first
    checker->Server = peer.Url("/");

    testsupport::FrameWatch watch;
    ASSERT_TRUE(watch.StepUntil(
        [&] { return peer.RequestCount() == 1 && engine::WebRequest::RunningCount() == 0; }, std::chrono::seconds(10)));
    // A slow peer outlasts the load timer: the probe is abandoned and the state stays.
    EXPECT_EQ(InternetChecker::internetState(), c.slow);
    EXPECT_EQ(reach, c.slow ? std::vector<bool>{true} : (std::vector<bool>{true, false}));
    EXPECT_LT(watch.LongestFrameMs(), 50.0);
    if (testsupport::FrameWatch::kMemoryIsMeasured) {
      EXPECT_LT(watch.GrowthMiB(), static_cast<double>(limit) / testsupport::FrameWatch::kMiB + 8.0);
    }
    Restart();  // closes the client's side before the peer stops
  }
}

TEST_F(ProbeTest, OnlyChangesAreReportedAndInitComesOncePerRun) {
  gltest::RefusedPort refused;
  server.Start();
  Watch();
  // fail, ok, fail, fail, ok: the Server is switched while each probe pauses.
  const std::vector<std::string> peers = {refused.Url("/"), server.Url("/"), refused.Url("/"), refused.Url("/"),
                                          server.Url("/")};
  auto* checker = Place(peers[0]);
  checker->updateStatusCooldown = 0.25f;
  for (size_t i = 0; i < peers.size(); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) checker->Server = peers[i];
    ASSERT_TRUE(FramesUntil([] { return engine::WebRequest::RunningCount() == 1; }));  // probe i began
    ASSERT_TRUE(FramesUntil([] { return engine::WebRequest::RunningCount() == 0; }));  // and ended
  }
  EXPECT_EQ(reach, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(InternetChecker::internetState());
  EXPECT_EQ(server.Requests().size(), 2u);

  // A later component in the same run reports from its own lastState; Init stays done.
  engine::Object::Destroy(&checker->gameObject());
  Frames(1);
  Place(server.Url("/"));
  ASSERT_TRUE(ProbesAnswered(3));
  EXPECT_EQ(reach, (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(inits, 1);
}

TEST_F(ProbeTest, SilentProbeIsAbandonedOnScaledTimeOnlyAndFramesGoOn) {
  gltest::LoopbackServer silent;
  silent.SetSilent(true);
  silent.Start();
  Watch();
  Place(silent.Url("/"));
  const auto start = std::chrono::steady_clock::now();
  Frames(594);  // 9.9 s
  EXPECT_FALSE(InternetChecker::inited);
  EXPECT_EQ(engine::WebRequest::RunningCount(), 1u);
  Frames(12);  // 10.1 s
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);  // no frame waited on the peer
  EXPECT_TRUE(InternetChecker::inited);
  EXPECT_EQ(inits, 1);
  EXPECT_FALSE(InternetChecker::internetState());
  EXPECT_TRUE(reach.empty());
  EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);

  // At time scale 0 the load timer stands still: the next probe hangs on. (The first one,
  // dropped within milliseconds of wall time, may have ended before it reached the peer.)
  engine::Time::SetTimeScale(0);
  ASSERT_TRUE(FramesUntil([] { return engine::WebRequest::RunningCount() == 1; }));  // the cooldown passed
  ASSERT_TRUE(FramesUntil([&] { return !silent.Requests().empty(); }));
  const std::size_t reached = silent.Requests().size();
  Frames(1200);
  EXPECT_EQ(engine::WebRequest::RunningCount(), 1u);
  EXPECT_EQ(silent.Requests().size(), reached);  // still the same probe
  EXPECT_EQ(inits, 1);
  Restart();
}

TEST_F(ProbeTest, CooldownCountsUnscaledTimeAtTimeScaleZero) {
  server.Start();
  engine::Time::SetTimeScale(0);
  auto* checker = Place(server.Url("/"));
  checker->updateStatusCooldown = 1;
  ASSERT_TRUE(ProbesAnswered(1));
  Watch();
  const double answered = engine::Time::frameTime();
  ASSERT_TRUE(FramesUntil([&] { return server.Requests().size() == 2; }));
  EXPECT_NEAR(engine::Time::frameTime() - answered, 1.0, 0.2);
  EXPECT_EQ(engine::Time::time(), 0.0);
}

}  // namespace

// ---- GameDev::InternetChecker -------------------------------------------------------------

namespace {

using GameDev::InternetChecker;
using R = engine::NetworkReachability;

class ConnectionCheckTest : public nettest::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    struct Page {
      const char* path;
      int status;
      const char* body;
    };
    for (const Page& p : {Page{"/ok", 200, "ok"}, Page{"/empty", 200, ""}, Page{"/missing", 404, "not found"},
                          Page{"/bad", 400, "bad"}, Page{"/gateway", 502, "gateway"}, Page{"/broken", 500, "oops"}}) {
      const int status = p.status;
      const std::string body = p.body;
      server.On("GET", p.path, [status, body](const gltest::RecordedRequest&) {
        gltest::Reply r;
        r.status = status;
        r.body = body;
        return r;
      });
    }
    server.Start();
    silent.SetSilent(true);
    silent.Start();
  }
  // Runs one HTTP check of `url`; answers "success", "fail" or "" (no answer in time).
  std::string CheckOnce(const std::string& url) {
    std::string answer;
    InternetChecker* checker = InternetChecker::Instance();
    checker->url = url;
    checker->OnSuccess = [&] { answer += "success"; };
    checker->OnFail = [&] { answer += "fail"; };
    checker->CheckInternetConnection();
    FramesUntil([&] { return !answer.empty(); }, std::chrono::milliseconds(4000));
    return answer;
  }

  gltest::LoopbackServer server;  // outlive TearDown, which closes the client's connections
  gltest::LoopbackServer silent;
  gltest::RefusedPort refused;
};

TEST_F(ConnectionCheckTest, DeviceReachabilityAnswersWithoutARequest) {
  for (auto [reach, enabled] : {std::pair{R::NotReachable, false}, std::pair{R::ReachableViaCarrierDataNetwork, true},
                                std::pair{R::ReachableViaLocalAreaNetwork, true}}) {
    SCOPED_TRACE(engine::NetworkReachabilityName(reach));
    engine::Application::SetInternetReachability(reach);
    EXPECT_EQ(InternetChecker::IsInternetEnabled(), enabled);
    std::string answer;
    InternetChecker::Check([&] { answer += "success"; }, [&] { answer += "fail"; });
    EXPECT_EQ(answer, enabled ? "success" : "fail");
    // Both callbacks were cleared: a later check result reaches neither.
    InternetChecker::Instance()->InternetAvailable();
    InternetChecker::Instance()->InternetIsNotAvailable();
    EXPECT_EQ(answer, enabled ? "success" : "fail");
  }
  EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ConnectionCheckTest, InstanceIsMadeOnceAndSurvivesSceneLoads) {
  EXPECT_EQ(InternetChecker().url, "https://www.example.com/admin/files/check_connection.html");
  InternetChecker* made = InternetChecker::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "InternetChecker");
  EXPECT_TRUE(made->gameObject().SurvivesSceneLoads());
  EXPECT_EQ(InternetChecker::Instance(), made);
  engine::Object::Create("Another")->AddComponent<InternetChecker>();
  Frames(1);
  EXPECT_EQ(engine::Object::Find("Another"), nullptr);
  EXPECT_EQ(InternetChecker::Instance(), made);
}

TEST_F(ConnectionCheckTest, PageAnswersDecideTheCheck) {
  InternetChecker::Instance()->maxLoadTime = 1;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {server.Url("/ok"), "success"},     {server.Url("/empty"), "fail"},    {server.Url("/missing"), "success"},
      {server.Url("/bad"), "fail"},       {server.Url("/gateway"), "fail"},  {server.Url("/broken"), "success"},
      {refused.Url("/ok"), "fail"},       {silent.Url("/ok"), "fail"},
  };
  for (const auto& [url, expected] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(CheckOnce(url), expected);
    EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);
    // The answer cleared both callbacks.
    EXPECT_FALSE(InternetChecker::Instance()->OnSuccess);
    EXPECT_FALSE(InternetChecker::Instance()->OnFail);
  }
}

TEST_F(ConnectionCheckTest, AStoppedCheckReleasesItsRequestAtOnce) {
  InternetChecker* checker = InternetChecker::Instance();
  checker->url = silent.Url("/hang");
  int answers = 0;
  checker->OnSuccess = [&] { ++answers; };
  checker->OnFail = [&] { ++answers; };
  checker->CheckInternetConnection();
  ASSERT_TRUE(FramesUntil([&] { return silent.Requests().size() == 1; }));
  checker->CheckInternetConnection();  // the first check stops; a second starts
  EXPECT_EQ(engine::WebRequest::RunningCount(), 1u);
  ASSERT_TRUE(FramesUntil([&] { return silent.Requests().size() == 2; }));
  engine::Object::Destroy(&checker->gameObject());
  EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);  // its routines and their requests are gone
  Frames(5);
  EXPECT_EQ(answers, 0);
}

}  // namespace
