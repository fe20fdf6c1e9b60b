/*
 * Checks how QBLogger turns a message into log lines, looking from two sides: the captured engine
 * log, read through Log(), and a console attached with LinkConsole. Messages should carry the
 * logger's prefix and level into the engine log, while the console receives a copy only when its
 * callbacks allow it. FakeConsole supplies those callbacks, so a test flips a flag between two
 * calls and compares what each side stored.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "core/QBLogger.h"
#include "CoreTestSupport.h"
#include "engine/device/Device.h"

namespace {

using engine::LogType;
using QBLogging::QBLogger;

using QBLoggerTest = coretest::CoreTest;

TEST_F(QBLoggerTest, PrefixAlwaysEndsInOneBlank) {
  struct Case {
    const char* given;
    const char* prefix;
  };
  // "X" and "X " both give "X ", so the blank is added only where it is missing. A null name gives
  // an empty prefix, not a lone blank.
  const Case cases[] = {
      {"X", "X "}, {"X ", "X "}, {"CustomResourceManager:", "CustomResourceManager: "},
      {"QBConfigParser: ", "QBConfigParser: "}, {nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QBLogger::GetInstance(c.given).logPrefix(), c.prefix) << (c.given ? c.given : "null");
  EXPECT_EQ(QBLogger().logPrefix(), "");
  EXPECT_EQ(QBLogger::Logger().logPrefix(), "");
}

TEST_F(QBLoggerTest, EachCallWritesOneLineAtItsLevel) {
  const QBLogger logger = QBLogger::GetInstance("QBEvents:");
  logger.Log("one");
  logger.LogWarning("two");
  logger.LogError("three");
  // The exception's line is its bare what(), "four", without the prefix that the three message
  // levels get.
  logger.LogException(std::runtime_error("four"));
  // An empty message still makes a line, holding just the prefix and its blank, unlike a null one.
  logger.Log("");
  ASSERT_EQ(Log().lines.size(), 5u);
  EXPECT_EQ(Log().lines[0].type, LogType::Log);
  EXPECT_EQ(Log().lines[0].text, "QBEvents: one");
  EXPECT_EQ(Log().lines[1].type, LogType::Warning);
  EXPECT_EQ(Log().lines[1].text, "QBEvents: two");
  EXPECT_EQ(Log().lines[2].type, LogType::Error);
  EXPECT_EQ(Log().lines[2].text, "QBEvents: three");
  EXPECT_EQ(Log().lines[3].type, LogType::Exception);
  EXPECT_EQ(Log().lines[3].text, "four");
  EXPECT_EQ(Log().lines[4].text, "QBEvents: ");
}

TEST_F(QBLoggerTest, NullMessagesAndExceptionsWriteNothing) {
  const QBLogger logger("P");
  const char* none = nullptr;
  logger.Log(none);
  logger.LogWarning(none);
  logger.LogError(none);
  // An empty exception_ptr must be caught before it is unwrapped, since rethrowing one is
  // undefined behaviour.
  logger.LogException(std::exception_ptr());
  EXPECT_TRUE(Log().lines.empty());
}

// A console that records what reaches its lists, with switches the test turns.
struct FakeConsole {
  bool exists = false;
  bool capturing = false;
  std::vector<coretest::LogLine> stored;
  void Link() {
    // The callbacks keep `this`, so a linked console has to stay at its address for as long as
    // lines may be passed to it.
    QBLogger::LinkConsole({[this] { return exists; }, [this] { return capturing; },
                           [this](const std::string& text, const std::string& stack, LogType type) {
                             EXPECT_EQ(stack, "");
                             stored.push_back({type, text});
                           }});
  }
};

TEST_F(QBLoggerTest, StartUpLinesReachTheConsoleOnlyWhileItCaptures) {
  FakeConsole console;
  console.Link();
  const QBLogger logger("Boot");
  logger.Log("before");
  console.capturing = true;
  logger.LogWarning("during");
  logger.LogException(std::runtime_error("broken"));
  console.capturing = false;
  logger.Log("after");
  ASSERT_EQ(console.stored.size(), 2u);
  EXPECT_EQ(console.stored[0].text, "Boot during");
  EXPECT_EQ(console.stored[0].type, LogType::Warning);
  EXPECT_EQ(console.stored[1].text, "broken");
  EXPECT_EQ(console.stored[1].type, LogType::Exception);
  EXPECT_EQ(Log().lines.size(), 4u);  // the engine log has every line
}

TEST_F(QBLoggerTest, DateStampOnlyInTheEditorWithAConsole) {
  FakeConsole console;
  console.Link();
  const QBLogger logger("P");
  engine::Application::SetIsEditor(true);
  logger.Log("no console");
  console.exists = true;
  logger.Log("stamped");
  engine::Application::SetIsEditor(false);
  logger.Log("player");
  ASSERT_EQ(Log().lines.size(), 3u);
  EXPECT_EQ(Log().lines[0].text, "P no console");
  // regex_match covers the whole text, so the stamp has to stand before the prefix. Only digit
  // positions are compared, which keeps the check independent of the clock.
  EXPECT_TRUE(std::regex_match(Log().lines[1].text, std::regex(R"(\[\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\] P stamped)")))
      << Log().lines[1].text;
  EXPECT_EQ(Log().lines[2].text, "P player");
}

TEST_F(QBLoggerTest, AFailingConsoleNeverReachesTheCaller) {
  QBLogger::LinkConsole({nullptr, [] { return true; },
                         [](const std::string&, const std::string&, LogType) { throw std::runtime_error("console down"); }});
  EXPECT_NO_THROW(QBLogger("P").Log("line"));
  EXPECT_TRUE(Log().Has(LogType::Log, "P line"));
  EXPECT_TRUE(Log().Has(LogType::Exception, "console down"));
}

TEST_F(QBLoggerTest, HandleLogWithoutAConsoleDoesNothing) {
  EXPECT_NO_THROW(QBLogger::Logger().HandleLog("x", "", LogType::Log));
  FakeConsole console;
  console.Link();
  // `capturing` is false here and the line is stored all the same: HandleLog called directly does
  // not depend on that switch.
  QBLogger::Logger().HandleLog("x", "", LogType::Error);
  ASSERT_EQ(console.stored.size(), 1u);
  EXPECT_EQ(console.stored[0].type, LogType::Error);
}

}  // namespace
