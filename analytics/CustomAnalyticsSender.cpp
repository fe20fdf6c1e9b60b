/*
 * Sends one configured event, at once or after a delay, filled from the shared analytics words.
 * CustomSend picks the timing and every path ends in Send; the two subclasses only choose the
 * moment that triggers it.
 */
#include "analytics/CustomAnalyticsSender.h"

#include <limits>

#include "analytics/AnaliticsBridge.h"
#include "analytics/AnalyticsDictionaryExtensions.h"
#include "engine/time/Wait.h"

namespace StageDev::AnalyticsBridge {

void CustomAnalyticsSender::CustomSend() {
  if (delay <= std::numeric_limits<float>::denorm_min()) {
    Send();
    return;
  }
  const engine::Object& object = gameObject();
  if (!IsDestroyed() && object.activeInTree() && object.activeOwn()) {
    StartRoutine(SendAfterRealSeconds(delay));
    return;
  }
  // A routine cannot run on an inactive object; the delayed call does, on scaled time
  // (and never for a destroyed sender).
  CallLater("Send", [this] { Send(); }, delay);
}

engine::Routine CustomAnalyticsSender::SendAfterRealSeconds(double seconds) {
  co_await engine::WaitReal(seconds);
  Send();
}

// Reads the event name, keys and words when it runs, so changes made during the delay are
// included.
void CustomAnalyticsSender::Send() {
  if (paramKeys.empty()) {
    AnaliticsBridge::LogEvent(eventName);
    return;
  }
  auto data = std::make_shared<QBUtils::StringDictionary>();
  AnalyticsDictionaryExtensions::TryAddWords(*data, paramKeys);
  AnaliticsBridge::LogEventWithData(eventName, data);
}

void CustomEnableAnalyticsSender::OnEnable() {
  // The words must be set before CustomSend, because with a zero delay Send reads them
  // immediately.
  if (parameters) parameters->SetParameters();
  CustomSend();
}

void CustomDisableAnalyticsSender::OnDisable() {
  if (parameters) parameters->SetParameters();
  CustomSend();
}

}  // namespace StageDev::AnalyticsBridge
