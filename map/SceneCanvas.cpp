/*
 * Keeps one handle in a function-local static, which OnCreated points at the newest canvas and
 * Instance reads.
 */
#include "map/SceneCanvas.h"

#include "engine/base/Statics.h"

namespace {

engine::Ref<engine::Transform>& Root() {
  static engine::Ref<engine::Transform> root;
  return root;
}
GL_STATIC_RESET([] { Root().reset(); });

}  // namespace

engine::Transform* SceneCanvas::Instance() { return Root().get(); }

void SceneCanvas::OnCreated() { Root() = &engine::Transform::Of(gameObject()); }
