// Graphic, Image, RawImage: what a canvas draws and what pointers hit.
//
// - A Graphic is a component on an object with a RectFrame (added when missing)
//   under a Canvas. It draws in its rectangle, tinted by `color` times the tint a
//   selectable gives it (hover, press, disabled) times the alpha of its canvas groups.
// - takesPointer: whether pointers can hit it. A hit needs the point in its rectangle
//   (and inside every RectClip above it), then IsRaycastLocationValid: an Image with
//   an alpha hit-test threshold above 0 lets points through where its sprite's alpha
//   is below the threshold, or, for a vector shape, outside the shape.
// - Image draws a sprite (stretched, or filled by fillAmount), a vector shape (its
//   bounds stretched over the rectangle, with an optional outline), or, with neither, a
//   flat rectangle of its colour. RawImage draws a whole texture (or uvRect of it).
// Colours are straight (not premultiplied) and blend "source over".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/base/Color.h"
#include "engine/scene/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/render/VectorShape.h"

namespace engine {

// What a graphic draws with: the renderer and its placement on the target.
struct DrawContext {
  Renderer* renderer = nullptr;
  Affine2D localToScreen;
  float alpha = 1;  // of the canvas groups above
  // Screen pixels per local unit (the map's scale), for text sharpness.
  float pixelsPerUnit = 1;
  std::vector<RenderVertex> scratch;
  // When set, Draw adds what it would draw (vertices, indices, colour, texture and its
  // contents' count, placement) to this hash, and draws only with `printAndDraw`: the
  // fingerprint of a kept picture (Canvas::keepsPicture).
  std::uint64_t* print = nullptr;
  bool printAndDraw = false;

  // Maps local points to the target and draws them; colour is multiplied by alpha.
  void Draw(const Vector2* local, int count, const int* indices, int indexCount, Color32 color,
            const std::shared_ptr<Texture2D>& texture = nullptr, const Vector2* uv = nullptr);
  void DrawQuad(const Rect& local, Color32 color, const std::shared_ptr<Texture2D>& texture = nullptr,
                const Rect& uv = Rect(0, 0, 1, 1));
  // A kept mesh in one colour, drawn as Draw draws it; the arrays must stay as they are
  // until the frame is drawn (Renderer::DrawMesh reads them then).
  void DrawKept(const ShapeMesh& mesh, Color32 color);
  // Folds `size` bytes into a fingerprint (the hash every part of one is made with).
  static void PrintBytes(std::uint64_t& print, const void* data, std::size_t size);

 private:
  // Adds one draw call to `print`.
  void Print(const Vector2* local, int count, const int* indices, int indexCount, Color32 color,
             const std::shared_ptr<Texture2D>& texture, const Vector2* uv);
};

class Graphic : public Component {
 public:
  bool takesPointer = true;

  Color color() const { return color_; }
  virtual void SetColor(const Color& c) { color_ = c; }
  // The tint a selectable applies on top of `color` (white when none).
  Color tint() const { return tint_; }
  void CrossFadeColor(const Color& tint) { tint_ = tint; }
  // An extra alpha factor (a toggle's checkmark fades with it), 1 unless set.
  float crossFadeAlpha() const { return fadeAlpha_; }
  void CrossFadeAlpha(float alpha) { fadeAlpha_ = alpha; }
  // color x tint as bytes, alpha multiplied by `alpha`.
  Color32 DrawColor(float alpha) const;

  RectFrame& rectFrame() const { return RectFrame::Of(gameObject()); }
  Canvas* canvas() const;

  // ---- Drawing and hits (used by the canvas and the event system)
  virtual void Draw(DrawContext& ctx) = 0;
  // Local point (in the rectangle's space) inside the visible part.
  virtual bool IsRaycastLocationValid(Vector2 localPoint) const;
  // Whether everything it draws lies inside its rectangle (so it can be skipped when
  // the rectangle is off the picture).
  virtual bool DrawsInsideRect() const { return true; }

  // ---- Layout sizes (negative: no opinion)
  virtual float preferredWidth() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  // Sets the rect's size to the preferred one.
  void SetNativeSize();

 protected:
  void OnCreated() override;

 private:
  Color color_ = Color::white;
  Color tint_ = Color::white;
  float fadeAlpha_ = 1;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<VectorShape> shape;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Filled: 0 origin left / bottom / top (radial), 1 right / top.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Shape outline, in shape units (0: none), drawn over the fill.
  float outlineWidth = 0;
  Color outlineColor = Color::black;
  // 0: the whole rectangle hits. Above 0: see the banner.
  float alphaHitTestMinimumThreshold = 0;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

  void Draw(DrawContext& ctx) override;
  bool IsRaycastLocationValid(Vector2 localPoint) const override;
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  Rect DrawRect() const;  // the rectangle, reduced for preserveAspect
  float fillAmount_ = 1;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};
  void Draw(DrawContext& ctx) override;
  float preferredWidth() const override { return texture ? static_cast<float>(texture->width()) : -1; }
  float preferredHeight() const override { return texture ? static_cast<float>(texture->height()) : -1; }
};

}  // namespace engine
