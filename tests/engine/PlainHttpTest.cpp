// The engine's own client for http:// addresses: its answer reader, addresses, redirects
// and proxies on their own, then what it must do as libcurl does (run over both transports
// against peers that answer byte by byte), then what only it does (hand a chain over to
// libcurl, let go of a worker held back by its receiver).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Statics.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/PlainHttp.h"
#include "engine/net/WebRequest.h"
#include "support/HostilePeer.h"
#include "support/HttpTransports.h"
#include "support/LoopbackServer.h"
#include "support/RawPeer.h"

namespace {

using engine::HttpAnswerReader;
using engine::WebRequest;
using gltest::Piece;
using Clock = std::chrono::steady_clock;
using Headers = std::vector<std::pair<std::string, std::string>>;
using namespace std::chrono_literals;

using testsupport::PollUntil;

// ---------------------------------------------------------------- the answer reader

struct ReadAnswer {
  // Stays 0 when the head never ended or was refused.
  long status = 0;
  std::string body;
  Headers headers, trailers;
  std::string error;
  // True when the answer itself told where it ends, by a length, a last chunk or a status without
  // a body. It is false when only the close ended the body, and after a failure.
  bool doneBeforeClose = false;
  bool operator==(const ReadAnswer&) const = default;
};

// GoogleTest finds this by the argument's type, so a failed comparison shows the fields and not
// raw bytes.
void PrintTo(const ReadAnswer& a, std::ostream* out) {
  *out << "{" << a.status << ", \"" << a.body << "\", headers";
  for (const auto& [name, value] : a.headers) *out << " [" << name << ": " << value << "]";
  *out << ", trailers";
  for (const auto& [name, value] : a.trailers) *out << " [" << name << ": " << value << "]";
  *out << ", \"" << a.error << "\"" << (a.doneBeforeClose ? ", done" : "") << "}";
}

// Feeds `raw` to a reader in the given pieces, then closes if the answer is not done.
ReadAnswer Feed(const std::vector<std::string_view>& pieces) {
  HttpAnswerReader reader;
  ReadAnswer out;
  // Take returns how many bytes it used, which can be fewer than it was offered, so the rest of
  // the piece is offered again. Bytes behind a finished or failed answer are left alone.
  for (std::string_view piece : pieces) {
    while (!piece.empty() && !reader.IsDone() && !reader.Failed()) piece.remove_prefix(reader.Take(piece, out.body));
  }
  out.doneBeforeClose = reader.IsDone();
  // Close gives the error text. It is empty if the close is a proper end of the body, and it
  // repeats an earlier failure, such as a malformed chunk, if there was one.
  if (!reader.IsDone()) out.error = reader.Close();
  out.status = reader.Status();
  out.headers = reader.Headers();
  out.trailers = reader.Trailers();
  return out;
}

TEST(HttpAnswerReaderTest, EveryAnswerReadsTheSameWholeByteByByteAndSplitAnywhere) {
  struct Case {
    const char* name;
    std::string raw;
    ReadAnswer expected;
  };
  // The value alone fills the limit, so with the status line and the header's name the head is
  // past it.
  const std::string hugeHead = "HTTP/1.1 200 OK\r\nX-Big: " + std::string(HttpAnswerReader::kMaxHeadBytes, 'a') + "\r\n\r\n";
  // Chunk sizes are hexadecimal: "A" announces the ten bytes "0123456789". Bytes behind the end,
  // such as "after" or "junk", must not reach the body. A refused head expects status 0 and no
  // headers, whereas a break inside the body keeps the status, the headers and the bytes read up
  // to there.
  const std::vector<Case> cases = {
      {"chunked, extensions, trailers",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nX-A: 1\r\n\r\n"
       "5;name=\"v\"\r\nhello\r\n6 ; ext\r\n world\r\nA\r\n0123456789\r\n0;last\r\nX-Sum: abc\r\nX-Two:2\r\n\r\nafter",
       {200, "hello world0123456789", {{"Transfer-Encoding", "chunked"}, {"X-A", "1"}}, {{"X-Sum", "abc"}, {"X-Two", "2"}}, "", true}},
      {"interim answers before the final one",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 2\r\n\r\nok",
       {201, "ok", {{"Content-Length", "2"}}, {}, "", true}},
      {"bare line feeds, a folded header, bytes past the length",
       "HTTP/1.0 200 OK\nX-Long: a\n  b\nContent-Length: 3\n\nabcjunk",
       {200, "abc", {{"X-Long", "a b"}, {"Content-Length", "3"}}, {}, "", true}},
      {"a carriage return inside a header line", "HTTP/1.1 200 OK\r\nX-A: a\rb\r\nContent-Length: 0\r\n\r\n",
       {200, "", {{"X-A", "a b"}, {"Content-Length", "0"}}, {}, "", true}},
      {"read to the close", "HTTP/1.1 200 OK\r\nX: y\r\n\r\nrest of it", {200, "rest of it", {{"X", "y"}}, {}, "", false}},
      {"another coding last: read to the close", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n5\r\n",
       {200, "5\r\n", {{"Transfer-Encoding", "chunked, gzip"}}, {}, "", false}},
      {"no body after 204", "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n", {204, "", {{"Content-Length", "10"}}, {}, "", true}},
      {"one length said twice", "HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\nContent-Length: 2\r\n\r\nhi",
       {200, "hi", {{"Content-Length", "2, 2"}, {"Content-Length", "2"}}, {}, "", true}},
      {"empty reply", "", {0, "", {}, {}, "Empty reply from server", false}},
      {"not HTTP", "SSH-2.0-OpenSSH\r\n", {0, "", {}, {}, "Weird server reply", false}},
      {"a four-digit status", "HTTP/1.1 2000 OK\r\n\r\n", {0, "", {}, {}, "Weird server reply", false}},
      {"another version", "HTTP/2 200\r\n\r\n", {0, "", {}, {}, "Weird server reply", false}},
      {"cut in the head", "HTTP/1.1 200 OK\r\nX:", {0, "", {}, {}, "transfer closed before the answer's headers ended", false}},
      {"cut in a length body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd",
       {200, "abcd", {{"Content-Length", "10"}}, {}, "transfer closed with 6 bytes remaining to read", false}},
      {"cut in a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhel",
       {200, "hel", {{"Transfer-Encoding", "chunked"}}, {}, "transfer closed with outstanding read data remaining", false}},
      {"not a chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       {200, "", {{"Transfer-Encoding", "chunked"}}, {}, "Malformed encoding found in chunked-encoding", false}},
      {"a chunk longer than its size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n",
       {200, "abc", {{"Transfer-Encoding", "chunked"}}, {}, "Malformed encoding found in chunked-encoding", false}},
      {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\nhello",
       {0, "", {}, {}, "Invalid Content-Length: 6", false}},
      {"a head past its limit", hugeHead,
       {0, "", {}, {}, "answer headers larger than " + std::to_string(HttpAnswerReader::kMaxHeadBytes) + " bytes", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view raw = c.raw;
    EXPECT_EQ(Feed({raw}), c.expected);
    // One byte at a time puts a read boundary at every position at once, so the reader has to
    // carry its whole state from call to call.
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < raw.size(); ++i) bytes.push_back(raw.substr(i, 1));
    EXPECT_EQ(Feed(bytes), c.expected);
    // Trying each cut reads the answer again from the start, so the work grows with the square of
    // its length. The huge head is read only whole and byte by byte.
    if (raw.size() > 1000) continue;
    // Runs from 1 to size - 1, so neither half is empty. The ASSERT stops at the first bad cut,
    // where an EXPECT could report hundreds.
    for (std::size_t cut = 1; cut < raw.size(); ++cut) {
      SCOPED_TRACE(cut);
      ASSERT_EQ(Feed({raw.substr(0, cut), raw.substr(cut)}), c.expected);
    }
  }
}

// ---------------------------------------------------------------- addresses, redirects, proxies

TEST(PlainHttpAddressTest, TheClientTakesPlainAddressesAndLeavesTheRestToLibcurl) {
  struct Case {
    std::string url;
    std::string host, hostHeader;
    int port;
    std::string target;
  };
  const std::vector<Case> taken = {
      {"http://127.0.0.1:8421/api/v1/get-config", "127.0.0.1", "127.0.0.1:8421", 8421, "/api/v1/get-config"},
      {"http://Example.com", "Example.com", "Example.com", 80, "/"},
      {"http://h:80/p?q=1#frag", "h", "h", 80, "/p?q=1"},
      {"http://h?x=1", "h", "h", 80, "/?x=1"},
      {"http://h:/", "h", "h", 80, "/"},
      {"HTTP://[::1]:9/x", "::1", "[::1]:9", 9, "/x"},
      {"http://my_host.local.:65535/", "my_host.local.", "my_host.local.:65535", 65535, "/"},
  };
  for (const Case& c : taken) {
    SCOPED_TRACE(c.url);
    const auto a = engine::ParsePlainHttpAddress(c.url);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->host, c.host);
    EXPECT_EQ(a->hostHeader, c.hostHeader);
    EXPECT_EQ(a->port, c.port);
    EXPECT_EQ(a->target, c.target);
  }
  // No value means that the address is left to libcurl. The list covers other schemes, user names,
  // ports outside 1 to 65535 or with letters, broken brackets, an empty host, and hosts with
  // non-ASCII bytes, percent escapes or a second colon.
  for (const char* url : {"https://h/", "ftp://h/", "http://user:pw@h/", "http://h:0/", "http://h:65536/", "http://h:12a/",
                          "http://[::1/", "http://[zz]/", "http:///p", "http://h\xC3\xA9/", "http://h%41/", "http://a:1:2/"}) {
    EXPECT_FALSE(engine::ParsePlainHttpAddress(url).has_value()) << url;
  }
}

TEST(PlainHttpAddressTest, ARedirectsLocationIsReadAgainstTheAddressItCameFrom) {
  const std::string base = "http://a/b/c/d;p?q";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"g", "http://a/b/c/g"},          {"./g", "http://a/b/c/g"},        {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},             {"//g:81/x", "http://g:81/x"},    {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},      {"#s", "http://a/b/c/d;p?q#s"},   {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},           {"..", "http://a/b/"},            {"../g", "http://a/b/g"},
      {"../../../g", "http://a/g"},     {"/./g/../h", "http://a/h"},      {"g;x=1/../y", "http://a/b/c/y"},
      {"https://x/y/../z", "https://x/z"}, {"HTTP://X", "HTTP://X"},
  };
  for (const auto& [reference, resolved] : cases) EXPECT_EQ(engine::ResolveUrlReference(base, reference), resolved) << reference;
  // A base without a path counts as having "/", otherwise the port and the name would run together
  // as "8next".
  EXPECT_EQ(engine::ResolveUrlReference("http://h:8", "next"), "http://h:8/next");
}

