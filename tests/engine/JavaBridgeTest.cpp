/*
 * Exercises C++ handles to Java-style classes whose calls are answered inside the process by
 * NativeRegistry. The fixture registers a simulation under kPlugin; calls made through JavaClass
 * and JavaObject go to a scripted answer if one is set, otherwise to the simulation, and are
 * logged for CallsOf either way. References held by the app are counted, so the tests can check
 * that none is left over. The registry is shared by the whole process, so it is reset before and
 * after every test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/JavaBridge.h"
#include "engine/device/NativePlugins.h"
#include "engine/base/Statics.h"

namespace engine {
// Readable arguments in failure messages.
inline void PrintTo(const JavaObject& o, std::ostream* os) { *os << JavaDebugString(JavaArg(o)); }
}  // namespace engine

namespace {

using engine::JavaArg;
using engine::JavaArgs;
using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaClass;
using engine::JavaException;
using engine::JavaHashMap;
using engine::JavaObject;
using engine::JavaValue;
using engine::NativeClass;
using engine::NativeRegistry;

constexpr const char* kPlugin = "com.test.Plugin";

// A plug-in simulation answering a few typed methods and remembering what it was given.
class JavaBridgeTest : public ::testing::Test {
 protected:
  // The lambda writes to the fixture through `this`, so the registration must not outlive it; the
  // reset in TearDown removes it.
  void SetUp() override {
    engine::Statics::ResetAll();
    NativeRegistry::Register(kPlugin, NativeClass{[this](const std::string& method, const JavaArgs& args) -> JavaValue {
                                                    // Recorded before the method is looked at, so a call
                                                    // that ends in a throw is kept as well.
                                                    received.push_back(args);
                                                    if (method == "isReady") return true;
                                                    if (method == "getDelay") return 60;
                                                    if (method == "getUrl") return std::string("https://example.org/p");
                                                    if (method == "getNull") return {};
                                                    // Copies the handle out of the second argument,
                                                    // which must hold an object or std::get throws;
                                                    // control then falls through to the null answer at
                                                    // the end.
                                                    if (method == "share") kept = std::get<JavaObject>(args.at(1));
                                                    if (method == "fail") throw std::runtime_error("sim broke");
                                                    return {};
                                                  },
                                                  {}});
  }
  void TearDown() override { engine::Statics::ResetAll(); }

  std::vector<JavaArgs> received;
  JavaObject kept;  // what the simulation keeps of a map it was given
};

TEST_F(JavaBridgeTest, StaticCallsAreLoggedWithTheirArgumentsAndAnswerTyped) {
  JavaClass cls(kPlugin);
  cls.CallStatic("generateLootConsumeEvent", "gold", std::string("shop"), 5);
  cls.CallStatic("setBannerVisible", false);
  EXPECT_TRUE(cls.CallStaticBool("isReady"));
  EXPECT_EQ(cls.CallStaticInt("getDelay"), 60);
  EXPECT_EQ(cls.CallStaticString("getUrl"), "https://example.org/p");

  std::vector<JavaCall> calls = NativeRegistry::CallsOf(kPlugin);
  // Two untyped and three typed calls make five entries; creating the JavaClass handle adds none.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, JavaCallKind::Static);
  EXPECT_EQ(calls[0].method, "generateLootConsumeEvent");
  // A string literal and a std::string are both logged as text, so callers may pass either.
  EXPECT_EQ(calls[0].args, (JavaArgs{std::string("gold"), std::string("shop"), 5}));
  EXPECT_EQ(calls[1].args, (JavaArgs{false}));  // a bool stays a bool, not an int
  EXPECT_EQ(NativeRegistry::CallsOf(kPlugin, "getDelay").size(), 1u);
  EXPECT_EQ(received[0], calls[0].args);
}

TEST_F(JavaBridgeTest, NullAndMissingAnswersReadAsDefaults) {
  JavaClass cls(kPlugin);
  // Only the nullable read tells null from empty text; the plain one gives "" for both.
  // "unanswered" matches no branch of the simulation and so gets its null answer, which reads as
  // false, 0 or a null object.
  EXPECT_EQ(cls.CallStaticNullableString("getNull"), std::nullopt);
  EXPECT_EQ(cls.CallStaticString("getNull"), "");
  EXPECT_FALSE(cls.CallStaticBool("unanswered"));
  EXPECT_EQ(cls.CallStaticInt("unanswered"), 0);
  EXPECT_TRUE(cls.CallStaticObject("unanswered").IsNull());
}

TEST_F(JavaBridgeTest, FailuresArriveAsJavaExceptions) {
  // A try block is used because the message matters as well as the type. The constructor itself
  // throws, so no handle to an unknown class ever exists.
  try {
    JavaClass missing("com.qzn.events.Event");
    FAIL() << "an unregistered class must not give a handle";
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.qzn.events.Event");
  }

  JavaClass cls(kPlugin);
  // A broken simulation looks like a Java runtime exception, not a C++ crash.
  EXPECT_THROW(cls.CallStatic("fail"), JavaException);
  // An answer of the wrong type is a signature mismatch.
  EXPECT_THROW(cls.CallStaticInt("isReady"), JavaException);
  // No conversion is tried between types: true is not read as 1, nor text as a bool. Only a null
  // answer falls back to a default.
  EXPECT_THROW(cls.CallStaticBool("getUrl"), JavaException);
  // The failed calls were still made, so they are in the log.
  EXPECT_EQ(NativeRegistry::CallsOf(kPlugin, "fail").size(), 1u);
}

TEST_F(JavaBridgeTest, ScriptsWinOverTheSimulationUntilCleared) {
  JavaClass cls(kPlugin);
  // The scripted text becomes the exception's whole message, Java class name included.
  NativeRegistry::SetThrow(kPlugin, "isReady", "java.lang.IllegalStateException: not now");
  try {
    cls.CallStaticBool("isReady");
    FAIL() << "scripted throw expected";
  } catch (const JavaException& e) {
    EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: not now");
  }
  NativeRegistry::SetReturn(kPlugin, "getDelay", 15);
  EXPECT_EQ(cls.CallStaticInt("getDelay"), 15);
  EXPECT_EQ(cls.CallStaticInt("getDelay"), 15);  // not one-shot
  NativeRegistry::ClearScript(kPlugin, "getDelay");
  NativeRegistry::ClearScript(kPlugin, "isReady");
  EXPECT_EQ(cls.CallStaticInt("getDelay"), 60);
  EXPECT_TRUE(cls.CallStaticBool("isReady"));
  // Scripted calls reach the log but not the simulation.
  EXPECT_EQ(NativeRegistry::CallsOf(kPlugin).size(), 5u);
  // The five logged calls are the isReady that threw, two getDelay answered 15, and one of each
  // after clearing; only the last two ran the lambda.
  EXPECT_EQ(received.size(), 2u);
}

TEST_F(JavaBridgeTest, HashMapKeepsEntriesAndOutlivesTheAppsReference) {
  {
    // The inner scope ends every handle the app made, so the reference count after it must be
    // zero.
    JavaObject map("java.util.HashMap");
    ASSERT_FALSE(map.IsNull());
    EXPECT_EQ(map.ClassName(), "java.util.HashMap");
    // Keys made as Java String objects, as the app builds its maps.
    for (const auto& [k, v] : std::map<std::string, std::string>{{"network", "vk"}, {"text", "hi"}, {"url", "u"}}) {
      // Each entry is built from two String objects that are released right after put, so the map
      // has to keep their contents without the app's references.
      JavaObject key("java.lang.String", k);
      JavaObject value("java.lang.String", v);
      map.Call("put", key, value);
      key.Dispose();
      value.Dispose();
    }
    // A plain text key finds the String-object key; put answers the old value.
    EXPECT_EQ(map.CallString("put", "text", "bye"), "hi");
    EXPECT_EQ(map.CallString("get", "text"), "bye");
    // Still 3, because the second put for "text" replaced its value and added no entry.
    EXPECT_EQ(map.CallInt("size"), 3);
    EXPECT_TRUE(map.CallBool("containsKey", "url"));
    EXPECT_EQ(map.CallNullableString("get", "absent"), std::nullopt);

    JavaClass(kPlugin).CallStatic("share", "vk", map);
    // Dispose empties the handle, and a later call through it throws. The object itself lives on,
    // since the simulation took its own handle in "share".
    map.Dispose();
    EXPECT_TRUE(map.IsNull());
    EXPECT_THROW(map.Call("size"), JavaException);
  }
  // Zero although `kept` and the call log still hold the map: handles held on the simulated side
  // do not count as the app's references.
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);
  // Three entries with a key and a value each make six constructor calls; the plain text passed to
  // the later put adds none. The puts are the three of the loop plus the replacement, four in all.
  EXPECT_EQ(NativeRegistry::CallsOf("java.lang.String", "<init>").size(), 6u);
  EXPECT_EQ(NativeRegistry::CallsOf("java.util.HashMap", "put").size(), 4u);

  // The simulation and the log still see the map the app released.
  auto* held = dynamic_cast<JavaHashMap*>(kept.Instance().get());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetText("network"), "vk");
  EXPECT_EQ(held->GetText("text"), "bye");
  EXPECT_EQ(held->Entries().size(), 3u);
  const JavaCall share = NativeRegistry::CallsOf(kPlugin, "share").at(0);
  EXPECT_EQ(std::get<JavaObject>(share.args.at(1)), kept);
}

TEST_F(JavaBridgeTest, ReferencesAreCountedUntilDisposedOrDestroyed) {
  JavaObject a("java.util.HashMap");
  JavaObject copy = a;  // one reference, two handles
  {
    JavaObject b("java.util.HashMap");
    // Two, not three: `copy` shares the reference of `a`, and `b` has its own, which its
    // destructor gives back at the closing brace.
    EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 2);
  }
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 1);
  copy.Dispose();
  // Disposing through one handle empties its copies too, since they share a single reference.
  EXPECT_TRUE(a.IsNull());
  a.Dispose();  // twice is harmless
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);

  // An object answered by a call is a new reference the app must release.
  NativeRegistry::SetStaticField(kPlugin, "currentActivity", JavaObject("java.util.HashMap"));
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);  // the temporary is gone, the field holds its own
  JavaObject activity = JavaClass(kPlugin).GetStaticObject("currentActivity");
  EXPECT_FALSE(activity.IsNull());
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 1);
  activity.Dispose();
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);
}

TEST_F(JavaBridgeTest, ConstructionAndFieldsFailLikeJava) {
  // Constructors are scripted under the name "<init>", which works for built-in classes too. A
  // constructor that throws must leave no reference behind, hence the zero count below.
  NativeRegistry::SetThrow("java.util.HashMap", "<init>", "java.lang.OutOfMemoryError");
  EXPECT_THROW(JavaObject("java.util.HashMap"), JavaException);
  EXPECT_EQ(NativeRegistry::LiveReferenceCount(), 0);
  // A class without instances, and a class nobody registered.
  EXPECT_THROW(JavaObject::New(kPlugin), JavaException);
  EXPECT_THROW(JavaObject::New("com.missing.Thing"), JavaException);

  JavaClass cls(kPlugin);
  // The field need not exist beforehand: setting it creates it. The write is logged under the
  // field's name, with its own kind and the new value as the only argument.
  cls.SetStatic("debug", 3);
  EXPECT_EQ(std::get<int>(NativeRegistry::StaticField(kPlugin, "debug")), 3);
  const JavaCall set = NativeRegistry::CallsOf(kPlugin, "debug").at(0);
  EXPECT_EQ(set.kind, JavaCallKind::SetStaticField);
  EXPECT_EQ(set.args, (JavaArgs{3}));
  // Reading a field that was never set throws, unlike a method without an answer, which reads as
  // null.
  EXPECT_THROW(cls.GetStaticObject("noSuchField"), JavaException);
}

TEST_F(JavaBridgeTest, HandlesKeepTheirClassAcrossReRegistration) {
  // A handle is bound to the class as it was registered when the handle was made. Registering
  // again affects new handles only, so `old` keeps answering 60 while a fresh one gets 7, and even
  // removing the class leaves `old` working.
  JavaClass old(kPlugin);
  NativeRegistry::Register(kPlugin, NativeClass{[](const std::string&, const JavaArgs&) -> JavaValue { return 7; }, {}});
  EXPECT_EQ(old.CallStaticInt("getDelay"), 60);
  EXPECT_EQ(JavaClass(kPlugin).CallStaticInt("getDelay"), 7);
  NativeRegistry::Unregister(kPlugin);
  EXPECT_FALSE(NativeRegistry::IsRegistered(kPlugin));
  EXPECT_EQ(old.CallStaticInt("getDelay"), 60);
}

TEST_F(JavaBridgeTest, ResetLeavesOnlyTheBuiltInClasses) {
  JavaClass(kPlugin).CallStatic("newScene");
  // A script on a built-in class must go with the reset as well; if it stayed, the size at the end
  // would read 9, not 0.
  NativeRegistry::SetReturn("java.util.HashMap", "size", 9);
  engine::Statics::ResetAll();
  EXPECT_FALSE(NativeRegistry::IsRegistered(kPlugin));
  EXPECT_TRUE(NativeRegistry::IsRegistered("java.util.HashMap"));
  EXPECT_TRUE(NativeRegistry::IsRegistered("java.lang.String"));
  // The log has to be checked before the next HashMap is made, because that construction and its
  // size call are logged again.
  EXPECT_TRUE(NativeRegistry::Calls().empty());
  EXPECT_EQ(JavaObject("java.util.HashMap").CallInt("size"), 0);
}

}  // namespace
