/*
 * Makes itself the instance at Start and forwards the canvas lookup.
 */
#include "map/WindowManager.h"

#include "map/SceneCanvas.h"

engine::Transform* WindowManager::canvas() const { return SceneCanvas::Instance(); }

void WindowManager::Start() { SetSingleton(this); }
