#include "core/QBParseJsonConfig.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/device/Device.h"
#include "engine/base/Statics.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/net/WebRequest.h"

namespace QBConfigsParser {

bool QBParseJsonConfig::printDebug = false;
bool QBParseJsonConfig::isInit = false;

namespace {

engine::Ref<QBParseJsonConfig>& Instance() {
  static engine::Ref<QBParseJsonConfig> ref;
  return ref;
}

engine::Event<>& InitEvent() {
  static engine::Event<> e;
  return e;
}

GL_STATIC_RESET([] {
  Instance().reset();
  InitEvent().Clear();
  QBParseJsonConfig::isInit = false;
  QBParseJsonConfig::printDebug = false;
});

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not find file \"" + path + "\"");
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) throw std::runtime_error("Could not read file \"" + path + "\"");
  std::string text = out.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a UTF-8 byte-order mark
  return text;
}

}  // namespace

const std::vector<std::string> QBParseJsonConfig::validValuesBannerPositionX = {"left", "center", "right"};
const std::vector<std::string> QBParseJsonConfig::validValuesBannerPositionY = {"top", "center", "bottom"};
const std::vector<std::string> QBParseJsonConfig::validValuesBuildType = {"release", "test", "screenshot"};
const std::vector<std::string> QBParseJsonConfig::validValuesBannerMethod = {"none", "file", "check", "mapp",
                                                                             "xml",  "del",  "script"};
const std::vector<std::string> QBParseJsonConfig::validValuesOrientation = {"ll", "lr", "p", "pud", "ar"};

QBParseJsonConfig* QBParseJsonConfig::instance() { return Instance().get(); }

engine::Event<>& QBParseJsonConfig::Init() { return InitEvent(); }

void QBParseJsonConfig::isParseEnd(std::function<void()> callback) {
  if (!callback) return;
  if (isInit) callback();
  else Init().Add(std::move(callback));
}

void QBParseJsonConfig::EndInit() {
  if (!QBBuildParamsInside::_loaded || !QBProjectInfoInside::_loaded) return;
  if (isInit) return;
  isInit = true;
  if (Init().HasSubscribers()) Init().Raise();
}

std::optional<QBBuildParams> QBParseJsonConfig::GetQBBuildParams() {
  if (!QBBuildParamsInside::_loaded) return std::nullopt;
  return QBBuildParams();
}

std::optional<QBProjectInfo> QBParseJsonConfig::GetQBProjectInfo() {
  if (!QBProjectInfoInside::_loaded) return std::nullopt;
  return QBProjectInfo();
}

bool QBParseJsonConfig::IsValid(const std::string& element, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), element) != list.end();
}

void QBParseJsonConfig::Start() {
  if (Instance()) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  Instance() = engine::Ref<QBParseJsonConfig>(this);
  engine::Object::KeepAcrossLoads(&gameObject());
  StartRoutine(ReadConfig(QBAppConfigInside::QB_APP_FILE_NAME, &parseAppConfig));
  StartRoutine(ReadConfig(QBBuildParamsInside::QB_BUILDS_FILE_NAME, &parseBuildParams));
  StartRoutine(ReadConfig(QBProjectInfoInside::QB_PROJECT_FILE_NAME, &parseProjectInfo));
}

engine::Routine QBParseJsonConfig::ReadConfig(std::string fileName, void (*parser)(const std::string&)) {
  const std::string path = engine::StreamingAssets::Path() + "/" + fileName;
  try {
    if (path.find("://") != std::string::npos) {
      auto request = engine::WebRequest::Get(path);
      request->Send();
      co_await engine::WaitFor(request);
      parser(request->Error().empty() ? request->Text() : std::string());
    } else {
      parser(ReadWholeFile(path));
    }
  } catch (const std::exception& e) {
    qbLogger.LogError(std::string("File reading error! Message: ") + e.what());
    engine::Application::Quit(kConfigErrorExitCode);
  }
  EndInit();
}

}  // namespace QBConfigsParser
