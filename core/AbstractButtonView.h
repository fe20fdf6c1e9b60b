// AbstractButtonView: component base of a view that answers the click of the button on its
// own scene object.
//
// - Created (OnCreated): takes the button of the same object and adds OnButtonClicked to its
//   click event; destroyed (OnDestroy): removes it. A subclass overriding OnCreated or
//   OnDestroy calls these first, so the wiring stays.
// - An object without a button logs one error line and the view stays idle.
// - The button type is a parameter so the base stands apart from the retained UI: any
//   component with a public `engine::Event<> onClick` serves. The app's views use the
//   engine's UI button through the AbstractButtonView alias.
// - Main thread only.
#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Selectable.h"

namespace GameDev::Extensions {

template <class ButtonT>
class AbstractButtonViewOf : public engine::Component {
 protected:
  virtual void OnButtonClicked() = 0;

  void OnCreated() override {
    ButtonT* found = GetComponent<ButtonT>();
    if (!found) {
      engine::Debug::LogError("AbstractButtonView: no button on '" + gameObject().name() + "'");
      return;
    }
    button_ = found;
    found->onClick.Add(this, &AbstractButtonViewOf::OnButtonClicked);
  }
  void OnDestroy() override {
    if (ButtonT* b = button_.get()) b->onClick.Remove(this, &AbstractButtonViewOf::OnButtonClicked);
    button_.reset();
  }

 private:
  engine::Ref<ButtonT> button_;
};

// The base of the app's button views: the engine's UI button.
using AbstractButtonView = AbstractButtonViewOf<engine::Button>;

}  // namespace GameDev::Extensions
