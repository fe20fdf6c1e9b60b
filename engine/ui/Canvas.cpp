/*
 * Keeps the list of canvases, fits the root ones to their target, and flattens an object tree into
 * a list of graphics for drawing or hit testing. UpdateRootRect writes the scale and rectangle
 * that collection reads, so it has to run first. CollectCanvasGraphics gathers what comes from
 * above the canvas and hands it to Walker, which carries matrix, alpha, ray blocking and clip
 * downwards. In a hit test Walker may pass a subtree to a HitGrid, whose index is built with the
 * same LayOut helper, so both routes place a graphic alike.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/Graphic.h"
#include "engine/scene/KindCache.h"
#include "engine/device/Screen.h"
#include "engine/base/Statics.h"

namespace engine {

namespace {
long gCanvasCounter = 0;
GL_STATIC_RESET([] { gCanvasCounter = 0; });

// Every awoken canvas until it is freed, so finding the root canvases (several times a
// frame: layout, drawing, each raycast) needs no walk over every object.
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

// ---- Canvas ------------------------------------------------------------------------
void Canvas::OnCreated() {
  RectFrame::Of(gameObject());
  creationIndex_ = ++gCanvasCounter;
  // The search keeps a canvas from being listed twice, which would make RootCanvases return it
  // twice.
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

// The registry holds plain pointers, so an entry must go before its canvas's memory does.
Canvas::~Canvas() { std::erase(Registry(), this); }

bool Canvas::isRootCanvas() const {
  Object* p = gameObject().parent();
  return !p || !p->FindInParents<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Each canvas found replaces the one before, so the outermost wins; without one above, the
  // canvas is its own root.
  for (Object* p = gameObject().parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

Camera* Canvas::EventCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  // Null when no camera is set: only the world-space mode falls back to Camera::main().
  if (renderMode == RenderMode::ScreenSpaceCamera) return worldCamera.get();
  return worldCamera ? worldCamera.get() : Camera::main();
}

Vector2 Canvas::TargetSize() const {
  if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera)
    return {static_cast<float>(worldCamera->pixelWidth()), static_cast<float>(worldCamera->pixelHeight())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::UpdateRootRect() {
  if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
  const Vector2 size = TargetSize();
  // The factor must be settled before the size is divided by it below. Without an enabled
  // CanvasScale the last factor set stays in force.
  if (auto* scaler = GetComponent<CanvasScale>(); scaler && scaler->enabled()) SetScaleFactor(scaler->ScaleFor(size));
  RectFrame& rt = rectFrame();
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0.5f, 0.5f});
  // Size and scale cancel out on screen: a 1600 x 1200 target at factor 2 gives a rectangle of 800
  // x 600 units, scaled back to 1600 x 1200 and centred at (800, 600).
  rt.SetExtraSize(size / scaleFactor_);
  rt.SetOffset(size * 0.5f);
  rt.SetLocalRotation(0);
  rt.SetLocalScale({scaleFactor_, scaleFactor_, 1});
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  // A destroyed canvas stays registered until it is freed, so the destroyed flags are tested
  // before its state is used.
  for (Canvas* c : Registry())
    if (!c->IsDestroyed() && !c->gameObject().IsDestroyed() && c->gameObject().activeInTree() && c->enabled() &&
        c->isRootCanvas())
      out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->drawOrder != b->drawOrder) return a->drawOrder < b->drawOrder;
    return a->creationIndex_ < b->creationIndex_;
  });
  return out;
}

// ---- CanvasScale ------------------------------------------------------------------
Vector2 CanvasScale::ReferenceFor(Vector2 screen) const {
  // A square screen is not portrait and uses referenceResolution; so does a portrait reference
  // with either side unset.
  if (screen.y > screen.x && portraitReference.x > 0 && portraitReference.y > 0) return portraitReference;
  return referenceResolution;
}

float CanvasScale::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  const Vector2 reference = ReferenceFor(screen);
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  if (uiScaleMode == ScaleMode::FitReference) return std::min(screen.x / reference.x, screen.y / reference.y);
  // Working in logarithms makes the blend a weighted geometric mean. For reference 800 x 600 and
  // screen 1600 x 600 the logs are 1 and 0; a match of 0.5 gives 2^0.5, about 1.41, where
  // FitReference would give 1.
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(lw + (lh - lw) * m);
}

// ---- Groups ------------------------------------------------------------------------
GroupState GroupStateOf(const Object& object) {
  GroupState s;
  for (const Object* o = &object; o; o = o->parent()) {
    // The flag is acted on after the inner loop, so all enabled groups on the same object count
    // before the climb ends.
    bool stop = false;
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return s;
}

// ---- Collection --------------------------------------------------------------------
namespace {

Rect ScreenBounds(const Affine2D& m, const Rect& r) {
  // All four corners are mapped because a rotation can make any of them the extreme one. The
  // result is the upright box around the turned rectangle.
  const Vector2 c[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}), m.Apply({r.xMax(), r.yMax()}),
                        m.Apply({r.xMin(), r.yMax()})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not overlap give zero size instead of a negative one: x ranges 0..10 and
  // 20..30 become 20..20.
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// What a component is, as far as the walk below cares (see KindCache.h). The kinds are
// classes derived from Component without virtual inheritance, so a static_cast reaches them.
enum ComponentKind : unsigned {
  kTransformKind = 1,
  kGraphicKind = 2,
  kGroupKind = 4,
  kMaskKind = 8,
  kRectKind = 16,
  kHitGridKind = 32
};
unsigned ClassifyForWalk(const Component* c) {
  // The bits can combine. LayOut looks for a rectangle only inside its transform test, so a
  // RectFrame has to carry the transform bit as well.
  return (dynamic_cast<const Transform*>(c) ? kTransformKind : 0u) | (dynamic_cast<const RectFrame*>(c) ? kRectKind : 0u) |
         (dynamic_cast<const Graphic*>(c) ? kGraphicKind : 0u) |
         (dynamic_cast<const CanvasGroup*>(c) ? kGroupKind : 0u) | (dynamic_cast<const RectClip*>(c) ? kMaskKind : 0u) |
         (dynamic_cast<const HitGrid*>(c) ? kHitGridKind : 0u);
}
unsigned KindOf(const Component* c) { return KindCache<ClassifyForWalk>::Of(c); }

// One object's place: its transform and rectangle components, the kinds of all its
// components, its rectangle (from the rectangle its parent already has, so each object's
// layout is worked out once) and its matrix into the space `parent` maps from.
struct Layout {
  unsigned kinds = 0;
  RectFrame* rect = nullptr;
  Rect ownRect;
  Affine2D toParentSpace;
};
Layout LayOut(Object& o, const Affine2D& parent, const Rect& parentRect) {
  Layout l;
  Transform* t = nullptr;
  for (const auto& sp : ComponentAccess::Components(o)) {
    if (sp->IsDestroyed()) continue;
    const unsigned k = KindOf(sp.get());
    l.kinds |= k;
    // The first live transform decides the layout, but the loop goes on because kinds must cover
    // the remaining components too.
    if ((k & kTransformKind) && !t) {
      t = static_cast<Transform*>(sp.get());
      if (k & kRectKind) l.rect = static_cast<RectFrame*>(sp.get());
    }
  }
  if (l.rect) l.ownRect = l.rect->RectIn(parentRect);
  Affine2D local = Affine2D::Identity();
  if (l.rect) {
    const Vector3 p = l.rect->LocalPositionIn(parentRect);
    const Vector3 s = l.rect->localScale();
    local = Affine2D::TRS({p.x, p.y}, l.rect->localRotation(), {s.x, s.y});
  } else if (t) {
    local = t->LocalMatrix();
  }
  // An object without a transform adds nothing, so its children are placed directly in the
  // parent's space.
  l.toParentSpace = t ? parent * local : parent;
  return l;
}

// Depth-first walk that appends in drawing order. Alpha, blocks and clip are passed by value, so
// an object's changes reach its descendants but not its siblings.
struct Walker {
  bool forDrawing;
  std::vector<CanvasGraphic>& out;
  const Vector2* hitPoint = nullptr;

  // parentRect: the parent's rectangle ({} when it has none).
  void Walk(Object& o, const Affine2D& parent, const Rect& parentRect, float alpha, bool blocks,
            std::optional<Rect> clip) {
    // Testing the object's own flag is enough: an inactive ancestor has already ended the walk,
    // and the caller checked those above the root.
    if (!o.activeOwn() || o.IsDestroyed()) return;
    const auto& components = ComponentAccess::Components(o);
    const Layout l = LayOut(o, parent, parentRect);
    const unsigned kinds = l.kinds;
    RectFrame* rt = l.rect;
    const Rect& ownRect = l.ownRect;
    const Affine2D& m = l.toParentSpace;
    if (kinds & kGroupKind)
      for (const auto& sp : components) {
        if (sp->IsDestroyed() || !(KindOf(sp.get()) & kGroupKind)) continue;
        auto* g = static_cast<CanvasGroup*>(sp.get());
        if (!g->enabled()) continue;
        // Drops what was inherited before this group's own values go in: with 0.5 from above and
        // 0.8 here, the result is 0.8 instead of 0.4.
        if (g->ignoreParentGroups) {
          alpha = 1;
          blocks = true;
        }
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
      }
    // Ends the whole subtree when drawing; a hit test goes on.
    if (forDrawing && alpha <= 0) return;
    if (kinds & kGraphicKind)
      for (const auto& sp : components) {
        if (sp->IsDestroyed() || !(KindOf(sp.get()) & kGraphicKind)) continue;
        auto* g = static_cast<Graphic*>(sp.get());
        if (!g->enabled()) continue;
        CanvasGraphic cg;
        cg.graphic = g;
        cg.localToScreen = m;
        cg.alpha = alpha;
        cg.blocksRaycasts = blocks;
        cg.clip = clip;
        cg.screenBounds = rt ? ScreenBounds(m, ownRect) : Rect{};
        out.push_back(cg);
      }
    // Runs after this object's graphics were added, so a RectClip limits its descendants but not
    // graphics on its own object. Nested clips narrow each other, and a rotated one clips to its
    // upright screen box.
    if (rt && (kinds & kMaskKind))
      for (const auto& sp : components) {
        if (sp->IsDestroyed() || !(KindOf(sp.get()) & kMaskKind) || !sp->enabled()) continue;
        const Rect b = ScreenBounds(m, ownRect);
        clip = clip ? Intersect(*clip, b) : b;
      }
    // Comes last so the grid receives the final alpha, blocking and clip. True means the grid has
    // dealt with all descendants, even if it found none; false falls through to the ordinary walk.
    if (hitPoint && rt && (kinds & kHitGridKind) && WalkGrid(o, components, m, alpha, blocks, clip)) return;
    for (size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.GetChild(i), m, ownRect, alpha, blocks, clip);
  }

  // The descendants a HitGrid on `o` names for the point, instead of all of them.
  template <class Components>
  bool WalkGrid(Object& o, const Components& components, const Affine2D& m, float alpha, bool blocks,
                const std::optional<Rect>& clip) {
    HitGrid* grid = nullptr;
    for (const auto& sp : components)
      if (!sp->IsDestroyed() && (KindOf(sp.get()) & kHitGridKind)) grid = static_cast<HitGrid*>(sp.get());
    // A matrix that flattens the object, such as a zero scale, has no inverse to bring the point
    // into local space, so the ordinary walk takes over.
    if (!grid || !grid->enabled() || std::fabs(m.Determinant()) < 1e-12f) return false;
    const Vector2 local = m.Inverse().Apply(*hitPoint);
    return grid->Query(o, local, [&](Graphic& g, const Affine2D& localToObject, const Rect& rect) {
      CanvasGraphic cg;
      cg.graphic = &g;
      cg.localToScreen = m * localToObject;
      // One alpha, blocking flag and clip serve every result, because Build refuses a grid with a
      // CanvasGroup or RectClip below it.
      cg.alpha = alpha;
      cg.blocksRaycasts = blocks;
      cg.clip = clip;
      cg.screenBounds = ScreenBounds(cg.localToScreen, rect);
      out.push_back(cg);
    });
  }
};

}  // namespace

void CollectCanvasGraphics(Canvas& canvas, const Affine2D& worldToScreen, bool forDrawing,
                           std::vector<CanvasGraphic>& out, const Vector2* hitPoint) {
  Object& root = canvas.gameObject();
  if (!root.activeInTree()) return;
  Affine2D parent = worldToScreen;
  // Starts from the parent's matrix, since Walk applies the root's own transform itself.
  if (Transform* pt = root.parent() ? root.parent()->GetComponent<Transform>() : nullptr)
    parent = worldToScreen * pt->LocalToWorld();
  // Groups above the canvas count too.
  float alpha = 1;
  bool blocks = true;
  if (root.parent()) {
    // Begins at the parent because Walk applies the root's own groups; starting at the root would
    // multiply their alpha in twice.
    const GroupState s = GroupStateOf(*root.parent());
    alpha = s.alpha;
    blocks = s.blocksRaycasts;
  }
  Rect parentRect;
  if (root.parent())
    if (RectFrame* prt = RectFrame::Find(*root.parent())) parentRect = prt->rect();
  // Dropping the point when drawing keeps a HitGrid from leaving graphics out of the picture.
  Walker w{forDrawing, out, forDrawing ? nullptr : hitPoint};
  w.Walk(root, parent, parentRect, alpha, blocks, std::nullopt);
}

// ---- HitGrid -----------------------------------------------------------------------
bool HitGrid::Ready(Object& self) {
  RectFrame* own = RectFrame::Find(self);
  const Rect ownRect = own ? own->rect() : Rect{};
  // These cheap checks see only the object's own rectangle and its direct children. A change
  // deeper down goes unnoticed until MarkChanged is called.
  if (built_ && (ownRect != ownRect_ || self.ChildCount() != childCount_)) built_ = false;
  if (!built_) Build(self);
  return usable_;
}

void HitGrid::Build(Object& self) {
  // Set even if the grid turns out unusable, so a tree that rules it out is not scanned again on
  // each raycast.
  built_ = true;
  usable_ = true;
  entries_.clear();
  cells_.clear();
  RectFrame* own = RectFrame::Find(self);
  ownRect_ = own ? own->rect() : Rect{};
  childCount_ = self.ChildCount();
  // The same layout as the walk above, from this object down, inactive objects included.
  std::vector<Ref<Object>> path;
  auto visit = [&](auto&& visitRef, Object& o, const Affine2D& parent, const Rect& parentRect) -> void {
    if (!usable_ || o.IsDestroyed()) return;
    // Pushed here and popped after the children, so path always runs from the grid's child down to
    // the current object, and each entry copies that chain for Live to check.
    path.push_back(Ref<Object>(&o));
    const auto& components = ComponentAccess::Components(o);
    const Layout l = LayOut(o, parent, parentRect);
    // The kind alone decides: a disabled group or clip also turns the grid off, so enabling it
    // later needs no rebuild.
    if (l.kinds & (kGroupKind | kMaskKind)) usable_ = false;
    RectFrame* rt = l.rect;
    const Rect& ownRect = l.ownRect;
    const Affine2D& m = l.toParentSpace;
    for (const auto& sp : components) {
      if (sp->IsDestroyed() || !(KindOf(sp.get()) & kGraphicKind)) continue;
      Entry e;
      e.graphic = Ref<Component>(sp.get());
      e.path = path;
      e.localToObject = m;
      // Without a rectangle the walk gives no box to test, so such a graphic is never hit.
      if (!rt) continue;
      e.rect = ownRect;
      const Rect b = ScreenBounds(m, ownRect);
      // The margin grows with the coordinates, as float rounding does: a box reaching 500 is
      // widened by 0.5, one within 1 by 0.001. It makes a box accept slightly more points, so an
      // edge hit is not lost to rounding.
      const float pad = 1e-3f * std::max({1.0f, std::fabs(b.xMin()), std::fabs(b.xMax()), std::fabs(b.yMin()),
                                          std::fabs(b.yMax())});
      e.box = Rect::MinMaxRect(b.xMin() - pad, b.yMin() - pad, b.xMax() + pad, b.yMax() + pad);
      entries_.push_back(std::move(e));
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) visitRef(visitRef, *o.GetChild(i), m, ownRect);
    path.pop_back();
  };
  // Starting from the identity leaves out this object's own transform, so moving it as a whole
  // does not make the boxes stale.
  for (size_t i = 0; i < self.ChildCount(); ++i) visit(visit, *self.GetChild(i), Affine2D::Identity(), ownRect_);
  if (!usable_) {
    // The scan stopped partway, so the entries gathered are incomplete.
    entries_.clear();
    return;
  }
  // With no cells, Query returns true without naming a graphic.
  if (entries_.empty()) return;
  // Inverted limits, so the first box replaces all four.
  x0_ = y0_ = std::numeric_limits<float>::max();
  x1_ = y1_ = -x0_;
  for (const Entry& e : entries_) {
    x0_ = std::min(x0_, e.box.xMin()), y0_ = std::min(y0_, e.box.yMin());
    x1_ = std::max(x1_, e.box.xMax()), y1_ = std::max(y1_, e.box.yMax());
  }
  // About one cell per graphic, cells roughly square.
  const double w = std::max(1e-6, static_cast<double>(x1_) - x0_), h = std::max(1e-6, static_cast<double>(y1_) - y0_);
  const double n = static_cast<double>(entries_.size());
  // For 100 graphics over 400 x 100 units this gives sqrt(100 * 4) = 20 columns and 100 / 20 = 5
  // rows, so cells are 20 x 20. The limits keep at least one cell and at most 256 each way.
  nx_ = static_cast<size_t>(std::clamp(std::sqrt(n * w / h), 1.0, 256.0));
  ny_ = static_cast<size_t>(std::clamp(n / static_cast<double>(nx_), 1.0, 256.0));
  sx_ = static_cast<float>(static_cast<double>(nx_) / w);
  sy_ = static_cast<float>(static_cast<double>(ny_) / h);
  cells_.assign(nx_ * ny_, {});
  // The far edge works out as column nx_, one too many, and is pulled back into the last. Query
  // scales points in the same way, so a point and the boxes around it meet in the same cell.
  auto col = [&](float x) { return std::min(nx_ - 1, static_cast<size_t>(std::max(0.0f, (x - x0_) * sx_))); };
  auto row = [&](float y) { return std::min(ny_ - 1, static_cast<size_t>(std::max(0.0f, (y - y0_) * sy_))); };
  // A box is listed in every cell it touches, so a lookup needs just one cell. Taking entries in
  // ascending order keeps each cell's list in drawing order.
  for (std::uint32_t i = 0; i < entries_.size(); ++i) {
    const Rect& b = entries_[i].box;
    for (size_t cy = row(b.yMin()); cy <= row(b.yMax()); ++cy)
      for (size_t cx = col(b.xMin()); cx <= col(b.xMax()); ++cx) cells_[cy * nx_ + cx].push_back(i);
  }
}

Graphic* HitGrid::Live(const Entry& e) const {
  // Activity is read now instead of being stored. One missing or inactive object along the path
  // hides the graphic, as it would end the ordinary walk.
  Component* c = e.graphic.get();
  if (!c || !c->enabled()) return nullptr;
  for (const Ref<Object>& o : e.path) {
    Object* p = o.get();
    if (!p || !p->activeOwn()) return nullptr;
  }
  // The cast holds because Build stores only components with the graphic bit.
  return static_cast<Graphic*>(c);
}

}  // namespace engine
