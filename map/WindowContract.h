// WindowContract: how every pop-up window class of the app opens and closes, written
// once (the error window now; the settings, share, no-internet and suggestion windows
// build on it too).
//
// A window class T derives from Singleton<T>: its live window is T::Instance() (the
// registered window while it lives, else the first active T of the scenes), so at most
// one window of each kind is open.
//
// Open<T>(slot, ...):
//   1. Nothing while T::Instance() is set.
//   2. The WindowManager, its template table, the table's `slot` template and
//      SceneCanvas::Instance must all exist; when one is missing, one warning
//      ("<window>: cannot open: ...") and nothing is raised, registered or built.
//   3. `stateChange(true)` is raised (when given and subscribed), then the template is
//      instantiated under SceneCanvas::Instance (keeping its layout relative to it).
//   4. Registration::WhenCreated: the window's T makes itself the instance in its OnCreated,
//      inside the instantiation, so a nested Open from that creation already sees it.
//      Registration::RightAfter: the new window's first T becomes the instance once the
//      build has returned (a template without a T logs one warning).
// Close<T>(...): nothing without an instance; otherwise `stateChange(false)` is raised
// (when given and subscribed) and the window goes: its object is destroyed (it reads as
// none at once, so an Open later in the same frame builds a new window), or, when a
// `dismiss` step is given (a hide animation), that step is called and must end in the
// destroy itself.
//
// Main thread only.
#pragma once

#include <functional>

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "map/WindowData.h"

class WindowContract {
 public:
  enum class Registration { WhenCreated, RightAfter };

  template <class T>
  static T* Open(engine::Template WindowData::*slot, const char* windowName, const char* slotName,
                 engine::Event<bool>* stateChange, Registration registration) {
    if (T::Instance()) return nullptr;
    engine::Object* parent = nullptr;
    const engine::Template* window = FindTemplate(slot, windowName, slotName, parent);
    if (!window) return nullptr;
    Raise(stateChange, true);
    engine::Object* root = engine::Object::Instantiate(*window, parent);
    if (registration == Registration::WhenCreated) return T::Instance();
    T* created = root ? root->GetComponentInChildren<T>(true) : nullptr;
    if (!created) {
      engine::Debug::LogWarning(std::string(windowName) + ": the template '" + slotName + "' holds no " + windowName);
      return nullptr;
    }
    T::SetSingleton(created);
    return created;
  }

  template <class T>
  static bool Close(engine::Event<bool>* stateChange, const std::function<void(T&)>& dismiss = {}) {
    T* open = T::Instance();
    if (!open) return false;
    Raise(stateChange, false);
    if (dismiss)
      dismiss(*open);
    else
      engine::Object::Destroy(&open->gameObject());
    return true;
  }

  // The template of `slot` and the parent of the window (SceneCanvas::Instance's object);
  // null, with one warning, when any of them is missing.
  static const engine::Template* FindTemplate(engine::Template WindowData::*slot, const char* windowName,
                                            const char* slotName, engine::Object*& parent);

 private:
  static void Raise(engine::Event<bool>* stateChange, bool state) {
    if (stateChange && stateChange->HasSubscribers()) stateChange->Raise(state);
  }
};