TEST(PlainHttpAddressTest, ProxyVariablesDecideWhetherLibcurlTakesTheRequest) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> environment;
    std::string host;
    bool proxied;
  };
  const std::vector<Case> cases = {
      {{}, "h", false},
      {{{"http_proxy", "http://p:3128"}}, "h", true},
      {{{"http_proxy", ""}}, "h", false},
      {{{"HTTP_PROXY", "http://p:3128"}}, "h", false},  // libcurl reads only the lower-case one for http
      {{{"all_proxy", "socks5://p"}}, "h", true},
      {{{"ALL_PROXY", "socks5://p"}}, "h", true},
      {{{"http_proxy", "p"}, {"no_proxy", "*"}}, "h", false},
      {{{"http_proxy", "p"}, {"no_proxy", "example.com"}}, "example.com", false},
      {{{"http_proxy", "p"}, {"no_proxy", "example.com"}}, "www.EXAMPLE.com", false},
      {{{"http_proxy", "p"}, {"no_proxy", "example.com"}}, "notexample.com", true},
      {{{"http_proxy", "p"}, {"no_proxy", ".example.com"}}, "example.com", false},
      {{{"http_proxy", "p"}, {"NO_PROXY", "127.0.0.1, localhost"}}, "localhost", false},
      {{{"http_proxy", "p"}, {"NO_PROXY", "127.0.0.1, localhost"}}, "127.0.0.2", true},
      {{{"http_proxy", "p"}, {"no_proxy", "[::1]"}}, "::1", false},
      {{{"http_proxy", "p"}, {"no_proxy", "10.0.0.0/8"}}, "10.1.2.3", true},  // a range: libcurl decides
  };
  for (const Case& c : cases) {
    // Variables outlive a pass of the loop, so without clearing them a case would also see those
    // of the case before.
    testsupport::ClearProxyVariables();
    std::string shown;
    for (const auto& [name, value] : c.environment) {
      ::setenv(name, value, 1);
      shown += std::string(name) + "=" + value + " ";
    }
    EXPECT_EQ(engine::ProxyEnvironment::Read().AppliesTo(c.host), c.proxied) << shown << c.host;
  }
  testsupport::ClearProxyVariables();
}

