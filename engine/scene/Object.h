// engine/scene: the object core: objects and components with their lifecycle, weak
// handles, templates, transforms, the world's frame loop with its systems, and scenes loaded
// by build index or name. It uses base/, device/ (native messages are delivered at the
// start of a frame), time/ and net/ (requests are polled once a frame).
//
// Object and Component: scene objects, their components, and weak handles to both.
//
// Lifecycle of a component, in call order (each call is skipped for a destroyed one):
//   1. OnCreated   when it is created on an object that is active in the hierarchy, else
//                  when that object first becomes active. Inside AddComponent, except
//                  while a template or scene is being built: then after the build, for
//                  every new component in creation order (so siblings exist).
//   2. OnEnable    right after OnCreated, and each time it is enabled again (its `enabled`
//                  flag set, or its object reactivated).
//   3. Start       once, before its first Update (in the next frame's update phase when
//                  made during a frame).
//   4. Update, AfterUpdate, OnGuiPass   each frame while active and enabled.
//   5. OnDisable   when disabled, when its object is deactivated, before OnDestroy.
//   6. OnDestroy   when it is destroyed (end of the frame for Destroy).
//   Application notices: OnPause, OnFocus, OnQuit
//   (quit is followed by OnDisable and OnDestroy of everything).
// Parents before children; components in the order they were added.
//
// Destroy takes effect at the end of the frame (outside a frame and outside every hook:
// at once), but the object, its children and their components read as "none" at once:
// Ref<T> tests false, finds skip them, their events
// are dropped, their routines stop. Memory is freed only at the end of the frame, so
// a raw pointer obtained during a frame stays valid for that frame; keep Ref<T> across
// frames. Deactivating an object disables its components and stops their routines;
// reactivating enables them again (no second OnCreated).
//
// An exception escaping any hook is logged at exception level and the frame goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/time/Routine.h"

namespace engine {

class Object;
class Component;

// Weak handle to an Object or Component. Tests false once the target is destroyed
// (Destroy called), even before its memory goes at the end of the frame.
// Misuse: dereferencing a handle whose target is gone.
[[noreturn]] void DetailRefAssert(const char* type);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p ? std::weak_ptr<T>(std::static_pointer_cast<T>(p->SharedSelf())) : std::weak_ptr<T>{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.Weak()) {}

  T* get() const {
    auto p = ptr_.lock();
    return p && !p->IsDestroyed() ? p.get() : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) DetailRefAssert(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& Weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

// A template: builds a hierarchy under the root object it is given. A clone is just
// another build.
struct Template {
  std::string name;
  std::function<void(Object& root)> build;
};

class Component : public Trackable, public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  // A copy is a fresh component with the same settings (used when cloning objects).
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // ---- Identity and state
  Object& gameObject() const { return *object_; }
  const std::string& name() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // ---- Siblings and relatives (destroyed components are never returned)
  template <class T> T* GetComponent() const;
  template <class T> T* FindInParents() const;
  template <class T> T* GetComponentInChildren() const;

  // ---- Routines (see Routine.h). Refused, with a log line, while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // ---- Delayed and repeating calls by name, on scaled game time; ended by destroy.
  void CallLater(const std::string& name, std::function<void()> fn, double delaySeconds);
  void CallRepeating(const std::string& name, std::function<void()> fn, double delaySeconds,
                       double repeatSeconds);
  void CancelCall(const std::string& name);
  void CancelCall();  // all of this component's
  bool IsCallPending(const std::string& name) const;

  // ---- Text messages sent to this component's object by method name (native side).
  void RegisterMessage(const std::string& method, std::function<void(const std::string&)> fn);

  std::shared_ptr<Component> SharedSelf() { return shared_from_this(); }

 protected:
  virtual void OnCreated() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void AfterUpdate() {}
  virtual void OnGuiPass() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPause(bool paused) { (void)paused; }
  virtual void OnFocus(bool focused) { (void)focused; }
  virtual void OnQuit() {}

 private:
  friend class Object;
  friend class World;
  friend struct ComponentAccess;
  friend struct ComponentHooks;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  bool destroyHooksRun_ = false;
  std::unordered_map<std::string, std::function<void(const std::string&)>> messages_;
  std::shared_ptr<Component> (*cloner_)(const Component&) = nullptr;
};

class Object : public Trackable, public std::enable_shared_from_this<Object> {
 public:
  // ---- Creation. Created objects are active; they belong to the active scene.
  static Object* Create(const std::string& name, Object* parent = nullptr);
  // Builds a template under `parent` (root named after the template + "(Clone)" unless
  // `name` is given). OnCreated/OnEnable of the whole build run after it.
  static Object* Instantiate(const Template& prefab, Object* parent = nullptr, const std::string& name = {});
  // Clones an existing object with its children and components (components are copied
  // by their copy constructors). The clone is named "<name>(Clone)".
  static Object* Instantiate(const Object& original, Object* parent = nullptr);

