/*
 * Checks calls to a simulated Java analytics class against a table of signatures and can log the
 * accepted ones to a file. RegisterAnalyticsNatives installs one static-call handler, which asks
 * Accepts first and throws the Java error for an unknown call. An accepted call then goes through
 * Record, where ToJson turns its arguments into JSON, and answers with an empty value.
 */
#include "engine/device/AnalyticsNatives.h"

#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/device/NativePlugins.h"

namespace engine {

namespace {

// The Java type of one parameter.
enum class Param { Int, String, Boolean, HashMap };

// One overload: a method name may appear in several entries with different parameter lists.
struct Method {
  std::string_view name;
  std::vector<Param> params;
};

// The table is built on the first call and shared by later ones. A new signature needs only a new
// entry here.
const std::vector<Method>& Methods() {
  using P = Param;
  static const std::vector<Method> methods = {
      {"generateStartSceneEvent", {P::Int, P::String}},
      {"generateButtonClickEvent", {P::String}},
      {"generateGameOverEvent", {P::String}},
      {"generateLootAppendEvent", {P::String, P::Int}},
      {"generateLootConsumeEvent", {P::String, P::String, P::Int}},
      {"generateStartLevelEvent", {P::String, P::String}},
      {"generateWinLevelEvent", {P::String, P::String}},
      {"generateLevelLoseEvent", {P::String, P::String}},
      {"generateInAppShopButtonClickEvent", {}},
      {"generateInAppItemButtonClickEvent", {P::String, P::String}},
      {"generateInAppPurchaseCompletedEvent", {P::String}},
      {"generateInAppPurchaseFailedEvent", {P::String}},
      {"generateInAppPurchaseCanceledEvent", {P::String}},
      {"generateInAppPurchaseRefundedEvent", {P::String}},
      {"generateInAppPurchaseRestoredEvent", {P::Boolean}},
      {"generateLogEvent", {P::String}},
      {"generateLogEvent", {P::String, P::HashMap}},
      {"generateLogTimedEvent", {P::String}},
      {"generateLogTimedEvent", {P::String, P::HashMap}},
      {"generateEndTimedEvent", {P::String}},
      {"generateSetCustomData", {P::HashMap}},
      {"generateSetProperty", {P::String, P::String}},
      {"generateSetUserProperties", {P::String}},
  };
  return methods;
}

// Null when the argument is no object, is Java's null, or is an object of another class.
const JavaHashMap* MapOf(const JavaArg& arg) {
  const JavaObject* o = std::get_if<JavaObject>(&arg);
  return o && !o->IsNull() ? dynamic_cast<const JavaHashMap*>(o->Instance().get()) : nullptr;
}

// Types must match exactly, with no conversion: an int does not fit a Boolean parameter. A String
// may come as a C++ string or as a JavaString object.
bool Fits(Param param, const JavaArg& arg) {
  switch (param) {
    case Param::Int: return std::holds_alternative<int>(arg);
    case Param::Boolean: return std::holds_alternative<bool>(arg);
    case Param::String: {
      if (std::holds_alternative<std::string>(arg)) return true;
      const JavaObject* o = std::get_if<JavaObject>(&arg);
      // Java's null fits any reference parameter.
      return o && (o->IsNull() || dynamic_cast<const JavaString*>(o->Instance().get()));
    }
    case Param::HashMap: {
      const JavaObject* o = std::get_if<JavaObject>(&arg);
      return o && (o->IsNull() || MapOf(arg));
    }
  }
  return false;
}

// Tries each overload of the name with the right number of arguments. For generateLogEvent("x",
// null) the one-parameter entry is skipped by its count, and the second accepts null as its
// HashMap.
bool Accepts(const std::string& method, const JavaArgs& args) {
  for (const Method& m : Methods()) {
    if (m.name != method || m.params.size() != args.size()) continue;
    bool fits = true;
    for (size_t i = 0; i < args.size() && fits; ++i) fits = Fits(m.params[i], args[i]);
    if (fits) return true;
  }
  return false;
}

// Recurses into map keys and values. An object that is neither text nor map becomes an empty JSON
// object.
nlohmann::ordered_json ToJson(const JavaArg& arg) {
  if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
  if (const bool* b = std::get_if<bool>(&arg)) return *b;
  if (const int* i = std::get_if<int>(&arg)) return *i;
  const JavaObject& o = std::get<JavaObject>(arg);
  if (o.IsNull()) return nullptr;
  if (const auto* text = dynamic_cast<const JavaString*>(o.Instance().get())) return text->Text();
  nlohmann::ordered_json members = nlohmann::ordered_json::object();
  if (const JavaHashMap* map = MapOf(arg))
    for (const auto& [key, value] : map->Entries()) {
      // JSON member names must be strings, so any other key uses its JSON text: the int 5 becomes
      // "5".
      const nlohmann::ordered_json k = ToJson(key);
      members[k.is_string() ? k.get<std::string>() : k.dump()] = ToJson(value);
    }
  return members;
}

void Record(const std::string& file, const std::string& method, const JavaArgs& args) {
  // The ordered type keeps "method" before "args" and map entries in the order they are visited.
  nlohmann::ordered_json line;
  line["method"] = method;
  line["args"] = nlohmann::ordered_json::array();
  for (const JavaArg& a : args) line["args"].push_back(ToJson(a));
  std::ofstream out(file, std::ios::app | std::ios::binary);
  // With the default handler dump() throws on malformed UTF-8; replace writes U+FFFD instead, so
  // odd text cannot make an accepted call fail.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Flushed before the check, so that a failed write shows in the stream state and not only when
  // the file closes.
  out.flush();
  if (!out) Debug::LogWarning("EventGenerator: cannot append to the record file " + file);
}

}  // namespace

void RegisterAnalyticsNatives(const std::string& recordFile) {
  NativeClass plugin;
  // The path is captured by copy because the handler outlives this call. Accepts runs before
  // Record, so a refused call leaves no line in the file.
  plugin.callStatic = [recordFile](const std::string& method, const JavaArgs& args) -> JavaValue {
    if (!Accepts(method, args))
      throw JavaException("java.lang.NoSuchMethodError: no static method " + std::string(kAnalyticsJavaClass) + "." +
                          method + " for these arguments");
    if (!recordFile.empty()) Record(recordFile, method, args);
    return {};
  };
  NativeRegistry::Register(kAnalyticsJavaClass, std::move(plugin));
}

}  // namespace engine
