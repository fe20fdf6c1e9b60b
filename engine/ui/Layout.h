// Layout: automatic placement of children (vertical and horizontal layout groups),
// per-element size hints (LayoutElement), size fitting (ContentSizeFitter), and the
// rebuild that applies them.
//
// - A layout group places its active children (those without LayoutElement
//   ignoreLayout) one after another from the top (vertical) or the left (horizontal),
//   with padding and spacing, aligned by childAlignment. With childControlWidth /
//   childControlHeight it sets their sizes from their min / preferred / flexible sizes
//   (spare room goes to flexible ones; childForceExpand makes every child flexible);
//   otherwise it keeps their sizes and only moves them. Children are anchored at the
//   group's top-left corner.
// - Sizes of an element: a LayoutElement's values where set (>= 0), else a layout
//   group's computed ones, else a Text's or Image's preferred size, else 0.
// - ContentSizeFitter sizes its own rectangle to its min or preferred size per axis.
// - LayoutRebuilder::ForceRebuildLayoutImmediate(rect) lays out that rectangle's
//   subtree at once (widths first, bottom-up sizes then top-down placement, then
//   heights the same way). The host rebuilds every root layout once a frame before
//   drawing (phase BeforeGui), so a change made during Update shows in that frame.
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  int childAlignment = 0;  // a TextAnchor value: 0 upper-left ... 8 lower-right
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  // Results of the last calculation, per axis (0 x, 1 y).
  float minSize(int axis) const { return totals_[axis][0]; }
  float preferredSize(int axis) const { return totals_[axis][1]; }
  float flexibleSize(int axis) const { return totals_[axis][2]; }

  virtual bool isVertical() const = 0;
  void CalculateLayout(int axis);  // sizes from the children
  void SetLayout(int axis);        // places the children
  RectFrame& rectFrame() const { return RectFrame::Of(gameObject()); }

 protected:
  void OnCreated() override { RectFrame::Of(gameObject()); }

 private:
  std::vector<RectFrame*> Children() const;
  float totals_[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  bool isVertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  bool isVertical() const override { return false; }
};

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayout(int axis);
};

class LayoutUtility {
 public:
  static float GetMinSize(RectFrame& rect, int axis);
  static float GetPreferredSize(RectFrame& rect, int axis);
  static float GetFlexibleSize(RectFrame& rect, int axis);
};

class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectFrame& rect);
  // Every layout root in the live objects (host, once a frame).
  static void RebuildAll();
};

}  // namespace engine
