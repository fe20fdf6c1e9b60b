/*
 * Measures and places rectangles one axis at a time, 0 for x and 1 for y. LayoutUtility answers
 * what size an object wants, LayoutGroup::CalculateLayout combines its children's answers into
 * totals_, and SetLayout divides the group's actual size among them. ForceRebuildLayoutImmediate
 * runs these in the order they depend on: measuring from the leaves up, then placing from the root
 * down. RebuildAll starts that once for each outermost laid-out object.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <functional>

#include "engine/ui/Graphic.h"

namespace engine {

namespace {

LayoutElement* ElementOf(const Object& o) {
  for (LayoutElement* e : o.GetComponents<LayoutElement>())
    if (e->enabled()) return e;
  return nullptr;
}
LayoutGroup* GroupOf(const Object& o) {
  for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
    if (g->enabled()) return g;
  return nullptr;
}
float Pick(float a, int axis, float b) { return axis == 0 ? a : b; }

}  // namespace

// ---- LayoutUtility -----------------------------------------------------------------
float LayoutUtility::GetMinSize(RectFrame& rect, int axis) {
  // An element's value of 0 or more wins over the group's, even when smaller; a negative one means
  // no opinion and falls through.
  if (LayoutElement* e = ElementOf(rect.gameObject())) {
    const float v = Pick(e->minWidth, axis, e->minHeight);
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = GroupOf(rect.gameObject())) return g->minSize(axis);
  return 0;
}

float LayoutUtility::GetPreferredSize(RectFrame& rect, int axis) {
  // The minimum is a floor for every source below: preferred 30 with minimum 50 gives 50. Graphics
  // are asked last, and the first enabled one with an opinion decides.
  const float mn = GetMinSize(rect, axis);
  if (LayoutElement* e = ElementOf(rect.gameObject())) {
    const float v = Pick(e->preferredWidth, axis, e->preferredHeight);
    if (v >= 0) return std::max(mn, v);
  }
  if (LayoutGroup* g = GroupOf(rect.gameObject())) return std::max(mn, g->preferredSize(axis));
  for (Graphic* gr : rect.gameObject().GetComponents<Graphic>()) {
    if (!gr->enabled()) continue;
    const float v = axis == 0 ? gr->preferredWidth() : gr->preferredHeight();
    if (v >= 0) return std::max(mn, v);
  }
  return mn;
}

float LayoutUtility::GetFlexibleSize(RectFrame& rect, int axis) {
  if (LayoutElement* e = ElementOf(rect.gameObject())) {
    const float v = Pick(e->flexibleWidth, axis, e->flexibleHeight);
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = GroupOf(rect.gameObject())) return g->flexibleSize(axis);
  return 0;
}

// ---- LayoutGroup -------------------------------------------------------------------
std::vector<RectFrame*> LayoutGroup::Children() const {
  // Measuring and placing both use this list, so they agree on which children count and in what
  // order.
  std::vector<RectFrame*> out;
  const Object& o = gameObject();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    Object* c = o.GetChild(i);
    if (c->IsDestroyed() || !c->activeOwn()) continue;
    auto* rt = dynamic_cast<RectFrame*>(c->GetComponent<Transform>());
    if (!rt) continue;
    if (LayoutElement* e = ElementOf(*c); e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  if (reverseArrangement) std::reverse(out.begin(), out.end());
  return out;
}

namespace {
// A child whose size is not controlled reports its current size as both minimum and preferred.
// Force expand still gives it a flex of at least 1, so its slot can grow while the child keeps its
// size.
void ChildSizes(RectFrame& child, int axis, bool control, bool forceExpand, float& mn, float& pref, float& flex) {
  if (!control) {
    mn = axis == 0 ? child.extraSize().x : child.extraSize().y;
    pref = mn;
    flex = 0;
  } else {
    mn = LayoutUtility::GetMinSize(child, axis);
    pref = LayoutUtility::GetPreferredSize(child, axis);
    flex = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flex = std::max(flex, 1.0f);
}

// `pos` runs from the parent's left or top edge, while the offset places the pivot and y points
// up. On y, pos 10, size 40 and pivot 0.5 give -10 - 20 = -30.
void SetChildAlongAxis(RectFrame& rect, int axis, float pos, float size) {
  rect.SetAnchors({0, 1}, {0, 1});
  Vector2 sd = rect.extraSize();
  Vector2 ap = rect.offset();
  if (axis == 0) {
    sd.x = size;
    ap.x = pos + size * rect.pivot().x;
  } else {
    sd.y = size;
    ap.y = -pos - size * (1 - rect.pivot().y);
  }
  rect.SetExtraSize(sd);
  rect.SetOffset(ap);
}
}  // namespace

void LayoutGroup::CalculateLayout(int axis) {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = pad, totalPref = pad, totalFlex = 0;
  // True on the axis across the group's direction, such as x in a vertical group: there the
  // largest child counts, while along the direction sizes add up.
  const bool alongOther = isVertical() ^ (axis == 1);
  const auto children = Children();
  for (RectFrame* c : children) {
    float mn, pref, flex;
    ChildSizes(*c, axis, control, expand, mn, pref, flex);
    if (alongOther) {
      totalMin = std::max(mn + pad, totalMin);
      totalPref = std::max(pref + pad, totalPref);
      totalFlex = std::max(flex, totalFlex);
    } else {
      totalMin += mn + spacing;
      totalPref += pref + spacing;
      totalFlex += flex;
    }
  }
  // Spacing was added once per child, one more than there are gaps: three children of 20 with
  // spacing 5 and padding 10 give 85 - 5 = 80.
  if (!alongOther && !children.empty()) {
    totalMin -= spacing;
    totalPref -= spacing;
  }
  totalPref = std::max(totalMin, totalPref);
  totals_[axis][0] = totalMin;
  totals_[axis][1] = totalPref;
  totals_[axis][2] = totalFlex;
}

void LayoutGroup::SetLayout(int axis) {
  const Rect r = rectFrame().rect();
  const float size = axis == 0 ? r.width : r.height;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // Columns come from the remainder and rows from the integer quotient: 5 gives 1 on x (right) and
  // 0.5 on y (middle).
  const float alignment = axis == 0 ? (childAlignment % 3) * 0.5f : (childAlignment / 3) * 0.5f;
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float startPad = static_cast<float>(axis == 0 ? padding.left : padding.top);
  const bool alongOther = isVertical() ^ (axis == 1);
  auto startOffset = [&](float requiredWithoutPadding) {
    const float required = requiredWithoutPadding + pad;
    return startPad + (size - required) * alignment;
  };
  const auto children = Children();
  if (alongOther) {
    const float inner = size - pad;
    for (RectFrame* c : children) {
      float mn, pref, flex;
      ChildSizes(*c, axis, control, expand, mn, pref, flex);
      // Without flex a child stops at its preferred size, with flex it fills the inner space:
      // inner 90, minimum 20 and preferred 50 give 50 or 90.
      const float required = std::clamp(inner, mn, flex > 0 ? size : pref);
      const float start = startOffset(required);
      if (control) {
        SetChildAlongAxis(*c, axis, start, required);
      } else {
        const float own = axis == 0 ? c->extraSize().x : c->extraSize().y;
        SetChildAlongAxis(*c, axis, start + (required - own) * alignment, own);
      }
    }
    return;
  }
  float pos = startPad;
  float itemFlexMul = 0;
  const float surplus = size - preferredSize(axis);
  if (surplus > 0) {
    // Space beyond the preferred total either shifts the whole row by the alignment or is shared
    // by flex: a surplus of 60 over flexes 1 and 2 adds 20 and 40.
    if (flexibleSize(axis) == 0)
      pos = startOffset(preferredSize(axis) - pad);
    else if (flexibleSize(axis) > 0)
      itemFlexMul = surplus / flexibleSize(axis);
  }
  // How far the group is from its minimum (0) to its preferred size (1). At 150 between 100 and
  // 200 it is 0.5, so a child of 20 to 60 gets 40. The test avoids dividing by zero.
  float minMaxLerp = 0;
  if (minSize(axis) != preferredSize(axis))
    minMaxLerp = std::clamp((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)), 0.0f, 1.0f);
  for (RectFrame* c : children) {
    float mn, pref, flex;
    ChildSizes(*c, axis, control, expand, mn, pref, flex);
    const float childSize = mn + (pref - mn) * minMaxLerp + flex * itemFlexMul;
    if (control) {
      SetChildAlongAxis(*c, axis, pos, childSize);
    } else {
      const float own = axis == 0 ? c->extraSize().x : c->extraSize().y;
      SetChildAlongAxis(*c, axis, pos + (childSize - own) * alignment, own);
    }
    pos += childSize + spacing;
  }
}

// ---- ContentSizeFitter -------------------------------------------------------------
void ContentSizeFitter::SetLayout(int axis) {
  const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  RectFrame& rt = RectFrame::Of(gameObject());
  const float v = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt.SetSizeWithCurrentAnchors(axis, v);
}

// ---- LayoutRebuilder ---------------------------------------------------------------
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectFrame& root) {
  // Holds parents before their children; read backwards it gives children first, which measuring
  // needs because a group asks its children's groups for their sizes.
  std::vector<Object*> pre;
  std::function<void(Object*)> walk = [&](Object* o) {
    if (o->IsDestroyed() || !o->activeOwn()) return;
    pre.push_back(o);
    for (size_t i = 0; i < o->ChildCount(); ++i) walk(o->GetChild(i));
  };
  walk(&root.gameObject());
  // x is finished before y starts, so a height that depends on width, as with wrapped text, is
  // measured at the final width.
  for (int axis = 0; axis < 2; ++axis) {
    for (auto it = pre.rbegin(); it != pre.rend(); ++it)
      for (LayoutGroup* g : (*it)->GetComponents<LayoutGroup>())
        if (g->enabled()) g->CalculateLayout(axis);
    for (Object* o : pre) {
      // Fitters go first so that a group on the same object arranges its children in the fitted
      // size.
      for (ContentSizeFitter* f : o->GetComponents<ContentSizeFitter>())
        if (f->enabled()) f->SetLayout(axis);
      for (LayoutGroup* g : o->GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayout(axis);
    }
  }
}

void LayoutRebuilder::RebuildAll() {
  auto controlled = [](const Object& o) {
    return GroupOf(o) != nullptr || !o.GetComponents<ContentSizeFitter>().empty();
  };
  std::vector<RectFrame*> roots;
  std::vector<Object*> candidates;
  for (LayoutGroup* g : Object::FindAll<LayoutGroup>()) candidates.push_back(&g->gameObject());
  for (ContentSizeFitter* f : Object::FindAll<ContentSizeFitter>()) candidates.push_back(&f->gameObject());
  for (Object* o : candidates) {
    bool nested = false;
    // Any laid-out ancestor rules an object out as a root, however distant, since the walk from
    // that ancestor goes through all active descendants.
    for (Object* p = o->parent(); p; p = p->parent())
      if (controlled(*p)) {
        nested = true;
        break;
      }
    if (nested) continue;
    auto* rt = dynamic_cast<RectFrame*>(o->GetComponent<Transform>());
    // An object with both a group and a fitter is a candidate twice but must be rebuilt once.
    if (rt && std::find(roots.begin(), roots.end(), rt) == roots.end()) roots.push_back(rt);
  }
  for (RectFrame* r : roots) ForceRebuildLayoutImmediate(*r);
}

}  // namespace engine
