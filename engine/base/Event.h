// Event: typed multicast notification, the engine's stand-in for a static C# event.
//
// - Handlers are keyed by (owner, handler) so they are removed by value: the same
//   member function of the same owner, the same free function, or an owner plus a tag.
// - Adding the same key twice calls it twice; Remove takes away the newest match.
// - Raise runs over a snapshot: handlers added or removed during a raise take effect
//   from the next raise on.
// - An owner derived from Trackable is watched: once it is destroyed its handlers are
//   skipped and dropped, never called on freed memory.
// - An exception thrown by a handler leaves Raise and stops the remaining handlers,
//   like the delegate call it replaces.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Base of anything whose subscriptions must end with it (components, scene objects).
class Trackable {
 public:
  Trackable() : lifeToken_(std::make_shared<char>(0)) {}
  Trackable(const Trackable&) : lifeToken_(std::make_shared<char>(0)) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() = default;

  // Expires when the trackable is destroyed (or queued for destruction).
  std::weak_ptr<void> LifeToken() const { return lifeToken_; }

 protected:
  // Called by the owner type when it becomes "none" for the rest of the program.
  void EndLife() { lifeToken_.reset(); }
  bool HasLife() const { return lifeToken_ != nullptr; }

 private:
  std::shared_ptr<char> lifeToken_;
};

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // Free function or static method.
  void Add(void (*fn)(Args...)) { Push(nullptr, KeyOf(fn), Fn(fn), {}); }
  void Remove(void (*fn)(Args...)) { Erase(nullptr, KeyOf(fn)); }

  // Member function of an owner.
  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    Push(owner, KeyOf(method), [owner, method](Args... a) { (owner->*method)(a...); },
         WatchOf(owner));
  }
  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    Erase(owner, KeyOf(method));
  }

  // Any callable, keyed by owner and a tag chosen by the caller (often the owner itself).
  template <class T>
  void Add(T* owner, const void* tag, Fn fn) {
    Push(owner, KeyOf(tag), std::move(fn), WatchOf(owner));
  }
  template <class T>
  void Remove(T* owner, const void* tag) {
    Erase(owner, KeyOf(tag));
  }
  // A callable with no owner, removable only with Clear (fire-and-forget subscribers).
  void Add(Fn fn) { Push(nullptr, Key{}, std::move(fn), {}); }

  void Clear() { handlers_.clear(); }
  bool HasSubscribers() {
    Prune();
    return !handlers_.empty();
  }
  size_t Count() {
    Prune();
    return handlers_.size();
  }

  void Raise(Args... args) {
    Prune();
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
      if (h.watched && h.watch.expired()) continue;
      h.fn(args...);
    }
  }

 private:
  using Key = std::array<unsigned char, 24>;
  struct Handler {
    const void* owner;
    Key key;
    Fn fn;
    std::weak_ptr<void> watch;
    bool watched;
  };

  template <class P>
  static Key KeyOf(P p) {
    static_assert(sizeof(P) <= sizeof(Key), "handler pointer too large for a key");
    Key k{};
    std::memcpy(k.data(), &p, sizeof(P));
    k.back() = static_cast<unsigned char>(sizeof(P));
    return k;
  }
  template <class T>
  static std::weak_ptr<void> WatchOf(T* owner) {
    if constexpr (std::is_base_of_v<Trackable, T>) {
      return owner ? owner->LifeToken() : std::weak_ptr<void>{};
    } else {
      return {};
    }
  }
  template <class T>
  void Push(T* owner, Key key, Fn fn, std::weak_ptr<void> watch) {
    bool watched = false;
    if constexpr (std::is_base_of_v<Trackable, T>) watched = owner != nullptr;
    // A handler added for an already destroyed owner would never run: drop it now.
    if (watched && watch.expired()) return;
    handlers_.push_back({static_cast<const void*>(owner), key, std::move(fn), std::move(watch), watched});
  }
  void Push(std::nullptr_t, Key key, Fn fn, std::weak_ptr<void>) {
    handlers_.push_back({nullptr, key, std::move(fn), {}, false});
  }
  void Erase(const void* owner, const Key& key) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->owner == owner && it->key == key) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  void Prune() {
    std::erase_if(handlers_, [](const Handler& h) { return h.watched && h.watch.expired(); });
  }

  std::vector<Handler> handlers_;
};

}  // namespace engine
