#include "core/QBLoggerConsole.h"

#include <algorithm>

#include "core/QBConfigHolders.h"
#include "core/QBLogger.h"
#include "engine/device/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/base/Statics.h"
#include "engine/render/Texture.h"

namespace QBLogging {

int QBLoggerConsole::lineSize = 300;
bool QBLoggerConsole::customCodeEnable = false;
bool QBLoggerConsole::customCodeIsInit = false;
bool QBLoggerConsole::ccEnableConsole = true;
int QBLoggerConsole::ccFontSize = 25;
int QBLoggerConsole::ccLineSize = 300;
bool QBLoggerConsole::qbLoggerEnable = false;
std::optional<std::vector<QBLoggerConsole::Log>> QBLoggerConsole::logs;
std::optional<std::vector<QBLoggerConsole::Log>> QBLoggerConsole::collapsedLogs;
std::shared_ptr<engine::Texture2D> QBLoggerConsole::checkboxTrueImage;
std::shared_ptr<engine::Texture2D> QBLoggerConsole::checkboxFalseImage;
const engine::GUIContent QBLoggerConsole::clearButtonGUIContent{"Clear", "Clear the contents of the console."};
const engine::GUIContent QBLoggerConsole::stackTraceButtonGUIContent{"StackTrace", "Show log stack traces."};
const engine::GUIContent QBLoggerConsole::collapseButtonGUIContent{"Collapse", "Hide repeated messages."};
const engine::GUIContent QBLoggerConsole::closeButtonGUIContent{"Close", "Close console window."};

namespace {

using Console = QBLoggerConsole;

struct State {
  engine::Ref<Console> instance;
  bool hooked = false;
};
State& S() {
  static State s;
  return s;
}
// The hook's key on the engine log's callback: the default logger plus this tag.
const char kHookTag = 0;

GL_STATIC_RESET([] {
  S() = State();  // the engine log drops its subscribers in the same reset
  Console::lineSize = 300;
  Console::customCodeEnable = false;
  Console::customCodeIsInit = false;
  Console::ccEnableConsole = true;
  Console::ccFontSize = 25;
  Console::ccLineSize = 300;
  Console::qbLoggerEnable = false;
  Console::logs.reset();
  Console::collapsedLogs.reset();
  Console::checkboxTrueImage.reset();
  Console::checkboxFalseImage.reset();
});

bool Digits(const std::string& s, size_t at, size_t count, int& value) {
  value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

// "[MM/dd/yyyy HH:mm:ss] " at the start of the line, a real date and time, read without
// the locale. Written again in the same form it is the same 22 characters.
bool HasTimestamp(const std::string& line) {
  if (line.size() < 22 || line[0] != '[' || line[20] != ']' || line[21] != ' ') return false;
  if (line[3] != '/' || line[6] != '/' || line[11] != ' ' || line[14] != ':' || line[17] != ':') return false;
  int month, day, year, hour, minute, second;
  if (!Digits(line, 1, 2, month) || !Digits(line, 4, 2, day) || !Digits(line, 7, 4, year) ||
      !Digits(line, 12, 2, hour) || !Digits(line, 15, 2, minute) || !Digits(line, 18, 2, second))
    return false;
  if (year < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days = month == 2 && leap ? 29 : kDays[month - 1];
  return day >= 1 && day <= days;
}

bool SameLine(const Console::Log& a, const Console::Log& b) {
  return a.message == b.message && a.stackTrace == b.stackTrace;
}

std::shared_ptr<engine::Texture2D> CheckboxTexture(const char* path, std::shared_ptr<engine::TextAsset>& asset) {
  auto texture = std::make_shared<engine::Texture2D>(200, 200);
  asset = engine::Resources::LoadText(path);
  // A missing picture leaves the texture blank; the console works on.
  if (asset) texture->LoadImage(asset->Bytes());
  return texture;
}

}  // namespace

// ------------------------------------------------------------------ the line store

void Console::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) noexcept {
  try {
    if (!logs) logs.emplace();
    if (!collapsedLogs) collapsedLogs.emplace();
    const size_t limit = static_cast<size_t>(std::max(1, lineSize));
    // A lowered lineSize shrinks the lists at the next line.
    if (logs->size() >= limit) logs->erase(logs->begin(), logs->begin() + static_cast<long>(logs->size() - limit + 1));
    if (collapsedLogs->size() >= limit)
      collapsedLogs->erase(collapsedLogs->begin(),
                           collapsedLogs->begin() + static_cast<long>(collapsedLogs->size() - limit + 1));

    Log line;
    if (HasTimestamp(logString)) {
      line.timestamp = logString.substr(0, 22);
      line.message = logString.substr(22);
    } else {
      line.message = logString;
    }
    line.stackTrace = stackTrace;
    line.type = type;
    logs->push_back(line);

    const int count = static_cast<int>(std::count_if(logs->begin(), logs->end(),
                                                     [&](const Log& held) { return SameLine(held, line); }));
    const auto folded = std::find_if(collapsedLogs->begin(), collapsedLogs->end(),
                                     [&](const Log& entry) { return SameLine(entry, line); });
    if (folded == collapsedLogs->end()) {
      line.logCount = count;
      collapsedLogs->push_back(std::move(line));
    } else {
      folded->logCount = count;  // it keeps its first timestamp and kind
    }
  } catch (...) {
    // Out of memory at worst; a log callback must not throw.
  }
}

void Console::ClearLogs() {
  if (logs) logs->clear();
  if (collapsedLogs) collapsedLogs->clear();
}

// ------------------------------------------------------------------------- the hook

void Console::AddLogHook() {
  if (S().hooked) return;
  engine::Debug::MessageReceived().Add(&QBLogger::Logger(), &kHookTag,
                                       [](const std::string& text, const std::string& stack, engine::LogType type) {
                                         QBLogger::Logger().HandleLog(text, stack, type);
                                       });
  S().hooked = true;
}

void Console::RemoveLogHook() {
  if (!S().hooked) return;
  engine::Debug::MessageReceived().Remove(&QBLogger::Logger(), &kHookTag);
  S().hooked = false;
}

bool Console::IsLogHooked() { return S().hooked; }

void Console::LinkToLogger() {
  QBLogger::ConsoleLink link;
  link.consoleExists = [] { return Instance() != nullptr; };
  // While hooked, the engine log already brings every line of the logger.
  link.storesStartupLines = [] { return customCodeEnable && !customCodeIsInit && !IsLogHooked(); };
  link.handleLog = &Console::HandleLog;
  QBLogger::LinkConsole(std::move(link));
}

// ---------------------------------------------------------------------- lifecycle

Console::QBLoggerConsole()
    : titleBarRect(0, 0, 10000, static_cast<float>(engine::Device::ScreenWidth() / 20)) {}

Console* Console::Instance() { return S().instance.get(); }

void Console::OnCreated() { LinkToLogger(); }

void Console::Start() { Init(); }

void Console::Init() {
  if (Instance()) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  S().instance = engine::Ref<Console>(this);
  engine::Object::KeepAcrossLoads(&gameObject());
  if (customCodeEnable) {
    enableConsole = ccEnableConsole;
    lineSize = ccLineSize;
    fontSize = ccFontSize;
  }

  if (!enableConsole) {
    RemoveLogHook();
  } else if (engine::Prefs::HasKey(unlockKey)) {
    // Unlocked in an earlier run: open at once.
    visible = true;
    password = false;
    AddLogHook();
  } else {
    visible = false;
    password = false;
  }

  checkboxFalseImage = CheckboxTexture("Image/checkbox_false", checkboxFalseAsset);
  checkboxTrueImage = CheckboxTexture("Image/checkbox_true", checkboxTrueAsset);
}

void Console::Update() {
  if (customCodeEnable) {
    if (enableConsole != ccEnableConsole) enableConsole = ccEnableConsole;
    if (fontSize != ccFontSize) fontSize = ccFontSize;
    if (lineSize != ccLineSize) lineSize = ccLineSize;
  }
  if (!enableConsole) {
    visible = false;
    password = false;
    logs.reset();
    collapsedLogs.reset();
  }
}

void Console::Enable() {
  if (!enableConsole) return;
  RemoveLogHook();
  qbLoggerEnable = false;
  if (engine::Prefs::HasKey(unlockKey)) {
    visible = !visible;
    if (visible) AddLogHook();
  } else {
    password = !password;
  }
}

void Console::Close() {
  engine::Prefs::DeleteKey(unlockKey);
  visible = false;
}

// ------------------------------------------------------------------------ the GUI

void Console::OnGuiPass() {
  if (qbLoggerEnable) Enable();
  if (password) DrawPasswordField();
  else if (visible) LayOutWindow();
}

void Console::DrawPasswordField() {
  using engine::GUI;
  const int sw = engine::Device::ScreenWidth();
  const int sh = engine::Device::ScreenHeight();
  engine::GUIStyle style = GUI::skin().button;
  style.fontSize = 40;
  const engine::Rect rect(static_cast<float>(sw / 150), static_cast<float>(sh / 100), static_cast<float>(sw / 7),
                          static_cast<float>(sh / 20));
  passwordForConsole = GUI::TextField(rect, passwordForConsole, passwordMaxLength, style);
  if (passwordForConsole != QBConfigsParser::QBProjectInfoInside::qbLoggerConsolePassword) return;
  password = false;
  passwordForConsole.clear();
  visible = !visible;
  engine::Prefs::SetString(unlockKey, "true");
  engine::Prefs::Save();
  AddLogHook();
}

void Console::LayOutWindow() {
  const float sw = static_cast<float>(engine::Device::ScreenWidth());
  const float sh = static_cast<float>(engine::Device::ScreenHeight());
  const float both = 2.0f * margin;
  if (windowRect.height == 0) windowRect = engine::Rect(margin, margin, sw - both, sh - both);
  // Kept: the banner room comes from the size before this pass's change, so the height
  // drifts from pass to pass.
  if (sh > sw) {
    bannerSpace = windowRect.height / 15.0f;
    windowRect.height = windowSize == WindowSize::HalfSize
                            ? static_cast<float>(engine::Device::ScreenHeight() / 2) - both
                            : sh - both - bannerSpace;
  } else {
    bannerSpace = windowRect.width / 15.0f;
    windowRect.width =
        (windowSize == WindowSize::HalfSize ? static_cast<float>(engine::Device::ScreenWidth() / 2) : sw) - both;
    windowRect.height = sh - both - bannerSpace;
  }
  windowRect = engine::GuiRows::Window(
      windowId, windowRect, [this](int id) { ConsoleWindow(id); }, windowTitle);
}

void Console::DrawLogs() {
  using engine::GuiRows;
  if (!logs) logs.emplace();
  if (!collapsedLogs) collapsedLogs.emplace();
  if (!labelStyle) {
    labelStyle = engine::GUI::skin().GetStyle("label");
    labelStyle->fontSize = fontSize;
  }
  const float countSize = windowRect.width / 20.0f;
  scrollPosition = GuiRows::BeginScrollView(scrollPosition);
  for (const Log& entry : isCollapsed ? *collapsedLogs : *logs) {
    GuiRows::BeginHorizontal();
    switch (entry.type) {
      case engine::LogType::Error:
      case engine::LogType::Exception: engine::GUI::contentColor = engine::Color::red; break;
      case engine::LogType::Warning: engine::GUI::contentColor = engine::Color::yellow; break;
      case engine::LogType::Log:
      case engine::LogType::Assert: engine::GUI::contentColor = engine::Color::white; break;
    }
    const std::string text =
        showStackTrace ? entry.stackTrace : (isCollapsed ? entry.message : entry.timestamp + entry.message);
    GuiRows::Label(text, *labelStyle);
    if (isCollapsed)
      GuiRows::Box(std::to_string(entry.logCount), GuiRows::ExpandWidth(false), GuiRows::MinHeight(countSize),
                     GuiRows::MinWidth(countSize));
    GuiRows::EndHorizontal();
  }
  GuiRows::EndScrollView();
}

void Console::ConsoleWindow(int) {
  using engine::GuiRows;
  if (!visible) return;
  DrawLogs();

  engine::GUI::contentColor = engine::Color::white;
  GuiRows::BeginHorizontal();
  const float h = windowRect.width / 15.0f;
  if (!smallerButtonStyle) smallerButtonStyle = engine::GUI::skin().button;
  if (!biggerButtonStyle) biggerButtonStyle = engine::GUI::skin().button;
  smallerButtonStyle->fontSize = static_cast<int>(h * 0.5f);
  biggerButtonStyle->fontSize = static_cast<int>(h * 0.5f);

  const bool fullScreen = windowSize == WindowSize::FullScreen;
  const bool wantFullScreen =
      GuiRows::Toggle(fullScreen, fullScreen ? "FS" : "1/2", *smallerButtonStyle, GuiRows::ExpandWidth(false),
                        GuiRows::MinHeight(h), GuiRows::MaxHeight(h), GuiRows::MinWidth(h), GuiRows::MaxWidth(h));
  windowSize = wantFullScreen ? WindowSize::FullScreen : WindowSize::HalfSize;

  const engine::GUIContent collapse(" " + collapseButtonGUIContent.text,
                                    isCollapsed ? checkboxTrueImage : checkboxFalseImage,
                                    collapseButtonGUIContent.tooltip);
  isCollapsed = GuiRows::Toggle(isCollapsed, collapse, *biggerButtonStyle, GuiRows::ExpandWidth(false),
                                  GuiRows::MinHeight(h), GuiRows::MinWidth(h), GuiRows::MaxHeight(h));
  showStackTrace = GuiRows::Toggle(showStackTrace, stackTraceButtonGUIContent, *biggerButtonStyle,
                                     GuiRows::ExpandWidth(false), GuiRows::MinHeight(h), GuiRows::MaxHeight(h));
  if (GuiRows::Button(clearButtonGUIContent, *biggerButtonStyle, GuiRows::ExpandWidth(true),
                        GuiRows::MinHeight(h), GuiRows::MaxHeight(h)))
    ClearLogs();
  if (GuiRows::Button(closeButtonGUIContent, *biggerButtonStyle, GuiRows::ExpandWidth(true),
                        GuiRows::MinHeight(h), GuiRows::MaxHeight(h)))
    Close();
  GuiRows::EndHorizontal();
  engine::GUI::DragWindow(titleBarRect);
}

}  // namespace QBLogging
