/*
 * Carries out plain http requests on the calling thread with non-blocking sockets, and follows
 * their redirects. RunPlainHttp loops over the hops: it parses the address, asks the proxy
 * settings, and lets one Exchange resolve, connect, send and read; an address it does not take is
 * handed back to the caller in the outcome. The bytes received go through HttpAnswerReader, a
 * state machine that finds the head, the body and the trailers, and from there to the caller's
 * channel. One Exchange serves all hops, so the time limit and the speed watch span the whole
 * chain. Its blocking waits go through Exchange::Wait, which is where a stop, the deadline and a
 * low speed are noticed.
 */
#include "engine/base/AsciiText.h"
#include "engine/net/PlainHttp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/ProtocolText.h"

namespace engine {

using namespace net_text;

namespace {
using Clock = std::chrono::steady_clock;

// An empty text is not a number here, and neither is one with a sign or a blank. The callers rely
// on that before they use atoi, atol and strtoull, which would accept such input.
bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

}  // namespace

// ---------------------------------------------------------------- addresses

std::optional<PlainHttpAddress> ParsePlainHttpAddress(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  // Every nullopt in this function means "not an address for this client"; RunPlainHttp then hands
  // the request over instead of failing it.
  if (!StartsWithAsciiNoCase(url, kScheme)) return std::nullopt;
  std::string_view rest = url.substr(kScheme.size());
  const std::size_t end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  PlainHttpAddress address;
  std::string_view port;
  bool bracketed = false;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    address.host = std::string(authority.substr(1, close - 1));
    in6_addr parsed{};
    // The text in brackets must be a plain IPv6 address. One with a zone, such as "fe80::1%eth0",
    // does not parse and is left to the other client.
    if (::inet_pton(AF_INET6, address.host.c_str(), &parsed) != 1) return std::nullopt;
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return std::nullopt;
    if (!after.empty()) port = after.substr(1);
    bracketed = true;
  } else {
    const std::size_t colon = authority.find(':');
    address.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    // Letters, digits and these three marks are all a name may hold; a percent escape or a blank
    // makes the address one for the other client.
    const bool plainName = std::all_of(address.host.begin(), address.host.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
    if (address.host.empty() || !plainName) return std::nullopt;
  }
  if (!port.empty()) {
    if (!AllDigits(port) || port.size() > 5) return std::nullopt;
    address.port = std::atoi(std::string(port).c_str());
    if (address.port < 1 || address.port > 65535) return std::nullopt;
  }
  const std::string shownHost = bracketed ? "[" + address.host + "]" : address.host;
  // The port is named in the Host header only when it is not 80: "h" for port 80, "[::1]:8080" for
  // an IPv6 address on 8080. The brackets are put back here because address.host is kept without
  // them for the lookup.
  address.hostHeader = address.port == 80 ? shownHost : shownHost + ":" + std::to_string(address.port);
  // The fragment is not sent, and a target must start with a slash: a tail of "?x=1#top" is cut to
  // "?x=1" and becomes "/?x=1"; an empty tail becomes "/".
  tail = tail.substr(0, tail.find('#'));
  address.target = tail.starts_with('/') ? std::string(tail) : "/" + std::string(tail);
  return address;
}

namespace {

// The views point into the text given to SplitUrl and are good only while it lives. The flags tell
// an empty part from an absent one: "a?" has a query, "a" has none, and ResolveUrlReference treats
// the two differently.
struct UrlParts {
  std::string_view scheme, authority, path, query, fragment;
  bool hasScheme = false, hasAuthority = false, hasQuery = false, hasFragment = false;
};

UrlParts SplitUrl(std::string_view u) {
  UrlParts p;
  std::size_t i = 0;
  if (!u.empty() && std::isalpha(static_cast<unsigned char>(u[0]))) {
    std::size_t j = 1;
    while (j < u.size() && (std::isalnum(static_cast<unsigned char>(u[j])) || u[j] == '+' || u[j] == '-' || u[j] == '.')) ++j;
    // A scheme counts only when its run of characters ends at a colon. In "dir/a:b" the slash ends
    // the run first, so the whole text is a path.
    if (j < u.size() && u[j] == ':') {
      p.scheme = u.substr(0, j);
      p.hasScheme = true;
      i = j + 1;
    }
  }
  if (u.substr(i).starts_with("//")) {
    i += 2;
    const std::size_t e = std::min(u.find_first_of("/?#", i), u.size());
    p.authority = u.substr(i, e - i);
    p.hasAuthority = true;
    i = e;
  }
  std::size_t e = std::min(u.find_first_of("?#", i), u.size());
  p.path = u.substr(i, e - i);
  i = e;
  if (i < u.size() && u[i] == '?') {
    e = std::min(u.find('#', i), u.size());
    p.query = u.substr(i + 1, e - i - 1);
    p.hasQuery = true;
    i = e;
  }
  if (i < u.size() && u[i] == '#') {
    p.fragment = u.substr(i + 1);
    p.hasFragment = true;
  }
  return p;
}

// Moves the path piece by piece from `in` to `out`, dropping "." and letting ".." take back the
// last piece. For "/a/b/../c", out grows to "/a/b", the "/.." cuts it to "/a", and "/c" is added
// to give "/a/c". Each branch shortens `in` or ends the loop by way of "/", so it terminates.
std::string RemoveDotSegments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (in.starts_with("../")) in.remove_prefix(3);
    else if (in.starts_with("./")) in.remove_prefix(2);
    else if (in.starts_with("/./")) in.remove_prefix(2);
    else if (in == "/.") in = "/";
    else if (in.starts_with("/../") || in == "/..") {
      in = in.size() == 3 ? std::string_view("/") : in.substr(3);
      // With nothing left to take back, out simply stays empty, so "/../a" gives "/a": a path
      // cannot climb above its root.
      const std::size_t cut = out.rfind('/');
      out.erase(cut == std::string::npos ? 0 : cut);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      const std::size_t next = in.find('/', 1);
      const std::size_t n = next == std::string_view::npos ? in.size() : next;
      out.append(in.substr(0, n));
      in.remove_prefix(n);
    }
  }
  return out;
}

}  // namespace

