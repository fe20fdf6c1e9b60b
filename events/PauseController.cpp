#include "events/PauseController.h"

#include "engine/base/Statics.h"

namespace QBEvents {

bool PauseController::needToPause = false;

GL_STATIC_RESET([] { PauseController::needToPause = false; });

void PauseController::Init() {}

engine::Routine PauseController::SetPauseIfNecessery() { co_return; }

}  // namespace QBEvents
