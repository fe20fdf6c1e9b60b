/*
 * Answers the bridge's calls in process: arguments are wrapped anew for the Java side and logged,
 * then a matching script or else the class's own code gives the answer, which is wrapped anew for
 * the app. One registry state, built on first use, holds the classes, scripts, static fields, call
 * log and live-reference counter. Apart from it, a mutex-guarded queue takes messages from any
 * thread and hands them on in batches when delivery is called for. A static reset brings the
 * registry back to its built-in classes and empties the queue.
 */
#include "engine/device/NativePlugins.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace engine {

// Carries its own name so that a static call made through a handle can be logged and matched to
// scripts without a lookup in the class map.
struct NativeClassEntry {
  std::string name;
  NativeClass cls;
};

namespace {

// For wrong use by C++ code, as opposed to simulated Java failures: it ends the process, so no
// caller can catch it as a JavaException.
[[noreturn]] void MisuseAbort(const std::string& what) {
  Debug::LogAssertion(what);
  std::abort();
}

// `message` counts only when `throws` is set, `value` only when it is not.
struct Script {
  bool throws = false;
  std::string message;
  JavaValue value;
};

using MemberKey = std::pair<std::string, std::string>;

// Scripts and fields are keyed by (class name, member name) and not tied to a class entry, so they
// may be set before the class is registered and they outlast Register and Unregister.
struct RegistryState {
  std::map<std::string, std::shared_ptr<NativeClassEntry>> classes;
  std::map<MemberKey, Script> scripts;
  std::map<MemberKey, JavaValue> fields;
  std::vector<JavaCall> log;
  // Shared so that whoever took the counter before a reset can still use the old one, while the
  // new state counts from 0.
  std::shared_ptr<int> liveReferences = std::make_shared<int>(0);
};

// Takes the state as a parameter because it runs while the static in Registry() is being
// initialized; calling Registry() from here would re-enter that initialization.
void RegisterBuiltIns(RegistryState& s) {
  auto add = [&s](const std::string& name, NativeClass cls) {
    s.classes[name] = std::make_shared<NativeClassEntry>(NativeClassEntry{name, std::move(cls)});
  };
  add("java.util.HashMap", NativeClass{{}, [](const JavaArgs&) -> std::shared_ptr<JavaInstance> {
                                         return std::make_shared<JavaHashMap>();
                                       }});
  // No argument makes an empty text and one std::string makes that text; anything else, such as an
  // int or two strings, throws.
  add("java.lang.String", NativeClass{{}, [](const JavaArgs& args) -> std::shared_ptr<JavaInstance> {
                                        if (args.empty()) return std::make_shared<JavaString>(std::string());
                                        if (args.size() == 1)
                                          if (const std::string* text = std::get_if<std::string>(&args[0]))
                                            return std::make_shared<JavaString>(*text);
                                        throw JavaException(
                                            "java.lang.NoSuchMethodError: no java.lang.String constructor for "
                                            "these arguments");
                                      }});
}

RegistryState& Registry() {
  static RegistryState s = [] {
    RegistryState fresh;
    RegisterBuiltIns(fresh);
    return fresh;
  }();
  return s;
}

GL_STATIC_RESET([] {
  RegistryState fresh;
  RegisterBuiltIns(fresh);
  Registry() = std::move(fresh);
});

// The Java side keeps its own references to what it is given: the app releasing its
// handle must not empty the map a simulation stored or the call log shows.
JavaObject ToJavaSide(const JavaObject& o) {
  if (o.IsNull()) return {};
  // A plain copy would share the app's one reference and turn null with its Dispose. The new
  // reference is uncounted, so what the log or a map holds never shows in LiveReferenceCount.
  return JavaObject::Wrap(o.Instance(), o.ClassName(), false);
}
JavaArgs ToJavaSide(const JavaArgs& args) {
  JavaArgs out;
  out.reserve(args.size());
  for (const JavaArg& a : args) {
    if (const JavaObject* o = std::get_if<JavaObject>(&a)) out.emplace_back(ToJavaSide(*o));
    else out.push_back(a);
  }
  return out;
}
JavaValue ToJavaSide(const JavaValue& v) {
  if (const JavaObject* o = std::get_if<JavaObject>(&v)) return ToJavaSide(*o);
  return v;
}
// An object answer is a new reference the app owns (and must release).
JavaValue ToAppSide(const JavaValue& v) {
  if (const JavaObject* o = std::get_if<JavaObject>(&v)) {
    // A null answer leaves the app nothing to release, so no counted reference is made for it.
    if (o->IsNull()) return JavaObject{};
    return JavaObject::Wrap(o->Instance(), o->ClassName(), true);
  }
  return v;
}

// The pointer leads into the script map and is good only until that script is erased or the
// registry is reset; Scripted copies the value out at once.
const Script* FindScript(const std::string& className, const std::string& method) {
  auto& scripts = Registry().scripts;
  auto it = scripts.find({className, method});
  return it == scripts.end() ? nullptr : &it->second;
}

// Runs simulation code; anything but a Java exception is reported as one, as the JVM
// would wrap an unchecked failure.
template <class F>
JavaValue RunJava(const std::string& where, F&& f) {
  try {
    return f();
  } catch (const JavaException&) {
    // Must come before the std::exception handler, which would also catch a JavaException and wrap
    // its message a second time. A std::exception "bad" from method c of class a.B becomes
    // "java.lang.RuntimeException: a.B.c: bad".
    throw;
  } catch (const std::exception& e) {
    throw JavaException("java.lang.RuntimeException: " + where + ": " + e.what());
  }
}

// Stores the arguments as given, so callers pass them through ToJavaSide first.
void Record(JavaCallKind kind, const std::string& className, const std::string& method, const JavaArgs& args) {
  Registry().log.push_back(JavaCall{kind, className, method, args});
}

// Scripted answer, if any: throws, or gives the value to answer.
std::optional<JavaValue> Scripted(const std::string& className, const std::string& method) {
  // No script gives nullopt, while a script that answers void gives an optional holding an empty
  // value. Callers test only for presence, so a scripted void, false or 0 still keeps the
  // simulation from running.
  const Script* script = FindScript(className, method);
  if (!script) return std::nullopt;
  if (script->throws) throw JavaException(script->message);
  return script->value;
}

// Gives the text of a plain string or of an object that is a JavaString; a null object or any
// other type has none.
std::optional<std::string> TextOf(const JavaArg& a) {
  if (const std::string* s = std::get_if<std::string>(&a)) return *s;
  if (const JavaObject* o = std::get_if<JavaObject>(&a))
    if (auto* text = dynamic_cast<JavaString*>(o->Instance().get())) return text->Text();
  return std::nullopt;
}

// Java equals() as far as the built-in key types need it.
bool KeysEqual(const JavaArg& a, const JavaArg& b) {
  auto ta = TextOf(a), tb = TextOf(b);
  // Texts are compared before the variant types, so the string "id" matches a JavaString holding
  // "id". A text never equals a non-text.
  if (ta || tb) return ta && tb && *ta == *tb;
  // Keeps true and 1 apart as keys, and makes the std::get calls below certain to find the type
  // they ask for.
  if (a.index() != b.index()) return false;
  if (const bool* x = std::get_if<bool>(&a)) return *x == std::get<bool>(b);
  if (const int* x = std::get_if<int>(&a)) return *x == std::get<int>(b);
  return std::get<JavaObject>(a) == std::get<JavaObject>(b);
}

// Every type a JavaArg can hold is also in JavaValue, so this cannot fail; a null object stays a
// null JavaObject and does not become the empty value.
JavaValue ToValue(const JavaArg& a) {
  return std::visit([](const auto& v) -> JavaValue { return v; }, a);
}

[[noreturn]] void ThrowNoMethod(const std::string& className, const std::string& method, size_t argCount) {
  throw JavaException("java.lang.NoSuchMethodError: no method " + className + "." + method + " taking " +
                      std::to_string(argCount) + " argument(s)");
}

}  // namespace