std::string ResolveUrlReference(std::string_view base, std::string_view reference) {
  const UrlParts b = SplitUrl(base);
  const UrlParts r = SplitUrl(reference);
  std::string scheme(b.scheme), authority(b.authority), path, query;
  bool hasAuthority = b.hasAuthority, hasQuery = false;
  if (r.hasScheme) {
    scheme = std::string(r.scheme);
    authority = std::string(r.authority);
    hasAuthority = r.hasAuthority;
    path = RemoveDotSegments(r.path);
    query = std::string(r.query);
    hasQuery = r.hasQuery;
  } else if (r.hasAuthority) {
    authority = std::string(r.authority);
    hasAuthority = true;
    path = RemoveDotSegments(r.path);
    query = std::string(r.query);
    hasQuery = r.hasQuery;
  } else if (r.path.empty()) {
    // A reference without a path stays on the base's document. "?x" replaces the query, while ""
    // or "#f" keeps the base's; testing hasQuery rather than the text lets a bare "?" replace it
    // with an empty one.
    path = std::string(b.path);
    hasQuery = r.hasQuery || b.hasQuery;
    query = std::string(r.hasQuery ? r.query : b.query);
  } else {
    if (r.path.starts_with('/')) {
      path = RemoveDotSegments(r.path);
    } else {
      std::string merged;
      if (b.hasAuthority && b.path.empty()) merged = "/" + std::string(r.path);
      else merged = std::string(b.path.substr(0, b.path.rfind('/') + 1)) + std::string(r.path);
      path = RemoveDotSegments(merged);
    }
    query = std::string(r.query);
    hasQuery = r.hasQuery;
  }
  std::string out = scheme + ":";
  if (hasAuthority) out += "//" + authority;
  out += path;
  if (hasQuery) out += "?" + query;
  if (r.hasFragment) out += "#" + std::string(r.fragment);
  return out;
}

ProxyEnvironment ProxyEnvironment::Read() {
  // A variable that is set but empty counts as not set.
  auto variable = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
  };
  ProxyEnvironment environment;
  // Only the lower-case http_proxy counts for http (as libcurl reads it): a server's CGI
  // environment can carry a client-chosen HTTP_PROXY.
  environment.anyProxy_ = !variable("http_proxy").empty() || !variable("all_proxy").empty() || !variable("ALL_PROXY").empty();
  // Copied into a string, because the view points into the process environment, which a later
  // change could invalidate.
  environment.noProxy_ = std::string(variable("no_proxy").empty() ? variable("NO_PROXY") : variable("no_proxy"));
  return environment;
}

// Tells whether a proxy stands between this client and the host. It answers no when no proxy is
// set or when the no-proxy list covers the host; RunPlainHttp asks again for each hop, since a
// redirect can lead to a host with a different answer.
bool ProxyEnvironment::AppliesTo(std::string_view host) const {
  if (!anyProxy_) return false;
  std::string_view list = noProxy_;
  // The star works only as the whole list; inside a longer list it is compared like a name.
  if (Trim(list) == "*") return false;
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  while (!list.empty()) {
    // A comma or a blank ends an entry, so "a, b" yields "a", an empty entry and "b"; the empty
    // one is skipped below.
    const std::size_t cut = list.find_first_of(", ");
    std::string_view entry = list.substr(0, cut);
    list = cut == std::string_view::npos ? std::string_view() : list.substr(cut + 1);
    while (entry.starts_with('.')) entry.remove_prefix(1);
    while (entry.ends_with('.')) entry.remove_suffix(1);
    // Hosts come here without brackets (ParsePlainHttpAddress strips them), so an entry "[::1]"
    // has to lose its own to match.
    if (entry.starts_with('[') && entry.ends_with(']')) entry = entry.substr(1, entry.size() - 2);
    if (entry.empty()) continue;
    if (EqualsAsciiNoCase(host, entry)) return false;
    if (host.size() > entry.size() && EndsWithAsciiNoCase(host, entry) && host[host.size() - entry.size() - 1] == '.') return false;
  }
  return true;
}

// ---------------------------------------------------------------- answers

bool HttpAnswerReader::Fail(std::string error) {
  // Failed is a final state: Take consumes nothing more in it, and Close repeats this error. The
  // result is false so that EndHead can fail and return in one statement.
  state_ = State::Failed;
  error_ = std::move(error);
  return false;
}

// Measures head_, which collects the headers first and the trailers later; each is held to the
// limit by itself, because EndHead empties it in between.
bool HttpAnswerReader::Oversized(const char* part) {
  if (head_.size() <= kMaxHeadBytes) return false;
  Fail(std::string("answer ") + part + " larger than " + std::to_string(kMaxHeadBytes) + " bytes");
  return true;
}

// Adds one character to the block and returns true when that completes a blank line, the end of a
// head or trailer block. lineStart marks where the current line begins. For "A: b\r\n\r\n" the
// first newline moves it to 6, and the second finds just "\r\n" from there. Both line ends are
// accepted, and the state lives outside the call, so a block may arrive split at any byte.
bool HttpAnswerReader::TakeLine(char c, std::string& block, std::size_t& lineStart) {
  block += c;
  if (c != '\n') return false;
  const std::string_view line = std::string_view(block).substr(lineStart);
  lineStart = block.size();
  return line == "\n" || line == "\r\n";
}

