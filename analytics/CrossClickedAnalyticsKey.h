// CrossClickedAnalyticsKey and ButtonAnalyticsKeySetter: analytics word setters for the
// banner's close cross (QBEvents::Ad::CrossClicked). Each click of the cross, while one
// listens, sets its word (`key` to `value`) for the events sent after it.
// - CrossClickedAnalyticsKey listens from its first run until it is destroyed.
// - ButtonAnalyticsKeySetter listens while it is enabled.
// Main thread only.
#pragma once

#include <string>

#include "engine/scene/Object.h"

namespace StageDev::AnalyticsBridge {

class CrossClickedAnalyticsKey : public engine::Component {
 public:
  std::string key;
  std::string value;

  void CrossButtonClicked();

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace StageDev::AnalyticsBridge

class ButtonAnalyticsKeySetter : public engine::Component {
 public:
  std::string key;
  std::string value;

  void SetAnalitics();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
