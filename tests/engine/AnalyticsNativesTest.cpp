// The simulated native analytics plug-in: the static methods and parameter lists it
// answers, the calls it refuses, and the record of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/device/AnalyticsNatives.h"
#include "engine/device/JavaBridge.h"
#include "engine/device/NativePlugins.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"

namespace {

using engine::JavaArgs;
using engine::JavaClass;
using engine::JavaObject;

class AnalyticsNativesTest : public testsupport::EngineTest {
 protected:
  static JavaObject Map() {
    // One entry whose value has a non-ASCII letter and two quotes, so the recorded line shows what
    // JSON escaping does to both.
    JavaObject map("java.util.HashMap");
    map.Call("put", JavaObject("java.lang.String", "key"), JavaObject("java.lang.String", "é \"v\""));
    return map;
  }
};

TEST_F(AnalyticsNativesTest, ItAnswersItsOwnMethodsAndRefusesEveryOtherCall) {
  engine::RegisterAnalyticsNatives();
  JavaClass plugin(engine::kAnalyticsJavaClass);
  const JavaObject map = Map();
  struct Call {
    const char* method;
    JavaArgs args;
  };
  // A call has to fit by name and by the type and order of its arguments; generateLogEvent is
  // listed twice because its map may be left out.
  const Call accepted[] = {
      {"generateStartSceneEvent", {1, std::string("SceneData")}},
      {"generateButtonClickEvent", {std::string("b")}},
      {"generateInAppPurchaseCanceledEvent", {std::string("id")}},
      {"generateLootAppendEvent", {std::string("gold"), 7}},
      {"generateLootConsumeEvent", {std::string("gold"), std::string("shop"), 5}},
      {"generateWinLevelEvent", {std::string("l"), std::string("m")}},
      {"generateInAppShopButtonClickEvent", {}},
      {"generateInAppPurchaseRestoredEvent", {true}},
      {"generateLogEvent", {std::string("n")}},
      {"generateLogEvent", {std::string("n"), map}},
      {"generateLogTimedEvent", {std::string("t"), JavaObject()}},  // Java's null fits a map
      {"generateSetCustomData", {map}},
      {"generateSetProperty", {std::string("p"), std::string("v")}},
      {"generateSetUserProperties", {std::string("x=1")}},
  };
  for (const Call& c : accepted) EXPECT_NO_THROW(plugin.CallStatic(c.method, c.args)) << c.method;
  // These differ from accepted calls in the name, the argument order or a type, such as the
  // integer 1 where true is taken, or name a method that is not there.
  const Call refused[] = {
      {"generateLevelWinEvent", {std::string("l"), std::string("m")}},           // not its name
      {"generateLootConsumeEvent", {std::string("gold"), 5, std::string("shop")}},  // volume before target
      {"generateStartSceneEvent", {std::string("SceneData"), 1}},
      {"generateSetCustomData", {std::string("k=v")}},
      {"generateInAppPurchaseRestoredEvent", {1}},
      {"generatePauseEvent", {}},
  };
  for (const Call& c : refused) {
    try {
      plugin.CallStatic(c.method, c.args);
      // Reached only when the call returned; ADD_FAILURE does not leave the loop, so the remaining
      // entries are still tried.
      ADD_FAILURE() << c.method << " was answered";
    } catch (const engine::JavaException& e) {
      // A search allowed to start only at position 0 is a prefix test, so the message has to open
      // with Java's error name.
      EXPECT_EQ(std::string(e.what()).rfind("java.lang.NoSuchMethodError: ", 0), 0u) << e.what();
    }
  }
  // 14 accepted and 6 refused calls make 20; the put on the map goes to another class and is not
  // among them.
  EXPECT_EQ(engine::NativeRegistry::CallsOf(engine::kAnalyticsJavaClass).size(), std::size(accepted) + std::size(refused))
      << "the registry logs every crossing, refused ones too";
}

TEST_F(AnalyticsNativesTest, ARecordedRunHasOneJsonLinePerAcceptedCall) {
  testsupport::ScratchDir dir;
  const std::string record = dir / "calls.jsonl";
  engine::RegisterAnalyticsNatives(record);
  JavaClass plugin(engine::kAnalyticsJavaClass);
  plugin.CallStatic("generateStartSceneEvent", 2, "SceneMap");
  // This refused call sits between two accepted ones and must leave no line in the record.
  EXPECT_THROW(plugin.CallStatic("generateNothing"), engine::JavaException);
  plugin.CallStatic("generateLogEvent", "n", Map());
  // The file is read while the plug-in is still registered, so both lines have to be written out
  // by now.
  std::stringstream text;
  text << std::ifstream(record).rdbuf();
  EXPECT_EQ(text.str(),
            "{\"method\":\"generateStartSceneEvent\",\"args\":[2,\"SceneMap\"]}\n"
            "{\"method\":\"generateLogEvent\",\"args\":[\"n\",{\"key\":\"é \\\"v\\\"\"}]}\n");
}

}  // namespace
