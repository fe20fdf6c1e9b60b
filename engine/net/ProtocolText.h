// ProtocolText: the small text operations both of net/'s transports read and write HTTP
// with (WebRequest.cpp's libcurl glue, PlainHttp.cpp's own client), so a header name, a
// scheme or a limit's message is compared and said the same way by both. Internal to net/.
//
// Case is ASCII's, as header names and schemes have it; no locale enters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::net_text {

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

inline bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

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