namespace {

// Splits a head or trailer block into its lines, without their line ends.
std::vector<std::string_view> Lines(std::string_view block) {
  // The lines are views into the block, which must stay unchanged while they are used.
  std::vector<std::string_view> lines;
  while (!block.empty()) {
    const std::size_t nl = block.find('\n');
    std::string_view line = block.substr(0, nl);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    block = nl == std::string_view::npos ? std::string_view() : block.substr(nl + 1);
  }
  return lines;
}

// A header's text as a caller gets it: a carriage return inside a line is a blank, so no
// header handed on can split a line it is written into.
std::string Unbroken(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

// Header lines as ResponseHeaders keeps them: a line without a name is passed over, and a
// folded line (one that starts with a blank) goes on the value before it.
void ReadHeaderLines(const std::vector<std::string_view>& lines, std::size_t from, std::vector<PlainHttpHeader>& out) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    if ((line.front() == ' ' || line.front() == '\t') && !out.empty()) {
      const std::string_view more = Trim(line);
      // Joined with one blank, or with none when the value so far is empty: "A: x" followed by "
      // y" gives "x y", while "A:" followed by " y" gives "y".
      if (!more.empty()) out.back().second += (out.back().second.empty() ? "" : " ") + Unbroken(more);
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    out.emplace_back(Unbroken(line.substr(0, colon)), Unbroken(Trim(line.substr(colon + 1))));
  }
}

constexpr const char* kWeirdReply = "Weird server reply";
constexpr const char* kBadChunks = "Malformed encoding found in chunked-encoding";

}  // namespace

// Reads a complete head and chooses how the body will be framed. It returns false after a failure.
// True has two meanings, which Take tells apart by hasHead_: the final head is in place, or an
// interim one was dropped and the reader still waits in State::Head.
bool HttpAnswerReader::EndHead() {
  const std::vector<std::string_view> lines = Lines(head_);
  // "HTTP/1.x NNN[ reason]"
  const std::string_view statusLine = lines.empty() ? std::string_view() : lines[0];
  // "HTTP/1.1 200" is exactly 12 characters: the minor version at 7, a blank at 8, the code at 9
  // to 11. The length test comes first because the others index into the line. A thirteenth
  // character must be a blank, so "HTTP/1.1 2000" is refused.
  const bool versionOk = statusLine.size() >= 12 && StartsWithAsciiNoCase(statusLine, "HTTP/1.") &&
                         std::isdigit(static_cast<unsigned char>(statusLine[7])) && statusLine[8] == ' ';
  const std::string_view code = versionOk ? statusLine.substr(9, 3) : std::string_view();
  if (!versionOk || !AllDigits(code) || (statusLine.size() > 12 && statusLine[12] != ' ')) return Fail(kWeirdReply);
  const long status = std::atol(std::string(code).c_str());
  std::vector<PlainHttpHeader> headers;
  ReadHeaderLines(lines, 1, headers);
  // The headers are copies and the code is a number by now, so the views into head_ are no longer
  // needed. lineStart_ must go back to 0 together with it: the next head or the trailers start an
  // empty block, and TakeLine's substr would throw for a start beyond its end.
  head_.clear();
  lineStart_ = 0;
  if (status < 200) return true;  // an interim answer: the real one follows

  std::string codings;
  std::vector<std::string_view> lengths;
  for (const PlainHttpHeader& h : headers) {
    // Repeated headers are joined with commas, so "gzip" and "chunked" in two headers read like
    // one "gzip, chunked".
    if (EqualsAsciiNoCase(h.first, "Transfer-Encoding")) codings += (codings.empty() ? "" : ",") + h.second;
    if (EqualsAsciiNoCase(h.first, "Content-Length")) lengths.push_back(h.second);
  }
  // How the body is framed, and only then the head is the reader's: a caller never sees the
  // head of an answer that fails.
  State next = State::ToClose;
  // These two statuses have no body whatever their headers announce; waiting for an announced one
  // would hang until the peer closes.
  if (status == 204 || status == 304) {
    next = State::Done;
  } else if (!codings.empty()) {
    // Transfer-Encoding is looked at before Content-Length and overrides it. Only the last coding
    // frames the body: "gzip, chunked" is read in chunks, while a list ending in anything else
    // runs until the connection closes.
    const std::size_t lastComma = codings.rfind(',');
    const std::string_view last = Trim(std::string_view(codings).substr(lastComma == std::string::npos ? 0 : lastComma + 1));
    next = EqualsAsciiNoCase(last, "chunked") ? State::ChunkSize : State::ToClose;
  } else if (!lengths.empty()) {
    // Every value (repeated headers, or "n, n") must name the same length.
    std::optional<std::uint64_t> length;
    for (std::string_view value : lengths) {
      // The test is at the end so that an empty value is still examined once, and refused because
      // it has no digits.
      do {
        const std::size_t comma = value.find(',');
        const std::string_view one = Trim(value.substr(0, comma));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        // Eighteen digits stay below the largest signed 64-bit value, so neither strtoull nor the
        // cast to int64_t below can overflow. "5, 5" is taken as 5; "5, 6" fails at its second
        // value.
        if (!AllDigits(one) || one.size() > 18) return Fail("Invalid Content-Length: " + std::string(one));
        const std::uint64_t n = std::strtoull(std::string(one).c_str(), nullptr, 10);
        if (length && *length != n) return Fail("Invalid Content-Length: " + std::string(one));
        length = n;
      } while (!value.empty());
    }
    announced_ = static_cast<std::int64_t>(*length);
    left_ = *length;
    // A length of 0 is complete at once; in State::Length the reader would wait for a byte that
    // never comes.
    next = left_ > 0 ? State::Length : State::Done;
  }
  status_ = status;
  headers_ = std::move(headers);
  hasHead_ = true;
  state_ = next;
  return true;
}

