// JavaStringMap: a java.util.HashMap of Java Strings, filled through "put", for the native
// plug-ins' calls that take a map (analytics data, share parameters).
//
// Every Java String is released as soon as it is in the map, and the old value "put"
// answers at once; a failure (a JavaException from any step) releases what was made and
// reaches the caller, who guards. The map is the caller's to release.
#pragma once

#include <variant>

#include "engine/device/JavaBridge.h"

namespace QBUtils {

// `entries`: any range of (text key, text value) pairs, put in their order.
template <class Entries>
engine::JavaObject JavaStringMap(const Entries& entries) {
  engine::JavaObject map("java.util.HashMap");
  for (const auto& [k, v] : entries) {
    engine::JavaObject key("java.lang.String", k);
    engine::JavaObject value("java.lang.String", v);
    engine::JavaValue replaced = map.CallValue("put", {key, value});
    if (auto* old = std::get_if<engine::JavaObject>(&replaced)) old->Dispose();
    key.Dispose();
    value.Dispose();
  }
  return map;
}

}  // namespace QBUtils
