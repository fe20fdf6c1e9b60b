/*
 * Builds, clones, reparents, switches and destroys the object tree. Ownership runs downwards: the
 * root list and each object's child and component lists hold shared pointers, while the links back
 * up are raw. SetActive and SetParent compare activeInTree before and after the change, and walk
 * the subtree to run component hooks when the answer differs. Components attached during a build
 * wait in pendingCreated instead. Destruction first flags the whole subtree, then queues the
 * removal.
 */
#include "engine/scene/Object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "engine/scene/WorldInternal.h"

namespace engine {

void DetailRefAssert(const char* type) {
  std::fprintf(stderr, "engine: dereferenced a handle to a destroyed or missing %s\n", type);
  std::abort();
}

// ----------------------------------------------------------------- Component

Component::Component(const Component& other)
    : Trackable(), std::enable_shared_from_this<Component>(), enabled_(other.enabled_), cloner_(other.cloner_) {}

Component::~Component() = default;

// Needs an attached component: object_ is null until AttachComponent sets it, so a component's
// constructor cannot call this.
const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored here, so a component switched while unattached or in an inactive
  // tree keeps the setting without running a hook.
  if (destroyed_ || !object_ || !object_->activeInTree()) return;
  if (on) ComponentHooks::CreateAndEnable(this);
  else ComponentHooks::Disable(this);
}

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && object_ && object_->activeInTree();
}

// One handler per method name: registering the same name again replaces the earlier one.
void Component::RegisterMessage(const std::string& method, std::function<void(const std::string&)> fn) {
  messages_[method] = std::move(fn);
}

// CallLater and routines live in World.cpp and Routine.cpp.

// ----------------------------------------------------------------- Object

Object::Object(const std::string& name, Object* parent) : name_(name), parent_(parent) {}
Object::~Object() = default;

Object* Object::Create(const std::string& name, Object* parent) {
  auto& w = W();
  auto obj = std::make_shared<Object>(name, parent);
  obj->sceneIndex_ = SceneManager::ActiveSceneId();
  if (parent) {
    if (parent->destroyed_) Debug::LogWarning("Object::Create under a destroyed parent: " + name);
    // This list entry is what owns the object; the raw pointer returned below does not keep it
    // alive.
    ComponentHooks::Children(*parent).push_back(obj);
  } else {
    w.roots.push_back(obj);
  }
  return obj.get();
}

Object* Object::Instantiate(const Template& prefab, Object* parent, const std::string& name) {
  // Must open before Create, so that components attached by the build are queued and can find
  // their siblings when their hooks run.
  BuildScope scope;
  Object* root = Create(name.empty() ? prefab.name + "(Clone)" : name, parent);
  if (prefab.build) prefab.build(*root);
  return root;
}

namespace {
Object* CloneTree(const Object& src, Object* parent, const std::string& name) {
  Object* copy = Object::Create(name, parent);
  // Set before any component is attached, so switching the copy off finds nothing to disable.
  copy->SetActive(src.activeOwn());
  for (auto& c : ComponentAccess::Components(src)) {
    if (c->IsDestroyed()) continue;
    auto clone = ComponentHooks::Clone(*c);
    if (clone) ComponentAccess::Attach(*copy, std::move(clone));
    else Debug::LogWarning("Instantiate: a component of '" + src.name() + "' cannot be copied; the clone lacks it");
  }
  for (auto& ch : ComponentAccess::Children(src))
    if (!ch->IsDestroyed()) CloneTree(*ch, copy, ch->name());
  return copy;
}
}  // namespace

Object* Object::Instantiate(const Object& original, Object* parent) {
  BuildScope scope;
  return CloneTree(original, parent, original.name() + "(Clone)");
}

bool Object::activeInTree() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeOwn_) return false;
  return !destroyed_;
}

void Object::SetActive(bool on) {
  if (activeOwn_ == on) return;
  // The two answers differ only when every ancestor is active. Under an inactive parent both are
  // false, so the flag changes and no hook runs.
  bool was = activeInTree();
  activeOwn_ = on;
  bool now = activeInTree();
  if (was && !now) Deactivated();
  if (!was && now) Activated();
}

void Object::Deactivated() {
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    StopRoutinesOf(c.get());
    ComponentHooks::Disable(c.get());
  }
  // A child whose own flag is off was inactive before this change, so its subtree is left alone.
  for (auto& ch : children_)
    if (ch->activeOwn_ && !ch->destroyed_) ch->Deactivated();
}

void Object::Activated() {
  // Components added during a build are woken by the build itself.
  if (W().buildDepth > 0) return;
  // Snapshot: an OnEnable may add components or children.
  auto comps = components_;
  for (auto& c : comps) {
    // Tested again for each component, because the hook of an earlier one may have destroyed a
    // later one or deactivated the object.
    if (c->destroyed_ || !activeInTree()) continue;
    ComponentHooks::CreateAndEnable(c.get());
  }
  auto kids = children_;
  for (auto& ch : kids)
    if (ch->activeOwn_ && !ch->destroyed_ && ch->activeInTree()) ch->Activated();
}