// ---------------------------------------------------------------- over both transports

// The request sent with Send and polled to its end, and again with SendBlocking.
std::vector<std::shared_ptr<WebRequest>> BothWays(const std::string& url) {
  // The polled request has ended before the blocking one is sent, so a peer sees two separate
  // requests in a known order. Callers rely on that count: one call makes two requests.
  auto polled = WebRequest::Get(url);
  polled->Send();
  EXPECT_TRUE(PollUntil([&] { return polled->IsDone(); }));
  auto blocking = WebRequest::Get(url);
  blocking->SendBlocking();
  return {polled, blocking};
}

// Each TEST_P on this fixture runs once per transport, so one set of expectations holds both
// clients to the same behaviour.
class PlainHttpOverTest : public ::testing::TestWithParam<testsupport::HttpTransport> {
 protected:
  // A proxy set in the shell that runs the tests would otherwise catch the requests meant for the
  // loopback peers.
  static void SetUpTestSuite() { testsupport::ClearProxyVariables(); }
  void SetUp() override { testsupport::UseTransport(GetParam()); }
  void TearDown() override {
    // Needed after each test too, since the proxy test sets variables that would otherwise reach
    // the tests behind it.
    testsupport::ClearProxyVariables();
    engine::Statics::ResetAll();
  }
};

