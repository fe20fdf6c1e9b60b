// QBParseJsonConfig: the local configuration reader and its readiness barrier.
//
// The one reader of a run lives on the surviving object "QBConfigsParser". When it first
// runs (Start) it starts three routines, in this order: "app_config.json",
// "qb_builds.txt", "qb_project.txt", each reading its file from the streaming-assets
// folder and handing the text to its parser (declared below), which fills the file's
// holder (QBConfigHolders.h).
//
// - Plain folder: a routine reads its file at once, so all three are read within the
//   reader's first run. Packed folder (a path with "://"): the routine sends a web
//   request and resumes on a later frame when it is done (checked once a frame); a failed
//   request gives the empty text.
// - The barrier opens (isInit, then the Init event) exactly once per run, when the last
//   of "qb_builds.txt" and "qb_project.txt" has been loaded; "app_config.json" never
//   opens it and never holds it shut.
// - A missing or broken file logs its message, asks the application to quit with
//   kConfigErrorExitCode and leaves its holder unloaded, so the barrier then never opens.
// - A second reader destroys its own object at its first run; the holders are filled once.
// - Main thread only. Statics::ResetAll closes the barrier and forgets the reader.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/QBConfigHolders.h"
#include "core/QBLogger.h"
#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace QBConfigsParser {

class QBParseJsonConfig : public engine::Component {
 public:
  // The exit status asked for when a configuration file is missing or broken.
  static constexpr int kConfigErrorExitCode = 1;

  // ---- Static state
  static bool printDebug;  // log every accepted value; nothing switches it on
  static inline const QBLogging::QBLogger qbLogger{"QBConfigParser: "};
  static QBParseJsonConfig* instance();  // the reader of the run; none before its first run
  static bool isInit;  // the barrier is open

  // Allowed values (exact, case-sensitive).
  static const std::vector<std::string> validValuesBannerPositionX;
  static const std::vector<std::string> validValuesBannerPositionY;
  static const std::vector<std::string> validValuesBuildType;
  static const std::vector<std::string> validValuesBannerMethod;
  static const std::vector<std::string> validValuesOrientation;

  // ---- The barrier
  // Raised once, when the barrier opens.
  static engine::Event<>& Init();
  // Runs the callback now when the barrier is open, else subscribes it to Init.
  static void isParseEnd(std::function<void()> callback);
  template <class T>
  static void isParseEnd(T* owner, void (T::*method)()) {
    if (isInit) (owner->*method)();
    else Init().Add(owner, method);
  }
  // Opens the barrier when both barrier files are loaded and it is not open yet.
  static void EndInit();

  // ---- Snapshots: none until their file is loaded, else a new copy
  static std::optional<QBBuildParams> GetQBBuildParams();
  static std::optional<QBProjectInfo> GetQBProjectInfo();

  // True when the list holds an entry equal to the element (exact comparison).
  static bool IsValid(const std::string& element, const std::vector<std::string>& list);

  // ---- The parsers, given a whole file's text
  // Each fills its holder and sets its _loaded, or logs the file's message and asks the
  // application to quit (values stored before the failing key stay). A structural error
  // without a message of its own (a text key holding a number, text that is not JSON)
  // throws; the reading routine reports it as "File reading error! Message: ...".
  static void parseProjectInfo(const std::string& text);
  static void parseBuildParams(const std::string& text);
  static void parseAppConfig(const std::string& text);

 protected:
  void Start() override;

 private:
  engine::Routine ReadConfig(std::string fileName, void (*parser)(const std::string&));
};

}  // namespace QBConfigsParser
