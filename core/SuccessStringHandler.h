// SuccessStringHandler: raises stageEventSuccess when a text it is given equals stringKey
// ignoring case (Unicode case folding, the same on every device). Bindable, for instance to
// the OnSetStringEvent of a KfgCustomDataSet. Main thread only.
#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/scene/Object.h"

class SuccessStringHandler : public engine::Component {
 public:
  std::string stringKey = "Offer";
  engine::Event<> stageEventSuccess;

  void InputStringAction(const std::string& value);
};