// ---- NativeRegistry: classes, scripts, fields, log --------------------------------------

void NativeRegistry::Register(const std::string& className, NativeClass cls) {
  if (className.empty()) MisuseAbort("NativeRegistry::Register: empty class name");
  // Makes a new entry and leaves the old one untouched, since JavaClass handles may still share
  // it.
  Registry().classes[className] = std::make_shared<NativeClassEntry>(NativeClassEntry{className, std::move(cls)});
}

void NativeRegistry::Unregister(const std::string& className) { Registry().classes.erase(className); }

bool NativeRegistry::IsRegistered(const std::string& className) { return Registry().classes.count(className) > 0; }

void NativeRegistry::SetReturn(const std::string& className, const std::string& method, JavaValue value) {
  // Replaces the whole script under this key, so a value set here also cancels an earlier
  // SetThrow, and the other way round.
  Registry().scripts[{className, method}] = Script{false, {}, ToJavaSide(value)};
}

void NativeRegistry::SetThrow(const std::string& className, const std::string& method, const std::string& message) {
  Registry().scripts[{className, method}] = Script{true, message, {}};
}

void NativeRegistry::ClearScript(const std::string& className, const std::string& method) {
  Registry().scripts.erase({className, method});
}

void NativeRegistry::SetStaticField(const std::string& className, const std::string& field, JavaValue value) {
  // Writes the same map as WriteStaticField but leaves no entry in the call log.
  Registry().fields[{className, field}] = ToJavaSide(value);
}