// Moves at most left_ bytes to the body and changes to state `then` when the last one is in.
// Anything beyond stays with the caller: with 5 left and 8 bytes given, 5 are taken and 3 remain
// for the next state.
std::size_t HttpAnswerReader::TakeCounted(std::string_view in, std::string& body, State then) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left_, in.size()));
  body.append(in.substr(0, n));
  left_ -= n;
  if (left_ == 0) state_ = then;
  return n;
}

// Feeds bytes to the state machine and returns how many it used; body text is appended to `body`.
// It can stop before the end of `in`: after a final head, after the end of the answer and on
// failure. The caller therefore calls again with the rest until it is used up or the answer is
// done. All progress is kept in members, so the input may be cut anywhere.
std::size_t HttpAnswerReader::Take(std::string_view in, std::string& body) {
  std::size_t used = 0;
  while (used < in.size()) {
    switch (state_) {
      case State::Head: {
        anyByte_ = true;
        if (TakeLine(in[used++], head_, lineStart_)) {
          // A final head returns at once, even with body bytes waiting in `in`, so ReadAnswer can
          // follow a redirect or refuse the body before any of it is handed on. After an interim
          // head the loop simply goes on with the next one.
          if (!EndHead() || hasHead_) return used;
          break;
        }
        // Said at the first bytes, not after a whole head's worth of something else.
        constexpr std::string_view kVersion = "HTTP/";
        const std::size_t n = std::min(head_.size(), kVersion.size());
        if (!EqualsAsciiNoCase(std::string_view(head_).substr(0, n), kVersion.substr(0, n))) {
          Fail(kWeirdReply);
          return used;
        }
        if (Oversized("headers")) return used;
        break;
      }
      case State::Length:
        used += TakeCounted(in.substr(used), body, State::Done);
        break;
      case State::ToClose:
        body.append(in.substr(used));
        used = in.size();
        break;
      case State::ChunkSize: {
        const int digit = HexDigit(in[used]);
        if (digit >= 0) {
          // Sixteen hex digits fill 64 bits exactly, so left_ cannot overflow; leading zeros count
          // too. The digits may come in over several calls: "1a" makes 1, then 1 * 16 + 10 = 26.
          // left_ is back at 0 before each further size, since ChunkData runs until it is used up.
          if (++sizeDigits_ > 16) {
            Fail(kBadChunks);
            return used;
          }
          left_ = left_ * 16 + static_cast<std::uint64_t>(digit);
          ++used;
          break;
        }
        if (sizeDigits_ == 0) {
          Fail(kBadChunks);
          return used;
        }
        // The character that ended the digits is not consumed here. The next state has to see it,
        // as it may be the newline itself.
        state_ = State::ChunkExtension;  // what follows the size, up to the line's end
        extensionBytes_ = 0;
        break;
      }
      case State::ChunkExtension: {
        const char c = in[used++];
        if (c == '\n') {
          sizeDigits_ = 0;
          // A size of 0 marks the last chunk; what follows is the trailer block, which is a lone
          // blank line when there are no trailers.
          state_ = left_ > 0 ? State::ChunkData : State::Trailers;
        } else if (++extensionBytes_ > kMaxHeadBytes) {
          Fail(kBadChunks);
          return used;
        }
        break;
      }
      case State::ChunkData:
        used += TakeCounted(in.substr(used), body, State::ChunkEnd);
        break;
      case State::ChunkEnd:
      case State::ChunkEndLf: {
        const char c = in[used++];
        // Data must be followed by "\r\n" or a bare "\n". After a carriage return the state is
        // ChunkEndLf, where a second one falls through to the failure.
        if (c == '\r' && state_ == State::ChunkEnd) {
          state_ = State::ChunkEndLf;
        } else if (c == '\n') {
          state_ = State::ChunkSize;
        } else {
          Fail(kBadChunks);
          return used;
        }
        break;
      }
      case State::Trailers:
        if (TakeLine(in[used++], head_, lineStart_)) {
          ReadHeaderLines(Lines(head_), 0, trailers_);
          // Swapping with an empty string gives the memory back, which clear would not have to do.
          std::string().swap(head_);
          state_ = State::Done;
          return used;
        }
        if (Oversized("trailers")) return used;
        break;
      case State::Done:
      case State::Failed:
        return used;
    }
  }
  return used;
}

// Tells the reader that the peer closed the connection, and returns "" if the answer is complete.
// Closing is the regular end only in State::ToClose; in the other unfinished states it means that
// something is missing, and the text says what.
std::string HttpAnswerReader::Close() {
  switch (state_) {
    case State::Done: return {};
    case State::ToClose: state_ = State::Done; return {};
    case State::Failed: return error_;
    case State::Head: Fail(anyByte_ ? "transfer closed before the answer's headers ended" : "Empty reply from server"); break;
    case State::Length: Fail("transfer closed with " + std::to_string(left_) + " bytes remaining to read"); break;
    default: Fail("transfer closed with outstanding read data remaining"); break;
  }
  return error_;
}

// ---------------------------------------------------------------- exchanges

std::string PlainHttpTimeoutText(PlainHttpPhase phase, long long elapsedMs, std::uint64_t received, std::int64_t announced) {
  const std::string after = " after " + std::to_string(elapsedMs) + " milliseconds";
  switch (phase) {
    case PlainHttpPhase::Resolving: return "Resolving timed out" + after;
    case PlainHttpPhase::Connecting: return "Connection timed out" + after;
    case PlainHttpPhase::Exchanging: break;
  }
  // A negative `announced` means the length is not known, and then the "out of" part is left out:
  // "with 10 out of 200 bytes received" or "with 10 bytes received".
  const std::string of = announced >= 0 ? " out of " + std::to_string(announced) : "";
  return "Operation timed out" + after + " with " + std::to_string(received) + of + " bytes received";
}

