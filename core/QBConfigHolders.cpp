/*
 * Defines the static storage behind three groups of configuration values and puts it back to its
 * starting state on a static reset. The "Inside" classes hold the shared values, while
 * QBProjectInfo, QBBuildParams and QBAppConfig are objects whose constructors draw on them. Each
 * group has its own _loaded flag, so one can be filled while another is not. An object built
 * before its group is filled starts from the defaults below.
 */
#include "core/QBConfigHolders.h"

#include "engine/base/Statics.h"

namespace QBConfigsParser {

std::vector<std::string> QBProjectInfoInside::availableLanguages;
std::vector<std::string> QBProjectInfoInside::resolutions;
std::string QBProjectInfoInside::bannerMethod;
QBProjectInfoInside::banPos QBProjectInfoInside::bannerPosition;
std::string QBProjectInfoInside::orientation;
std::vector<QBProjectInfoInside::CustomQualitySetting> QBProjectInfoInside::customQualitySettings;
bool QBProjectInfoInside::disableAutoInterstitial = false;
bool QBProjectInfoInside::crossAd = false;
bool QBProjectInfoInside::advertisingAtTheStart = false;
float QBProjectInfoInside::startScreenOpacity = 0.0f;
// Empty optional at start, which stays distinct from a present but empty string.
std::optional<std::string> QBProjectInfoInside::enableQBLoggerConsole;
std::string QBProjectInfoInside::qbLoggerConsolePassword = QBProjectInfoInside::DEFAULT_QBLOGGER_CONSOLE_PASSWORD;
std::string QBProjectInfoInside::customCodeDebug;
std::vector<std::string> QBProjectInfoInside::debugModeForPlugins;
int QBProjectInfoInside::interstitialDelay = 0;
// Null at start, so code that reads the list must check the pointer first; null and an empty list
// are different states.
std::shared_ptr<std::vector<std::string>> QBProjectInfoInside::autoInterstitialScenes;
bool QBProjectInfoInside::eventConsole = false;
int QBProjectInfoInside::app_id = 0;
int QBProjectInfoInside::balancer_app_id = 0;
int QBProjectInfoInside::offers_app_id = 0;
bool QBProjectInfoInside::_loaded = false;
std::string QBBuildParamsInside::bundle;
std::string QBBuildParamsInside::innerID;
std::string QBBuildParamsInside::platform;
std::vector<std::string> QBBuildParamsInside::language;
std::string QBBuildParamsInside::payment;
bool QBBuildParamsInside::hasBanner = false;
std::string QBBuildParamsInside::build_type;
bool QBBuildParamsInside::_loaded = false;
// Empty until filled. NetworkHosts::RemoteConfig returns an empty address unchanged, since it
// finds no "://" in it.
std::string QBAppConfigInside::main_kfg_domain;
std::string QBAppConfigInside::reserve_kfg_domain;
std::string QBAppConfigInside::build_type;
std::string QBAppConfigInside::inner_id;
// This list, not the one in QBProjectInfoInside, is what Localizator::Init settles its languages
// from.
std::vector<std::string> QBAppConfigInside::availableLanguages;
bool QBAppConfigInside::_loaded = false;

namespace {
// Repeats by hand the starting value of every static defined above. A new field needs a line here
// as well as its definition, or its value survives the reset and leaks into the next run.
GL_STATIC_RESET([] {
  using P = QBProjectInfoInside;
  P::availableLanguages.clear();
  P::resolutions.clear();
  P::bannerMethod.clear();
  // Value-initialized, matching the zeroed state that static storage gives the definition.
  P::bannerPosition = {};
  P::orientation.clear();
  P::customQualitySettings.clear();
  P::disableAutoInterstitial = false;
  P::crossAd = false;
  P::advertisingAtTheStart = false;
  P::startScreenOpacity = 0.0f;
  P::enableQBLoggerConsole.reset();
  // Goes back to the default constant, not to an empty string, as in the definition.
  P::qbLoggerConsolePassword = P::DEFAULT_QBLOGGER_CONSOLE_PASSWORD;
  P::customCodeDebug.clear();
  P::debugModeForPlugins.clear();
  P::interstitialDelay = 0;
  // Releases only this reference: a holder that shares the pointer keeps its list alive, whereas
  // clearing the vector would have emptied it for all of them.
  P::autoInterstitialScenes.reset();
  P::eventConsole = false;
  P::app_id = 0;
  P::balancer_app_id = 0;
  P::offers_app_id = 0;
  // Cleared together with the values, so the flag never reports a group as loaded when its fields
  // are back at their defaults.
  P::_loaded = false;

  using B = QBBuildParamsInside;
  B::bundle.clear();
  B::innerID.clear();
  B::platform.clear();
  B::language.clear();
  B::payment.clear();
  B::hasBanner = false;
  B::build_type.clear();
  B::_loaded = false;

  using A = QBAppConfigInside;
  A::main_kfg_domain.clear();
  A::reserve_kfg_domain.clear();
  A::build_type.clear();
  A::inner_id.clear();
  A::availableLanguages.clear();
  A::_loaded = false;
});
}  // namespace

// The list does not name the three app ids or qbLoggerConsolePassword; those are reached through
// QBProjectInfoInside. Members are initialized in their declaration order whatever the order here,
// which is harmless because each one depends only on a static.
QBProjectInfo::QBProjectInfo()
    : availableLanguages(QBProjectInfoInside::availableLanguages),
      resolutions(QBProjectInfoInside::resolutions),
      bannerMethod(QBProjectInfoInside::bannerMethod),
      bannerPosition(QBProjectInfoInside::bannerPosition),
      orientation(QBProjectInfoInside::orientation),
      customQualitySettings(QBProjectInfoInside::customQualitySettings),
      disableAutoInterstitial(QBProjectInfoInside::disableAutoInterstitial),
      crossAd(QBProjectInfoInside::crossAd),
      advertisingAtTheStart(QBProjectInfoInside::advertisingAtTheStart),
      startScreenOpacity(QBProjectInfoInside::startScreenOpacity),
      enableQBLoggerConsole(QBProjectInfoInside::enableQBLoggerConsole),
      customCodeDebug(QBProjectInfoInside::customCodeDebug),
      debugModeForPlugins(QBProjectInfoInside::debugModeForPlugins),
      interstitialDelay(QBProjectInfoInside::interstitialDelay),
      autoInterstitialScenes(QBProjectInfoInside::autoInterstitialScenes),
      eventConsole(QBProjectInfoInside::eventConsole),
      _loaded(QBProjectInfoInside::_loaded) {}

QBBuildParams::QBBuildParams()
    : bundle(QBBuildParamsInside::bundle),
      innerID(QBBuildParamsInside::innerID),
      platform(QBBuildParamsInside::platform),
      language(QBBuildParamsInside::language),
      payment(QBBuildParamsInside::payment),
      hasBanner(QBBuildParamsInside::hasBanner),
      build_type(QBBuildParamsInside::build_type),
      _loaded(QBBuildParamsInside::_loaded) {}

// Two names differ between the sides: buildType comes from build_type and innerID from inner_id.
// The two domain addresses are not named here and are read from QBAppConfigInside directly.
QBAppConfig::QBAppConfig()
    : buildType(QBAppConfigInside::build_type),
      innerID(QBAppConfigInside::inner_id),
      availableLanguages(QBAppConfigInside::availableLanguages),
      _loaded(QBAppConfigInside::_loaded) {}

}  // namespace QBConfigsParser
