/*
 * Logs a running pause number, then raises it, so the first call after a reset logs 0.
 */
#include "core/DebugUtility.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

int DebugUtility::count = 0;

namespace {
GL_STATIC_RESET([] { DebugUtility::count = 0; });
}  // namespace

void DebugUtility::PauseAndCount() {
  engine::Debug::Log("DebugUtility: Pause - " + std::to_string(count));
  ++count;
}
