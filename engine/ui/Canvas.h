// engine/ui: the retained UI and the view of the world: cameras, canvases, graphics and
// texts, controls (buttons, toggles, input fields, scroll views, the colour picker), layout
// and the aspect-ratio fitter, sprites placed in the world, animators, the drawing of the
// scene, and the event system that sends pointer events into it. It uses base/, device/,
// time/, scene/, render/ and input/.
//
// Canvas, CanvasScale, CanvasGroup, RectClip: the roots and modifiers of retained UI.
//
// - A Canvas on an object makes it the root of a UI tree: every Graphic below it is
//   drawn by it, in hierarchy order (depth first, children after their parent, later
//   siblings over earlier ones); hits are tested in the reverse order. A Canvas under
//   another Canvas is part of the outer one.
// - Render modes: ScreenSpaceOverlay (drawn over everything, in screen pixels; its
//   RectFrame is driven to cover the screen), ScreenSpaceCamera (the same, drawn by
//   `worldCamera` into its target after the world), WorldSpace (placed by its own
//   RectFrame in the world, drawn by every camera that sees its depth; `worldCamera`
//   is the camera its pointer events are computed with, Camera::main() when unset).
// - Among canvases of the same kind, drawOrder decides (higher on top), then the
//   order in which the canvases were made.
// - CanvasScale (on the canvas object) sets the scale factor of a screen canvas:
//   constant pixel size, or scale with the screen size against a reference resolution,
//   matching width (0) or height (1) or between, in log space, or fitting the whole
//   reference; a portrait screen may have a reference of its own.
// - CanvasGroup multiplies the alpha of everything below it and can make it ignore
//   pointers (blocksRaycasts) or its selectables not interactable; ignoreParentGroups
//   stops the groups above it from counting.
// - RectClip clips what is below it to its rectangle, for drawing and for hits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  int drawOrder = 0;
  // For a canvas drawn first in its frame whose drawing covers the whole picture (a world
  // over a background larger than any view): off screen, while what it draws is the same
  // as in the frames before, its picture is kept and put back instead of drawn again
  // (SceneRenderer.h). Leave it off for any other canvas.
  bool keepsPicture = false;
  // Frames in which the kept picture was put back (benchmarks and tests tell the cases apart).
  long keptPictureUses() const { return kept_.uses; }

  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1; }
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  RectFrame& rectFrame() const { return RectFrame::Of(gameObject()); }
  // The camera that maps this canvas to the screen: none for an overlay.
  Camera* EventCamera() const;
  // Pixel size of the picture a screen canvas covers.
  Vector2 TargetSize() const;

  // Drives a screen canvas's rectangle to its target (called before drawing and hits).
  void UpdateRootRect();
  // Root canvases (active, enabled) in drawing order within each mode.
  static std::vector<Canvas*> RootCanvases();
  ~Canvas() override;  // leaves the list RootCanvases reads
  long creationIndex() const { return creationIndex_; }

 protected:
  void OnCreated() override;

 private:
  float scaleFactor_ = 1;
  long creationIndex_ = 0;
  friend class SceneRenderer;
  struct KeptPicture {
    bool hasLast = false;
    std::uint64_t lastPrint = 0;  // what the last frame drew (every draw call hashed)
    bool lastRepeated = false;    // the last frame drew what the one before it did
    std::uint64_t keptPrint = 0;  // what `pixels` show
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    long uses = 0;
  } kept_;
};

class CanvasScale : public Component {
 public:
  // FitReference: the largest factor at which the whole reference fits the screen, so the
  // canvas is at least the reference in both directions (a layout made for the reference
  // stays on any screen of that orientation).
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, FitReference };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize
  Vector2 referenceResolution{800, 600};
  // The reference on a screen taller than wide, when set (0 x 0: referenceResolution).
  Vector2 portraitReference{0, 0};
  float matchWidthOrHeight = 0;  // ScaleWithScreenSize: 0 width, 1 height
  // The reference and the factor for a screen of that size.
  Vector2 ReferenceFor(Vector2 screen) const;
  float ScaleFor(Vector2 screen) const;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