bool NativeRegistry::HasStaticField(const std::string& className, const std::string& field) {
  return Registry().fields.count({className, field}) > 0;
}

JavaValue NativeRegistry::StaticField(const std::string& className, const std::string& field) {
  auto& fields = Registry().fields;
  auto it = fields.find({className, field});
  // Unlike ReadStaticField, a missing field gives an empty value without throwing, nothing is
  // logged, and an object comes back as an uncounted reference.
  return it == fields.end() ? JavaValue{} : it->second;
}

std::vector<JavaCall> NativeRegistry::Calls() { return Registry().log; }

std::vector<JavaCall> NativeRegistry::CallsOf(const std::string& className) {
  std::vector<JavaCall> out;
  for (const JavaCall& c : Registry().log)
    if (c.className == className) out.push_back(c);
  return out;
}

std::vector<JavaCall> NativeRegistry::CallsOf(const std::string& className, const std::string& method) {
  std::vector<JavaCall> out;
  for (const JavaCall& c : Registry().log)
    if (c.className == className && c.method == method) out.push_back(c);
  return out;
}

void NativeRegistry::ClearCalls() { Registry().log.clear(); }

int NativeRegistry::LiveReferenceCount() { return *Registry().liveReferences; }

std::shared_ptr<int> NativeRegistry::ReferenceCounter() { return Registry().liveReferences; }

// ---- NativeRegistry: the crossings --------------------------------------------------------

std::shared_ptr<NativeClassEntry> NativeRegistry::Find(const std::string& className) {
  auto& classes = Registry().classes;
  auto it = classes.find(className);
  return it == classes.end() ? nullptr : it->second;
}

JavaValue NativeRegistry::InvokeStatic(const NativeClassEntry& entry, const std::string& method,
                                       const JavaArgs& args) {
  JavaArgs javaArgs = ToJavaSide(args);
  // Logged before the script lookup, which may throw, so that failing calls are in the log too.
  // Scripts go by the entry's name, so they also reach handles whose class has since been
  // replaced.
  Record(JavaCallKind::Static, entry.name, method, javaArgs);
  if (auto scripted = Scripted(entry.name, method)) return ToAppSide(*scripted);
  if (!entry.cls.callStatic) return {};
  return ToAppSide(RunJava(entry.name + "." + method, [&] { return entry.cls.callStatic(method, javaArgs); }));
}

