/*
 * Checks how layout groups place and size child frames. Objects are built with preferred sizes, a
 * rebuild is forced, and the resulting rectangles are read, so a rebuild has to stand between a
 * change and its checks. Covered are stacking, sharing of spare room, centring, and a list that
 * grows to fit its rows.
 */
#include <gtest/gtest.h>

#include "VisualTestSupport.h"
#include "engine/ui/Layout.h"

namespace {

using namespace visualtest;

class Layouts : public VisualTest {
 protected:
  // A child with fixed preferred sizes through a LayoutElement.
  static RectFrame& Item(Object* parent, const std::string& name, float w, float h, float flexH = -1) {
    // With flexH left at -1 the child takes no share of spare room, as the item fixed shows below
    // by staying 20 high.
    Object* o = Object::Create(name, parent);
    auto* e = o->AddComponent<LayoutElement>();
    e->preferredWidth = w;
    e->preferredHeight = h;
    e->flexibleHeight = flexH;
    return RectFrame::Of(*o);
  }
  // Top-left corner of a child in its parent's space, measured from the parent's top-left.
  static Vector2 TopLeft(RectFrame& child) {
    // y points up in local space, so the distance from the top is the parent's yMax minus the
    // child's top edge.
    const Rect pr = RectFrame::Of(*child.gameObject().parent()).rect();
    const Vector3 lp = child.localPosition();
    const Rect r = child.rect();
    return {lp.x + r.xMin() - pr.xMin(), pr.yMax() - (lp.y + r.yMax())};
  }
};

TEST_F(Layouts, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  Object* list = Object::Create("List");
  RectFrame& lrt = RectFrame::Of(*list);
  lrt.SetExtraSize({200, 300});
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  v->padding = {10, 10, 5, 5};
  v->spacing = 4;
  v->childForceExpandHeight = false;
  RectFrame& a = Item(list, "a", 50, 20);
  RectFrame& b = Item(list, "b", 80, 30);
  RectFrame& hidden = Item(list, "hidden", 80, 30);
  hidden.gameObject().SetActive(false);
  RectFrame& c = Item(list, "c", 60, 40);
  LayoutRebuilder::ForceRebuildLayoutImmediate(lrt);
  EXPECT_EQ(TopLeft(a), Vector2(10, 5));
  // 5 of padding, 20 for a and 4 of spacing make 29; c follows at 29 + 30 + 4 = 63, and the
  // inactive child takes neither room nor spacing.
  EXPECT_EQ(TopLeft(b), Vector2(10, 29));
  EXPECT_EQ(TopLeft(c), Vector2(10, 63));
  // Widths fill the inner width (force expand), heights are the preferred ones.
  EXPECT_EQ(a.rect().size(), Vector2(180, 20));
  EXPECT_EQ(c.rect().size(), Vector2(180, 40));
  EXPECT_FLOAT_EQ(v->preferredSize(1), 5 + 20 + 4 + 30 + 4 + 40 + 5);
  // A child activated later takes its place after the next rebuild.
  hidden.gameObject().SetActive(true);
  LayoutRebuilder::ForceRebuildLayoutImmediate(lrt);
  // The item now active adds 30 + 4, which moves c from 63 to 97.
  EXPECT_EQ(TopLeft(c), Vector2(10, 97));
}

TEST_F(Layouts, FlexibleChildrenShareTheSpareRoomAndAlignmentPlacesFixedOnes) {
  Object* row = Object::Create("Row");
  RectFrame& rrt = RectFrame::Of(*row);
  rrt.SetExtraSize({100, 200});
  auto* v = row->AddComponent<VerticalLayoutGroup>();
  v->childForceExpandHeight = false;
  RectFrame& fixed = Item(row, "fixed", 10, 20);
  RectFrame& grow1 = Item(row, "grow1", 10, 20, 1);
  RectFrame& grow3 = Item(row, "grow3", 10, 20, 3);
  LayoutRebuilder::ForceRebuildLayoutImmediate(rrt);
  // 200 - 60 = 140 spare, split 1 : 3.
  EXPECT_FLOAT_EQ(fixed.rect().height, 20);
  // The shares are added to the preferred 20: 140 / 4 = 35 gives 55, and three times 35 gives 125.
  EXPECT_FLOAT_EQ(grow1.rect().height, 55);
  EXPECT_FLOAT_EQ(grow3.rect().height, 125);
  // Without flexible children and with centred alignment, the stack is centred.
  Object* col = Object::Create("Col");
  RectFrame& crt = RectFrame::Of(*col);
  crt.SetExtraSize({100, 100});
  auto* h = col->AddComponent<HorizontalLayoutGroup>();
  h->childForceExpandWidth = false;
  h->childForceExpandHeight = false;
  h->childAlignment = 4;  // middle centre
  RectFrame& x = Item(col, "x", 20, 10);
  RectFrame& y = Item(col, "y", 30, 10);
  LayoutRebuilder::ForceRebuildLayoutImmediate(crt);
  // The stack is 20 + 30 = 50 wide, leaving (100 - 50) / 2 = 25 on the left; the height leaves
  // (100 - 10) / 2 = 45.
  EXPECT_EQ(TopLeft(x), Vector2(25, 45));
  EXPECT_EQ(TopLeft(y), Vector2(45, 45));
}

TEST_F(Layouts, ContentSizeFitterGrowsTheListToItsRows) {
  Object* content = Object::Create("Content");
  RectFrame& rt = RectFrame::Of(*content);
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1});
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  v->childForceExpandHeight = false;
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) Item(content, "row" + std::to_string(i), 50, 70);
  LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  // 350 for the rows and 40 for the four gaps between them give 390.
  EXPECT_FLOAT_EQ(rt.rect().height, 5 * 70 + 4 * 10);
  // A text's preferred height comes from its wrapped lines.
  Object* label = Object::Create("Label", content);
  auto* t = label->AddComponent<Text>();
  t->fontSize = 20;
  t->SetText("one\ntwo");
  LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  EXPECT_NEAR(RectFrame::Of(*label).rect().height, t->preferredHeight(), 0.01);
  EXPECT_GT(t->preferredHeight(), 40);
}

}  // namespace
