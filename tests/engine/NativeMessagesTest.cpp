/*
 * Drives the message queue as a main loop would: the tests queue texts with Send, and RunFrame
 * calls DeliverPending with a receiver that records frame number and text. Together they fix the
 * queue's contract: a message waits for the next delivery, each sender's order holds, an unknown
 * object costs a warning and the message, and a throwing receiver does not stop the others. The
 * queue is reached through static calls, so the fixture resets the engine's statics around each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "support/LogCapture.h"
#include "engine/device/NativePlugins.h"
#include "engine/base/Statics.h"

namespace {

using engine::NativeMessages;

// A scene with named receivers, driven frame by frame as the loop would.
class NativeMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Statics::ResetAll();
    log.Attach();
  }
  void TearDown() override { engine::Statics::ResetAll(); }

  // Starts frame `frame`: delivers what is pending to the objects in `present`.
  void RunFrame(int frame) {
    currentFrame = frame;
    NativeMessages::DeliverPending([this](const std::string& object, const std::string& method, const std::string& text) {
      // False reports the object as missing, which DeliverPending turns into the warning that the
      // missing-object test expects.
      if (!present.count(object)) return false;
      delivered.push_back({currentFrame, object + "." + method + ":" + text});
      // Runs after the delivery is recorded, so a hook that throws still leaves its entry in the
      // list. The throwing test counts on that.
      if (onDeliver) onDeliver(method);
      return true;
    });
  }

  struct Delivery {
    int frame;
    std::string what;
    bool operator==(const Delivery&) const = default;
  };
  std::set<std::string> present{"QBEvents"};
  std::vector<Delivery> delivered;
  testsupport::LogCapture log;
  // Bound to members of log, so both references are declared after it.
  std::vector<std::string>& warnings = log.warnings;
  std::vector<std::string>& exceptions = log.exceptions;
  std::function<void(const std::string&)> onDeliver;
  int currentFrame = 0;
};

TEST_F(NativeMessagesTest, SentDuringAFrameArrivesAtTheStartOfTheNextInOrder) {
  RunFrame(1);
  NativeMessages::Send("QBEvents", "onAdEvent", "{\"event\":\"ready\"}");
  NativeMessages::Send("QBEvents", "onInternetConnection", "true");
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(NativeMessages::PendingCount(), 2u);

  // A receiver answering by sending again does not get that answer in the same frame.
  onDeliver = [](const std::string& method) {
    if (method == "onAdEvent") NativeMessages::Send("QBEvents", "onAdEvent", "{\"event\":\"imp\"}");
  };
  RunFrame(2);
  // Without this the hook would answer its own answer in frame 3, and the queue would not be empty
  // at the end.
  onDeliver = nullptr;
  RunFrame(3);
  RunFrame(4);
  EXPECT_EQ(delivered, (std::vector<Delivery>{{2, "QBEvents.onAdEvent:{\"event\":\"ready\"}"},
                                              {2, "QBEvents.onInternetConnection:true"},
                                              {3, "QBEvents.onAdEvent:{\"event\":\"imp\"}"}}));
  EXPECT_EQ(NativeMessages::PendingCount(), 0u);
}

TEST_F(NativeMessagesTest, MissingObjectWarnsOnceAndTheRestStillArrive) {
  NativeMessages::Send("ImagePicker", "LiteCallback", "/tmp/a.png");
  NativeMessages::Send("QBEvents", "onCrossClicked", "");
  RunFrame(1);
  EXPECT_EQ(warnings, std::vector<std::string>{"NativeMessages: object ImagePicker not found!"});
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].what, "QBEvents.onCrossClicked:");
  RunFrame(2);  // not retried
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(NativeMessagesTest, AThrowingReceiverIsLoggedAndDoesNotStopTheFrame) {
  NativeMessages::Send("QBEvents", "onPolicyHandler", "x");
  NativeMessages::Send("QBEvents", "onShareHandler", "y");
  onDeliver = [](const std::string& method) {
    if (method == "onPolicyHandler") throw std::runtime_error("handler failed");
  };
  RunFrame(1);
  EXPECT_EQ(delivered.size(), 2u);
  EXPECT_EQ(exceptions, std::vector<std::string>{"handler failed"});
}

TEST_F(NativeMessagesTest, SendIsSafeFromOtherThreadsAndKeepsEachSendersOrder) {
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([t] {
      // t is captured by value, because the loop that starts the threads goes on changing its own
      // copy.
      for (int i = 0; i < kEach; ++i) NativeMessages::Send("QBEvents", "m" + std::to_string(t), std::to_string(i));
    });
  // Deliver while they are still sending: nothing is lost or delivered twice.
  for (int frame = 1; frame <= 5; ++frame) RunFrame(frame);
  for (auto& s : senders) s.join();
  // Picks up whatever was sent after the fifth delivery. With all senders joined, the total must
  // be 4 * 500 = 2000.
  RunFrame(6);
  ASSERT_EQ(delivered.size(), static_cast<size_t>(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  // "QBEvents.m2:17" reads as sender 2, number 17. Only one digit is read for the sender, so
  // kThreads must stay at 10 or below. next[t] holds the number due from sender t, so a gap, a
  // repeat or a swap fails.
  for (const Delivery& d : delivered) {
    const int t = d.what[std::string("QBEvents.m").size()] - '0';
    const int i = std::stoi(d.what.substr(d.what.find(':') + 1));
    EXPECT_EQ(i, next[t]++) << "thread " << t;
  }
}

}  // namespace