namespace {

// Fewer than the limit's bytes a second (sent and received body bytes together, over the last
// five seconds or since the start) for its whole seconds ends the exchange.
class SpeedWatch {
 public:
  SpeedWatch(const WebRequestLimits& limits, Clock::time_point start)
      : bytesPerSecond_(limits.lowSpeedBytesPerSecond),
        seconds_(limits.lowSpeedSeconds),
        on_(limits.lowSpeedBytesPerSecond > 0 && limits.lowSpeedSeconds > 0) {
    // samples_ is never empty: it starts with this entry, Check removes one only while another
    // remains, and Release puts one back. The calls to front and back depend on that.
    samples_.push_back({start, 0});
  }
  bool IsOn() const { return on_ && !held_; }
  // Bytes are merely added up here; the verdict falls in Check, which Wait calls before each poll.
  void Count(std::uint64_t bytes) { bytes_ += bytes; }
  // The receiver holds the exchange back: that time says nothing of the peer's speed, which
  // is measured afresh once it goes on.
  void Hold() { held_ = true; }
  void Release(Clock::time_point now) {
    if (!held_) return;
    held_ = false;
    // The window restarts with the present byte count, so the time spent held back does not lower
    // the average. A slow spell under way is forgotten too.
    samples_.assign(1, {now, bytes_});
    slowSince_.reset();
  }
  // False once the speed stayed under the limit for the limit's seconds.
  bool Check(Clock::time_point now) {
    using namespace std::chrono_literals;
    if (!on_ || held_) return true;
    // Samples are at least half a second apart, which keeps the list short however often Check
    // runs. The loop below keeps as its front the newest sample that is at least five seconds old,
    // or the oldest one there is.
    if (now - samples_.back().time >= 500ms) samples_.push_back({now, bytes_});
    while (samples_.size() > 1 && now - samples_[1].time >= 5s) samples_.pop_front();
    const double span = std::chrono::duration<double>(now - samples_.front().time).count();
    // No time has passed since the only sample, so there is no speed yet and nothing to divide by.
    if (span <= 0) return true;
    if (static_cast<double>(bytes_ - samples_.front().bytes) / span >= static_cast<double>(bytesPerSecond_)) {
      slowSince_.reset();
      return true;
    }
    // Remembers when the slow spell began; a single fast reading clears it. With a limit of 100
    // bytes a second for 10 seconds, 300 bytes in a 5-second window are 60 a second, and the
    // exchange ends if that lasts 10 seconds. Time spent resolving and connecting counts as slow
    // as well, since no body bytes move then.
    if (!slowSince_) slowSince_ = now;
    return now - *slowSince_ < std::chrono::seconds(seconds_);
  }
  std::string Error() const {
    return "Operation too slow. Less than " + std::to_string(bytesPerSecond_) + " bytes/sec transferred the last " +
           std::to_string(seconds_) + " seconds";
  }

 private:
  struct Sample {
    Clock::time_point time;
    std::uint64_t bytes;
  };
  long bytesPerSecond_;
  long seconds_;
  bool on_;
  bool held_ = false;
  std::uint64_t bytes_ = 0;
  std::deque<Sample> samples_;
  std::optional<Clock::time_point> slowSince_;
};

// Owns one descriptor. It cannot be copied, as two owners would close the same number twice, and
// Close resets it to -1 so that it can be called again.
struct Socket {
  int fd = -1;
  Socket() = default;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { Close(); }
  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// A name lookup on a thread of its own, so the exchange can give up on it (time limit, abort)
// while getaddrinfo, which nothing interrupts, goes on: the thread holds the lookup alive and
// frees it when it is done.
struct Lookup {
  // Guards rc and result, which the lookup's thread writes. fd is set before that thread starts
  // and does not change afterwards.
  std::mutex mutex;
  int rc = 0;
  addrinfo* result = nullptr;
  int fd = -1;  // an eventfd, readable once the lookup is done
  ~Lookup() {
    if (result) ::freeaddrinfo(result);
    if (fd >= 0) ::close(fd);
  }
};

// Owns a getaddrinfo list for as long as Connect walks through it.
struct AddressList {
  addrinfo* list = nullptr;
  AddressList() = default;
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;
  ~AddressList() {
    if (list) ::freeaddrinfo(list);
  }
};

bool IsRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Headers a hop to another origin than the first must not carry: credentials and cookies the
// caller meant for the first, and a Host naming it.
bool KeptForFirstOrigin(std::string_view name) {
  return EqualsAsciiNoCase(name, "Authorization") || EqualsAsciiNoCase(name, "Cookie") || EqualsAsciiNoCase(name, "Host");
}

// Returns the scheme in lower case, or "" when there is no "://", as in "mailto:x".
std::string SchemeOf(std::string_view url) {
  const std::size_t colon = url.find("://");
  return AsciiLower(url.substr(0, colon == std::string_view::npos ? 0 : colon));
}

// The origin an address belongs to: scheme, host (any case) and port.
std::string OriginOf(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "http") {
    if (auto a = ParsePlainHttpAddress(url)) {
      return "http://" + AsciiLower(a->host) + ":" + std::to_string(a->port);
    }
  }
  // Anything else only has to differ from a plain address's origin.
  return std::string(url.substr(0, url.find_first_of("/?#", scheme.size() + 3)));
}

class Exchange {
 public:
  Exchange(const WebRequestLimits& limits, Clock::time_point start, PlainHttpChannel& channel)
      : limits_(limits), start_(start), channel_(channel), speed_(limits, start) {
    // The deadline is counted from the caller's start and set once, so every hop draws on the same
    // time. Without a positive limit it stays empty and Wait has no deadline.
    if (limits.timeoutSeconds > 0) {
      deadline_ = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limits.timeoutSeconds));
    }
  }

  enum class HopEnd { Answer, Redirect, Failed };
  // One hop: connects, sends, reads the answer; a redirect's Location goes to `location`.
  HopEnd Run(const PlainHttpAddress& address, const PlainHttpRequest& request, bool firstOrigin, std::string& location);

  PlainHttpOutcome outcome;
  long redirectStatus = 0;  // of the hop that ended in a redirect

 private:
  // What a wait ended with: the descriptor is ready, the channel woke the exchange, or it is over.
  // On Failed, outcome already holds the error or the stopped flag, so callers just return.
  enum class Ready { Yes, Woken, Failed };
  Ready Wait(int fd, short events);
  bool Resolve(const PlainHttpAddress& address, AddressList& out);
  bool Connect(const PlainHttpAddress& address, Socket& socket);
  bool SendRequest(const PlainHttpAddress& address, const PlainHttpRequest& request, bool firstOrigin, int fd);
  HopEnd ReadAnswer(int fd, std::string& location);
  HopEnd Fail(std::string error) {
    outcome.error = std::move(error);
    return HopEnd::Failed;
  }
  // Keeps the phase for the timeout text and tells the channel about it.
  void Enter(PlainHttpPhase phase) {
    phase_ = phase;
    channel_.EnterPhase(phase);
  }

  const WebRequestLimits& limits_;
  Clock::time_point start_;
  std::optional<Clock::time_point> deadline_;
  PlainHttpChannel& channel_;
  SpeedWatch speed_;
  PlainHttpPhase phase_ = PlainHttpPhase::Resolving;
  std::uint64_t received_ = 0;
  std::int64_t announced_ = -1;
};