JavaObject NativeRegistry::Construct(const std::string& className, const JavaArgs& args) {
  std::shared_ptr<NativeClassEntry> entry = Find(className);
  // Thrown before anything is recorded: constructing an unknown class leaves no trace in the call
  // log, while the failures further down do.
  if (!entry) throw JavaException("java.lang.ClassNotFoundException: " + className);
  JavaArgs javaArgs = ToJavaSide(args);
  Record(JavaCallKind::Construct, className, "<init>", javaArgs);
  Scripted(className, "<init>");  // only a scripted throw matters here
  if (!entry->cls.newInstance) throw JavaException("java.lang.InstantiationException: " + className);
  std::shared_ptr<JavaInstance> instance;
  // RunJava passes only a JavaValue back, so the new instance leaves through the captured variable
  // and the returned value is a dummy.
  RunJava(className + ".<init>", [&] {
    instance = entry->cls.newInstance(javaArgs);
    return JavaValue{};
  });
  if (!instance) throw JavaException("java.lang.InstantiationException: " + className);
  return JavaObject::Wrap(std::move(instance), className, true);
}

// Does not look the class up, so objects made earlier keep answering after their class is
// unregistered or replaced.
JavaValue NativeRegistry::InvokeInstance(const std::string& className, JavaInstance& instance,
                                         const std::string& method, const JavaArgs& args) {
  JavaArgs javaArgs = ToJavaSide(args);
  Record(JavaCallKind::Instance, className, method, javaArgs);
  if (auto scripted = Scripted(className, method)) return ToAppSide(*scripted);
  return ToAppSide(RunJava(className + "." + method, [&] { return instance.Call(method, javaArgs); }));
}

void NativeRegistry::WriteStaticField(const std::string& className, const std::string& field,
                                      const JavaArg& value) {
  JavaArgs javaArgs = ToJavaSide(JavaArgs{value});
  Record(JavaCallKind::SetStaticField, className, field, javaArgs);
  // The field and the log entry share one Java-side reference, independent of the app's handle.
  Registry().fields[{className, field}] = ToValue(javaArgs[0]);
}

JavaValue NativeRegistry::ReadStaticField(const std::string& className, const std::string& field) {
  // A read of an unset field is logged as well, since the check comes after. Scripts play no part
  // in field access.
  Record(JavaCallKind::GetStaticField, className, field, {});
  auto& fields = Registry().fields;
  auto it = fields.find({className, field});
  if (it == fields.end()) throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field);
  return ToAppSide(it->second);
}

// ---- Built-in classes ---------------------------------------------------------------------

JavaValue JavaString::Call(const std::string& method, const JavaArgs& args) {
  if (method == "toString" && args.empty()) return text_;
  ThrowNoMethod("java.lang.String", method, args.size());
}

// Linear search; put adds a key only when this finds none, so at most one entry can match.
std::vector<std::pair<JavaArg, JavaArg>>::iterator JavaHashMap::FindKey(const JavaArg& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (KeysEqual(it->first, key)) return it;
  return entries_.end();
}