INSTANTIATE_TEST_SUITE_P(Transports, PlainHttpOverTest, testsupport::kBothTransports, testsupport::TransportName);

TEST_P(PlainHttpOverTest, AnswersInPiecesReadAsWholeOnes) {
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    long status;
    std::string body;
    Headers headers;
  };
  // The cuts fall inside tokens: "HT" and "TP", "Content-Le" and "ngth", and between the last "\r"
  // and "\n" of the head. A client that looked for these within a single read would miss them.
  const std::vector<Case> cases = {
      {"status line and headers split across reads",
       {{"HT"}, {"TP/1.1 20", 15}, {"0 OK\r\nX-One: 1\r\nContent-Le", 15}, {"ngth: 5\r\n\r", 15}, {"\nhel", 15}, {"lo", 15}},
       200,
       "hello",
       {{"X-One", "1"}, {"Content-Length", "5"}}},
      {"chunks with extensions, then trailers",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;a=b\r\nhel"}, {"lo\r\n6 ; c\r\n world\r\n", 15},
        {"0\r\nX-Sum: 11\r\n\r\n", 15}},
       200,
       "hello world",
       {{"Transfer-Encoding", "chunked"}, {"X-Sum", "11"}}},
      {"an interim answer first", {{"HTTP/1.1 100 Continue\r\n\r\n"}, {gltest::PlainAnswer(202, "later"), 15}}, 202, "later",
       {{"Content-Length", "5"}}},
      {"a body that ends with the connection", {{"HTTP/1.0 200 OK\r\nX: y\r\n\r\nall "}, {"of it", 15}}, 200, "all of it", {{"X", "y"}}},
      {"a not-found page", {{gltest::PlainAnswer(404, "nothing")}}, 404, "nothing", {{"Content-Length", "7"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same pieces answer every request, which lets one peer serve both requests of BothWays.
    gltest::RawPeer peer([&](const std::string&) { return c.pieces; });
    peer.Start();
    for (const auto& r : BothWays(peer.Url("/x"))) {
      EXPECT_EQ(r->Error(), "");
      EXPECT_EQ(r->ResponseCode(), c.status);
      EXPECT_EQ(r->Text(), c.body);
      EXPECT_EQ(r->ResponseHeaders(), c.headers);  // a trailer comes last
    }
  }
}

TEST_P(PlainHttpOverTest, BrokenAnswersAndRefusalsSayWhatWentWrong) {
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    std::string error;
  };
  // In the last case 3 of the 9 announced bytes arrive, so the message has to name 6.
  const std::vector<Case> cases = {
      {"closed without a word", {}, "Empty reply from server"},
      {"closed in a chunk", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhe"}},
       "transfer closed with outstanding read data remaining"},
      {"closed in a length body", {{"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc"}}, "transfer closed with 6 bytes remaining to read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gltest::RawPeer peer([&](const std::string&) { return c.pieces; });
    peer.Start();
    for (const auto& r : BothWays(peer.Url("/x"))) EXPECT_EQ(r->Error(), c.error);
  }
  gltest::RefusedPort refused;
  for (const auto& r : BothWays(refused.Url("/"))) {
    // The message carries the elapsed milliseconds in the middle, which differ from run to run, so
    // only its start and its end are compared.
    const std::string start = "Failed to connect to 127.0.0.1 port " + std::to_string(refused.Port()) + " after ";
    EXPECT_EQ(r->Error().substr(0, start.size()), start);
    EXPECT_TRUE(r->Error().ends_with(" ms: Couldn't connect to server")) << r->Error();
    // No answer came, so there is no status to report.
    EXPECT_EQ(r->ResponseCode(), 0);
  }
}

TEST_P(PlainHttpOverTest, RedirectsKeepOrDropTheMethodAsBrowsersDo) {
  gltest::LoopbackServer server, other;
  // Echoes the method and the body, so the answer tells how the request arrived. "GET " with
  // nothing behind the space means that the body was dropped.
  auto final = [](const gltest::RecordedRequest& req) {
    gltest::Reply r;
    r.body = req.method + " " + req.body;
    return r;
  };
  using gltest::RedirectTo;
  for (const char* method : {"GET", "POST"}) {
    server.On(method, "/final", final);
    other.On(method, "/final", final);
    for (int status : {301, 302, 303, 307, 308}) server.On(method, "/to/" + std::to_string(status), RedirectTo(status, "/final"));
  }
  // A Location without a leading slash is read against "/dir/start", which leads to "/dir/next"
  // with the query "x=1".
  server.On("GET", "/dir/start", RedirectTo(302, "next?x=1"));
  server.On("GET", "/dir/next", [](const gltest::RecordedRequest& req) {
    gltest::Reply r;
    r.body = "next " + req.query;
    return r;
  });
  server.On("GET", "/loop", RedirectTo(302, "/loop"));
  // Started before the next route is set up, because that route needs the port.
  other.Start();
  // A Location that begins with "//" keeps the scheme and names a new host and port. The address
  // is the same, but the other port alone makes it a different origin, which is what the header
  // checks below depend on.
  server.On("GET", "/away", RedirectTo(302, "//127.0.0.1:" + std::to_string(other.Port()) + "/final"));
  server.Start();

  struct Case {
    int status;
    std::string body;  // what the final address saw
  };
  // After 301, 302 and 303 a POST goes on as a GET without its body, while 307 and 308 repeat the
  // method and the body unchanged.
  for (const Case& c : std::vector<Case>{{301, "GET "}, {302, "GET "}, {303, "GET "}, {307, "POST data"}, {308, "POST data"}}) {
    SCOPED_TRACE(c.status);
    auto post = WebRequest::Post(server.Url("/to/" + std::to_string(c.status)), "data", "text/plain");
    post->SendBlocking();
    EXPECT_EQ(post->Error(), "");
    EXPECT_EQ(post->Text(), c.body);
  }

  auto relative = WebRequest::Get(server.Url("/dir/start"));
  relative->SendBlocking();
  EXPECT_EQ(relative->Text(), "next x=1");

  // Credentials and cookies the caller set stay with the first origin; other headers go on.
  auto away = WebRequest::Get(server.Url("/away"));
  away->SetRequestHeader("Authorization", "Bearer secret");
  away->SetRequestHeader("Cookie", "id=1");
  away->SetRequestHeader("X-Keep", "yes");
  away->SendBlocking();
  EXPECT_EQ(away->Text(), "GET ");
  const auto atOther = other.Requests();
  ASSERT_EQ(atOther.size(), 1u);
  const auto& seen = atOther[0].headers;
  auto has = [&](const std::string& name) {
    return std::any_of(seen.begin(), seen.end(), [&](const auto& h) { return h.first == name; });
  };
  EXPECT_TRUE(has("X-Keep"));
  EXPECT_FALSE(has("Authorization"));
  EXPECT_FALSE(has("Cookie"));
  // The last request here is "/away". It shows that the first origin did get the headers that the
  // second must not see.
  EXPECT_EQ(server.Requests().back().headers.size(), 4u);  // Host and the three

  // The server has already recorded the requests from above, so only the difference belongs to the
  // loop.
  const std::size_t before = server.Requests().size();
  auto loop = WebRequest::Get(server.Url("/loop"));
  loop->Send();
  ASSERT_TRUE(PollUntil([&] { return loop->IsDone(); }));
  EXPECT_EQ(loop->Error(), "Maximum (32) redirects followed");
  // The first request plus the 32 redirects that were followed. The redirect in the 33rd answer
  // ends the request with the error.
  EXPECT_EQ(server.Requests().size() - before, 33u);
}

TEST_P(PlainHttpOverTest, NamesAndIpv6AddressesAreReached) {
  gltest::LoopbackServer server;
  server.On("GET", "/n", [](const gltest::RecordedRequest&) {
    gltest::Reply r;
    r.body = "by name";
    return r;
  });
  server.Start();
  for (const auto& r : BothWays("http://localhost:" + std::to_string(server.Port()) + "/n")) EXPECT_EQ(r->Text(), "by name");

  gltest::RawPeer peer([](const std::string&) { return std::vector<Piece>{{gltest::PlainAnswer(200, "six")}}; });
  // Skips only the IPv6 part; the check by name has already run.
  if (!peer.Start(/*ipv6=*/true)) GTEST_SKIP() << "no IPv6 loopback on this machine";
  for (const auto& r : BothWays(peer.Url("/v6"))) EXPECT_EQ(r->Text(), "six");
  // The brackets must stay in the Host header, or the port could not be told from the address.
  for (const std::string& request : peer.Requests())
    EXPECT_NE(request.find("Host: [::1]:" + std::to_string(peer.Port()) + "\r\n"), std::string::npos) << request;
}

TEST_P(PlainHttpOverTest, AProxyFromTheEnvironmentIsUsedUnlessNoProxyNamesTheHost) {
  gltest::RawPeer proxy([](const std::string&) { return std::vector<Piece>{{gltest::PlainAnswer(200, "via proxy")}}; });
  proxy.Start();
  // Nothing listens on this port, so an answer can only have come through the proxy, and a direct
  // attempt shows up as a refused connection.
  gltest::RefusedPort target;  // reached only when the proxy is passed by
  ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.Port())).c_str(), 1);
  auto proxied = WebRequest::Get(target.Url("/p"));
  proxied->SendBlocking();
  EXPECT_EQ(proxied->Text(), "via proxy");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  // A proxy gets the full address in the request line, where a server would get only the path.
  EXPECT_TRUE(proxy.Requests()[0].starts_with("GET " + target.Url("/p") + " HTTP/1.1\r\n")) << proxy.Requests()[0];

  ::setenv("no_proxy", "127.0.0.1", 1);
  auto direct = WebRequest::Get(target.Url("/p"));
  direct->SendBlocking();
  EXPECT_NE(direct->Error().find("Couldn't connect to server"), std::string::npos) << direct->Error();
  EXPECT_EQ(proxy.Requests().size(), 1u);

  // A redirect to a host no_proxy does not name goes through the proxy again.
  gltest::LoopbackServer server;
  const std::string elsewhere = "http://localhost:" + std::to_string(target.Port()) + "/q";
  server.On("GET", "/hop", gltest::RedirectTo(302, elsewhere));
  server.Start();
  auto hop = WebRequest::Get(server.Url("/hop"));
  hop->Send();
  ASSERT_TRUE(PollUntil([&] { return hop->IsDone(); }));
  EXPECT_EQ(hop->Text(), "via proxy");
  // One request from the first check and one from this hop. The request for "/hop" itself went
  // straight to the server.
  ASSERT_EQ(proxy.Requests().size(), 2u);
  EXPECT_TRUE(proxy.Requests()[1].starts_with("GET " + elsewhere + " HTTP/1.1\r\n")) << proxy.Requests()[1];
}

