/*
 * Chooses a quality tier by device memory, once per run. Start lets one object take charge and
 * waits for the parsed configuration; StartCustomQuality then merges and sorts the tiers,
 * Calculate finds the index and SetLevel applies it. The static `used` carries the claim from one
 * object to the next.
 */
#include "core/CustomQualitySetup.h"

#include <algorithm>

#include "core/GuiPainter.h"
#include "core/QBParseJsonConfig.h"
#include "engine/device/Device.h"
#include "engine/base/Statics.h"

namespace CustomQualitySetup {

bool CustomQualitySetup::ccCustomMode = false;
bool CustomQualitySetup::customCodeEnable = false;
bool CustomQualitySetup::used = false;

namespace {
GL_STATIC_RESET([] {
  CustomQualitySetup::ccCustomMode = false;
  CustomQualitySetup::customCodeEnable = false;
  CustomQualitySetup::used = false;
});
}  // namespace

void CustomQualitySetup::Start() {
  // Has to precede the isParseEnd call below, because SetLevel reads CustomMode.
  if (customCodeEnable) CustomMode = ccCustomMode;
  if (used) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  engine::Object::KeepAcrossLoads(&gameObject());
  used = true;
  if (!QBConfigsParser::QBParseJsonConfig::instance())
    engine::Object::Create("QBConfigsParser")->AddComponent<QBConfigsParser::QBParseJsonConfig>();
  QBConfigsParser::QBParseJsonConfig::isParseEnd(this, &CustomQualitySetup::StartCustomQuality);
}

void CustomQualitySetup::StartCustomQuality() {
  const QBConfigsParser::QBProjectInfo project;
  // Without tiers in the file nothing is applied, even when the scene has tiers of its own.
  if (project.customQualitySettings.empty()) return;
  for (const auto& s : project.customQualitySettings)
    customQualitySettings.push_back({s.ram, s.qualityLevel, s.masterTextureLimit});
  // Calculate needs ascending bounds. The stable sort keeps a scene tier ahead of a file tier with
  // the same ram, so the scene's one is found first.
  std::stable_sort(customQualitySettings.begin(), customQualitySettings.end(),
                   [](const CustomQualitySetting& a, const CustomQualitySetting& b) { return a.ram < b.ram; });
  Calculate();
}

void CustomQualitySetup::Calculate() {
  const int memory = engine::Device::SystemMemorySizeMB();
  testInfo = "RAM: " + std::to_string(memory);
  // The comparison is strict: with bounds 2000 and 4000, a memory of 2000 or 3000 gives index 1,
  // and 4000 finds no tier and gives index 2.
  const auto first = std::find_if(customQualitySettings.begin(), customQualitySettings.end(),
                                  [memory](const CustomQualitySetting& s) { return s.ram > memory; });
  SetLevel(static_cast<int>(first - customQualitySettings.begin()));
}

void CustomQualitySetup::SetLevel(int index) {
  // Shows the index before it is bounded: index 2 of two tiers reads "Level 2" while tier 1 is
  // applied.
  testInfo += " Level " + std::to_string(index);
  if (customQualitySettings.empty()) return;
  const int i = std::clamp(index, 0, static_cast<int>(customQualitySettings.size()) - 1);
  const CustomQualitySetting& tier = customQualitySettings[static_cast<std::size_t>(i)];
  engine::Device::SetQualityLevel(tier.qualityLevel, true);
  if (!CustomMode) engine::Device::SetMasterTextureLimit(tier.overrideMasterTextureLevel);
}

void CustomQualitySetup::OnGuiPass() {
  if (!engine::Application::IsDevelopmentBuild()) return;
  const int w = engine::Device::ScreenWidth();
  const int h = engine::Device::ScreenHeight();
  const int side = std::min(w, h);
  QBUtils::GuiPainter::Current().Box(engine::Rect(0, 0, static_cast<float>(w / 2), static_cast<float>(side / 15)),
                                     testInfo, side / 25, QBUtils::GuiPainter::Align::UpperLeft);
}

}  // namespace CustomQualitySetup