  // ---- Destruction (see banner)
  static void Destroy(Object* object);
  static void Destroy(Component* component);
  static void DestroyImmediate(Object* object);
  bool IsDestroyed() const { return destroyed_; }

  // ---- Survival across scene loads (root objects only; a child follows its root)
  static void KeepAcrossLoads(Object* object);
  bool SurvivesSceneLoads() const;
  int SceneIndex() const { return Root().sceneIndex_; }  // -1: the survivors' scene

  // ---- Name, activity, hierarchy
  const std::string& name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  bool activeOwn() const { return activeOwn_; }
  bool activeInTree() const;
  void SetActive(bool on);
  Object* parent() const { return parent_; }
  void SetParent(Object* newParent);
  const Object& Root() const;
  size_t ChildCount() const { return children_.size(); }
  Object* GetChild(size_t index) const { return children_.at(index).get(); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  Object* FindChild(std::string_view name) const;  // direct child by name

  // ---- Components
  template <class T, class... A> T* AddComponent(A&&... args);
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* FindInParents() const;  // self first, then ancestors
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;  // self first
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  size_t ComponentCount() const { return components_.size(); }

  // ---- Finds over the live objects (active only, destroyed never)
  template <class T> static T* FindFirst();
  template <class T> static std::vector<T*> FindAll();
  static Object* Find(std::string_view name);

  // Delivers a text message to every component of this object that registered `method`.
  // Returns false when none did.
  bool DeliverMessage(const std::string& method, const std::string& text);

  std::shared_ptr<Object> SharedSelf() { return shared_from_this(); }
  Object(const std::string& name, Object* parent);  // use Create
  ~Object() override;

 private:
  friend class World;
  friend class Component;
  friend struct ComponentAccess;
  friend struct ComponentHooks;
  void AttachComponent(std::shared_ptr<Component> c);
  void MarkDestroyed();
  void Deactivated();  // runs OnDisable below after active-in-hierarchy became false
  void Activated();    // runs OnCreated/OnEnable below after it became true
  template <class F> void ForEachComponentBelow(F&& f, bool includeInactive) const;

  std::string name_;
  bool activeOwn_ = true;
  bool destroyed_ = false;
  int sceneIndex_ = 0;
  Object* parent_ = nullptr;
  std::vector<std::shared_ptr<Object>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

// ---------------------------------------------------------------------------------
// Internals used by the templates below.
struct ComponentAccess {
  static void Attach(Object& o, std::shared_ptr<Component> c) { o.AttachComponent(std::move(c)); }
  static const std::vector<std::shared_ptr<Component>>& Components(const Object& o) { return o.components_; }
  static const std::vector<std::shared_ptr<Object>>& Children(const Object& o) { return o.children_; }
  static void SetCloner(Component& c, std::shared_ptr<Component> (*f)(const Component&)) { c.cloner_ = f; }
  template <class T>
  static std::shared_ptr<Component> CloneAs(const Component& c) {
    return std::make_shared<T>(static_cast<const T&>(c));
  }
  static std::vector<Object*> LiveObjects();  // depth-first, roots in creation order
};

template <class T, class... A>
T* Object::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto c = std::make_shared<T>(std::forward<A>(args)...);
  T* raw = c.get();
  if constexpr (std::is_copy_constructible_v<T>) {
    ComponentAccess::SetCloner(*raw, &ComponentAccess::CloneAs<T>);
  }
  ComponentAccess::Attach(*this, std::move(c));
  return raw;
}

template <class T>
T* Object::GetComponent() const {
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::FindInParents() const {
  for (const Object* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class F>
void Object::ForEachComponentBelow(F&& f, bool includeInactive) const {
  if (destroyed_ || (!includeInactive && !activeInTree())) return;
  for (auto& c : components_)
    if (!c->IsDestroyed()) f(c.get());
  for (auto& ch : children_) ch->ForEachComponentBelow(f, includeInactive);
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  ForEachComponentBelow(
      [&](Component* c) {
        if (!found) found = dynamic_cast<T*>(c);
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  ForEachComponentBelow(
      [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* Object::FindFirst() {
  for (Object* o : ComponentAccess::LiveObjects()) {
    if (!o->activeInTree()) continue;
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindAll() {
  std::vector<T*> out;
  for (Object* o : ComponentAccess::LiveObjects()) {
    if (!o->activeInTree()) continue;
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::FindInParents() const {
  return object_->FindInParents<T>();
}
template <class T>
T* Component::GetComponentInChildren() const {
  return object_->GetComponentInChildren<T>();
}

}  // namespace engine
