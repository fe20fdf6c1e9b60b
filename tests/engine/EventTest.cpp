/*
 * Checks how an event keeps and walks its subscribers, which are keyed by owner and function, by
 * owner and tag address, or by a plain function pointer. The listeners append to a vector they are
 * handed, so its contents tell which handlers ran and in what order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Event.h"

namespace {

struct Listener : engine::Trackable {
  std::vector<int>* seen;
  explicit Listener(std::vector<int>* s) : seen(s) {}
  void OnValue(int v) { seen->push_back(v); }
  void Die() { EndLife(); }
};

TEST(Event, RemovesByValueAndRaisesOverSnapshot) {
  engine::Event<int> ev;
  std::vector<int> seen;
  Listener a(&seen), b(&seen);
  ev.Add(&a, &Listener::OnValue);
  ev.Add(&b, &Listener::OnValue);
  ev.Add(&a, &Listener::OnValue);  // duplicates are called twice
  ev.Raise(1);
  EXPECT_EQ(seen.size(), 3u);
  ev.Remove(&a, &Listener::OnValue);  // one of the two goes
  seen.clear();
  ev.Raise(2);
  EXPECT_EQ(seen.size(), 2u);

  // A handler that removes another during the raise does not stop it this time.
  engine::Event<int> ev2;
  std::vector<std::string> order;
  // Lambdas cannot be compared, so the address of a tag names each one for a later Remove.
  int tagA = 0, tagB = 0;
  ev2.Add(&a, &tagA, [&](int) { order.push_back("a"); ev2.Remove(&b, &tagB); });
  ev2.Add(&b, &tagB, [&](int) { order.push_back("b"); });
  ev2.Raise(0);
  // The first raise gives a and b, since b was removed only while it ran; this one gives a alone.
  ev2.Raise(0);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));
}

TEST(Event, DestroyedOwnerIsSkippedAndDropped) {
  engine::Event<int> ev;
  std::vector<int> seen;
  Listener a(&seen), b(&seen);
  ev.Add(&a, &Listener::OnValue);
  ev.Add(&b, &Listener::OnValue);
  a.Die();
  ev.Raise(7);
  EXPECT_EQ(seen, std::vector<int>{7});
  EXPECT_EQ(ev.Count(), 1u);
}

void FreeHandler(int v) { static_cast<void>(v); }

TEST(Event, FreeFunctionsAreKeyedByPointer) {
  engine::Event<int> ev;
  ev.Add(&FreeHandler);
  EXPECT_TRUE(ev.HasSubscribers());
  ev.Remove(&FreeHandler);
  EXPECT_FALSE(ev.HasSubscribers());
}

}  // namespace
