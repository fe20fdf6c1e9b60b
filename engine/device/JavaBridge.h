// JavaBridge: the app's side of the bridge to the phone's Java code.
//
// The app reaches native plug-ins through handles on Java classes (JavaClass) and on
// Java objects (JavaObject), calling methods by name with strings, booleans, ints and
// object references. On this system the "Java side" is the set of in-process
// simulations registered in NativeRegistry (NativePlugins.h); nothing here knows which
// simulation answers, exactly as the app would not know on a phone.
//
// - Valid: main thread only, at any time (no world or frame needed).
// - Failures are Java exceptions: a class that is not registered, a method that throws
//   (a simulation may be scripted to), an answer of the wrong type, a call on a null or
//   released object. They arrive as engine::JavaException; the caller guards.
// - A JavaObject is one reference to a Java object. Copies of a handle share that one
//   reference; Dispose (or the last copy going away) releases it for all of them, after
//   which the handle reads as null. The Java object itself lives on while the Java side
//   still holds it (a simulation keeping a map it was given, the call log).
// - A JavaClass handle keeps the class it was made for, even if the class is later
//   registered anew; it holds no reference to release.
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class JavaInstance;  // the Java-side object (NativePlugins.h)
struct NativeClassEntry;

// ---- Errors -------------------------------------------------------------------------

// A Java exception crossing the bridge; what() reads like the Java side's message,
// e.g. "java.lang.ClassNotFoundException: com.qzn.events.Event".
class JavaException : public std::runtime_error {
 public:
  explicit JavaException(const std::string& message) : std::runtime_error(message) {}
};

// ---- Object references --------------------------------------------------------------

class JavaObject;
// One argument of a Java call: String, boolean, int or an object (a null JavaObject is
// Java's null).
using JavaArg = std::variant<std::string, bool, int, JavaObject>;
using JavaArgs = std::vector<JavaArg>;
// An answer: nothing (void, or a null reference), boolean, int, String or an object.
using JavaValue = std::variant<std::monostate, bool, int, std::string, JavaObject>;

// What a call may be given as one argument (string literals become String; only int is
// taken as Java int, so a long or size_t must be narrowed on purpose).
template <class A>
concept JavaArgLike =
    std::same_as<std::decay_t<A>, std::string> || std::same_as<std::decay_t<A>, const char*> ||
    std::same_as<std::decay_t<A>, char*> || std::same_as<std::decay_t<A>, std::string_view> ||
    std::same_as<std::decay_t<A>, bool> || std::same_as<std::decay_t<A>, int> ||
    std::same_as<std::decay_t<A>, JavaObject>;

class JavaObject {
 public:
  // A null reference.
  JavaObject() = default;
  // Creates an object of the named class with constructor arguments, e.g.
  // JavaObject map("java.util.HashMap"). Throws JavaException (unknown class, a class
  // without instances, a constructor scripted to throw).
  template <JavaArgLike... A>
  explicit JavaObject(const std::string& className, A&&... ctorArgs);
  static JavaObject New(const std::string& className, const JavaArgs& ctorArgs = {});

  // ---- State
  bool IsNull() const;
  explicit operator bool() const { return !IsNull(); }
  const std::string& ClassName() const;  // empty for null
  // Releases this reference (all copies of the handle read as null afterwards). Safe to
  // call twice or on null.
  void Dispose();
  // The Java-side object, for simulations and tests (null when released).
  std::shared_ptr<JavaInstance> Instance() const;
  // Same Java object (two nulls are equal).
  bool operator==(const JavaObject& other) const { return Instance() == other.Instance(); }

  // ---- Calls (throw JavaException; a null or released handle throws
  // java.lang.NullPointerException)
  JavaValue CallValue(const std::string& method, const JavaArgs& args = {}) const;
  void Call(const std::string& method, const JavaArgs& args = {}) const;
  bool CallBool(const std::string& method, const JavaArgs& args = {}) const;
  int CallInt(const std::string& method, const JavaArgs& args = {}) const;
  // A null String reads as the empty text; CallNullableString keeps it apart.
  std::string CallString(const std::string& method, const JavaArgs& args = {}) const;
  std::optional<std::string> CallNullableString(const std::string& method, const JavaArgs& args = {}) const;
  JavaObject CallObject(const std::string& method, const JavaArgs& args = {}) const;

