// SceneRenderer: draws the scene's cameras and canvases onto a Renderer.
//
// A screen frame, in order: every active camera without a target texture, by depth
// (each clears as its clear flags say, then draws the world-space canvases it sees and
// the screen-space-camera canvases bound to it), then the overlay canvases by sorting
// order. With no such camera, or when the first one clears only depth, the frame is
// first cleared to black; a first camera that clears Nothing keeps the picture as it is
// (for a scene whose world covers every view, so no pixel is written twice). Graphics
// whose rectangle lies off the picture are skipped.
//
// A canvas that keeps its picture (Canvas::keepsPicture; off screen only) is first walked
// for the fingerprint of what it would draw: every draw call's vertices, indices, colour,
// texture contents and placement, and the clips, hashed. When it equals the fingerprint of
// the picture kept, that picture is put back and nothing is drawn; otherwise the canvas is
// drawn, and its picture kept when the same fingerprint came the frame before as well. So a
// frame that changes nothing on that canvas redraws nothing of it, and one that changes
// anything (the camera, a colour, a level of detail, the picture's size) draws it anew.
// While frames keep changing, the fingerprint is taken in the drawing's own walk.
#pragma once

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Renderer.h"

namespace engine {

class SceneRenderer {
 public:
  static void RenderScreen(Renderer& renderer);
  static void RenderCamera(Camera& camera, Renderer& renderer);
  // One root canvas, with `worldToScreen` for world canvases (identity for screen ones).
  static void DrawCanvas(Canvas& canvas, Renderer& renderer, const Affine2D& worldToScreen);
  // Drives every screen canvas's rectangle to its target (before drawing or hits).
  static void UpdateCanvasRects();
};

}  // namespace engine