// Blocks until fd is ready or the channel wakes it, and checks for a stop, the deadline and the
// speed before each poll. A timeout of poll is no result in itself: the loop goes round and these
// checks decide. With fd -1 or no events, only the wake descriptor can end the wait successfully.
Exchange::Ready Exchange::Wait(int fd, short events) {
  using namespace std::chrono;
  for (;;) {
    if (channel_.Stopped()) {
      outcome.stopped = true;
      return Ready::Failed;
    }
    const auto now = Clock::now();
    if (deadline_ && now >= *deadline_) {
      outcome.error = PlainHttpTimeoutText(phase_, MillisecondsSince(start_), received_, announced_);
      return Ready::Failed;
    }
    if (!speed_.Check(now)) {
      outcome.error = speed_.Error();
      return Ready::Failed;
    }
    int timeoutMs = -1;
    // The cast to milliseconds rounds down, so 1 is added: with 0.4 ms left, poll would otherwise
    // get 0 and the loop would spin until the deadline. The upper bound keeps a very long limit
    // within an int.
    if (deadline_) timeoutMs = static_cast<int>(std::min<long long>(duration_cast<milliseconds>(*deadline_ - now).count() + 1, 1 << 30));
    // A silent peer causes no events, so the speed is looked at every quarter second at the
    // latest.
    if (speed_.IsOn()) timeoutMs = timeoutMs < 0 ? 250 : std::min(timeoutMs, 250);
    pollfd fds[2] = {};
    int count = 0;
    if (fd >= 0 && events != 0) fds[count++] = {fd, events, 0};
    const int wake = channel_.WakeFd();
    const int wakeAt = wake >= 0 ? count : -1;
    if (wake >= 0) fds[count++] = {wake, POLLIN, 0};
    // With no descriptor and no limit, poll would sleep for good; this brings the loop back to
    // Stopped().
    if (count == 0 && timeoutMs < 0) timeoutMs = 250;
    const int rc = ::poll(fds, static_cast<nfds_t>(count), timeoutMs);
    if (rc < 0) {
      if (errno == EINTR) continue;
      outcome.error = std::string("poll failed: ") + std::strerror(errno);
      return Ready::Failed;
    }
    // The wake is looked at before fd. If both are ready, fd's readiness is not lost, because poll
    // reports it again at the next wait. Draining keeps the same wake from ending that wait at
    // once.
    if (wakeAt >= 0 && fds[wakeAt].revents != 0) {
      channel_.DrainWake();
      return Ready::Woken;
    }
    // fd, when given, is entry 0. Any event counts, errors and hang-ups included; the caller's
    // next socket call then finds out what happened.
    if (fd >= 0 && events != 0 && fds[0].revents != 0) return Ready::Yes;
  }
}

bool Exchange::Resolve(const PlainHttpAddress& address, AddressList& out) {
  Enter(PlainHttpPhase::Resolving);
  const std::string port = std::to_string(address.port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  int rc = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &out.list);
  if (rc == EAI_NONAME) {
    // A name: looked up off this thread.
    auto lookup = std::make_shared<Lookup>();
    lookup->fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (lookup->fd < 0) {
      outcome.error = "Could not resolve host: " + address.host + " (" + std::strerror(errno) + ")";
      return false;
    }
    try {
      // The thread gets copies of the host and port and a share of the lookup, because the
      // exchange may have given up and returned before getaddrinfo does.
      std::thread([lookup, host = address.host, port] {
        addrinfo named{};
        named.ai_family = AF_UNSPEC;
        named.ai_socktype = SOCK_STREAM;
        named.ai_flags = AI_NUMERICSERV;
        addrinfo* result = nullptr;
        const int found = ::getaddrinfo(host.c_str(), port.c_str(), &named, &result);
        // The results are stored before the eventfd is written, and the lock is held across both.
        // The exchange takes the same lock after it is woken, so it sees them complete.
        std::lock_guard lock(lookup->mutex);
        lookup->rc = found;
        lookup->result = result;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(lookup->fd, &one, sizeof one);
      }).detach();
    } catch (const std::exception& e) {
      outcome.error = "Could not resolve host: " + address.host + " (" + e.what() + ")";
      return false;
    }
    for (;;) {
      const Ready ready = Wait(lookup->fd, POLLIN);
      if (ready == Ready::Failed) return false;
      if (ready == Ready::Yes) break;
    }
    std::lock_guard lock(lookup->mutex);
    rc = lookup->rc;
    // Takes the list over and leaves null behind, so that AddressList frees it and ~Lookup does
    // not free it again.
    out.list = std::exchange(lookup->result, nullptr);
  }
  if (rc != 0 || !out.list) {
    outcome.error = "Could not resolve host: " + address.host;
    return false;
  }
  return true;
}

