/*
 * Writes the button's configured word into the shared analytics table whenever the button is
 * clicked.
 */
#include "analytics/ButtonSetAnalyticsKey.h"

#include "analytics/AnalyticsDictionaryExtensions.h"

namespace StageDev::AnalyticsBridge {

void ButtonSetAnalyticsKey::OnButtonClicked() { AnalyticsDictionaryExtensions::SetAnalyticsWord(key, value); }

}  // namespace StageDev::AnalyticsBridge