void Object::SetParent(Object* newParent) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so making an object its own parent is refused as well. A
  // cycle would make the loops in Root and activeInTree endless.
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) {
      Debug::LogError("SetParent: '" + name_ + "' cannot become a child of its own descendant");
      return;
    }
  bool was = activeInTree();
  // Holds the object while it is in neither list; the erase below may drop the last other owner.
  auto self = shared_from_this();
  // Has to be picked before parent_ changes, since parent_ decides which list holds the object
  // now.
  auto& from = parent_ ? parent_->children_ : W().roots;
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(self);
  } else {
    sceneIndex_ = SceneManager::ActiveSceneId();
    W().roots.push_back(self);
  }
  bool now = activeInTree();
  if (was && !now) Deactivated();
  if (!was && now) Activated();
}

const Object& Object::Root() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

int Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : W().roots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Object::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : W().roots;
  auto self = shared_from_this();
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  // Clamped after the removal, so the index counts the other siblings only. With three siblings,
  // two remain and the huge index from SetAsLastSibling becomes 2, the end.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, self);
}

void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Object* Object::FindChild(std::string_view n) const {
  for (auto& ch : children_)
    if (!ch->destroyed_ && ch->name_ == n) return ch.get();
  return nullptr;
}

// The component is stored in every case; only the time of its hooks varies. On a destroyed object
// they are not started, during a build they wait in pendingCreated, and on an inactive object they
// wait for Activated.
void Object::AttachComponent(std::shared_ptr<Component> c) {
  c->object_ = this;
  components_.push_back(c);
  if (destroyed_) return;
  if (W().buildDepth > 0) {
    W().pendingCreated.push_back(c);
    return;
  }
  if (activeInTree()) ComponentHooks::CreateAndEnable(c.get());
}

// Flags the subtree without unlinking anything or running OnDestroy, so handles test false at once
// while the memory remains. The early return keeps EndLife from running twice.
void Object::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  EndLife();
  for (auto& c : components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    c->EndLife();
    StopRoutinesOf(c.get());
  }
  for (auto& ch : children_) ch->MarkDestroyed();
}

void Object::Destroy(Object* object) {
  if (!object || object->destroyed_) return;
  object->MarkDestroyed();
  // Queued as a weak pointer, so the queue does not prolong the object's life.
  W().pendingObjectDestroys.push_back(object->weak_from_this());
  if (CanApplyNow()) FlushDestroys();  // outside a frame, "end of frame" is now
}

void Object::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  component->EndLife();
  StopRoutinesOf(component);
  W().pendingComponentDestroys.push_back(component->weak_from_this());
  if (CanApplyNow()) FlushDestroys();
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  // No test for destroyed_ here: an object already passed to Destroy and still waiting is flushed
  // now, with MarkDestroyed doing nothing the second time.
  auto keep = object->shared_from_this();
  object->MarkDestroyed();
  W().pendingObjectDestroys.push_back(keep);
  // Run the hooks and unlink now; the memory stays until `keep` goes.
  FlushDestroys();
}

void Object::KeepAcrossLoads(Object* object) {
  if (!object) return;
  const Object& root = object->Root();
  // The mark goes on the root, so calling this for a child keeps its whole tree. SetParent
  // overwrites the mark if that object is later detached to become a root again.
  const_cast<Object&>(root).sceneIndex_ = -1;
}

bool Object::SurvivesSceneLoads() const { return Root().sceneIndex_ == -1; }

Object* Object::Find(std::string_view n) {
  for (Object* o : ComponentAccess::LiveObjects())
    if (o->name_ == n && o->activeInTree()) return o;
  return nullptr;
}

bool Object::DeliverMessage(const std::string& method, const std::string& text) {
  bool any = false;
  // Handlers run from copies of the component list and of the function, so one may add components
  // or register its own method again while running.
  auto comps = components_;
  for (auto& c : comps) {
    if (c->destroyed_) continue;
    auto it = c->messages_.find(method);
    if (it == c->messages_.end()) continue;
    any = true;
    auto fn = it->second;
    GuardHook(method.c_str(), c.get(), [&] { fn(text); });
  }
  return any;
}

std::vector<Object*> ComponentAccess::LiveObjects() {
  std::vector<Object*> out;
  // Parents come before their children, and a destroyed object hides its whole subtree. Inactive
  // objects are included; callers such as Find filter them out.
  std::function<void(Object*)> walk = [&](Object* o) {
    if (o->IsDestroyed()) return;
    out.push_back(o);
    for (auto& ch : o->children_) walk(ch.get());
  };
  for (auto& r : W().roots) walk(r.get());
  return out;
}

}  // namespace engine
