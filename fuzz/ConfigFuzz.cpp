// The three configuration parsers ("qb_project.txt", "qb_builds.txt", "app_config.json")
// on one text: a file is either loaded whole, with every required value valid, or
// refused with its message and a request to quit, never loaded and refused at once.
#include <cmath>
#include <exception>
#include <string>

#include "core/QBConfigHolders.h"
#include "core/QBParseJsonConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Statics.h"
#include "engine/device/Device.h"
#include "fuzz/FuzzTarget.h"

namespace {

using namespace QBConfigsParser;
using Parser = void (*)(const std::string&);

// What one parse left behind, copied out of global state so that it can be judged together. The
// errors field counts log messages of type Error only.
struct Outcome {
  bool loaded = false;
  bool threw = false;
  bool quit = false;
  int errors = 0;
};

// Runs one parser from a reset state and checks that it ended in one of three ways: loaded with no
// quit request, refused with a quit request and a logged error, or left by an exception with
// nothing loaded. The last parameter is a plain function pointer, so the callers' lambdas capture
// nothing and read the static flag of their own holder.
Outcome Parse(Parser parser, const std::string& text, bool (*loaded)()) {
  // The loaded flag and the quit request are global. If one survived from an earlier parse, it
  // would be taken for the result of this one.
  engine::Statics::ResetAll();
  fuzz::QuietLog();
  Outcome out;
  int errors = 0;
  // The handler holds a reference to a local variable, so it has to be gone before this function
  // returns. The same two pointers are given to Remove below to take it off again.
  engine::Debug::MessageReceived().Add(&errors, &errors,
                                       [&errors](const std::string&, const std::string&, engine::LogType type) {
                                         if (type == engine::LogType::Error) ++errors;
                                       });
  try {
    parser(text);
  } catch (const std::exception&) {
    // The exception is noted and not passed on, so control still reaches the Remove call and the
    // checks.
    out.threw = true;
  }
  engine::Debug::MessageReceived().Remove(&errors, &errors);
  // Read only after the parser has ended, because the flag is what the parser sets.
  out.loaded = loaded();
  out.quit = engine::Application::IsQuitRequested();
  out.errors = errors;
  FUZZ_CHECK(!(out.threw && out.loaded), "a file that threw is loaded");
  if (out.loaded) {
    FUZZ_CHECK(!out.quit, "a loaded file asks to quit");
  } else if (!out.threw) {
    // Reached when nothing was loaded and nothing was thrown. Here the app must be asked to quit
    // with the configuration error code; a parse that threw is not held to this.
    FUZZ_CHECK(out.quit && engine::Application::QuitExitCode() == QBParseJsonConfig::kConfigErrorExitCode,
               "a refused file does not end the app");
    FUZZ_CHECK(out.errors >= 1, "a refused file logs no message");
  }
  return out;
}

bool Allowed(const std::string& value, const std::vector<std::string>& list) {
  return QBParseJsonConfig::IsValid(value, list);
}

// Parses the text as project info. If it loads, the restricted values, the snapshot and a second
// parse are checked; if not, the check ends once no snapshot is handed out.
void CheckProjectInfo(const std::string& text) {
  using H = QBProjectInfoInside;
  const Outcome first = Parse(&QBParseJsonConfig::parseProjectInfo, text, [] { return H::_loaded; });
  if (!first.loaded) {
    FUZZ_CHECK(!QBParseJsonConfig::GetQBProjectInfo(), "a snapshot of a file not loaded");
    return;
  }
  FUZZ_CHECK(Allowed(H::bannerMethod, QBParseJsonConfig::validValuesBannerMethod), "banner method not allowed");
  FUZZ_CHECK(Allowed(H::orientation, QBParseJsonConfig::validValuesOrientation), "orientation not allowed");
  FUZZ_CHECK(Allowed(H::bannerPosition.x, QBParseJsonConfig::validValuesBannerPositionX), "banner x not allowed");
  FUZZ_CHECK(Allowed(H::bannerPosition.y, QBParseJsonConfig::validValuesBannerPositionY), "banner y not allowed");
  // A text such as "nan" or "inf" can become a float without any error, so the value itself is
  // tested.
  FUZZ_CHECK(std::isfinite(H::startScreenOpacity), "opacity not finite");
  FUZZ_CHECK(!H::qbLoggerConsolePassword.empty(), "an empty console password");
  const auto snapshot = QBParseJsonConfig::GetQBProjectInfo();
  // The snapshot is tested for presence first, since the later terms read through it.
  FUZZ_CHECK(snapshot && snapshot->_loaded && snapshot->orientation == H::orientation, "the snapshot differs");
  // Read again, the same file gives the same values.
  const auto languages = H::availableLanguages;
  // These are copies, not references: the second Parse resets the statics before it reads, and a
  // reference would then compare the new value with itself.
  const auto resolutions = H::resolutions;
  const auto password = H::qbLoggerConsolePassword;
  Parse(&QBParseJsonConfig::parseProjectInfo, text, [] { return H::_loaded; });
  // The flag is tested along with the values, so a second read that is refused fails here as well.
  FUZZ_CHECK(H::_loaded && H::availableLanguages == languages && H::resolutions == resolutions &&
                 H::qbLoggerConsolePassword == password,
             "a second read differs");
}

// The same pattern as for the project info, without the second read: a refused text must give no
// snapshot, and a loaded one must have its four texts filled and an allowed build type.
void CheckBuildParams(const std::string& text) {
  using H = QBBuildParamsInside;
  const Outcome first = Parse(&QBParseJsonConfig::parseBuildParams, text, [] { return H::_loaded; });
  if (!first.loaded) {
    FUZZ_CHECK(!QBParseJsonConfig::GetQBBuildParams(), "a snapshot of a file not loaded");
    return;
  }
  FUZZ_CHECK(!H::bundle.empty() && !H::innerID.empty() && !H::platform.empty() && !H::payment.empty(),
             "a required text is empty");
  FUZZ_CHECK(Allowed(H::build_type, QBParseJsonConfig::validValuesBuildType), "build type not allowed");
  const auto snapshot = QBParseJsonConfig::GetQBBuildParams();
  FUZZ_CHECK(snapshot && snapshot->_loaded && snapshot->bundle == H::bundle, "the snapshot differs");
}

void CheckAppConfig(const std::string& text) {
  using H = QBAppConfigInside;
  const Outcome first = Parse(&QBParseJsonConfig::parseAppConfig, text, [] { return H::_loaded; });
  // A refusal needs no more checks here, as Parse has already tested the quit request and the
  // message.
  if (!first.loaded) return;
  FUZZ_CHECK(!H::main_kfg_domain.empty() && !H::reserve_kfg_domain.empty() && !H::build_type.empty() &&
                 !H::inner_id.empty(),
             "a required text is empty");
}

}  // namespace

GL_FUZZ_TARGET(ConfigFuzz) {
  const std::string text(fuzz::AsText(data));
  // The three checks do not depend on each other's order, because each Parse call resets the
  // statics first.
  CheckProjectInfo(text);
  CheckBuildParams(text);
  CheckAppConfig(text);
  // Clears what the last parse left, so that a target run later in the same process does not find
  // it.
  engine::Statics::ResetAll();
}
