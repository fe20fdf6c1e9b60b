/*
 * Classifies the screen by its width-to-height ratio first and asks the build parameters only when
 * no shape matched.
 */
#include "map/DeviceTypeChecker.h"

#include <algorithm>
#include <cmath>

#include "core/QBParseJsonConfig.h"
#include "engine/device/Device.h"

namespace {

// The tolerance is relative and very tight: 1366 x 768 gives 1.7786 against 1.7778, so it does not
// count as 16:9.
bool NearlyEqual(float a, float b) { return std::fabs(a - b) < 1e-6f * std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

DeviceTypeChecker::DeviceType DeviceTypeChecker::GetDeviceType() {
  const int width = engine::Device::ScreenWidth();
  const int height = engine::Device::ScreenHeight();
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  if (NearlyEqual(ratio, 4.0f / 3.0f)) return DeviceType::Ipad;
  if (NearlyEqual(ratio, 16.0f / 9.0f)) return DeviceType::Iphone;
  if (width > 2 * height) return DeviceType::IphoneX;
  const auto build = QBConfigsParser::QBParseJsonConfig::GetQBBuildParams();
  if (build && build->innerID.find("amazon") != std::string::npos) return DeviceType::Amazon;
  return DeviceType::Other;
}
