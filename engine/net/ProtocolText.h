// ProtocolText: the small text operations both of net/'s transports read and write HTTP
// with (WebRequest.cpp's libcurl glue, PlainHttp.cpp's own client), so a header value or a
// limit's message is read and said the same way by both; names and schemes are compared
// as ASCII has them (engine/base/AsciiText.h). Internal to net/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::net_text {

// A header value without its surrounding blanks and tabs (and a line end after it).
inline std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && std::string_view(" \t\r\n").find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

// The value of a hexadecimal digit, or -1.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The error of an answer past a request's body limit.
inline std::string TooLarge(std::uint64_t limit) { return "answer larger than " + std::to_string(limit) + " bytes"; }

}  // namespace engine::net_text