// The largest buffer the kernel lets a TCP socket grow to ("tcp_rmem" or "tcp_wmem").
std::size_t KernelBufferMax(const std::string& name) {
  // The file holds three numbers, the smallest, the initial and the largest size, and only the
  // last is needed.
  std::ifstream in("/proc/sys/net/ipv4/" + name);
  std::size_t least = 0, initial = 0, most = 0;
  in >> least >> initial >> most;
  // If the file cannot be read, most is still 0 and 64 MiB stands in for it.
  return most > 0 ? most : std::size_t{64} << 20;
}

TEST_P(PlainHttpOverTest, ARequestNobodyPollsHoldsItsPeerBackAndAnAbortEndsItAtOnce) {
  // Atomic, so that the peer's hook can store the count while the test reads it.
  std::atomic<std::size_t> sent{0};
  gltest::HostilePeer peer(gltest::PeerMode::Steady, std::size_t{512} << 20);
  peer.SetSentHook([&](std::size_t n) { sent = n; });
  peer.Start();
  auto request = WebRequest::Get(peer.Url("/big"));
  // 1 GiB is above the 512 MiB on offer, so the size limit cannot end the request before the stall
  // is measured.
  request->SetMaxBodyBytes(std::uint64_t{1} << 30);
  // Drops the bytes, as only the pace of the transfer matters here.
  request->SetBodySink([](std::string_view) { return true; });
  request->Send();
  // The stall must begin once data is flowing, or a connection that was merely slow to open would
  // pass the check below.
  ASSERT_TRUE(PollUntil([&] { return request->BytesReceived() > 0; }));
  std::this_thread::sleep_for(300ms);  // no polls: the client must stop reading, the peer stop sending
  // What the client holds (a poll's share ahead) and what the two sockets' buffers can take,
  // at most: not the 512 MiB.
  const std::size_t bound = 2 * WebRequest::kPollBytes + KernelBufferMax("tcp_rmem") + KernelBufferMax("tcp_wmem");
  EXPECT_LT(sent.load(), bound);

  const auto start = Clock::now();
  request->Abort();
  // The request is held back at this point, so a client that noticed an abort only on its next
  // read could take far longer.
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_EQ(request->Error(), "Request aborted");
  EXPECT_EQ(WebRequest::RunningCount(), 0u);
  // Leaves time for the peer to notice the closed connection. From then on the count must stand
  // still.
  std::this_thread::sleep_for(100ms);
  const std::size_t afterAbort = sent;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(sent.load(), afterAbort);  // the connection is gone
}

