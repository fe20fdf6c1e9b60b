/*
 * Answers HTTP requests on loopback in one chosen way, mostly a faulty or slow one, so that a
 * client's size, time and speed limits can be tried. The constructor fixes the mode and routes GET
 * and POST to one handler, which notes the request target under the mutex and then, in most modes,
 * hands httplib a provider that makes the body piece by piece. Providers run after the handler has
 * returned; the long-running ones check the shared stop flag, which is how Stop ends them. Mode,
 * size and hook are read without the lock, so they must be set before Start.
 */
#include "support/HostilePeer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/ServerThread.h"

namespace gltest {

namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr std::size_t kDripLength = 1000;
constexpr std::uint64_t kClaimedLength = 1ull << 40;  // 1 TiB
constexpr const char* kType = "application/octet-stream";

}  // namespace

const char* PeerModeName(PeerMode mode) {
  switch (mode) {
    case PeerMode::EndlessBody: return "endless body";
    case PeerMode::OneByteOver: return "one byte over the limit";
    case PeerMode::OneByteOverChunked: return "one byte over the limit, no length";
    case PeerMode::Drip: return "drip of four bytes a second";
    case PeerMode::NeverAnswer: return "accepts and never answers";
    case PeerMode::CloseMidBody: return "closes mid-body";
    case PeerMode::WrongLength: return "wrong Content-Length";
    case PeerMode::Steady: return "steady";
  }
  return "?";
}

// The two time rules part the slow modes: a silent peer falls under 1 byte/s and ends after about
// a second, while the drip at four bytes a second passes that rule and runs into the 2 s total.
engine::WebRequest::Limits ShortLimits() {
  engine::WebRequest::Limits limits;
  limits.timeoutSeconds = 2;
  limits.lowSpeedBytesPerSecond = 1;
  limits.lowSpeedSeconds = 1;
  return limits;
}

// CloseMidBody alone gets a fixed 1024 bytes: with a limit of at least 1024 the announced length
// is accepted, half of it arrives, and the error names the other 512.
std::vector<HostileCase> HostileCases(std::uint64_t limit) {
  const std::string tooLarge = "answer larger than " + std::to_string(limit) + " bytes";
  const auto bytes = static_cast<std::size_t>(limit);
  return {
      {PeerMode::EndlessBody, bytes, tooLarge, false},
      {PeerMode::OneByteOver, bytes, tooLarge, false},
      {PeerMode::OneByteOverChunked, bytes, tooLarge, false},
      {PeerMode::Drip, bytes, "Operation timed out after 2", true},  // "2000 milliseconds", or a few more
      {PeerMode::NeverAnswer, bytes, "Operation too slow", true},
      {PeerMode::CloseMidBody, 1024, "transfer closed with 512 bytes remaining", false},
      {PeerMode::WrongLength, bytes, tooLarge, false},
  };
}

// The mutex, the stop flag with its condition variable, the server and the port come from
// ServerThread. `targets` is shared with the test's thread and is touched only under that mutex.
struct HostilePeer::Impl : ServerThread {
  PeerMode mode = PeerMode::Steady;
  std::size_t bytes = 0;
  std::vector<std::string> targets;
  std::function<void(std::size_t)> sentHook;

