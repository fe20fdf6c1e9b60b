// GLD::Tools::CustomAnalyticsSendWithParams: an analytics trigger bound in the scene (such as
// to a toggle's value).
//
// SendAnalytics(true) calls CustomSend() of its CustomAnalyticsSender once; false does
// nothing. With no sender set, true logs one warning and sends nothing.
// Main thread only.
#pragma once

#include "analytics/CustomAnalyticsSender.h"
#include "engine/scene/Object.h"

namespace GLD::Tools {

class CustomAnalyticsSendWithParams : public engine::Component {
 public:
  engine::Ref<StageDev::AnalyticsBridge::CustomAnalyticsSender> CustomAnalyticsSender;

  void SendAnalytics(bool needToSend);
};

}  // namespace GLD::Tools
