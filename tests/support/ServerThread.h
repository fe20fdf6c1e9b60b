// ServerThread: a cpp-httplib server on 127.0.0.1 in its own thread, the common part of the
// tests' loopback peers (LoopbackServer, HostilePeer).
//
// Handlers that hold an answer (silence, drips) wait on `stopping` under `mutex` until
// `stopped`; Stop sets it, wakes them, stops the server and joins the thread, so a peer
// that misbehaves still ends at once. Stop is safe to call twice.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace gltest {

struct ServerThread {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;

  ServerThread() {
    // Idle keep-alive connections hold a worker; a short wait keeps Stop quick.
    server.set_keep_alive_timeout(1);
  }

  // Listening when it returns; a failure to bind or start fails the test (`who` names it).
  void Start(const std::string& who) {
    if (thread.joinable()) return;
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      ADD_FAILURE() << who << ": cannot bind 127.0.0.1";
      return;
    }
    thread = std::thread([this] { server.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server.is_running()) ADD_FAILURE() << who << ": did not start";
  }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopped = true;
    }
    stopping.notify_all();
    if (!thread.joinable()) return;
    server.stop();
    thread.join();
  }
};

}  // namespace gltest
