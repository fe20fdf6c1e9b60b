// The device settings file: a file is taken whole or not at all (a refused one changes
// no fact), what is taken is within bounds (the screen's area included), and taking the
// same file again changes nothing more.
#include <string>

#include "engine/device/Device.h"
#include "fuzz/FuzzTarget.h"

namespace {

using engine::Application;
using engine::Device;

// Every fact a settings file can set, as one text.
std::string Facts() {
  // The order and the separators are fixed, so two calls give equal texts when the listed facts
  // are equal. A fact that a settings file can set but that is not added here could change without
  // either comparison in the target noticing.
  std::string out = std::to_string(Device::SystemMemorySizeMB()) + "|" + Device::DeviceModel() + "|" +
                    Device::DeviceName() + "|" + Device::Region() + "|" + std::to_string(Device::ScreenWidth()) + "x" +
                    std::to_string(Device::ScreenHeight()) + "|" +
                    engine::ScreenOrientationName(Device::Orientation()) + "|" +
                    std::to_string(Device::GetQualityLevel()) + "|" + std::to_string(Device::MasterTextureLimit()) +
                    "|" + engine::RuntimePlatformName(Application::Platform()) + "|" +
                    (Application::IsEditor() ? "editor" : "player") + "|" +
                    (Application::IsDevelopmentBuild() ? "dev" : "release") + "|" + Application::Version() + "|" +
                    engine::SystemLanguageName(Application::GetSystemLanguage()) + "|" +
                    engine::NetworkReachabilityName(Application::InternetReachability()) + "|" +
                    std::to_string(Application::TargetFrameRate()) + "|";
  for (const std::string& name : Device::QualityLevelNames()) out += name + ";";
  // A service without a host is written as "-", which keeps it apart from one whose host is an
  // empty text.
  for (const char* service : {"worldClock", "remoteConfig", "probe"})
    out += std::string("|") + Application::ServiceHost(service).value_or("-");
  out += std::string("|") + (Device::AnalyticsPlugin().absent ? "no analytics" : "analytics") + " " +
         Device::AnalyticsPlugin().record;
  return out;
}

}  // namespace

GL_FUZZ_TARGET(DeviceSettingsFuzz) {
  fuzz::QuietLog();
  // Device facts outlive one input, so each run starts from the defaults. The text in before
  // therefore describes the defaults, whatever an earlier input had set.
  Device::ResetToDefaults();
  const std::string json(fuzz::AsText(data));
  const std::string before = Facts();
  const std::string error = Device::ApplySettingsJson(json, "fuzz.json");
  // An empty error text means that the file was taken.
  if (!error.empty()) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    FUZZ_CHECK(error.rfind("fuzz.json: ", 0) == 0, "an error that does not name the file: " + error);
    FUZZ_CHECK(Facts() == before, "a refused file changed a fact");
    return;
  }
  // The width is widened before the multiplication, as a product of two ints could overflow:
  // 100000 x 100000 is 10000000000, more than 32 bits hold.
  const long long pixels = static_cast<long long>(Device::ScreenWidth()) * Device::ScreenHeight();
  // Each side is tested as well as the area, because -1 x -1 gives an area of 1 and would pass the
  // area test alone.
  FUZZ_CHECK(Device::ScreenWidth() >= 1 && Device::ScreenHeight() >= 1 && pixels <= Device::kMaxScreenPixels,
             "a screen out of bounds");
  FUZZ_CHECK(Device::SystemMemorySizeMB() >= 1, "no memory");
  // The level is an index into the names, so with three names it may be 0, 1 or 2. An empty list
  // would leave no valid level.
  FUZZ_CHECK(!Device::QualityLevelNames().empty() && Device::GetQualityLevel() >= 0 &&
                 Device::GetQualityLevel() < static_cast<int>(Device::QualityLevelNames().size()),
             "a quality level outside its names");
  // A frame rate of -1 is allowed and is the lowest value that passes.
  FUZZ_CHECK(Device::MasterTextureLimit() >= 0 && Application::TargetFrameRate() >= -1, "a limit out of bounds");
  const std::string& record = Device::AnalyticsPlugin().record;
  // A slash, "." or ".." would make the name point at a folder or into another one. An empty
  // record passes.
  FUZZ_CHECK(record.find('/') == std::string::npos && record != "." && record != "..",
             "the analytics record file is not a single file name");
  const std::string after = Facts();
  // The && runs left to right, so the facts are gathered after the file has been applied again.
  FUZZ_CHECK(Device::ApplySettingsJson(json, "fuzz.json").empty() && Facts() == after,
             "taking the same file again changed something");
}
