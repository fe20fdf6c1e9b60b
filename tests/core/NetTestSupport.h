// Helpers for the core network tests: a clean world per test, frames run against a
// loopback peer, and a recorder of the engine log.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "support/EngineFixture.h"
#include "support/HttpTransports.h"

namespace nettest {

// Every line logged while it lives, with its level.
class LogCapture {
 public:
  LogCapture() {
    engine::Debug::MessageReceived().Add(this, this, [this](const std::string& text, const std::string&,
                                                            engine::LogType type) { lines.emplace_back(type, text); });
  }
  ~LogCapture() { engine::Debug::MessageReceived().Remove(this, this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int Count(const std::string& part, engine::LogType type) const {
    int n = 0;
    for (const auto& [t, text] : lines)
      if (t == type && text.find(part) != std::string::npos) ++n;
    return n;
  }
  bool Has(const std::string& part, engine::LogType type) const { return Count(part, type) > 0; }
  std::vector<std::string> Texts(engine::LogType type) const {
    std::vector<std::string> out;
    for (const auto& [t, text] : lines)
      if (t == type) out.push_back(text);
    return out;
  }

  std::vector<std::pair<engine::LogType, std::string>> lines;
};

class NetTest : public testsupport::EngineTest {
 protected:
  static void SetUpTestSuite() {
    testsupport::ClearProxyVariables();
  }
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    log = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    log.reset();
    testsupport::EngineTest::TearDown();
  }

  // A fresh world (and log recorder: a world reset drops every log subscriber). Call it
  // before a loopback server of the test goes away, so the client's kept-alive connections
  // are closed and the server stops at once.
  void Restart() {
    engine::World::Reset();
    log = std::make_unique<LogCapture>();
  }

  // Runs fixed-step frames, letting the peer work between them, until done() holds;
  // false when `wallLimit` of real time passes first.
  bool FramesUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds wallLimit = std::chrono::milliseconds(5000), double dt = kStep) {
    const auto end = std::chrono::steady_clock::now() + wallLimit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine::World::Step(dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Frames for a stretch of wall time (to see that nothing more happens).
  void FramesFor(std::chrono::milliseconds wall, double dt = kStep) {
    FramesUntil([] { return false; }, wall, dt);
  }

  std::unique_ptr<LogCapture> log;
};

}  // namespace nettest
