#include "engine/ui/SceneRenderer.h"

#include <cmath>
#include <cstdint>
#include <functional>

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
  // One walk over the graphics: with `print`, the fingerprint of what they draw, and the
  // drawing only when `draw` says so as well.
  auto walk = [&](std::uint64_t* print, bool draw) {
    ctx.print = print;
    ctx.printAndDraw = draw;
    bool clipped = false;
    Rect clipRect;
    for (const CanvasGraphic& cg : graphics) {
      const Rect& limit = cg.clip ? *cg.clip : viewport;
      if (cg.graphic->DrawsInsideRect() && !Overlaps(cg.screenBounds, limit)) continue;
      if (cg.clip.has_value() != clipped || (cg.clip && *cg.clip != clipRect)) {
        clipped = cg.clip.has_value();
        if (clipped) clipRect = *cg.clip;
        if (print) {
          const float c[] = {clipped ? 1.0f : 0.0f, clipRect.x, clipRect.y, clipRect.width, clipRect.height};
          DrawContext::PrintBytes(*print, c, sizeof c);
        }
        if (draw) renderer.SetClip(cg.clip ? &*cg.clip : nullptr);
      }
      ctx.localToScreen = cg.localToScreen;
      ctx.alpha = cg.alpha;
      ctx.pixelsPerUnit = std::sqrt(std::fabs(cg.localToScreen.Determinant()));
      cg.graphic->Draw(ctx);
    }
    if (clipped && draw) renderer.SetClip(nullptr);
  };
  if (!canvas.keepsPicture || !renderer.CanKeepPicture()) {
    walk(nullptr, true);
    graphics.clear();
    return;
  }
  // The canvas covers the picture (see Canvas::keepsPicture), so its picture depends on
  // what it draws alone: when that is what the kept picture shows, it is put back.
  // A picture is kept once the same drawing comes twice in a row, so a view that moves
  // every frame pays only the fingerprint. While it moves (the last frame unlike the one
  // before), the fingerprint is taken in the same walk as the drawing: a frame that turns
  // out the same as the kept picture is then drawn, which is the same pixels.
  Canvas::KeptPicture& kept = canvas.kept_;
  std::uint64_t print = 0xCBF29CE484222325ull ^ (static_cast<std::uint64_t>(renderer.width()) << 32) ^
                        static_cast<std::uint64_t>(renderer.height());
  const bool moving = kept.hasLast && !kept.lastRepeated;
  if (!moving) walk(&print, false);
  if (!moving && !kept.pixels.empty() && kept.keptPrint == print && kept.width == renderer.width() &&
      kept.height == renderer.height()) {
    renderer.PutBackPicture(kept.pixels);
    ++kept.uses;
  } else {
    walk(moving ? &print : nullptr, true);
    if (kept.hasLast && kept.lastPrint == print) {
      renderer.KeepPicture(kept.pixels);
      kept.keptPrint = print;
      kept.width = renderer.width();
      kept.height = renderer.height();
    }
  }
  kept.lastRepeated = kept.hasLast && kept.lastPrint == print;
  kept.hasLast = true;
  kept.lastPrint = print;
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
