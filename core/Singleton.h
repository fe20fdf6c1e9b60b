// Singleton<T>: component base whose static Instance is the cached T, else the first active
// scene object's T (then cached). It never creates one.
//
//   class WindowManager : public Singleton<WindowManager> { ... };
//   if (auto* wm = WindowManager::Instance()) wm->Open(...);
//
// - The cache is a weak handle: once its object is destroyed, the next Instance looks up
//   again, so a destroyed object is never answered.
// - SetSingleton replaces the cache (an inactive object may be set; it is answered while alive).
// - Main thread only. Statics::ResetAll clears every cache.
#pragma once

#include "engine/scene/Object.h"
#include "engine/base/Statics.h"

template <class T>
class Singleton : public engine::Component {
 public:
  // None when the loaded scenes hold no active T.
  static T* Instance() {
    if (T* cached = Cache().get()) return cached;
    T* found = engine::Object::FindFirst<T>();
    Cache() = found ? engine::Ref<T>(found) : engine::Ref<T>();
    return found;
  }
  static void SetSingleton(T* newInstance) { Cache() = newInstance ? engine::Ref<T>(newInstance) : engine::Ref<T>(); }

 private:
  static engine::Ref<T>& Cache() {
    static engine::Ref<T> cache;
    static const bool resets = engine::Statics::OnReset([] { Cache().reset(); });
    (void)resets;
    return cache;
  }
};