  bool IsStopped() const {
    std::lock_guard lock(mutex);
    return stopped;
  }
  // Waits up to `wait` or until Stop; false once stopped.
  bool Pause(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value, so a stop during the wait gives false at once and a
    // full wait gives true.
    return !stopping.wait_for(lock, wait, [this] { return stopped; });
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard lock(mutex);
      targets.push_back(req.target);
    }
    res.status = 200;
    switch (mode) {
      case PeerMode::EndlessBody:
        res.set_chunked_content_provider(kType, [this](std::size_t, httplib::DataSink& sink) {
          static const std::string block(kBlock, 'e');
          return !IsStopped() && sink.write(block.data(), block.size());
        });
        return;
      case PeerMode::OneByteOver:
        // Made block by block, so the peer itself holds no large body in this process.
        res.set_content_provider(bytes + 1, kType, [this](std::size_t, std::size_t left, httplib::DataSink& sink) {
          // `left` is what remains of the announced length, so the last block is cut to fit: with
          // `bytes` at 100000 the blocks are 65536 and 34465.
          const std::string block(std::min(kBlock, left), 'o');
          return !IsStopped() && sink.write(block.data(), block.size());
        });
        return;
      case PeerMode::OneByteOverChunked:
        res.set_chunked_content_provider(kType, [this](std::size_t offset, httplib::DataSink& sink) {
          const std::size_t total = bytes + 1;
          const std::string block(std::min(kBlock, total - offset), 'c');
          if (IsStopped() || !sink.write(block.data(), block.size())) return false;
          // A chunked answer has no length to end it; done() sends the end. Without it httplib
          // would ask for more at offset == total.
          if (offset + block.size() >= total) sink.done();
          return true;
        });
        return;
      case PeerMode::Drip:
        res.set_content_provider(kDripLength, kType,
                                 [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                   // Four bytes a second: plainly above the 1 byte/s floor, so only the total time ends it
                                   // (a byte a second sat on the floor, and a late byte read as too slow).
                                   if (offset > 0 && !Pause(std::chrono::milliseconds(250))) return false;
                                   // The first byte goes out at once and the others 250 ms apart,
                                   // so only about eight of the 1000 have left when a 2 s limit
                                   // strikes.
                                   return sink.write("d", 1);
                                 });
        return;
      case PeerMode::NeverAnswer: {
        std::unique_lock lock(mutex);
        // Keeps the handler from returning, so no status line goes out before Stop. The wait
        // releases the mutex, which leaves the counters readable meanwhile.
        stopping.wait(lock, [this] { return stopped; });
        res.status = 503;
        return;
      }
      case PeerMode::CloseMidBody:
        res.set_content_provider(bytes, kType, [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          if (offset > 0) return false;  // half sent: the connection goes
          const std::string half(bytes / 2, 'h');
          return sink.write(half.data(), half.size());
        });
        return;
      case PeerMode::WrongLength:
        res.set_content_provider(static_cast<std::size_t>(kClaimedLength), kType,
                                 [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                   if (offset > 0) return false;
                                   const std::string some(1024, 'w');
                                   return sink.write(some.data(), some.size());
                                 });
        return;
      case PeerMode::Steady:
        res.set_content_provider(bytes, kType, [this](std::size_t offset, std::size_t left, httplib::DataSink& sink) {
          std::string block(std::min(kBlock, left), '\0');
          // The value depends on the position in the whole body, not in the block, so a reader can
          // check any byte alone: the second block starts at i = 65536 with value 12.
          for (std::size_t i = 0; i < block.size(); ++i) block[i] = SteadyByte(offset + i);
          if (IsStopped() || !sink.write(block.data(), block.size())) return false;
          // Runs after a successful write and with the mutex free, so the hook may call
          // RequestCount or Targets.
          if (sentHook) sentHook(offset + block.size());
          return true;
        });
        return;
    }
  }
};

HostilePeer::HostilePeer(PeerMode mode, std::size_t bytes) : impl_(std::make_unique<Impl>()) {
  impl_->mode = mode;
  impl_->bytes = bytes;
  auto handle = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
  impl_->server.Get(".*", handle);
  impl_->server.Post(".*", handle);
}

// Handlers and providers use the Impl through a raw pointer, so the thread has to end before impl_
// is destroyed.
HostilePeer::~HostilePeer() { Stop(); }

void HostilePeer::SetSentHook(std::function<void(std::size_t)> hook) { impl_->sentHook = std::move(hook); }

void HostilePeer::Start() { impl_->Start("hostile peer"); }

void HostilePeer::Stop() { impl_->Stop(); }

int HostilePeer::Port() const { return impl_->port; }

std::string HostilePeer::Host() const { return "127.0.0.1:" + std::to_string(impl_->port); }

std::string HostilePeer::Url(const std::string& pathAndQuery) const { return "http://" + Host() + pathAndQuery; }

std::size_t HostilePeer::RequestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->targets.size();
}

std::vector<std::string> HostilePeer::Targets() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->targets;
}

}  // namespace gltest
