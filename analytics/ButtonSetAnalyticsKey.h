// ButtonSetAnalyticsKey and LockedButtonParams: button views (GameDev::Extensions::
// AbstractButtonView, the button on their own object) that stand by the app-level
// analytics words. ButtonSetAnalyticsKey sets its word (`key` to `value`) on each click;
// LockedButtonParams carries a word for a locked button and changes nothing when clicked.
// Main thread only.
#pragma once

#include <string>

#include "core/AbstractButtonView.h"

namespace StageDev::AnalyticsBridge {

class ButtonSetAnalyticsKey : public GameDev::Extensions::AbstractButtonView {
 public:
  std::string key;
  std::string value;

 protected:
  void OnButtonClicked() override;
};

class LockedButtonParams : public GameDev::Extensions::AbstractButtonView {
 public:
  std::string paramKey;
  std::string paramValue;

 protected:
  void OnButtonClicked() override {}
};

}  // namespace StageDev::AnalyticsBridge
