/*
 * Inspects the laid-out screen and reports controls that cannot be tapped and texts that are cut,
 * covered, too small or too faint. It first takes a snapshot of the drawn graphics in drawing
 * order, and nearly every check rests on that order: a higher index lies on top. The walk starts
 * at the last full-screen layer that takes the pointer, then judges controls by their visible
 * rectangles and a real raycast, and texts by their glyph bounds. Things hidden on purpose, such
 * as scrolled-out rows or what lies under an opaque panel, are passed over. The snapshot holds raw
 * pointers, so the scene must not change during a walk.
 */
#include "support/LayoutWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/device/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace testsupport {

namespace {

using engine::Canvas;
using engine::CanvasGraphic;
using engine::Color;
using engine::Object;
using engine::Rect;
using engine::Vector2;

constexpr float kSlackPx = 1;  // rounding of pixel edges

struct Drawn {
  CanvasGraphic cg;
  Rect visible;  // its rectangle on the screen, less what its clips cut away
};

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// `slack` widens `outer` on each side, so an edge at -0.5 still counts as inside a screen starting
// at 0. The tests for being hidden pass 0, as there the cover must be complete.
bool Inside(const Rect& inner, const Rect& outer, float slack = kSlackPx) {
  return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

bool HoldsPoint(const Rect& r, Vector2 p) { return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax(); }

std::string Describe(const Rect& r) {
  char b[96];
  std::snprintf(b, sizeof b, "x %.0f..%.0f, y %.0f..%.0f", r.xMin(), r.xMax(), r.yMin(), r.yMax());
  return b;
}

std::string Hex(const Color& c) {
  char b[16];
  // Clamped first, since a tinted colour may leave 0..1; 0.5 becomes 127.5, rounded to 128 and
  // printed as 80.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::snprintf(b, sizeof b, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return b;
}

std::string PathOf(const Object* o) {
  std::string path = o->name();
  for (const Object* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// An object counts as within itself, which callers rely on to skip a control's own graphics.
bool IsWithin(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

float DrawnAlpha(const CanvasGraphic& cg) {
  const engine::Graphic& g = *cg.graphic;
  return g.color().a * g.tint().a * g.crossFadeAlpha() * cg.alpha;
}

// The first object from `o` upwards that takes a tap or a press, as the event system sends them.
Object* TapTarget(Object* o) {
  for (; o; o = o->parent())
    for (engine::Component* c : o->GetComponents<engine::Component>())
      if (c->isActiveAndEnabled() &&
          (dynamic_cast<engine::IPointerClickHandler*>(c) || dynamic_cast<engine::IPointerDownHandler*>(c)))
        return o;
  return nullptr;
}

// The graphics of the canvases on the screen, in drawing order.
std::vector<Drawn> ScreenGraphics() {
  // Camera canvases go in before overlay ones, so that overlays get the higher indices and count
  // as lying above. A camera canvas without a camera is treated as an overlay; one whose camera is
  // inactive or renders to a texture is left out.
  std::vector<Canvas*> order;
  const auto canvases = Canvas::RootCanvases();
  for (Canvas* c : canvases)
    if (c->renderMode == engine::RenderMode::ScreenSpaceCamera && c->worldCamera && c->worldCamera->isActiveAndEnabled() &&
        !c->worldCamera->targetTexture)
      order.push_back(c);
  for (Canvas* c : canvases)
    if (c->renderMode == engine::RenderMode::ScreenSpaceOverlay ||
        (c->renderMode == engine::RenderMode::ScreenSpaceCamera && !c->worldCamera))
      order.push_back(c);
  std::vector<Drawn> out;
  std::vector<CanvasGraphic> graphics;
  for (Canvas* c : order) {
    // The root rectangle has to be current before the graphics are collected, as their screen
    // bounds follow from it.
    c->UpdateRootRect();
    graphics.clear();
    engine::CollectCanvasGraphics(*c, engine::Affine2D::Identity(), true, graphics);
    for (const CanvasGraphic& cg : graphics) out.push_back({cg, cg.clip ? Intersect(cg.screenBounds, *cg.clip) : cg.screenBounds});
  }
  return out;
}

// Objects that move with a scroll view's content: they may lie partly outside its view.
std::set<const Object*> ScrolledContents() {
  std::set<const Object*> out;
  for (engine::ScrollRect* s : Object::FindAll<engine::ScrollRect>())
    if (s->content) out.insert(&s->content->gameObject());
  return out;
}

bool IsScrolled(const Object* o, const std::set<const Object*>& contents) {
  for (; o; o = o->parent())
    if (contents.count(o)) return true;
  return false;
}

// Relative luminance as WCAG defines it: each channel is made linear before weighting, so black
// gives 0 and white gives 1.
float Luminance(const Color& c) {
  auto lin = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

Color Over(const Color& below, const Color& above, float alpha) {
  return {below.r + (above.r - below.r) * alpha, below.g + (above.g - below.g) * alpha,
          below.b + (above.b - below.b) * alpha, 1};
}

// What lies behind point `p` of graphic `index`: the graphics drawn before it that cover
// the point (texts, icons and pictures are no background), over `base`.
Color BackgroundAt(const std::vector<Drawn>& drawn, size_t index, Vector2 p, const Color& base) {
  Color c = base;
  for (size_t k = 0; k < index; ++k) {
    const Drawn& d = drawn[k];
    if (dynamic_cast<engine::Text*>(d.cg.graphic)) continue;
    // Only an Image with neither shape nor sprite, a flat box, counts as background, because its
    // colour is the same at each point it covers.
    if (auto* image = dynamic_cast<engine::Image*>(d.cg.graphic); !image || image->shape || image->sprite) continue;
    if (!HoldsPoint(d.visible, p)) continue;
    const float a = DrawnAlpha(d.cg);
    if (a <= 0) continue;
    c = Over(c, d.cg.graphic->color() * d.cg.graphic->tint(), std::min(1.0f, a));
  }
  return c;
}

// Good for one run: the constructor takes the snapshot and Run moves the findings out.
class Walker {
 public:
  Walker(const WalkOptions& options)
      : options_(options),
        screen_(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())),
        drawn_(ScreenGraphics()),
        scrolled_(ScrolledContents()) {}

  std::vector<WalkFinding> Run() {
    const size_t first = FirstReachable();
    WalkControls(first);
    for (size_t i = first; i < drawn_.size(); ++i)
      if (auto* text = dynamic_cast<engine::Text*>(drawn_[i].cg.graphic)) WalkText(i, *text);
    return std::move(findings_);
  }

 private:
  void Find(const Object* o, std::string problem) { findings_.push_back({PathOf(o), std::move(problem)}); }

  // After the last modal layer: a graphic taking the pointer over the whole screen.
  size_t FirstReachable() const {
    // The loop goes on to the end so that the topmost such layer wins. That layer itself is still
    // walked, and with none the walk starts at 0.
    size_t first = 0;
    for (size_t i = 0; i < drawn_.size(); ++i) {
      const Drawn& d = drawn_[i];
      if (d.cg.graphic->takesPointer && d.cg.blocksRaycasts && Inside(screen_, d.visible)) first = i;
    }
    return first;
  }

  void WalkControls(size_t first) {
    // Each control's rectangle: its own pointer-taking graphic's, else what its parts cover.
    std::map<Object*, Rect> controls;
    // Controls that have a pointer-taking graphic on their own object; that graphic's rectangle is
    // used instead of the union of the parts.
    std::map<Object*, const Drawn*> own;
    for (size_t i = first; i < drawn_.size(); ++i) {
      const Drawn& d = drawn_[i];
      if (!d.cg.graphic->takesPointer || !d.cg.blocksRaycasts) continue;
      Object* o = &d.cg.graphic->gameObject();
      Object* control = TapTarget(o);
      if (!control) continue;
      if (control == o) own[control] = &d;
      auto [it, fresh] = controls.try_emplace(control, d.visible);
      // The union grows only while no own graphic is known: parts at x 10..30 and 25..50 become
      // 10..50. Should the own graphic come later, the union is ignored below.
      if (!fresh && !own.count(control)) {
        const Rect& r = it->second;
        const float x0 = std::min(r.xMin(), d.visible.xMin()), y0 = std::min(r.yMin(), d.visible.yMin());
        it->second = Rect(x0, y0, std::max(r.xMax(), d.visible.xMax()) - x0, std::max(r.yMax(), d.visible.yMax()) - y0);
      }
    }
    for (auto& [control, rect] : controls) {
      // An invisible hot spot (the log console's) is found by those who know it is there.
      bool seen = false;
      // Looks at all the graphics within the control, not only those taking the pointer, so a
      // transparent hit area with a visible label still counts as seen.
      for (const Drawn& g : drawn_)
        if (DrawnAlpha(g.cg) >= 0.05f && IsWithin(&g.cg.graphic->gameObject(), control)) seen = true;
      if (!seen) continue;
      const Drawn* d = own.count(control) ? own[control] : nullptr;
      const Rect visible = d ? d->visible : rect;
      if (visible.width < 1 || visible.height < 1) continue;  // clipped away (a closed drawer, a scrolled row)
      // A scrolled row cut by its view can be brought fully into sight, so its present centre is
      // not judged.
      if (d && d->cg.clip && !Inside(d->cg.screenBounds, *d->cg.clip) && IsScrolled(control, scrolled_)) continue;
      if (!Inside(visible, screen_)) {
        Find(control, "a control off the screen: " + Describe(visible) + " of " + Describe(screen_));
        continue;
      }
      // Asked before the raycast, which would otherwise hit the covering box and tell nothing
      // about the layout.
      if (HiddenUnderBox(control, visible)) continue;
      const auto hits = engine::EventSystem::RaycastScreenPoint(visible.center());
      if (hits.empty()) {
        Find(control, "a tap at its centre reaches nothing");
        continue;
      }
      Object* taker = TapTarget(hits.front().gameObject);
      if (!taker) continue;  // under a plain box: out of reach, as laid out
      // A nested control at the centre is accepted, since it is part of this one; a control
      // elsewhere in the tree is reported.
      if (taker != control && !IsWithin(taker, control))
        Find(control, "covered at its centre by the control " + PathOf(taker));
    }
  }

  // Wholly under an opaque box that is no control (the open panel over the corner
  // buttons): hidden as laid out, out of reach.
  bool HiddenUnderBox(Object* control, const Rect& visible) const {
    // Turns true at the control's first graphic, so only boxes drawn after it can hide it. The
    // control's own parts and texts never count as cover.
    bool after = false;
    for (const Drawn& d : drawn_) {
      Object* o = &d.cg.graphic->gameObject();
      if (!after) {
        after = IsWithin(o, control);
        continue;
      }
      if (IsWithin(o, control) || dynamic_cast<engine::Text*>(d.cg.graphic)) continue;
      if (DrawnAlpha(d.cg) >= 0.99f && !TapTarget(o) && Inside(visible, d.visible, 0)) return true;
    }
    return false;
  }

  void WalkText(size_t index, engine::Text& text) {
    const Drawn& d = drawn_[index];
    const Object* o = &text.gameObject();
    if (text.text().empty() || DrawnAlpha(d.cg) < 0.05f) return;
    // The root of the determinant is the mean scale of the transform: a uniform scale of 2 has
    // determinant 4 and gives 2. The text is then laid out at that scale, as the measurements
    // below need.
    const float ppu = engine::Text::LayoutScale(std::sqrt(std::fabs(d.cg.localToScreen.Determinant())));
    const engine::TextLayout layout = text.LayoutAt(ppu);
    if (layout.glyphs.empty()) return;
    Rect glyphs;
    bool any = false;
    for (const engine::LaidGlyph& g : layout.glyphs) {
      const Vector2 a = d.cg.localToScreen.Apply({g.quad.xMin(), g.quad.yMin()});
      const Vector2 b = d.cg.localToScreen.Apply({g.quad.xMax(), g.quad.yMax()});
      // The transform may flip an axis, so either mapped corner can be the lower one; sorting them
      // keeps the width and height from going negative.
      const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y), x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
      if (!any) {
        glyphs = Rect(x0, y0, x1 - x0, y1 - y0);
        any = true;
      } else {
        const float gx0 = std::min(glyphs.xMin(), x0), gy0 = std::min(glyphs.yMin(), y0);
        glyphs = Rect(gx0, gy0, std::max(glyphs.xMax(), x1) - gx0, std::max(glyphs.yMax(), y1) - gy0);
      }
    }
    // Wholly under an opaque box drawn later (a corner button's word under the open
    // panel): hidden as laid out, not cut.
    for (size_t k = index + 1; k < drawn_.size(); ++k) {
      const Drawn& above = drawn_[k];
      if (IsWithin(&above.cg.graphic->gameObject(), o) || dynamic_cast<engine::Text*>(above.cg.graphic)) continue;
      if (DrawnAlpha(above.cg) >= 0.99f && Inside(glyphs, above.visible, 0)) return;
    }
    const bool scrolled = IsScrolled(o, scrolled_);
    if (d.cg.clip && !Inside(glyphs, *d.cg.clip)) {
      // Scrolled text leaves here with none of the later checks made, since its visible part
      // changes with the scroll position.
      if (scrolled) return;  // partly scrolled out of its list
      Find(o, "\"" + text.text() + "\" is cut by its clip (" + Describe(*d.cg.clip) + ")");
    }
    if (!Inside(glyphs, screen_)) Find(o, "\"" + text.text() + "\" lies off the screen: " + Describe(glyphs));
    const Rect box = text.rectFrame().rect();
    // The layout is measured in the text's own units, so the one-pixel tolerance is divided by the
    // scale: at 2 pixels per unit it is 0.5.
    const float slack = kSlackPx / ppu;
    if (layout.truncated) Find(o, "\"" + text.text() + "\" loses lines: its box is too low");
    if (layout.brokeWord) Find(o, "\"" + text.text() + "\" breaks inside a word");
    if (layout.width > box.width + slack)
      Find(o, "\"" + text.text() + "\" is " + std::to_string(static_cast<int>(layout.width)) + " wide in a box of " +
                  std::to_string(static_cast<int>(box.width)));
    if (layout.height > box.height + slack)
      Find(o, "\"" + text.text() + "\" is " + std::to_string(static_cast<int>(layout.height)) + " high in a box of " +
                  std::to_string(static_cast<int>(box.height)));
    // The size is compared in screen pixels: a font size of 6 at scale 2 is drawn at 12. The 0.01
    // absorbs float rounding.
    if (layout.fontSize * ppu < kMinTextPixels - 0.01f)
      Find(o, "\"" + text.text() + "\" is drawn at " + std::to_string(layout.fontSize * ppu) + " px");
    for (size_t k = index + 1; k < drawn_.size(); ++k) {
      const Drawn& above = drawn_[k];
      if (IsWithin(&above.cg.graphic->gameObject(), o) || DrawnAlpha(above.cg) < 0.05f) continue;
      const Rect overlap = Intersect(above.visible, glyphs);
      // The overlap must exceed one pixel in both directions, so boxes that merely touch are not
      // reported. The first cover found ends the search, giving one finding per text.
      if (overlap.width > kSlackPx && overlap.height > kSlackPx) {
        Find(o, "\"" + text.text() + "\" is covered by " + PathOf(&above.cg.graphic->gameObject()) + " (" +
                    Describe(overlap) + ")");
        break;
      }
    }
    if (options_.contrast) CheckContrast(index, text, glyphs);
  }

  void CheckContrast(size_t index, const engine::Text& text, const Rect& glyphs) {
    const Drawn& d = drawn_[index];
    const Color ink = text.color() * text.tint();
    const float inkAlpha = std::min(1.0f, DrawnAlpha(d.cg));
    // Starts above the largest possible ratio, 21, so the first sample replaces it and worstInk
    // and worstBack are set.
    float worst = 100;
    Color worstInk, worstBack;
    for (float fx : {0.5f, 0.25f, 0.75f})
      for (float fy : {0.5f, 0.3f, 0.7f}) {
        const Vector2 p{glyphs.xMin() + glyphs.width * fx, glyphs.yMin() + glyphs.height * fy};
        // What lies behind the lowest box is unknown, so nine points are each tried over black and
        // over white, 18 samples in all. Over an opaque box both bases give the same result; where
        // the background is see-through, the worse one counts.
        for (const Color& base : {Color::black, Color::white}) {
          const Color back = BackgroundAt(drawn_, index, p, base);
          // Faded ink is blended into its background first, so half-transparent text is judged by
          // the colour that reaches the eye.
          const Color front = Over(back, ink, inkAlpha);
          const float ratio = ContrastRatio(front, back);
          if (ratio < worst) {
            worst = ratio;
            worstInk = front;
            worstBack = back;
          }
        }
      }
    if (worst < kMinContrast) {
      char b[32];
      std::snprintf(b, sizeof b, "%.2f : 1", worst);
      Find(&text.gameObject(), "\"" + text.text() + "\" has a contrast of " + b + " (" + Hex(worstInk) + " on " +
                                   Hex(worstBack) + ")");
    }
  }

  WalkOptions options_;
  Rect screen_;
  std::vector<Drawn> drawn_;
  std::set<const Object*> scrolled_;
  std::vector<WalkFinding> findings_;
};

}  // namespace

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21, and equal
// colours give 1.
float ContrastRatio(const Color& a, const Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Builds a new Walker for each call, so every walk sees the scene as it is at that moment.
std::vector<WalkFinding> WalkScreen(const WalkOptions& options) { return Walker(options).Run(); }

}  // namespace testsupport
