/*
 * Runs the world-clock component against peers on the loopback address and checks what it logs,
 * stores and announces for good, unreadable, failed and hostile answers. The parse tests call the
 * static functions directly. The fixture tests that expect traffic point the service host at a
 * local port, create the component, step frames until a "[Webrequest] " line or a result arrives,
 * and only then look at the state. That state is reached through statics, so Restart() separates
 * the runs, also within one test. The host and the limits have to be set before the component is
 * placed, because placing it is what leads to the request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/DateTimeUTCRequestManager.h"
#include "core/NetworkHosts.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/net/WebRequest.h"
#include "NetTestSupport.h"
#include "support/FrameWatch.h"
#include "support/HostilePeer.h"
#include "support/LoopbackServer.h"

namespace {

using namespace std::chrono;
using engine::LogType;

// Adds the time parts as plain durations to a UTC day, so the time zone of the machine never
// enters an expected value.
UtcDateTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s = 0, long long us = 0) {
  return time_point_cast<microseconds>(sys_days{year{y} / month{mo} / day{d}}) + hours{h} + minutes{mi} +
         seconds{s} + microseconds{us};
}

gltest::Reply Json(int status, std::string body) {
  gltest::Reply r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = "application/json";
  return r;
}

// Only currentDateTime varies; utcOffset stays at -05:00:00 whatever is passed in. An answer with
// "2020-01-01T10:00Z" is still expected as 10:00 UTC further down, which shows that the offset
// comes from the text of the date and not from the separate field. The argument goes in without
// escaping, so it must not contain quotes.
std::string Answer(const std::string& currentDateTime) {
  return R"({"$id":"1","currentDateTime":")" + currentDateTime +
         R"(","utcOffset":"-05:00:00","isDayLightSavingsTime":false,"dayOfTheWeek":"Wednesday",)"
         R"("timeZoneName":"Eastern Standard Time","currentFileTime":132223176000000000,"ordinalDate":"2020-1",)"
         R"("serviceResponse":null})";
}

TEST(DateTimeParse, ReadsTheOneGrammarIntoUtc) {
  struct Case {
    const char* text;
    std::optional<UtcDateTime> utc;
  };
  // The offset is subtracted from the written time: 22:30 at -05:30 becomes 28:00, hence 04:00 on
  // the next day. Fractions are cut to microseconds, not rounded: .1234567 gives 123456, where
  // rounding would give 123457. Seconds and fraction may be missing, but an offset or Z is
  // required, and nothing may follow it, not even a blank.
  const Case cases[] = {
      {"2020-01-01T10:00-05:00", Utc(2020, 1, 1, 15, 0)},
      {"2020-06-30T23:30:15+02:00", Utc(2020, 6, 30, 21, 30, 15)},
      {"2020-01-01T10:00Z", Utc(2020, 1, 1, 10, 0)},
      {"2020-01-01T10:00:05.25Z", Utc(2020, 1, 1, 10, 0, 5, 250000)},
      {"2020-01-01T10:00:05.1234567Z", Utc(2020, 1, 1, 10, 0, 5, 123456)},
      {"2019-12-31T22:30-05:30", Utc(2020, 1, 1, 4, 0)},       // across a year end
      {"2020-03-01T00:30+01:00", Utc(2020, 2, 29, 23, 30)},    // back into a leap day
      {"2020-02-29T10:00-05:00", Utc(2020, 2, 29, 15, 0)},
      {"2020-01-01T00:00+23:59", Utc(2019, 12, 31, 0, 1)},
      // unreadable
      {"2021-02-29T10:00-05:00", std::nullopt},  // no leap day in 2021
      {"2020-01-01T24:00-05:00", std::nullopt},
      {"2020-01-01T10:60-05:00", std::nullopt},
      {"2020-01-01T10:00:60Z", std::nullopt},
      {"2020-13-01T10:00Z", std::nullopt},
      {"2020-04-31T10:00Z", std::nullopt},
      {"0000-01-01T10:00Z", std::nullopt},
      {"2020-01-01T10:00+25:00", std::nullopt},
      {"2020-01-01T10:00+02:60", std::nullopt},
      {"2020-01-01T10:00-05:00 ", std::nullopt},
      {"2020-01-01T10:00-05:00x", std::nullopt},
      {"2020-01-01T10:00", std::nullopt},  // no offset
      {"2020-01-01T10:00:00", std::nullopt},
      {"2020-01-01T10:00:00.Z", std::nullopt},
      {"2020-01-01T10:00+0500", std::nullopt},
      {"2020-01-01 10:00Z", std::nullopt},
      {"01.02.2020 10:00", std::nullopt},
      {"2020-1-01T10:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeUTCRequestManager::ParseUtc(c.text), c.utc) << c.text;
}

// The first parameter is joined with "?", and once the address has a query the next one follows
// with "&". The blank in "x y" stays as it is here; encoding happens later, on the way to the
// server.
TEST(DateTimeParse, RequestParametersAreAppendedUnescaped) {
  EXPECT_EQ(DateTimeUTCRequestManager::SetRequestParametres("http://h/p", "a", "1"), "http://h/p?a=1");
  EXPECT_EQ(DateTimeUTCRequestManager::SetRequestParametres("http://h/p?a=1", "b", "x y"), "http://h/p?a=1&b=x y");
}

class NetworkTimeTest : public nettest::NetTest {
 protected:
  // Reads the port at the moment of the call, which is why the tests start the server first.
  void UseServer(const gltest::LoopbackServer& s) {
    engine::Application::SetServiceHost(QBUtils::NetworkHosts::kWorldClock, "127.0.0.1:" + std::to_string(s.Port()));
  }
  DateTimeUTCRequestManager* Place(const std::string& name = "NetworkTime") {
    return engine::Object::Create(name)->AddComponent<DateTimeUTCRequestManager>();
  }
  // Matches the prefix shared by the success and the error line, so it ends the wait for either
  // outcome; the caller then checks which one it was.
  bool AnswerLogged() {
    return FramesUntil([&] { return log->Has("[Webrequest] ", LogType::Log); });
  }
  // Keeps the announced times themselves, not just their number. The handler captures this and
  // hangs on a static event, so it must not be called once the fixture is gone.
  void CountEvents() {
    DateTimeUTCRequestManager::onSendDate.Add([this](UtcDateTime t) { events.push_back(t); });
  }
  std::vector<UtcDateTime> events;
};

TEST_F(NetworkTimeTest, ServiceTimeArrivesInUtcWithItsEvent) {
  gltest::LoopbackServer server;
  server.On("GET", "/api/json/est/now", [](const gltest::RecordedRequest&) {
    return Json(200, Answer("2020-01-01T10:00-05:00"));
  });
  server.Start();
  UseServer(server);
  CountEvents();
  auto* clock = Place();
  // No frame has been stepped yet, so no answer can have been handled: the value comes from the
  // local clock, and the static reader must return the very same one.
  const UtcDateTime before = clock->currentDateTime();
  EXPECT_FALSE(DateTimeUTCRequestManager::IsLoadedConfig());
  EXPECT_EQ(DateTimeUTCRequestManager::CurrentDateTime(), before);
  EXPECT_LT(abs(before - time_point_cast<microseconds>(system_clock::now())), seconds{5});

  ASSERT_TRUE(AnswerLogged());
  EXPECT_EQ(DateTimeUTCRequestManager::CurrentDateTime(), Utc(2020, 1, 1, 15, 0));
  EXPECT_TRUE(DateTimeUTCRequestManager::IsLoadedConfig());
  // Exact equality works because no frame is stepped between the handling of the answer and this
  // read.
  EXPECT_DOUBLE_EQ(DateTimeUTCRequestManager::ConfigLoadTimeSinceStartup(), engine::Time::realTime());
  EXPECT_EQ(events, std::vector<UtcDateTime>{Utc(2020, 1, 1, 15, 0)});
  EXPECT_EQ(clock->serverTime().timeZoneName, "Eastern Standard Time");
  EXPECT_EQ(log->Count("[Webrequest] successful=" + Answer("2020-01-01T10:00-05:00"), LogType::Log), 1);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].query, "");
  EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);
  Restart();
}

TEST_F(NetworkTimeTest, FailedOrUnreadableAnswersChangeNothing) {
  struct Case {
    int status;
    std::string body;
    std::string line;  // the "[Webrequest]" line expected
  };
  const std::string good = Answer("2020-01-01T10:00-05:00");
  // Log counts match part of a line, so the rows that end in "successful=" leave open which body
  // follows. Such a row still means a 200 status; whether the time could be read is checked
  // separately through the error log.
  const std::vector<Case> cases = {
      {404, good, "[Webrequest] error " + good},  // an error page is not read, valid or not
      {404, "<html>not found</html>", "[Webrequest] error <html>not found</html>"},
      {400, good, "[Webrequest] error " + good},
      {502, "bad gateway", "[Webrequest] error bad gateway"},
      {302, good, "[Webrequest] error " + good},  // a redirect without a target
      {200, "", "[Webrequest] successful="},
      {200, "not json", "[Webrequest] successful=not json"},
      {200, "[1,2]", "[Webrequest] successful=[1,2]"},
      {200, R"({"utcOffset":"-05:00:00"})", "[Webrequest] successful="},
      {200, R"({"currentDateTime":1577890800})", "[Webrequest] successful="},
      {200, Answer("2021-02-29T10:00-05:00"), "[Webrequest] successful="},
      {200, Answer("2020-01-01T24:00-05:00"), "[Webrequest] successful="},
      {200, Answer("2020-01-01T10:00+25:00"), "[Webrequest] successful="},
      {200, Answer("2020-01-01T10:00-05:00 and more"), "[Webrequest] successful="},
      {200, Answer("01.02.2020 10:00"), "[Webrequest] successful="},
      {200, Answer("2020-01-01T10:00"), "[Webrequest] successful="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    // Several rows expect the same line exactly once, so each case has to begin with an empty log
    // and without the previous component.
    Restart();
    events.clear();
    gltest::LoopbackServer server;
    server.On("GET", "/api/json/est/now", [&c](const gltest::RecordedRequest&) {
      return Json(c.status, c.body);
    });
    server.Start();
    UseServer(server);
    CountEvents();
    auto* clock = Place();
    const UtcDateTime before = clock->currentDateTime();
    ASSERT_TRUE(AnswerLogged());
    // Goes on for a few frames after the line, so that a late event or state change would still be
    // caught by the checks below.
    FramesFor(std::chrono::milliseconds(20));
    EXPECT_EQ(log->Count(c.line, LogType::Log), 1);
    // Equality after at least 20 ms also shows that the fallback time is a fixed snapshot that
    // does not run on.
    EXPECT_EQ(DateTimeUTCRequestManager::CurrentDateTime(), before);
    EXPECT_FALSE(DateTimeUTCRequestManager::IsLoadedConfig());
    EXPECT_EQ(clock->serverTime().currentDateTime, "");
    EXPECT_TRUE(events.empty());
    // Every answer that came as a success but could not be read says so once.
    const bool read = c.status == 200 && !c.body.empty();
    EXPECT_EQ(log->Count("DateTimeUTCRequestManager: unreadable world-clock answer", LogType::Error), read ? 1 : 0);
    Restart();
  }
}

TEST_F(NetworkTimeTest, RefusedAndSilentPeersEndInTheErrorLine) {
  gltest::RefusedPort refused;
  engine::Application::SetServiceHost(QBUtils::NetworkHosts::kWorldClock, "127.0.0.1:" + std::to_string(refused.Port()));
  Place();
  ASSERT_TRUE(AnswerLogged());
  EXPECT_EQ(log->Count("[Webrequest] error on url=http://127.0.0.1:" + std::to_string(refused.Port()) +
                           "/api/json/est/now; error=",
                       LogType::Log),
            1);
  EXPECT_FALSE(DateTimeUTCRequestManager::IsLoadedConfig());

  Restart();
  gltest::LoopbackServer silent;
  silent.SetSilent(true);
  silent.Start();
  UseServer(silent);
  DateTimeUTCRequestManager::timeLimitSeconds = 0.3;
  Place();
  const auto start = steady_clock::now();
  ASSERT_TRUE(AnswerLogged());
  // The lower bound proves that the time limit ended the request and not some quick failure. It
  // lies below the 0.3 s limit because the measurement starts only after Place().
  EXPECT_GE(steady_clock::now() - start, milliseconds(250));
  EXPECT_EQ(log->Count("[Webrequest] error on url=", LogType::Log), 1);
  // The peer did receive the request, so this is a missing answer and not a failed connection as
  // in the first half.
  EXPECT_EQ(silent.Requests().size(), 1u);
  EXPECT_FALSE(DateTimeUTCRequestManager::IsLoadedConfig());
  EXPECT_EQ(engine::WebRequest::RunningCount(), 0u);
  Restart();
}

TEST_F(NetworkTimeTest, HostilePeersEndInTheErrorLineWithinTheLimitsAndChangeNothing) {
  const std::uint64_t limit = engine::WebRequest::kShippedLimits.maxBodyBytes;
  for (const gltest::HostileCase& c : gltest::HostileCases(limit)) {
    SCOPED_TRACE(gltest::PeerModeName(c.mode));
    Restart();
    events.clear();
    engine::WebRequest::SetDefaultLimits(gltest::ShortLimits());
    DateTimeUTCRequestManager::timeLimitSeconds = 2;
    gltest::HostilePeer peer(c.mode, c.peerBytes);
    peer.Start();
    engine::Application::SetServiceHost(QBUtils::NetworkHosts::kWorldClock, peer.Host());
    CountEvents();
    testsupport::FrameWatch watch;
    const auto start = steady_clock::now();
    Place();
    // Waits longer than the 6 s allowed below, so an answer after 7 s fails that one check with
    // the remaining ones still being run.
    ASSERT_TRUE(watch.StepUntil([&] { return log->Has("[Webrequest] ", LogType::Log); }, seconds(10)));
    EXPECT_LT(steady_clock::now() - start, milliseconds(6000));  // the limit, and room for a loaded machine
    const std::vector<std::string> lines = log->Texts(LogType::Log);
    ASSERT_EQ(lines.size(), 1u);
    // rfind with start position 0 can only match at the beginning, which makes this a prefix test.
    EXPECT_EQ(lines[0].rfind("[Webrequest] error on url=" + peer.Url("/api/json/est/now") + "; error=", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    EXPECT_FALSE(DateTimeUTCRequestManager::IsLoadedConfig());
    EXPECT_TRUE(events.empty());
    // A hostile body must not hold up the frame loop while it is being received.
    EXPECT_LT(watch.LongestFrameMs(), 50.0);
    if (testsupport::FrameWatch::kMemoryIsMeasured) {
      // Memory may grow by one body of the largest permitted size plus 8 MiB of slack, so a peer
      // that sends more cannot make the client keep it all.
      EXPECT_LT(watch.GrowthMiB(), static_cast<double>(limit) / testsupport::FrameWatch::kMiB + 8.0);
    }
    Restart();  // closes the client's side before the peer stops
  }
}

TEST_F(NetworkTimeTest, AHugeAnswerIsLoggedCutWithItsLength) {
  const std::string page(1 << 20, 'x');
  gltest::LoopbackServer server;
  server.On("GET", "/api/json/est/now", [&page](const gltest::RecordedRequest&) { return Json(404, page); });
  server.Start();
  UseServer(server);
  Place();
  ASSERT_TRUE(AnswerLogged());
  const std::vector<std::string> lines = log->Texts(LogType::Log);
  ASSERT_EQ(lines.size(), 1u);
  // The 64 bytes leave room for the note about the cut, which takes 31 characters for this page.
  EXPECT_LE(lines[0].size(), engine::Debug::kMaxMessageBytes + 64);
  EXPECT_EQ(lines[0].rfind("[Webrequest] error xxx", 0), 0u);
  // 19 is the length of "[Webrequest] error " including its last blank. The note thus gives the
  // length of the whole message, 1048576 + 19 = 1048595, and not that of the page alone.
  EXPECT_TRUE(lines[0].ends_with("... (cut: " + std::to_string(page.size() + 19) + " bytes in all)"));
  Restart();
}

TEST_F(NetworkTimeTest, OneRequestPerRunAcrossASecondComponentAndASceneLoad) {
  gltest::LoopbackServer server;
  server.On("GET", "/api/json/est/now", [](const gltest::RecordedRequest&) {
    return Json(200, Answer("2020-01-01T10:00Z"));
  });
  server.Start();
  UseServer(server);
  engine::SceneManager::SetBuildOrder({{"First", [this] { Place("FirstClock"); }},
                                       {"Second", [this] { Place("SecondClock"); }}});
  engine::SceneManager::LoadScene(0);
  ASSERT_TRUE(AnswerLogged());
  engine::SceneManager::LoadScene(1);
  Frames(2);
  EXPECT_EQ(engine::Object::Find("SecondClock"), nullptr);  // the later one removed itself
  ASSERT_NE(engine::Object::Find("FirstClock"), nullptr);   // the first survived the load
  // Leaves time for a second request to reach the server; without it the count of 1 could pass too
  // early.
  FramesFor(milliseconds(50));
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(log->Count("[Webrequest] ", LogType::Log), 1);
  EXPECT_EQ(DateTimeUTCRequestManager::CurrentDateTime(), Utc(2020, 1, 1, 10, 0));
  Restart();
}

TEST_F(NetworkTimeTest, ParametersAndSuffixReachTheServerAsWritten) {
  gltest::LoopbackServer server;
  server.On("GET", "/api/json/est/now/extra", [](const gltest::RecordedRequest&) {
    return Json(200, "ok");
  });
  server.Start();
  UseServer(server);
  auto* clock = engine::Object::Create("Asker")->AddComponent<DateTimeUTCRequestManager>();
  // The outer optional tells whether the callback has run, the inner one is the result it was
  // given. A callback with an empty result therefore still ends the wait.
  std::optional<std::optional<std::string>> got;
  clock->StartRoutine(clock->GetRequest("/extra", {{"zeta", "1"}, {"alpha", "2"}, {"tz", "Europe/Kyiv time"}},
                                        [&](const std::optional<std::string>& r) { got = r; }));
  ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
  EXPECT_EQ(*got, std::optional<std::string>("ok"));
  std::vector<std::string> queries;
  // The component also sends its own request to the plain path, so only those with the suffix are
  // collected.
  for (const auto& r : server.Requests())
    if (r.path == "/api/json/est/now/extra") queries.push_back(r.query);
  // The parameters keep the order in which they were given, zeta before alpha, and the slash is
  // left alone.
  EXPECT_EQ(queries, std::vector<std::string>{"zeta=1&alpha=2&tz=Europe/Kyiv%20time"});  // one blank, encoded
  Restart();
}

TEST_F(NetworkTimeTest, ReadingWithoutAComponentLogsAndThrows) {
  // No component has been placed, so there is no instance to read from. The log must then hold
  // this single error, and its text has to match letter for letter, capitals included.
  EXPECT_THROW(DateTimeUTCRequestManager::CurrentDateTime(), DateTimeUTCRequestManager::MissingInstanceError);
  EXPECT_EQ(log->Texts(LogType::Error), std::vector<std::string>{"ОБъект DateTimeUTCRequestManager не создан"});
}

}  // namespace
