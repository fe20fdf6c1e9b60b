// QBLoggerConsole: the hidden log console. It keeps the engine log's last lines in two
// process-wide lists (every line, and equal lines folded into one entry with a count) and
// shows them in an immediate-mode window that a tester opens with the hot spot
// (ButtonLogger, six taps) and, the first time, the access password.
//
// Feeding the lists (the store behind QBLogger::HandleLog):
// - Through the engine log: while the default logger's HandleLog is hooked to the engine
//   log's message callback ("the hook"). The console hooks it when it opens and at start
//   when already unlocked; every open request unhooks it first. It is never hooked twice.
// - Directly from the framework logger while the bootstrapper runs start-up
//   (customCodeEnable set, customCodeIsInit not), but only while the hook is off, so that
//   no line is stored twice.
// - A list holds at most lineSize lines (below 1 counts as 1): the oldest goes first.
//
// States: disabled (enableConsole off: hidden, lists dropped each frame, open requests
// wait), locked (no "QBLogger" preference: a request shows the password field, the next
// hides it), open (window shown, hooked), closed by Close (preference deleted, hidden,
// still hooked until the next request or start), hidden by a further request while
// unlocked (preference kept: the next request opens it at once).
//
// Lifecycle: a component of a persistent singleton. When it first runs (Start) the first
// console of the run becomes Instance and survives scene loads; a later one destroys its
// own object. Each frame (Update) it takes the bootstrapper's overrides and, while
// disabled, drops the lists. In each GUI pass (OnGuiPass) it first acts on a pending open
// request, then draws the password field or the window.
//
// The access password is QBProjectInfoInside::qbLoggerConsolePassword ("qb_project.txt",
// a default when none is configured); neither it nor the typed text is ever logged.
// Main thread only. Statics::ResetAll clears every static field, the lists and the hook.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/storage/Resources.h"

namespace engine {
class Texture2D;
}

namespace QBLogging {

class QBLoggerConsole : public engine::Component {
 public:
  enum class WindowSize { FullScreen = 0, HalfSize = 1 };

  // One console line.
  struct Log {
    std::string timestamp;  // "[MM/dd/yyyy HH:mm:ss] " or empty
    std::string message;
    std::string stackTrace;
    engine::LogType type = engine::LogType::Log;
    int logCount = 1;  // collapsed list: how many lines of the full list are equal to it
  };

  // ---- Constants
  static constexpr const char* windowTitle = "QBLoggerConsole";
  static constexpr int margin = 20;         // pixels between the window and the screen edge
  static constexpr int windowId = 123456;
  static constexpr const char* unlockKey = "QBLogger";  // stored preference, "true" while unlocked
  static constexpr int passwordMaxLength = 25;          // UTF-16 code units the field takes

  // ---- Settings and state of the one console
  bool enableConsole = true;
  int fontSize = 25;  // of the log lines
  std::shared_ptr<engine::TextAsset> checkboxTrueAsset;   // PNG bytes
  std::shared_ptr<engine::TextAsset> checkboxFalseAsset;  // PNG bytes
  engine::Vector2 scrollPosition;
  bool visible = false;   // the window is shown
  bool password = false;  // the password field is shown
  bool isCollapsed = false;
  bool showStackTrace = false;
  WindowSize windowSize = WindowSize::FullScreen;
  std::string passwordForConsole;  // typed so far; kept while the field is hidden
  const engine::Rect titleBarRect;  // the drag strip: 10000 wide, screen width / 20 high
  engine::Rect windowRect;          // height 0 until first laid out
  float bannerSpace = 0;            // room kept for a banner, worked out each pass
  // Made on first use: the line style (the skin's label at fontSize, fixed then) and the
  // two button styles (copies of the skin's button, sized each pass).
  std::optional<engine::GUIStyle> labelStyle;
  std::optional<engine::GUIStyle> smallerButtonStyle;
  std::optional<engine::GUIStyle> biggerButtonStyle;

  QBLoggerConsole();
  QBLoggerConsole(const QBLoggerConsole& other) = default;

  // ---- Static state
  static QBLoggerConsole* Instance();  // the console of the run; none before its first run
  static int lineSize;                 // the most lines each list holds
  static bool customCodeEnable;        // the bootstrapper is present: its overrides apply
  static bool customCodeIsInit;        // start-up has ended
  static bool ccEnableConsole;         // the bootstrapper's overrides
  static int ccFontSize;
  static int ccLineSize;
  static bool qbLoggerEnable;  // an open request from the hot spot, pending
  // The lists: none until the first stored line, none again while the console is disabled.
  static std::optional<std::vector<Log>> logs;
  static std::optional<std::vector<Log>> collapsedLogs;
  static std::shared_ptr<engine::Texture2D> checkboxTrueImage;
  static std::shared_ptr<engine::Texture2D> checkboxFalseImage;
  static const engine::GUIContent clearButtonGUIContent;
  static const engine::GUIContent stackTraceButtonGUIContent;
  static const engine::GUIContent collapseButtonGUIContent;
  static const engine::GUIContent closeButtonGUIContent;

  // ---- Operations
  void Init();    // first run: singleton set-up and first state
  void Enable();  // acts on the open request (nothing while disabled: it stays pending)
  static void ClearLogs();  // empties both lists (lists not made are left alone)
  // Inside the window (GUI pass only): the line list, then the window's contents.
  void DrawLogs();
  void ConsoleWindow(int windowID);

  // ---- The line store and the hook
  // Stores one line in both lists. Never logs, never throws (it runs in the log callback).
  static void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) noexcept;
  static void AddLogHook();     // hooks the default logger's HandleLog (at most once)
  static void RemoveLogHook();  // unhooks it; nothing when it is not hooked
  static bool IsLogHooked();
  // Links the store to the framework logger (QBLogger::LinkConsole); the bootstrapper's
  // binding and every console do it.
  static void LinkToLogger();

 protected:
  void OnCreated() override;
  void Start() override;
  void Update() override;
  void OnGuiPass() override;

 private:
  void Close();  // the Close button: deletes the unlock, hides the window, keeps the hook
  void DrawPasswordField();
  void LayOutWindow();
};

}  // namespace QBLogging
