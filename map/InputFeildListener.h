// InputFeildListener: shows and hides objects around the search field: every change of the
// field's text (typing, deleting, clearing) shows the objects paired with inverse false and
// hides those with inverse true (Show); choosing a country (MoveToCountry) does the
// opposite (Hide). Both are attached while the component is enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace GLD {

struct InversedPair {
  bool inverse = false;                       // true: hidden while typing, shown after a choice
  engine::Ref<engine::Object> ObjectToManipulate;
};

class InputFeildListener : public engine::Component {
 public:
  // ---- Template data (the spelling is kept from the scenes that set these)
  std::vector<InversedPair> ObjectsToshow;
  engine::Ref<engine::InputField> inputFeild;

  // Each object active exactly when its `inverse` is false.
  void Show(const std::string& text);
  // Each object active exactly when its `inverse` is true.
  void Hide(engine::RectFrame& transform);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace GLD
