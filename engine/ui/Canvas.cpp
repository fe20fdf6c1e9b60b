#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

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
  if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

Canvas::~Canvas() { std::erase(Registry(), this); }

bool Canvas::isRootCanvas() const {
  Object* p = gameObject().parent();
  return !p || !p->FindInParents<Canvas>();
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Object* p = gameObject().parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

Camera* Canvas::EventCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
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
  if (auto* scaler = GetComponent<CanvasScale>(); scaler && scaler->enabled()) SetScaleFactor(scaler->ScaleFor(size));
  RectFrame& rt = rectFrame();
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetExtraSize(size / scaleFactor_);
  rt.SetOffset(size * 0.5f);
  rt.SetLocalRotation(0);
  rt.SetLocalScale({scaleFactor_, scaleFactor_, 1});
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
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
  if (screen.y > screen.x && portraitReference.x > 0 && portraitReference.y > 0) return portraitReference;
  return referenceResolution;
}

float CanvasScale::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  const Vector2 reference = ReferenceFor(screen);
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  if (uiScaleMode == ScaleMode::FitReference) return std::min(screen.x / reference.x, screen.y / reference.y);
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(lw + (lh - lw) * m);
}

// ---- Groups ------------------------------------------------------------------------
GroupState GroupStateOf(const Object& object) {
  GroupState s;
  for (const Object* o = &object; o; o = o->parent()) {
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
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// What a component is, as far as the walk below cares (see KindCache.h). The kinds are
// classes derived from Component without virtual inheritance, so a static_cast reaches them.
enum ComponentKind : unsigned { kTransformKind = 1, kGraphicKind = 2, kGroupKind = 4, kMaskKind = 8, kRectKind = 16 };
unsigned ClassifyForWalk(const Component* c) {
  return (dynamic_cast<const Transform*>(c) ? kTransformKind : 0u) | (dynamic_cast<const RectFrame*>(c) ? kRectKind : 0u) |
         (dynamic_cast<const Graphic*>(c) ? kGraphicKind : 0u) |
         (dynamic_cast<const CanvasGroup*>(c) ? kGroupKind : 0u) | (dynamic_cast<const RectClip*>(c) ? kMaskKind : 0u);
}
unsigned KindOf(const Component* c) { return KindCache<ClassifyForWalk>::Of(c); }

struct Walker {
  bool forDrawing;
  std::vector<CanvasGraphic>& out;

  // parentRect: the parent's rectangle ({} when it has none), so each object's layout is
  // worked out once, from the rectangle its parent already has.
  void Walk(Object& o, const Affine2D& parent, const Rect& parentRect, float alpha, bool blocks,
            std::optional<Rect> clip) {
    if (!o.activeOwn() || o.IsDestroyed()) return;
    const auto& components = ComponentAccess::Components(o);
    unsigned kinds = 0;
    Transform* t = nullptr;
    RectFrame* rt = nullptr;
    for (const auto& sp : components) {
      if (sp->IsDestroyed()) continue;
      const unsigned k = KindOf(sp.get());
      kinds |= k;
      if ((k & kTransformKind) && !t) {
        t = static_cast<Transform*>(sp.get());
        if (k & kRectKind) rt = static_cast<RectFrame*>(sp.get());
      }
    }
    const Rect ownRect = rt ? rt->RectIn(parentRect) : Rect{};
    Affine2D local = Affine2D::Identity();
    if (rt) {
      const Vector3 p = rt->LocalPositionIn(parentRect);
      const Vector3 s = rt->localScale();
      local = Affine2D::TRS({p.x, p.y}, rt->localRotation(), {s.x, s.y});
    } else if (t) {
      local = t->LocalMatrix();
    }
    const Affine2D m = t ? parent * local : parent;
    if (kinds & kGroupKind)
      for (const auto& sp : components) {
        if (sp->IsDestroyed() || !(KindOf(sp.get()) & kGroupKind)) continue;
        auto* g = static_cast<CanvasGroup*>(sp.get());
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) {
          alpha = 1;
          blocks = true;
        }
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
      }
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
    if (rt && (kinds & kMaskKind))
      for (const auto& sp : components) {
        if (sp->IsDestroyed() || !(KindOf(sp.get()) & kMaskKind) || !sp->enabled()) continue;
        const Rect b = ScreenBounds(m, ownRect);
        clip = clip ? Intersect(*clip, b) : b;
      }
    for (size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.GetChild(i), m, ownRect, alpha, blocks, clip);
  }
};

}  // namespace

void CollectCanvasGraphics(Canvas& canvas, const Affine2D& worldToScreen, bool forDrawing,
                           std::vector<CanvasGraphic>& out) {
  Object& root = canvas.gameObject();
  if (!root.activeInTree()) return;
  Affine2D parent = worldToScreen;
  if (Transform* pt = root.parent() ? root.parent()->GetComponent<Transform>() : nullptr)
    parent = worldToScreen * pt->LocalToWorld();
  // Groups above the canvas count too.
  float alpha = 1;
  bool blocks = true;
  if (root.parent()) {
    const GroupState s = GroupStateOf(*root.parent());
    alpha = s.alpha;
    blocks = s.blocksRaycasts;
  }
  Rect parentRect;
  if (root.parent())
    if (RectFrame* prt = RectFrame::Find(*root.parent())) parentRect = prt->rect();
  Walker w{forDrawing, out};
  w.Walk(root, parent, parentRect, alpha, blocks, std::nullopt);
}

}  // namespace engine
