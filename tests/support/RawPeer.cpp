/*
 * Runs a small TCP server on one thread that takes a connection, reads the request, records it,
 * sends the pieces the answer function returns and closes the connection. Its waits poll a pipe
 * next to the socket, so one byte written by Stop wakes the thread wherever it waits. The request
 * list is shared with the test under a mutex, while the port and address family are set before the
 * thread starts.
 */
#include "support/RawPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace gltest {

struct RawPeer::Impl {
  Answer answer;
  int listener = -1;
  // Stop writes one byte and the thread never reads it, so the read end stays ready and every
  // later wait also sees the stop.
  int stopPipe[2] = {-1, -1};
  int port = 0;
  bool ipv6 = false;
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<std::string> requests;

  // Waits for `fd` to be ready for `events` at most `ms` (-1: no bound); false on Stop.
  bool WaitFor(int fd, short events, int ms) {
    pollfd fds[2] = {{fd, events, 0}, {stopPipe[0], POLLIN, 0}};
    if (::poll(fds, 2, ms) < 0) return false;
    // Only the stop pipe decides the result: running out of time also returns true, and a failed
    // poll counts as a stop.
    return fds[1].revents == 0;
  }

  // False when Stop came first.
  bool Pause(int ms) {
    pollfd stop = {stopPipe[0], POLLIN, 0};
    // Zero ready descriptors means the full pause went by without a stop.
    return ::poll(&stop, 1, ms) == 0;
  }

  // The request's head and Content-Length body; a TLS greeting's first bytes alone.
  std::string ReadRequest(int fd) {
    std::string in;
    char buffer[4096];
    for (;;) {
      if (!in.empty() && static_cast<unsigned char>(in[0]) == 0x16) return in;  // a TLS handshake record
      const std::size_t end = in.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::size_t length = 0;
        const std::size_t at = in.find("Content-Length: ");
        // The 16 skips "Content-Length: " itself; without such a line in the head the body counts
        // as empty.
        if (at != std::string::npos && at < end) length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
        // With the blank line found at 40 and a length of 5, the request is complete at 49 bytes:
        // 40, the 4 bytes of the separator and the body.
        if (in.size() >= end + 4 + length) return in;
      }
      if (!WaitFor(fd, POLLIN, -1)) return in;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      // When the peer closes or the read fails, what has arrived so far is returned and recorded
      // as the request.
      if (n <= 0) return in;
      in.append(buffer, static_cast<std::size_t>(n));
    }
  }

  void Serve() {
    for (;;) {
      if (!WaitFor(listener, POLLIN, -1)) return;
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      const std::string request = ReadRequest(fd);
      {
        // The lock covers only the recording, so the answer function may call Requests without a
        // deadlock.
        std::lock_guard lock(mutex);
        requests.push_back(request);
      }
      const bool tls = !request.empty() && static_cast<unsigned char>(request[0]) == 0x16;
      bool stopped = false;
      // A TLS greeting gets no pieces and the answer function is not asked; the connection is just
      // closed.
      for (const Piece& piece : tls ? std::vector<Piece>{} : answer(request)) {
        if (piece.pauseMs > 0 && !Pause(piece.pauseMs)) {
          stopped = true;
          break;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the whole test process.
        if (::send(fd, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL) < 0) break;
      }
      ::close(fd);
      if (stopped) return;
    }
  }
};

RawPeer::RawPeer(Answer answer) : impl_(std::make_unique<Impl>()) { impl_->answer = std::move(answer); }

RawPeer::~RawPeer() { Stop(); }

bool RawPeer::Start(bool ipv6) {
  Impl& m = *impl_;
  m.ipv6 = ipv6;
  m.listener = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (ipv6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
    a->sin6_family = AF_INET6;
    a->sin6_addr = in6addr_loopback;
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&storage);
    a->sin_family = AF_INET;
    a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof *a;
  }
  auto* address = reinterpret_cast<sockaddr*>(&storage);
  // Whatever was opened before a failing step stays in the fields, and Stop closes it.
  if (m.listener < 0 || ::bind(m.listener, address, length) != 0 || ::listen(m.listener, 16) != 0 ||
      ::getsockname(m.listener, address, &length) != 0 || ::pipe2(m.stopPipe, O_CLOEXEC) != 0) {
    // A missing IPv6 loopback is only reported through the result, so a test can skip itself.
    if (!ipv6) ADD_FAILURE() << "raw peer: cannot listen on 127.0.0.1";
    return false;
  }
  m.port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  // The thread uses the Impl by reference, so it must be joined before the Impl goes away; the
  // destructor does that through Stop.
  m.thread = std::thread([&m] { m.Serve(); });
  return true;
}

void RawPeer::Stop() {
  Impl& m = *impl_;
  if (m.stopPipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(m.stopPipe[1], &byte, 1);
  }
  // Joining comes before closing because the thread still polls these descriptors. Setting them to
  // -1 afterwards makes a second Stop do nothing.
  if (m.thread.joinable()) m.thread.join();
  for (int* fd : {&m.listener, &m.stopPipe[0], &m.stopPipe[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

int RawPeer::Port() const { return impl_->port; }

std::string RawPeer::Url(const std::string& pathAndQuery) const {
  return std::string(impl_->ipv6 ? "http://[::1]:" : "http://127.0.0.1:") + std::to_string(impl_->port) + pathAndQuery;
}

std::vector<std::string> RawPeer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

// Header lines are passed without their line ending, which is added here; Content-Length is
// computed from the body, so callers leave it out.
std::string PlainAnswer(int status, const std::string& body, const std::vector<std::string>& headerLines) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
  for (const std::string& line : headerLines) out += line + "\r\n";
  return out + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace gltest