bool Exchange::Connect(const PlainHttpAddress& address, Socket& socket) {
  AddressList addresses;
  if (!Resolve(address, addresses)) return false;
  Enter(PlainHttpPhase::Connecting);
  // Tries the addresses in the order getaddrinfo gave them and keeps the first that connects. A
  // refused one leads to the next; a stop or a limit reached during the wait ends the whole
  // attempt. There is no time limit per address, just the shared one.
  for (const addrinfo* a = addresses.list; a; a = a->ai_next) {
    socket.Close();
    socket.fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (socket.fd < 0) continue;
    if (::connect(socket.fd, a->ai_addr, a->ai_addrlen) != 0) {
      // A non-blocking connect normally reports EINPROGRESS and finishes later; any other error
      // settles this address.
      if (errno != EINPROGRESS) continue;
      Ready ready;
      while ((ready = Wait(socket.fd, POLLOUT)) == Ready::Woken) {
      }
      if (ready == Ready::Failed) return false;
      // A writable socket says only that the attempt is over, not that it worked. SO_ERROR holds
      // the result, and 0 means connected.
      int error = 0;
      socklen_t size = sizeof error;
      if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) continue;
    }
    // Turns off Nagle's delay, so the last small piece of a request does not wait for an
    // acknowledgement. The connection works without it, so the result is not checked.
    const int on = 1;
    ::setsockopt(socket.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
  }
  socket.Close();
  outcome.error = "Failed to connect to " + address.host + " port " + std::to_string(address.port) + " after " +
                  std::to_string(MillisecondsSince(start_)) + " ms: Couldn't connect to server";
  return false;
}

bool Exchange::SendRequest(const PlainHttpAddress& address, const PlainHttpRequest& request, bool firstOrigin, int fd) {
  Enter(PlainHttpPhase::Exchanging);
  const bool post = request.method == "POST";
  bool hasHost = false, hasLength = false;
  std::string head = request.method + " " + address.target + " HTTP/1.1\r\n";
  std::string own;
  for (const PlainHttpHeader& h : request.headers) {
    // A caller's Host dropped here leaves hasHost false, so the line below writes the one that
    // fits the new address.
    if (!firstOrigin && KeptForFirstOrigin(h.first)) continue;
    hasHost |= EqualsAsciiNoCase(h.first, "Host");
    hasLength |= EqualsAsciiNoCase(h.first, "Content-Length");
    own += h.first + ":" + (h.second.empty() ? "" : " " + h.second) + "\r\n";
  }
  if (!hasHost) head += "Host: " + address.hostHeader + "\r\n";
  head += own;
  // A POST with an empty body still announces "Content-Length: 0". Only a POST gets a body at all,
  // and a length set by the caller is sent as it stands.
  if (post && !hasLength) head += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  head += "\r\n";

  const std::string_view body = post ? std::string_view(request.body) : std::string_view();
  std::size_t headSent = 0, bodySent = 0;
  while (headSent < head.size() || bodySent < body.size()) {
    // Head and body are given to one call, so a small request can leave together. The parts are
    // rebuilt on each pass because the kernel may take just some of the bytes; once the head is
    // out, the message starts at the second part.
    iovec parts[2] = {{head.data() + headSent, head.size() - headSent},
                      {const_cast<char*>(body.data()) + bodySent, body.size() - bodySent}};
    msghdr message{};
    message.msg_iov = headSent < head.size() ? parts : parts + 1;
    message.msg_iovlen = headSent < head.size() ? 2 : 1;
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; the SIGPIPE sent
    // otherwise would by default end the process.
    const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        outcome.error = std::string("Send failure: ") + std::strerror(errno);
        return false;
      }
      if (Wait(fd, POLLOUT) == Ready::Failed) return false;
      continue;
    }
    std::size_t sent = static_cast<std::size_t>(n);
    // Shares out what was taken, head first: with 20 bytes of the head left and 30 sent, 20 go to
    // the head and 10 to the body. The speed watch counts the body's share only.
    const std::size_t ofHead = std::min(sent, head.size() - headSent);
    headSent += ofHead;
    bodySent += sent - ofHead;
    speed_.Count(sent - ofHead);
  }
  return true;
}

