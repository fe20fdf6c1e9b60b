// NativePlugins: the simulated Java side of the phone, and its messages to the app.
//
// NativeRegistry holds the Java classes that JavaClass and JavaObject (JavaBridge.h)
// reach: in-process simulations of native plug-ins registered under their Java class
// names, plus the built-in "java.util.HashMap" and "java.lang.String". Every crossing of
// the bridge is written to one call log (class, method, arguments) that tests read,
// and any method of any class can be scripted to answer a fixed value or to throw.
//
// NativeMessages is the road back: a plug-in sends a text to a named scene object and
// method; the frame loop delivers, at the start of each frame, what was sent before
// that frame began.
//
// - Valid: NativeRegistry on the main thread only; NativeMessages::Send from any thread,
//   DeliverPending on the main thread.
// - Arguments that reach the Java side hold their own references: a map the app
//   releases after the call stays readable in the call log and in a simulation that
//   kept it.
// - Statics::ResetAll empties the log, the scripts, the static fields and the message
//   queue and leaves only the built-in classes registered; simulations register again.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/JavaBridge.h"

namespace engine {

// ---- The Java side ------------------------------------------------------------------

// A Java object as the simulation sees it. Call answers one instance method; an
// unknown method should throw JavaException("java.lang.NoSuchMethodError: ...").
class JavaInstance {
 public:
  virtual ~JavaInstance() = default;
  virtual JavaValue Call(const std::string& method, const JavaArgs& args) = 0;
};

// What a simulation registers for one class name. Either part may be left empty: a
// class without `newInstance` cannot be instantiated; without `callStatic` every static
// call that no script answers returns nothing (void, false, 0, null).
struct NativeClass {
  std::function<JavaValue(const std::string& method, const JavaArgs& args)> callStatic;
  std::function<std::shared_ptr<JavaInstance>(const JavaArgs& ctorArgs)> newInstance;
};

enum class JavaCallKind { Static, Construct, Instance, SetStaticField, GetStaticField };

// One crossing of the bridge, logged before it is answered (so a throwing call is in
// the log too). Construct calls have the method name "<init>"; field accesses carry the
// field name, and a set its value as the one argument.
struct JavaCall {
  JavaCallKind kind = JavaCallKind::Static;
  std::string className;
  std::string method;
  JavaArgs args;
};

class NativeRegistry {
 public:
  // ---- Classes
  // Registers (or replaces) the class; existing JavaClass handles keep the old one.
  static void Register(const std::string& className, NativeClass cls);
  static void Unregister(const std::string& className);
  static bool IsRegistered(const std::string& className);

  // ---- Scripted answers, by class and method name; they win over the simulation and
  // hold until cleared. "<init>" scripts the constructor (a value there is ignored;
  // only a throw makes sense). They apply to static and instance methods alike.
  static void SetReturn(const std::string& className, const std::string& method, JavaValue value);
  // The call throws JavaException(message).
  static void SetThrow(const std::string& className, const std::string& method, const std::string& message);
  static void ClearScript(const std::string& className, const std::string& method);

  // ---- Static fields (what JavaClass::SetStatic writes; simulations and tests may
  // seed them, e.g. an activity object)
  static void SetStaticField(const std::string& className, const std::string& field, JavaValue value);
  static bool HasStaticField(const std::string& className, const std::string& field);
  static JavaValue StaticField(const std::string& className, const std::string& field);

  // ---- Call log
  static std::vector<JavaCall> Calls();
  static std::vector<JavaCall> CallsOf(const std::string& className);
  static std::vector<JavaCall> CallsOf(const std::string& className, const std::string& method);
  static void ClearCalls();
  // References the app holds and has not released (JavaObject handles it made or got
  // back from a call). Zero after a well-behaved operation.
  static int LiveReferenceCount();

 private:
  friend class JavaClass;
  friend class JavaObject;
  static std::shared_ptr<NativeClassEntry> Find(const std::string& className);
  static JavaValue InvokeStatic(const NativeClassEntry& entry, const std::string& method, const JavaArgs& args);
  static JavaObject Construct(const std::string& className, const JavaArgs& args);
  static JavaValue InvokeInstance(const std::string& className, JavaInstance& instance, const std::string& method,
                                  const JavaArgs& args);
  static void WriteStaticField(const std::string& className, const std::string& field, const JavaArg& value);
  static JavaValue ReadStaticField(const std::string& className, const std::string& field);
  // The counter behind LiveReferenceCount; a reset starts a new one, so references
  // from before it cannot skew the count.
  static std::shared_ptr<int> ReferenceCounter();
};

// ---- Built-in classes ---------------------------------------------------------------

// "java.lang.String": a text; "toString" answers it. The bridge turns an object answer
// of a String-typed call into its text.
class JavaString : public JavaInstance {
 public:
  explicit JavaString(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  JavaValue Call(const std::string& method, const JavaArgs& args) override;

 private:
  std::string text_;
};

// "java.util.HashMap": keys and values are any argument; keys match by value for texts,
// booleans and ints, a String object matching the same text, other objects by
// identity. Methods: put (answers the old value or null), get, containsKey, remove,
// size, isEmpty, clear. Entries keep the order of their first put.
class JavaHashMap : public JavaInstance {
 public:
  JavaValue Call(const std::string& method, const JavaArgs& args) override;

  const std::vector<std::pair<JavaArg, JavaArg>>& Entries() const { return entries_; }
  // The value under a text key, as text (String values and String objects); empty
  // when missing or not a text.
  std::string GetText(const std::string& key) const;
  bool Contains(const std::string& key) const;

 private:
  std::vector<std::pair<JavaArg, JavaArg>>::iterator FindKey(const JavaArg& key);
  std::vector<std::pair<JavaArg, JavaArg>> entries_;
};

// ---- Messages from the native side ----------------------------------------------------

struct NativeMessage {
  std::string objectName;
  std::string methodName;
  std::string text;
};

class NativeMessages {
 public:
  // Hands one message to the named scene object's method. Answers false when no such
  // object is there (the object core provides it); other problems are its to report.
  using DeliverFn =
      std::function<bool(const std::string& object, const std::string& method, const std::string& text)>;

  // Queues a message for the next frame. Any thread.
  static void Send(const std::string& objectName, const std::string& methodName, const std::string& text);

  // Called by the frame loop at the start of each frame, on the main thread: delivers,
  // in the order sent, every message queued before this call began. Messages sent
  // while delivering wait for the next frame. An undeliverable message logs the warning
  // "NativeMessages: object <name> not found!"; an exception from a receiver is logged and
  // the remaining messages are still delivered.
  static void DeliverPending(const DeliverFn& deliver);

  // What waits for the next frame (copy), for tests.
  static std::vector<NativeMessage> Pending();
  static size_t PendingCount();
  static void Clear();
};

}  // namespace engine