// ---------------------------------------------------------------- the own client only

class PlainHttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testsupport::ClearProxyVariables(); }
  void TearDown() override { engine::Statics::ResetAll(); }
};

TEST_F(PlainHttpTest, ARedirectToHttpsIsHandedToLibcurl) {
  // Records what it is sent and answers nothing, so the TLS handshake cannot succeed and both
  // requests must end with an error.
  gltest::RawPeer secure([](const std::string&) { return std::vector<Piece>{}; });
  secure.Start();
  gltest::LoopbackServer server;
  server.On("GET", "/hop", gltest::RedirectTo(302, "https://127.0.0.1:" + std::to_string(secure.Port()) + "/secure"));
  server.Start();
  const auto both = BothWays(server.Url("/hop"));
  ASSERT_TRUE(both[0]->IsDone());
  // The redirect's own 302 must not be left as the result when the hop behind it fails.
  for (const auto& r : both) {
    EXPECT_FALSE(r->Error().empty());
    EXPECT_EQ(r->ResponseCode(), 0);
  }
  // The peer was greeted with a TLS handshake, which only libcurl speaks here.
  ASSERT_EQ(secure.Requests().size(), 2u);
  for (const std::string& greeting : secure.Requests()) {
    ASSERT_FALSE(greeting.empty());
    // The first byte of a TLS record gives its type, and 0x16 is a handshake. A plain request
    // would begin with the "G" of GET.
    EXPECT_EQ(static_cast<unsigned char>(greeting[0]), 0x16);
  }
  EXPECT_TRUE(engine::CurlLibrary::IsOpen());
}

