// Statics: process-wide state of the engine and the app, made on first use.
//
// Singletons and static events are plain C++ statics. Whatever keeps state across
// calls registers a reset with GL_STATIC_RESET so a test (or a restart of the world
// inside one process) can start from a clean run. Resets run in reverse order of
// registration, after the world has been torn down.
#pragma once

#include <functional>

namespace engine {

class Statics {
 public:
  // Registers a function that puts one piece of static state back to its start value.
  // Returns true so it can initialise a namespace-scope bool (see GL_STATIC_RESET).
  static bool OnReset(std::function<void()> reset);
  // Runs every registered reset (newest first).
  static void ResetAll();
};

}  // namespace engine

#define GL_STATICS_CAT2(a, b) a##b
#define GL_STATICS_CAT(a, b) GL_STATICS_CAT2(a, b)
// Usage at namespace scope in a .cpp: GL_STATIC_RESET([] { Foo::instance = nullptr; });
#define GL_STATIC_RESET(fn) \
  static const bool GL_STATICS_CAT(gl_static_reset_, __LINE__) = ::engine::Statics::OnReset(fn)
