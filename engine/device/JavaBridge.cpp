/*
 * Carries calls from C++ handles to simulated Java objects and classes, and turns the answers into
 * C++ types. An object handle or a class handle passes the method name and arguments to
 * NativeRegistry, gets a JavaValue back, and the typed variants run it through one of the As...
 * converters, which throw a JavaException when the kind does not fit. Copies of an object handle
 * share one Reference, so releasing through one copy empties them all. Counted references raise a
 * shared counter when wrapped and lower it once when released.
 */
#include "engine/device/JavaBridge.h"

#include "engine/device/NativePlugins.h"

namespace engine {

// One reference to a Java object, shared by the copies of a handle.
struct JavaObject::Reference {
  std::shared_ptr<JavaInstance> instance;
  std::string className;
  // Owned jointly, so a late release still lowers the same live int that Wrap raised.
  std::shared_ptr<int> counter;  // null: a reference the Java side holds itself

  // Lowers the counter at most once: the first call clears the instance, so the destructor's call
  // after a Dispose finds nothing to do. A counted object takes the counter from 0 to 1 in Wrap,
  // to 0 in Dispose, and it stays 0 afterwards.
  void Release() {
    if (instance && counter) --*counter;
    instance.reset();
  }
  ~Reference() { Release(); }
};

namespace {

// The case numbers follow the order of the alternatives in JavaValue; reordering that variant
// would make the error texts name the wrong kind.
const char* KindName(const JavaValue& v) {
  switch (v.index()) {
    case 0: return "nothing";
    case 1: return "boolean";
    case 2: return "int";
    case 3: return "String";
    default: return "an object";
  }
}

// Being noreturn lets the converters below end without a return value, so every path here has to
// throw.
[[noreturn]] void ThrowWrongAnswer(const std::string& where, const char* wanted, const JavaValue& v) {
  throw JavaException("java.lang.NoSuchMethodError: " + where + " answers " + KindName(v) + ", not " + wanted);
}

// An empty answer counts as false, but kinds are not converted: an int 1 throws instead of
// becoming true.
bool AsBool(const JavaValue& v, const std::string& where) {
  if (std::holds_alternative<std::monostate>(v)) return false;
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  ThrowWrongAnswer(where, "boolean", v);
}

int AsInt(const JavaValue& v, const std::string& where) {
  if (std::holds_alternative<std::monostate>(v)) return 0;
  if (const int* i = std::get_if<int>(&v)) return *i;
  ThrowWrongAnswer(where, "int", v);
}

// Text may arrive as a plain string or as a handle to a JavaString; both give the text. An empty
// answer and a null handle both give nullopt, and any other object throws.
std::optional<std::string> AsNullableString(const JavaValue& v, const std::string& where) {
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  if (const JavaObject* o = std::get_if<JavaObject>(&v)) {
    if (o->IsNull()) return std::nullopt;
    // The owner returned by Instance() is temporary; the raw pointer stays valid because the
    // handle inside v still holds the object.
    if (auto* text = dynamic_cast<JavaString*>(o->Instance().get())) return text->Text();
  }
  ThrowWrongAnswer(where, "String", v);
}

// A handle is copied and shares its Reference, so the counter stays put, while a string becomes a
// new counted object.
JavaObject AsObject(const JavaValue& v, const std::string& where) {
  if (std::holds_alternative<std::monostate>(v)) return {};
  if (const JavaObject* o = std::get_if<JavaObject>(&v)) return *o;
  // A String answer is an object too.
  if (const std::string* s = std::get_if<std::string>(&v))
    return JavaObject::Wrap(std::make_shared<JavaString>(*s), "java.lang.String", true);
  ThrowWrongAnswer(where, "an object", v);
}

}  // namespace

// ---- JavaObject -----------------------------------------------------------------------

JavaObject JavaObject::New(const std::string& className, const JavaArgs& ctorArgs) {
  return NativeRegistry::Construct(className, ctorArgs);
}

// A null instance gives a null handle and leaves the counter alone, counted or not.
JavaObject JavaObject::Wrap(std::shared_ptr<JavaInstance> instance, std::string className, bool counted) {
  JavaObject o;
  if (!instance) return o;
  o.ref_ = std::make_shared<Reference>();
  o.ref_->instance = std::move(instance);
  o.ref_->className = std::move(className);
  if (counted) {
    o.ref_->counter = NativeRegistry::ReferenceCounter();
    ++*o.ref_->counter;
  }
  return o;
}

// Null either because the handle never had a Reference or because some copy released the shared
// one.
bool JavaObject::IsNull() const { return !ref_ || !ref_->instance; }

const std::string& JavaObject::ClassName() const {
  // Gives the returned reference something lasting to point at when the handle is null.
  static const std::string empty;
  return IsNull() ? empty : ref_->className;
}

void JavaObject::Dispose() {
  if (ref_) ref_->Release();
}

std::shared_ptr<JavaInstance> JavaObject::Instance() const { return ref_ ? ref_->instance : nullptr; }

JavaValue JavaObject::CallValue(const std::string& method, const JavaArgs& args) const {
  if (IsNull())
    throw JavaException("java.lang.NullPointerException: call of " + method + " on a null or released object");
  // Hold the object for the length of the call even if the callee releases this handle.
  std::shared_ptr<JavaInstance> keep = ref_->instance;
  // Copied as well, since a callee that drops the last handle destroys the Reference and the name
  // in it.
  std::string className = ref_->className;
  return NativeRegistry::InvokeInstance(className, *keep, method, args);
}

// The answer is dropped unchecked, so a method answering any kind can be called this way.
void JavaObject::Call(const std::string& method, const JavaArgs& args) const { CallValue(method, args); }

bool JavaObject::CallBool(const std::string& method, const JavaArgs& args) const {
  return AsBool(CallValue(method, args), ClassName() + "." + method);
}

int JavaObject::CallInt(const std::string& method, const JavaArgs& args) const {
  return AsInt(CallValue(method, args), ClassName() + "." + method);
}

// A null answer becomes an empty string here; CallNullableString keeps the two apart.
std::string JavaObject::CallString(const std::string& method, const JavaArgs& args) const {
  return CallNullableString(method, args).value_or(std::string());
}

std::optional<std::string> JavaObject::CallNullableString(const std::string& method, const JavaArgs& args) const {
  return AsNullableString(CallValue(method, args), ClassName() + "." + method);
}

JavaObject JavaObject::CallObject(const std::string& method, const JavaArgs& args) const {
  return AsObject(CallValue(method, args), ClassName() + "." + method);
}

// ---- JavaClass ------------------------------------------------------------------------

JavaClass::JavaClass(const std::string& className) : className_(className), entry_(NativeRegistry::Find(className)) {
  // Throwing here means a constructed JavaClass has an entry, which is why CallStaticValue
  // dereferences it without a check.
  if (!entry_) throw JavaException("java.lang.ClassNotFoundException: " + className);
}

JavaValue JavaClass::CallStaticValue(const std::string& method, const JavaArgs& args) const {
  return NativeRegistry::InvokeStatic(*entry_, method, args);
}

void JavaClass::CallStatic(const std::string& method, const JavaArgs& args) const { CallStaticValue(method, args); }

bool JavaClass::CallStaticBool(const std::string& method, const JavaArgs& args) const {
  return AsBool(CallStaticValue(method, args), className_ + "." + method);
}

int JavaClass::CallStaticInt(const std::string& method, const JavaArgs& args) const {
  return AsInt(CallStaticValue(method, args), className_ + "." + method);
}

std::string JavaClass::CallStaticString(const std::string& method, const JavaArgs& args) const {
  return CallStaticNullableString(method, args).value_or(std::string());
}

std::optional<std::string> JavaClass::CallStaticNullableString(const std::string& method,
                                                               const JavaArgs& args) const {
  return AsNullableString(CallStaticValue(method, args), className_ + "." + method);
}

JavaObject JavaClass::CallStaticObject(const std::string& method, const JavaArgs& args) const {
  return AsObject(CallStaticValue(method, args), className_ + "." + method);
}

// Static fields are reached by class name on each access, not through the entry found at
// construction.
void JavaClass::SetStatic(const std::string& field, const JavaArg& value) const {
  NativeRegistry::WriteStaticField(className_, field, value);
}

JavaValue JavaClass::GetStaticValue(const std::string& field) const {
  return NativeRegistry::ReadStaticField(className_, field);
}

JavaObject JavaClass::GetStaticObject(const std::string& field) const {
  return AsObject(GetStaticValue(field), className_ + "." + field);
}

// ---- Debug text -----------------------------------------------------------------------

std::string JavaDebugString(const JavaArg& arg) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // Types are compared exactly, so true prints as True and not 1. Quotes inside a string are
        // not escaped. The last branch takes whatever is left, so a new JavaArg alternative needs
        // its own branch or both IsNull and ClassName.
        if constexpr (std::is_same_v<T, std::string>) return "\"" + v + "\"";
        else if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, int>) return std::to_string(v);
        else return v.IsNull() ? "null" : "<" + v.ClassName() + ">";
      },
      arg);
}

std::string JavaDebugString(const JavaValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "null";
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        // The visitor is compiled for every alternative, and JavaArg has no empty one, so this
        // branch is needed although the empty value has already returned above.
        if constexpr (std::is_same_v<T, std::monostate>) return "null";
        else return JavaDebugString(JavaArg(v));
      },
      value);
}

}  // namespace engine
