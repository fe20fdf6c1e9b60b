/*
 * Replaces a file's contents by way of a temporary sibling, and converts text to and from
 * percent-encoding. The write goes in strict order: create, write, flush, close, rename, flush the
 * folder. The first error up to the rename is the one returned, and it leaves the target
 * untouched. The two text functions stand alone and touch no file.
 */
#include "engine/base/FileUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// Written in blocks so a stop request is seen between them.
constexpr size_t kStopCheckBytes = 1 << 20;

// A short write only advances p, so the loop carries on from there. EINTR retries the same block,
// and a return of 0 becomes io_error instead of looping forever. Empty input succeeds without
// looking at stop.
std::error_code WriteAll(int fd, std::string_view bytes, const std::stop_token& stop) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    if (stop.stop_requested()) return std::make_error_code(std::errc::operation_canceled);
    ssize_t n = ::write(fd, p, std::min(left, kStopCheckBytes));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? LastError() : std::make_error_code(std::errc::io_error);
    p += n;
    left -= static_cast<size_t>(n);
  }
  return {};
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::error_code WriteFileAtomically(const fs::path& target, std::string_view bytes, std::stop_token stop) {
  static std::atomic<unsigned> counter{0};
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const fs::path temp =
      dir / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // O_EXCL refuses a name that already exists. Returning here skips the unlink, which would delete
  // a file this call did not create.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return LastError();
  std::error_code error = WriteAll(fd, bytes, stop);
  // Flushed before the rename, or a crash could leave the target's name on incomplete data.
  if (!error && ::fsync(fd) != 0) error = LastError();
  if (::close(fd) != 0 && !error) error = LastError();
  if (!error && std::rename(temp.c_str(), target.c_str()) != 0) error = LastError();
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  // The rename itself survives a crash only once the folder is on disk too.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // In "a%4" the index i + 2 equals the size, so the '%' is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // "%2F" gives 2 * 16 + 15 = 47, a '/'. Output is not decoded again: "%2541" becomes "%41".
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string FileUrl(std::string_view absolutePath) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  // Unsigned, so that byte 0xC3 indexes hex with 12 and 3 ("%C3") and never with a negative
  // number.
  for (unsigned char c : absolutePath) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~' || c == '/';
    if (keep) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 0xF];
    }
  }
  return url;
}

}  // namespace engine
