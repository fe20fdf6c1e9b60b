/*
 * Passes a boolean scene event on to an analytics sender, acting only on true; the sender is
 * looked up at each call, so it may be set later.
 */
#include "map/CustomAnalyticsSendWithParams.h"

#include "engine/base/Log.h"

namespace GLD::Tools {

void CustomAnalyticsSendWithParams::SendAnalytics(bool needToSend) {
  if (!needToSend) return;
  StageDev::AnalyticsBridge::CustomAnalyticsSender* sender = CustomAnalyticsSender.get();
  if (!sender) {
    engine::Debug::LogWarning("CustomAnalyticsSendWithParams: no CustomAnalyticsSender is set on " +
                              gameObject().name() + "; nothing sent");
    return;
  }
  sender->CustomSend();
}

}  // namespace GLD::Tools