  template <JavaArgLike A0, JavaArgLike... A>
  void Call(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  bool CallBool(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  int CallInt(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  std::string CallString(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  std::optional<std::string> CallNullableString(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  JavaObject CallObject(const std::string& method, A0&& a0, A&&... args) const;

  // Bridge plumbing: wraps a Java-side object. `counted` references are the app's and
  // show in NativeRegistry::LiveReferenceCount; the Java side's own are not.
  static JavaObject Wrap(std::shared_ptr<JavaInstance> instance, std::string className, bool counted);

 private:
  struct Reference;
  std::shared_ptr<Reference> ref_;
};

// Builds one argument; mirrors JavaArgLike.
inline JavaArg ToJavaArg(const std::string& s) { return s; }
inline JavaArg ToJavaArg(std::string_view s) { return std::string(s); }
inline JavaArg ToJavaArg(const char* s) { return std::string(s ? s : ""); }
inline JavaArg ToJavaArg(bool b) { return b; }
inline JavaArg ToJavaArg(int i) { return i; }
inline JavaArg ToJavaArg(const JavaObject& o) { return o; }
template <JavaArgLike... A>
JavaArgs MakeJavaArgs(A&&... args) {
  return JavaArgs{ToJavaArg(std::forward<A>(args))...};
}

// Readable form of an argument or answer for test output and log lines:
// "text" quoted, True/False, decimal ints, <ClassName> for objects, null.
std::string JavaDebugString(const JavaArg& arg);
std::string JavaDebugString(const JavaValue& value);

// ---- Class handles ------------------------------------------------------------------

class JavaClass {
 public:
  // A handle on a registered class. Throws JavaException
  // ("java.lang.ClassNotFoundException: <name>") when there is none.
  explicit JavaClass(const std::string& className);

  const std::string& ClassName() const { return className_; }

  // ---- Static calls (throw JavaException)
  JavaValue CallStaticValue(const std::string& method, const JavaArgs& args = {}) const;
  void CallStatic(const std::string& method, const JavaArgs& args = {}) const;
  bool CallStaticBool(const std::string& method, const JavaArgs& args = {}) const;
  int CallStaticInt(const std::string& method, const JavaArgs& args = {}) const;
  // A null String reads as the empty text; CallStaticNullableString keeps it apart.
  std::string CallStaticString(const std::string& method, const JavaArgs& args = {}) const;
  std::optional<std::string> CallStaticNullableString(const std::string& method, const JavaArgs& args = {}) const;
  JavaObject CallStaticObject(const std::string& method, const JavaArgs& args = {}) const;

  template <JavaArgLike A0, JavaArgLike... A>
  void CallStatic(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  bool CallStaticBool(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  int CallStaticInt(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  std::string CallStaticString(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  std::optional<std::string> CallStaticNullableString(const std::string& method, A0&& a0, A&&... args) const;
  template <JavaArgLike A0, JavaArgLike... A>
  JavaObject CallStaticObject(const std::string& method, A0&& a0, A&&... args) const;

  // ---- Static fields (throw JavaException; reading a field nobody set throws
  // java.lang.NoSuchFieldError)
  void SetStatic(const std::string& field, const JavaArg& value) const;
  JavaValue GetStaticValue(const std::string& field) const;
  JavaObject GetStaticObject(const std::string& field) const;

 private:
  std::string className_;
  std::shared_ptr<NativeClassEntry> entry_;
};

// ---- Template definitions -----------------------------------------------------------

template <JavaArgLike... A>
JavaObject::JavaObject(const std::string& className, A&&... ctorArgs)
    : JavaObject(New(className, MakeJavaArgs(std::forward<A>(ctorArgs)...))) {}

template <JavaArgLike A0, JavaArgLike... A>
void JavaObject::Call(const std::string& method, A0&& a0, A&&... args) const {
  Call(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
bool JavaObject::CallBool(const std::string& method, A0&& a0, A&&... args) const {
  return CallBool(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
int JavaObject::CallInt(const std::string& method, A0&& a0, A&&... args) const {
  return CallInt(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
std::string JavaObject::CallString(const std::string& method, A0&& a0, A&&... args) const {
  return CallString(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
std::optional<std::string> JavaObject::CallNullableString(const std::string& method, A0&& a0, A&&... args) const {
  return CallNullableString(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
JavaObject JavaObject::CallObject(const std::string& method, A0&& a0, A&&... args) const {
  return CallObject(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}

template <JavaArgLike A0, JavaArgLike... A>
void JavaClass::CallStatic(const std::string& method, A0&& a0, A&&... args) const {
  CallStatic(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
bool JavaClass::CallStaticBool(const std::string& method, A0&& a0, A&&... args) const {
  return CallStaticBool(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
int JavaClass::CallStaticInt(const std::string& method, A0&& a0, A&&... args) const {
  return CallStaticInt(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
std::string JavaClass::CallStaticString(const std::string& method, A0&& a0, A&&... args) const {
  return CallStaticString(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
std::optional<std::string> JavaClass::CallStaticNullableString(const std::string& method, A0&& a0,
                                                               A&&... args) const {
  return CallStaticNullableString(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}
template <JavaArgLike A0, JavaArgLike... A>
JavaObject JavaClass::CallStaticObject(const std::string& method, A0&& a0, A&&... args) const {
  return CallStaticObject(method, MakeJavaArgs(std::forward<A0>(a0), std::forward<A>(args)...));
}

}  // namespace engine
