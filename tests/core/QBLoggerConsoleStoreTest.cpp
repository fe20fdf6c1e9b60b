// The log console's line store (QBLogger::HandleLog), its hook on the engine log and the
// start-up feed, and the console's states outside the GUI.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StartupTestSupport.h"
#include "core/QBLogger.h"
#include "core/QBLoggerConsole.h"
#include "engine/storage/Prefs.h"
#include "engine/render/Texture.h"

namespace {

using engine::LogType;
using QBLogging::QBLogger;
using QBLogging::QBLoggerConsole;
using Console = QBLogging::QBLoggerConsole;

// Feeds lines straight into the logger's HandleLog and reads the console's static lists back: logs
// holds the stored lines in order, collapsedLogs holds one entry for equal lines with a count.
// SetUp links the console to the logger before a line is stored.
class ConsoleStoreTest : public coretest::CoreTest {
 protected:
  // HandleLog takes the stack trace before the type. The order is swapped here so that tests can
  // leave the trace out.
  static void Store(const std::string& line, LogType type = LogType::Log, const std::string& stack = "") {
    QBLogger::Logger().HandleLog(line, stack, type);
  }
  // The list pointer stays null until a first line is stored, so tests that are unsure of it
  // assert Console::logs before calling this.
  static const std::vector<Console::Log>& Logs() { return *Console::logs; }
  static const std::vector<Console::Log>& Collapsed() { return *Console::collapsedLogs; }
  // Handlers on the engine log's callback besides the test's own capture.
  static size_t HookCount() { return engine::Debug::MessageReceived().Count() - 1; }
  void SetUp() override {
    CoreTest::SetUp();
    Console::LinkToLogger();
  }
};

TEST_F(ConsoleStoreTest, The301stLineTakesTheOldestsPlace) {
  for (int i = 1; i <= 301; ++i) Store("line " + std::to_string(i));
  ASSERT_EQ(Logs().size(), 300u);
  EXPECT_EQ(Logs().front().message, "line 2");
  EXPECT_EQ(Logs().back().message, "line 301");
  EXPECT_EQ(Collapsed().size(), 300u);
  EXPECT_EQ(Collapsed().front().message, "line 2");
}

TEST_F(ConsoleStoreTest, EqualLinesFoldIntoTheFirstAndCountWhatTheFullListStillHolds) {
  Console::lineSize = 5;
  // The timestamp is split off before lines are compared, and the type plays no part: these three
  // fold into one entry that keeps the time and type of the first.
  Store("[01/02/2024 10:00:00] same", LogType::Warning, "at a()");
  Store("[01/02/2024 10:00:05] same", LogType::Error, "at a()");
  Store("same", LogType::Log, "at a()");
  Store("same", LogType::Log, "at b()");  // another stack trace: another entry
  ASSERT_EQ(Collapsed().size(), 2u);
  EXPECT_EQ(Collapsed()[0].logCount, 3);
  EXPECT_EQ(Collapsed()[0].timestamp, "[01/02/2024 10:00:00] ");
  EXPECT_EQ(Collapsed()[0].type, LogType::Warning);
  EXPECT_EQ(Collapsed()[1].logCount, 1);

  // The two oldest equal lines leave the full list; the next equal line counts the rest.
  Store("other 1");
  Store("other 2");  // the full list now starts with the third "same"
  // This is the seventh line with room for five, so the first two are gone. What remains is the
  // third "same", the one from b(), "other 1", "other 2" and this line, which makes two equal
  // lines from a().
  Store("same", LogType::Log, "at a()");
  EXPECT_EQ(Logs().size(), 5u);
  ASSERT_FALSE(Collapsed().empty());
  // The entry is looked up by content because the test makes no claim about its place in the
  // collapsed list.
  const auto same = std::find_if(Collapsed().begin(), Collapsed().end(),
                                 [](const Console::Log& l) { return l.message == "same" && l.stackTrace == "at a()"; });
  ASSERT_NE(same, Collapsed().end());
  EXPECT_EQ(same->logCount, 2);
}

// One input line and the two parts it must split into. An empty timestamp means the line was not
// recognised and has to stay whole in message.
struct StampCase {
  std::string line;
  std::string timestamp;
  std::string message;
};

TEST_F(ConsoleStoreTest, ATimestampNeedsABracketARealDateAndTimeAndABracketWithABlank) {
  // The accepted form is month first and 22 characters long, counting the closing bracket and the
  // blank, which stay in the timestamp. The rejected lines each break one thing: 2023 has no 29
  // February, April has 30 days, and "[1/2/2024 10:00:00]" plus three blanks also fills 22
  // characters but lacks the two-digit fields. The last few are shorter than the form, down to the
  // empty line.
  const StampCase cases[] = {
      {"[12/31/2024 23:59:59] the message", "[12/31/2024 23:59:59] ", "the message"},
      {"[02/29/2024 00:00:00] leap day", "[02/29/2024 00:00:00] ", "leap day"},
      {"[01/02/2024 10:00:00] ", "[01/02/2024 10:00:00] ", ""},
      {"no time at all", "", "no time at all"},
      {"[13/45/2024 99:00:00] x", "", "[13/45/2024 99:00:00] x"},
      {"[02/29/2023 10:00:00] x", "", "[02/29/2023 10:00:00] x"},
      {"[04/31/2024 10:00:00] x", "", "[04/31/2024 10:00:00] x"},
      {"[01/02/0000 10:00:00] x", "", "[01/02/0000 10:00:00] x"},
      {"(01/02/2024 10:00:00) x", "", "(01/02/2024 10:00:00) x"},
      {"[01/02/2024 10:00:00]x y", "", "[01/02/2024 10:00:00]x y"},
      {"[01/02/2024 10:00:00)  x", "", "[01/02/2024 10:00:00)  x"},
      {"[1/2/2024 10:00:00]   x", "", "[1/2/2024 10:00:00]   x"},
      {"[01-02-2024 10:00:00] x", "", "[01-02-2024 10:00:00] x"},
      {"[01/02/2024 10:00:00", "", "[01/02/2024 10:00:00"},
      {"[01/02", "", "[01/02"},
      {"", "", ""},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Clearing first lets each case expect exactly one line. In the first round no list exists
    // yet, which ClearLogs accepts.
    Console::ClearLogs();
    Store(c.line);
    ASSERT_EQ(Logs().size(), 1u);
    EXPECT_EQ(Logs()[0].timestamp, c.timestamp);
    EXPECT_EQ(Logs()[0].message, c.message);
  }
}

TEST_F(ConsoleStoreTest, ALoweredLineSizeShrinksBothListsAtTheNextLine) {
  for (int i = 0; i < 300; ++i) Store("line " + std::to_string(i));
  Console::lineSize = 10;
  Store("after");
  EXPECT_EQ(Logs().size(), 10u);
  EXPECT_EQ(Collapsed().size(), 10u);
  EXPECT_EQ(Logs().back().message, "after");
  EXPECT_EQ(Logs().front().message, "line 291");

  for (int size : {0, -5}) {
    Console::lineSize = size;
    Store("only " + std::to_string(size));
    ASSERT_EQ(Logs().size(), 1u);  // below 1 counts as 1
    // The size is part of the text, so this shows that the newest line is the one kept, not the
    // line from the round before.
    EXPECT_EQ(Logs()[0].message, "only " + std::to_string(size));
    EXPECT_EQ(Collapsed().size(), 1u);
  }
}

TEST_F(ConsoleStoreTest, ClearLogsEmptiesListsThatExistAndMakesNone) {
  Console::ClearLogs();
  EXPECT_FALSE(Console::logs);
  Store("x");
  Console::ClearLogs();
  // Clearing keeps the lists themselves, unlike a disabled console, which drops them and leaves
  // the pointer null.
  ASSERT_TRUE(Console::logs);
  EXPECT_TRUE(Logs().empty());
  EXPECT_TRUE(Collapsed().empty());
}

TEST_F(ConsoleStoreTest, TheHookStoresEveryEngineLogLineOnceAndIsNeverDoubled) {
  // Linking to the logger in SetUp adds no handler to the engine log. That takes AddLogHook.
  EXPECT_EQ(HookCount(), 0u);
  Console::AddLogHook();
  // A second registration would store each engine log line twice.
  Console::AddLogHook();
  EXPECT_EQ(HookCount(), 1u);
  engine::Debug::LogWarning("through the engine log");
  ASSERT_TRUE(Console::logs);
  EXPECT_EQ(Logs().size(), 1u);
  EXPECT_EQ(Logs()[0].type, LogType::Warning);
  Console::RemoveLogHook();
  // Removing a hook that is already gone must change nothing.
  Console::RemoveLogHook();
  EXPECT_EQ(HookCount(), 0u);
  engine::Debug::Log("not stored");
  EXPECT_EQ(Logs().size(), 1u);
}

TEST_F(ConsoleStoreTest, StartupLinesOfTheLoggerAreStoredOnceHookedOrNot) {
  const QBLogger logger("Startup:");
  // While this is on and customCodeIsInit is not yet set, the logger hands its lines to the store
  // itself. With the hook in place the same line would arrive by two routes, so only one of them
  // may store it.
  Console::customCodeEnable = true;
  logger.Log("direct");  // no hook: the direct feed stores it
  ASSERT_TRUE(Console::logs);
  EXPECT_EQ(Logs().size(), 1u);
  Console::AddLogHook();
  logger.LogError("hooked");  // the hook stores it; the direct feed stays out
  EXPECT_EQ(Logs().size(), 2u);
  EXPECT_EQ(Logs()[1].message, "Startup: hooked");
  // This ends the start-up feed, and the next call takes the hook away, so no route into the store
  // is left.
  Console::customCodeIsInit = true;
  Console::RemoveLogHook();
  logger.Log("after start-up");  // neither
  EXPECT_EQ(Logs().size(), 2u);
}

// ---- States outside the GUI ---------------------------------------------------------------

class ConsoleStateTest : public ConsoleStoreTest {
 protected:
  // Runs one frame, so the console has already had its first pass when the pointer comes back.
  // Settings that must count from the start have to be made before the call.
  Console* MakeConsole(const std::string& name = "QBLogger") {
    auto* c = engine::Object::Create(name)->AddComponent<Console>();
    Frames(1);
    return c;
  }
};

TEST_F(ConsoleStateTest, TheFirstConsoleStaysAndACloneDestroysItsObject) {
  engine::Object* first = engine::Object::Create("QBLogger");
  first->AddComponent<Console>();
  // The clone is made before any frame, so both consoles are still waiting for their first run.
  // The Ref turns false when the object is destroyed, where a plain pointer would dangle.
  const engine::Ref<engine::Object> clone(engine::Object::Instantiate(*first));
  Frames(1);
  EXPECT_EQ(Console::Instance(), first->GetComponent<Console>());
  EXPECT_FALSE(clone);  // destroyed at its first run
  EXPECT_TRUE(first->SurvivesSceneLoads());
  // The shipped pictures.
  ASSERT_TRUE(Console::checkboxTrueImage);
  ASSERT_TRUE(Console::checkboxFalseImage);
  EXPECT_EQ(Console::checkboxTrueImage->width(), 64);
  // Guards against one picture being loaded for both states.
  EXPECT_NE(Console::checkboxTrueImage->GetPixels32(), Console::checkboxFalseImage->GetPixels32());
}

TEST_F(ConsoleStateTest, AMissingCheckboxPictureLeavesABlankTexture) {
  coretest::TempAssets empty;
  empty.Use();
  MakeConsole();
  ASSERT_TRUE(Console::checkboxTrueImage);
  EXPECT_EQ(Console::checkboxTrueImage->width(), 200);
  EXPECT_EQ(Console::checkboxTrueImage->GetPixel32(100, 100).a, 0);
  EXPECT_TRUE(Log().Of(LogType::Error).empty());
}

TEST_F(ConsoleStateTest, AStoredUnlockOpensAtOnceAndHooks) {
  engine::Prefs::SetString(Console::unlockKey, "true");
  Console* c = MakeConsole();
  EXPECT_TRUE(c->visible);
  EXPECT_FALSE(c->password);
  EXPECT_EQ(HookCount(), 1u);
}

TEST_F(ConsoleStateTest, LockedRequestsToggleThePasswordFieldAndUnhook) {
  Console* c = MakeConsole();
  EXPECT_FALSE(c->visible);
  EXPECT_EQ(HookCount(), 0u);
  // The flag is a request, not a state: the next frame takes it and sets it back to false. Without
  // a stored unlock, each request only turns the password field on or off.
  Console::qbLoggerEnable = true;
  Frames(1);
  EXPECT_FALSE(Console::qbLoggerEnable);
  EXPECT_TRUE(c->password);
  Console::qbLoggerEnable = true;
  Frames(1);
  EXPECT_FALSE(c->password);
  EXPECT_EQ(HookCount(), 0u);
}

TEST_F(ConsoleStateTest, UnlockedRequestsHideAndShowAndHookOnlyWhenShown) {
  engine::Prefs::SetString(Console::unlockKey, "true");
  Console* c = MakeConsole();
  // The stored unlock has already opened the console, so the first request hides it and removes
  // the hook, and the second brings both back.
  Console::qbLoggerEnable = true;
  Frames(1);
  EXPECT_FALSE(c->visible);
  EXPECT_EQ(HookCount(), 0u);
  Console::qbLoggerEnable = true;
  Frames(1);
  EXPECT_TRUE(c->visible);
  EXPECT_EQ(HookCount(), 1u);
}

TEST_F(ConsoleStateTest, DisabledTheRequestWaitsAndTheListsAreDroppedEachFrame) {
  Console::customCodeEnable = true;
  Console::ccEnableConsole = false;
  engine::Prefs::SetString(Console::unlockKey, "true");
  // Hooked by hand before a console exists. The disabled console has to take this hook away in its
  // first frame.
  Console::AddLogHook();
  Console* c = MakeConsole();
  EXPECT_FALSE(c->enableConsole);
  EXPECT_FALSE(c->visible);
  EXPECT_EQ(HookCount(), 0u);
  Store("dropped");
  Console::qbLoggerEnable = true;
  // Several frames show that the request is neither taken nor lost while the console is off, and
  // that the stored line is gone.
  Frames(3);
  EXPECT_TRUE(Console::qbLoggerEnable);  // pending
  EXPECT_FALSE(Console::logs);
  // Switched on again by the bootstrapper: the request is taken.
  Console::ccEnableConsole = true;
  Frames(1);
  EXPECT_FALSE(Console::qbLoggerEnable);
  EXPECT_TRUE(c->visible);
  EXPECT_EQ(HookCount(), 1u);
}

TEST_F(ConsoleStateTest, TheBootstrappersOverridesApplyEachFrame) {
  Console::customCodeEnable = true;
  Console::ccFontSize = 31;
  Console::ccLineSize = 12;
  Console* c = MakeConsole();
  EXPECT_EQ(c->fontSize, 31);
  EXPECT_EQ(Console::lineSize, 12);
  // Changed after the first run, so the check below fails if the overrides are read only once.
  Console::ccLineSize = 40;
  Frames(1);
  EXPECT_EQ(Console::lineSize, 40);
}

}  // namespace