Exchange::HopEnd Exchange::ReadAnswer(int fd, std::string& location) {
  HttpAnswerReader reader;
  std::string body;
  char buffer[64 * 1024];
  for (;;) {
    // While the receiver has no room, nothing is read from the socket; its buffer fills up and TCP
    // slows the peer down. The speed watch is held meanwhile, since the delay is not the peer's.
    if (channel_.Room() == 0) {
      speed_.Hold();
      if (Wait(-1, 0) == Ready::Failed) return HopEnd::Failed;
      continue;
    }
    speed_.Release(Clock::now());
    const Ready ready = Wait(fd, POLLIN);
    if (ready == Ready::Failed) return HopEnd::Failed;
    if (ready == Ready::Woken) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return Fail(std::string("Recv failure: ") + std::strerror(errno));
    }
    if (n == 0) {
      // An empty recv means the peer closed. If the reader accepts that as the end, it is Done
      // now, `in` is empty, and the test at the bottom of the loop returns the answer.
      std::string closed = reader.Close();
      if (!closed.empty()) return Fail(std::move(closed));
    }
    std::string_view in(buffer, static_cast<std::size_t>(n));
    // One read can hold the head and some of the body. Take stops after the head, so the first
    // pass handles the head and the next one the body from the same buffer.
    while (!in.empty() && !reader.IsDone()) {
      const bool hadHead = reader.HasHead();
      body.clear();
      in.remove_prefix(reader.Take(in, body));
      if (reader.Failed()) return Fail(reader.Error());
      // True once per hop, on the pass that completed the final head.
      if (!hadHead && reader.HasHead()) {
        announced_ = reader.AnnouncedLength();
        // A redirect counts only with a non-empty Location; without one it is passed on like any
        // other answer. The channel never hears of a followed redirect, and its body is left
        // unread as the socket closes.
        if (IsRedirect(reader.Status())) {
          for (const PlainHttpHeader& h : reader.Headers()) {
            if (EqualsAsciiNoCase(h.first, "Location") && !h.second.empty()) {
              location = h.second;
              redirectStatus = reader.Status();
              return HopEnd::Redirect;
            }
          }
        }
        // False from the channel means the caller wants no more. That is reported as stopped,
        // without an error text; TakeBody below works the same way.
        if (!channel_.TakeHead(reader.Status(), reader.Headers(), announced_)) {
          outcome.stopped = true;
          return HopEnd::Failed;
        }
        // Ended before any of the body is read, even where the receiver looks at the head later.
        if (announced_ > 0 && static_cast<std::uint64_t>(announced_) > limits_.maxBodyBytes) {
          outcome.bodyRefused = true;
          return Fail(TooLarge(limits_.maxBodyBytes));
        }
      }
      if (!body.empty()) {
        received_ += body.size();
        speed_.Count(body.size());
        if (!channel_.TakeBody(body)) {
          outcome.stopped = true;
          return HopEnd::Failed;
        }
      }
    }
    // Bytes after the end of the answer are dropped with the buffer, as the connection is not used
    // again.
    if (reader.IsDone()) {
      if (!reader.Trailers().empty()) channel_.TakeTrailers(reader.Trailers());
      return HopEnd::Answer;
    }
  }
}

Exchange::HopEnd Exchange::Run(const PlainHttpAddress& address, const PlainHttpRequest& request, bool firstOrigin,
                               std::string& location) {
  // Each hop has a connection of its own, closed on every way out of this function.
  Socket socket;
  if (!Connect(address, socket)) return HopEnd::Failed;
  if (!SendRequest(address, request, firstOrigin, socket.fd)) return HopEnd::Failed;
  return ReadAnswer(socket.fd, location);
}

}  // namespace

PlainHttpOutcome RunPlainHttp(PlainHttpRequest request, const WebRequestLimits& limits, long maxRedirects,
                              const ProxyEnvironment& proxies, Clock::time_point start, PlainHttpChannel& channel) {
  Exchange exchange(limits, start, channel);
  const std::string firstOrigin = OriginOf(request.url);
  long followed = 0;
  for (;;) {
    // Compared with the first origin, not the previous one. The headers stay in the request and
    // are just skipped in SendRequest, so a chain that returns to the first origin sends them
    // there again.
    const bool sameOrigin = OriginOf(request.url) == firstOrigin;
    const std::optional<PlainHttpAddress> address = ParsePlainHttpAddress(request.url);
    if (!address || proxies.AppliesTo(address->host)) {
      // Not one for this client (https, an http address it does not take, a proxy's): libcurl
      // goes on.
      if (!sameOrigin) {
        // Here they are really removed, because whoever goes on with the request sees only its
        // header list and does not know the first origin.
        std::erase_if(request.headers, [](const PlainHttpHeader& h) { return KeptForFirstOrigin(h.first); });
      }
      exchange.outcome.handOver = std::move(request);
      // The rest of the allowance goes along: with 10 allowed and 3 followed, 7 are left.
      exchange.outcome.redirectsLeft = maxRedirects - followed;
      return std::move(exchange.outcome);
    }
    std::string location;
    const Exchange::HopEnd end = exchange.Run(*address, request, sameOrigin, location);
    if (end != Exchange::HopEnd::Redirect) return std::move(exchange.outcome);

    // Tested before following, so a maximum of 0 turns the first redirect into an error.
    if (followed >= maxRedirects) {
      exchange.outcome.error = "Maximum (" + std::to_string(maxRedirects) + ") redirects followed";
      return std::move(exchange.outcome);
    }
    ++followed;
    // The Location may be relative, so it is resolved against the address of the hop that sent it;
    // request.url must keep that address until this is done.
    std::string next = WebRequest::WireUrl(ResolveUrlReference(request.url, location));
    const std::string scheme = SchemeOf(next);
    // An https address passes this test and is handed over at the top of the next round. With no
    // scheme found, the message shows the whole address instead.
    if (scheme != "http" && scheme != "https") {
      exchange.outcome.error = "Protocol \"" + (scheme.empty() ? next : scheme) + "\" not supported for a redirect";
      return std::move(exchange.outcome);
    }
    // What a browser does (and libcurl by default): a 301 or 302 after a POST, and a 303
    // after anything, is fetched with a GET and no body; 307 and 308 repeat the request.
    const long status = exchange.redirectStatus;
    if ((request.method == "POST" && (status == 301 || status == 302)) || (status == 303 && request.method != "GET")) {
      request.method = "GET";
      std::string().swap(request.body);
    }
    request.url = std::move(next);
  }
}

}  // namespace engine
