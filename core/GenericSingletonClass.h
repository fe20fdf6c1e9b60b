// GenericSingletonClass<T>: component base of a surviving single instance that makes itself
// when asked for.
//
//   class InternetChecker : public GenericSingletonClass<InternetChecker> { ... };
//
// - Instance: the registered T; else the first active T of the scenes; else a new object
//   named after T's class name (without namespace) carrying a T. The result is registered.
// - When a T is created (OnCreated): the first registers itself and survives scene loads; a
//   later one destroys its own object. A subclass that overrides OnCreated starts it with
//   `if (!ClaimSingleton()) return;` and touches nothing of itself after a false answer
//   (outside a frame the destroy takes effect at once).
// - Destroyed instances are never answered. Main thread only; Statics::ResetAll forgets
//   the registered instance.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/scene/Object.h"
#include "engine/base/Statics.h"

// T's class name without namespace or template arguments ("InternetChecker").
std::string ShortTypeName(const std::type_info& type);

template <class T>
class GenericSingletonClass : public engine::Component {
 public:
  static T* Instance() {
    if (T* registered = Registered().get()) return registered;
    T* found = engine::Object::FindFirst<T>();
    if (!found) found = engine::Object::Create(ShortTypeName(typeid(T)))->template AddComponent<T>();
    Registered() = engine::Ref<T>(found);
    return found;
  }

 protected:
  void OnCreated() override { ClaimSingleton(); }

  // The creation step; false when another T is registered and this object was destroyed.
  bool ClaimSingleton() {
    T* self = static_cast<T*>(this);
    if (T* registered = Registered().get(); registered && registered != self) {
      engine::Object::Destroy(&gameObject());
      return false;
    }
    Registered() = engine::Ref<T>(self);
    engine::Object::KeepAcrossLoads(&gameObject());
    return true;
  }

 private:
  static engine::Ref<T>& Registered() {
    static engine::Ref<T> registered;
    static const bool resets = engine::Statics::OnReset([] { Registered().reset(); });
    (void)resets;
    return registered;
  }
};
