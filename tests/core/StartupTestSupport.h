// Helpers of the start-up tests: the two-scene build order, fake plug-in types bound to the
// bootstrapper, and a GUI painter that records each pass and presses buttons by label.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/CustomResourcesManager.h"
#include "core/GuiPainter.h"
#include "engine/scene/SceneManager.h"

namespace coretest {

// "SceneCustomCode" with a bootstrapper set up by `configure`, then "SceneInit".
inline void UseStartupScenes(std::function<void(CustomCode::CustomResourcesManager&)> configure = {}) {
  engine::SceneManager::SetBuildOrder({
      {"SceneCustomCode",
       [configure] {
         auto* boot = engine::Object::Create("CustomResourcesManager")->AddComponent<CustomCode::CustomResourcesManager>();
         if (configure) configure(*boot);
       }},
      {"SceneInit", [] { engine::Object::Create("SceneInitRoot"); }},
  });
}

// What the bootstrapper did to one fake plug-in type.
struct PluginCalls {
  int enabled = 0;
  int received = 0;
  int startupEnded = 0;
  int opened = 0;
  int drawn = 0;
  int closed = 0;
  int inactive = 0;
  bool ccDebugMode = false;  // the last pushed value
  int ccDebugModeWrites = 0;
};

// A plug-in component with the usual single-instance rule: a later copy destroys its object.
struct FakePlugin : engine::Component {
  explicit FakePlugin(std::string k) : kind(std::move(k)) {}
  std::string kind;
  static std::map<std::string, engine::Ref<FakePlugin>>& Live() {
    static std::map<std::string, engine::Ref<FakePlugin>> live;
    return live;
  }
  void OnCreated() override {
    if (Live()[kind]) {
      engine::Object::Destroy(&gameObject());
      return;
    }
    Live()[kind] = engine::Ref<FakePlugin>(this);
  }
};

inline CustomCode::PluginBinding FakeBinding(const std::string& kind, PluginCalls& calls, bool throws = false) {
  CustomCode::PluginBinding b;
  b.addComponents = [kind, throws](engine::Object& o) {
    o.AddComponent<FakePlugin>(kind);
    if (throws) throw std::runtime_error(kind + " cannot start");
  };
  b.enableCustomCode = [&calls] { ++calls.enabled; };
  b.receiveSettings = [&calls, kind](const CustomCode::CustomResourcesManager& m) {
    ++calls.received;
    const bool wanted = kind == "EventTally" ? m.eventTallyDebugMode : m.qbEventsDebugMode;
    // Through the bootstrapper's own rule, so counting writes checks that rule.
    if (CustomCode::PushWhenDiffers(calls.ccDebugMode, wanted)) ++calls.ccDebugModeWrites;
  };
  b.startupEnded = [&calls] { ++calls.startupEnded; };
  b.openDebugMenu = [&calls] { ++calls.opened; };
  b.drawDebugMenu = [&calls] { ++calls.drawn; };
  b.closeDebugMenu = [&calls] { ++calls.closed; };
  b.applicationInactive = [&calls] { ++calls.inactive; };
  return b;
}

// Records every call of a GUI pass; a label put in `press` is clicked at its next drawing.
class RecordingPainter : public QBUtils::GuiPainter {
 public:
  struct Call {
    std::string kind;  // "Box", "Label", "Button"
    engine::Rect rect;
    std::string text;
    int fontSize = 0;
    Align align = Align::UpperLeft;
  };
  std::vector<Call> calls;
  std::set<std::string> press;

  void Box(const engine::Rect& r, const std::string& t, int f, Align a) override { calls.push_back({"Box", r, t, f, a}); }
  void Label(const engine::Rect& r, const std::string& t, int f, Align a) override {
    calls.push_back({"Label", r, t, f, a});
  }
  bool Button(const engine::Rect& r, const std::string& t) override {
    calls.push_back({"Button", r, t, 0, Align::UpperLeft});
    return press.erase(t) > 0;
  }
  const Call* Find(const std::string& text) const {
    for (const Call& c : calls)
      if (c.text == text) return &c;
    return nullptr;
  }
};

}  // namespace coretest