// Methods are chosen by name and argument count together, so put with one argument ends in
// NoSuchMethodError like an unknown name.
JavaValue JavaHashMap::Call(const std::string& method, const JavaArgs& args) {
  if (method == "put" && args.size() == 2) {
    auto it = FindKey(args[0]);
    if (it == entries_.end()) {
      entries_.emplace_back(args[0], args[1]);
      return {};
    }
    // Copied before the overwrite, as it is the answer. After put("k", 1), put("k", 2) answers 1
    // and the size stays 1; the entry keeps its place and its first key object.
    JavaValue old = ToValue(it->second);
    it->second = args[1];
    return old;
  }
  if (method == "get" && args.size() == 1) {
    auto it = FindKey(args[0]);
    // A missing key gives the empty value and a stored null gives a null object; containsKey is
    // the clear way to tell them apart.
    return it == entries_.end() ? JavaValue{} : ToValue(it->second);
  }
  if (method == "containsKey" && args.size() == 1) return FindKey(args[0]) != entries_.end();
  if (method == "remove" && args.size() == 1) {
    auto it = FindKey(args[0]);
    if (it == entries_.end()) return {};
    // Must be copied out before erase, which invalidates the iterator.
    JavaValue old = ToValue(it->second);
    entries_.erase(it);
    return old;
  }
  if (method == "size" && args.empty()) return static_cast<int>(entries_.size());
  if (method == "isEmpty" && args.empty()) return entries_.empty();
  if (method == "clear" && args.empty()) {
    entries_.clear();
    return {};
  }
  ThrowNoMethod("java.util.HashMap", method, args.size());
}

// An int value 5 gives empty text just as a missing key does; Contains tells the two apart.
std::string JavaHashMap::GetText(const std::string& key) const {
  for (const auto& [k, v] : entries_)
    if (KeysEqual(k, key)) return TextOf(v).value_or(std::string());
  return {};
}

bool JavaHashMap::Contains(const std::string& key) const {
  for (const auto& entry : entries_)
    if (KeysEqual(entry.first, key)) return true;
  return false;
}

// ---- NativeMessages -----------------------------------------------------------------------

namespace {
// Kept out of RegistryState because other threads reach it; `pending` is touched only with `mutex`
// held.
struct MessageQueue {
  std::mutex mutex;
  std::vector<NativeMessage> pending;
};
MessageQueue& Messages() {
  // The language makes this initialization thread-safe, so the first Send may come from any
  // thread.
  static MessageQueue q;
  return q;
}
GL_STATIC_RESET([] { NativeMessages::Clear(); });
}  // namespace

void NativeMessages::Send(const std::string& objectName, const std::string& methodName, const std::string& text) {
  auto& q = Messages();
  std::lock_guard<std::mutex> lock(q.mutex);
  q.pending.push_back(NativeMessage{objectName, methodName, text});
}

void NativeMessages::DeliverPending(const DeliverFn& deliver) {
  if (!deliver) MisuseAbort("NativeMessages::DeliverPending: no delivery function");
  std::vector<NativeMessage> batch;
  {
    auto& q = Messages();
    std::lock_guard<std::mutex> lock(q.mutex);
    // Takes the whole queue and unlocks before any receiver runs. A receiver may call Send, which
    // locks the same non-recursive mutex and would deadlock if it were still held. With A and B
    // queued and A's receiver sending C, this call delivers A and B, and C stays pending.
    batch.swap(q.pending);
  }
  for (const NativeMessage& m : batch) {
    // Inside the loop, so an exception costs only its own message.
    try {
      if (!deliver(m.objectName, m.methodName, m.text))
        Debug::LogWarning("NativeMessages: object " + m.objectName + " not found!");
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogException("NativeMessages: " + m.objectName + "." + m.methodName + " threw a non-standard exception");
    }
  }
}

std::vector<NativeMessage> NativeMessages::Pending() {
  auto& q = Messages();
  std::lock_guard<std::mutex> lock(q.mutex);
  // The copy is made while the lock is still held, as the guard is destroyed after the return
  // value is built.
  return q.pending;
}

size_t NativeMessages::PendingCount() {
  auto& q = Messages();
  std::lock_guard<std::mutex> lock(q.mutex);
  return q.pending.size();
}

void NativeMessages::Clear() {
  auto& q = Messages();
  std::lock_guard<std::mutex> lock(q.mutex);
  // Drops only what is still queued; a batch already taken by DeliverPending is delivered to its
  // end.
  q.pending.clear();
}

}  // namespace engine