// libcurl may count a long stall of the frames against the low-speed limit; the own client
// measures the peer only while it is free to read.
TEST_F(PlainHttpTest, TimeHeldBackByTheReceiverDoesNotCountAsASlowPeer) {
  // Several polls' worth, so most of the body is still to come when the stall begins. A smaller
  // one could arrive whole before it and the limit would not be put to the test.
  const std::size_t bytes = 6 * WebRequest::kPollBytes;
  gltest::HostilePeer peer(gltest::PeerMode::Steady, bytes);
  peer.Start();
  // Under 2 MB/s for a second is too slow: the stall below would be, were it counted.
  WebRequest::SetDefaultLimits({WebRequest::kShippedLimits.maxBodyBytes, 0, 2'000'000, 1});
  // Made after the defaults are set, so that the low-speed limit applies to it.
  auto request = WebRequest::Get(peer.Url("/big"));
  request->Send();
  ASSERT_TRUE(PollUntil([&] { return request->BytesReceived() > 0; }));
  // Three times the one-second window, so a client that counted this time against the peer would
  // give up.
  std::this_thread::sleep_for(3s);  // a long stall of the frames, the peer ready all along
  ASSERT_TRUE(PollUntil([&] { return request->IsDone(); }));
  EXPECT_EQ(request->Error(), "");
  // An ASSERT, because the loop below indexes the text up to this size.
  ASSERT_EQ(request->Text().size(), bytes);
  // Samples the body, since a check of each byte would be slow. A step of 4099 moves 3 bytes
  // further into each 4096-byte block, so the samples do not keep hitting the same offset, and
  // bytes lost or repeated during the stall would shift the pattern.
  for (std::size_t i = 0; i < bytes; i += 4099) ASSERT_EQ(request->Text()[i], gltest::SteadyByte(i)) << i;
}

}  // namespace
