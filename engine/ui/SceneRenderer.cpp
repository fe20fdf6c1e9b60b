#include "engine/ui/SceneRenderer.h"

#include <cmath>

#include "engine/ui/Graphic.h"

namespace engine {

namespace {
bool Overlaps(const Rect& a, const Rect& b) {
  return a.xMin() <= b.xMax() && b.xMin() <= a.xMax() && a.yMin() <= b.yMax() && b.yMin() <= a.yMax();
}
}  // namespace

void SceneRenderer::UpdateCanvasRects() {
  for (Canvas* c : Canvas::RootCanvases()) c->UpdateRootRect();
}

void SceneRenderer::DrawCanvas(Canvas& canvas, Renderer& renderer, const Affine2D& worldToScreen) {
  static std::vector<CanvasGraphic> graphics;  // reused: no allocation per frame
  graphics.clear();
  CollectCanvasGraphics(canvas, worldToScreen, true, graphics);
  const Rect viewport(0, 0, static_cast<float>(renderer.width()), static_cast<float>(renderer.height()));
  DrawContext ctx;
  ctx.renderer = &renderer;
  bool clipped = false;
  Rect clipRect;
  for (const CanvasGraphic& cg : graphics) {
    const Rect& limit = cg.clip ? *cg.clip : viewport;
    if (cg.graphic->DrawsInsideRect() && !Overlaps(cg.screenBounds, limit)) continue;
    if (cg.clip.has_value() != clipped || (cg.clip && *cg.clip != clipRect)) {
      renderer.SetClip(cg.clip ? &*cg.clip : nullptr);
      clipped = cg.clip.has_value();
      if (clipped) clipRect = *cg.clip;
    }
    ctx.localToScreen = cg.localToScreen;
    ctx.alpha = cg.alpha;
    ctx.pixelsPerUnit = std::sqrt(std::fabs(cg.localToScreen.Determinant()));
    cg.graphic->Draw(ctx);
  }
  if (clipped) renderer.SetClip(nullptr);
  graphics.clear();
}

void SceneRenderer::RenderCamera(Camera& camera, Renderer& renderer) {
  if (camera.clearFlags == CameraClearFlags::SolidColor) renderer.Clear(camera.backgroundColor);
  SceneRenderer::UpdateCanvasRects();
  const Affine2D w2s = camera.WorldToScreenMatrix();
  const auto canvases = Canvas::RootCanvases();
  for (Canvas* c : canvases)
    if (c->renderMode == RenderMode::WorldSpace && camera.SeesDepth(c->rectFrame().position().z))
      DrawCanvas(*c, renderer, w2s);
  for (Canvas* c : canvases)
    if (c->renderMode == RenderMode::ScreenSpaceCamera && c->worldCamera.get() == &camera)
      DrawCanvas(*c, renderer, Affine2D::Identity());
  renderer.Flush();
}

void SceneRenderer::RenderScreen(Renderer& renderer) {
  bool any = false;
  for (Camera* cam : Camera::allCameras()) {
    if (cam->targetTexture) continue;
    // The first camera starts from black unless it clears itself, or keeps the picture as
    // it is (Nothing: what it draws covers the whole view).
    if (!any && cam->clearFlags == CameraClearFlags::Depth) renderer.Clear(Color::black);
    any = true;
    RenderCamera(*cam, renderer);
  }
  if (!any) renderer.Clear(Color::black);
  UpdateCanvasRects();
  for (Canvas* c : Canvas::RootCanvases())
    if (c->renderMode == RenderMode::ScreenSpaceOverlay ||
        (c->renderMode == RenderMode::ScreenSpaceCamera && !c->worldCamera))
      DrawCanvas(*c, renderer, Affine2D::Identity());
  renderer.Flush();
}

}  // namespace engine
