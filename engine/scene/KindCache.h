// KindCache: facts about a component's dynamic type (is it a Transform, a Graphic, ...),
// worked out once per type with dynamic_cast and then looked up by the type's identity.
//
// Engine internal: the hierarchy walks of drawing and raycasting ask these questions for
// every component of every object each frame, and a failing dynamic_cast there costs more
// than the rest of the walk. Safe because a type's facts never change. Main thread only.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "engine/scene/Object.h"

namespace engine {

// `Classify` answers a bit set for a component (called once per dynamic type).
template <unsigned (*Classify)(const Component*)>
class KindCache {
 public:
  static unsigned Of(const Component* c) {
    static Table table;
    const std::type_info* type = &typeid(*c);
    std::size_t i = Slot(type);
    for (;;) {
      if (table.keys[i] == type) return table.kinds[i];
      if (!table.keys[i]) break;
      i = (i + 1) & (kSlots - 1);
    }
    const unsigned kind = Classify(c);
    if (table.used < kSlots / 2) {  // beyond that, answer without keeping (never in practice)
      table.keys[i] = type;
      table.kinds[i] = kind;
      ++table.used;
    }
    return kind;
  }

 private:
  static constexpr std::size_t kSlots = 256;
  struct Table {
    const std::type_info* keys[kSlots] = {};
    unsigned kinds[kSlots] = {};
    std::size_t used = 0;
  };
  static std::size_t Slot(const std::type_info* t) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(t) >> 3) * 0x9E3779B97F4A7C15ull >> 56) &
           (kSlots - 1);
  }
};

}  // namespace engine