class RectClip : public Component {};

// HitGrid: a spatial index of the graphics below its object, for hit tests of many still
// shapes (a map of countries). On an object whose descendants keep their layout relative
// to it, a raycast asks the grid which descendants' rectangles may hold the point and
// tests only those, in drawing order, instead of walking and testing every one; results
// are the same as without it.
// - Built on the first raycast, and again after MarkChanged() or when the object's own
//   rectangle or its number of children changed. It holds each descendant graphic's
//   rectangle and matrix relative to the object, inactive ones included: activity,
//   enabled flags and takesPointer are read at each raycast, so showing and hiding
//   needs no rebuild; moving, resizing, adding or removing descendants does.
// - A CanvasGroup or RectClip below the object switches the grid off (the raycast walks
//   as before).
// - Drawing ignores it. Main thread only.
class HitGrid : public Component {
 public:
  void MarkChanged() { built_ = false; }

  // For the raycast: calls f(graphic, localToObject, rect) for every descendant graphic whose
  // rectangle may hold `local` (a point in the object's own space), in drawing order;
  // false when the grid is off (walk the descendants instead).
  template <class F>
  bool Query(Object& self, Vector2 local, F&& f) {
    if (!Ready(self)) return false;
    if (cells_.empty() || local.x < x0_ || local.y < y0_ || local.x > x1_ || local.y > y1_) return true;
    const size_t cx = std::min(nx_ - 1, static_cast<size_t>((local.x - x0_) * sx_));
    const size_t cy = std::min(ny_ - 1, static_cast<size_t>((local.y - y0_) * sy_));
    const auto& cell = cells_[cy * nx_ + cx];
    for (std::uint32_t i : cell) {
      const Entry& e = entries_[i];
      if (local.x < e.box.xMin() || local.x > e.box.xMax() || local.y < e.box.yMin() || local.y > e.box.yMax()) continue;
      if (Graphic* g = Live(e)) f(*g, e.localToObject, e.rect);
    }
    return true;
  }

 private:
  struct Entry {
    Ref<Component> graphic;
    std::vector<Ref<Object>> path;  // the objects from the graphic's up to the grid's child
    Affine2D localToObject;
    Rect rect;  // its own rectangle, in its own space
    Rect box;   // of that rectangle, in the object's space, a little widened
  };
  bool Ready(Object& self);
  void Build(Object& self);
  Graphic* Live(const Entry& e) const;

  bool built_ = false;
  bool usable_ = false;
  Rect ownRect_;
  size_t childCount_ = 0;
  std::vector<Entry> entries_;  // in drawing order
  std::vector<std::vector<std::uint32_t>> cells_;
  size_t nx_ = 0, ny_ = 0;
  float x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, sx_ = 0, sy_ = 0;
};

// The groups above an object, combined: what a graphic or a selectable there may do.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const Object& object);

// One graphic of a canvas, as drawn: its local-to-screen map, alpha, mask.
struct CanvasGraphic {
  Graphic* graphic = nullptr;
  Affine2D localToScreen;
  float alpha = 1;
  bool blocksRaycasts = true;
  std::optional<Rect> clip;  // screen rectangle, when a RectClip is above
  Rect screenBounds;         // of its rectangle
};

// The graphics of a root canvas in drawing order, mapped with `worldToScreen` (identity
// for screen canvases). Inactive objects, disabled graphics and alpha-0 groups are out
// when `forDrawing`; for hit tests alpha does not matter.
// With `hitPoint` (a screen point; hit tests only), a HitGrid below may leave out the
// graphics whose rectangles cannot hold it.
void CollectCanvasGraphics(Canvas& canvas, const Affine2D& worldToScreen, bool forDrawing,
                           std::vector<CanvasGraphic>& out, const Vector2* hitPoint = nullptr);

}  // namespace engine
