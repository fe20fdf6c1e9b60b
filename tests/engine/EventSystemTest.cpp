#include <gtest/gtest.h>

#include "HostedTestSupport.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace visualtest;
using Log = std::vector<std::string>;

// Records the pointer events its object receives as "<name>.<event>".
struct Probe : Component,
               IPointerEnterHandler,
               IPointerExitHandler,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler {
  Log* log;
  explicit Probe(Log* l) : log(l) {}
  void Note(const char* what) { log->push_back(gameObject().name() + "." + what); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
};

class Events : public HostedTest {};

std::vector<std::string> HitNames(Vector2 p) {
  std::vector<std::string> out;
  for (const RaycastResult& r : EventSystem::RaycastScreenPoint(p)) out.push_back(r.gameObject->name());
  return out;
}

TEST_F(Events, RaycastIsTopMostFirstAndTransparentPartsLetPointsThrough) {
  // The world: a background and a triangle-shaped country over it, under a camera.
  Object* camObj = Object::Create("Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 75;  // 1 world unit = 1 pixel on the 200 x 150 screen
  Object* world = Object::Create("World");
  auto* wc = world->AddComponent<Canvas>();
  wc->renderMode = RenderMode::WorldSpace;
  RectFrame::Of(*world).SetExtraSize({200, 150});
  RectFrame::Of(*world).SetLocalPosition({0, 0, 10});
  MakeImage(world, "Background", 0, 0, 200, 150, Color::blue);
  Image* country = MakeImage(world, "Country", 50, 50, 60, 60, Color::green);
  country->shape = VectorShape::FromRing({{0, 0}, {1, 0}, {0, 1}});  // lower-left half of its rect
  country->alphaHitTestMinimumThreshold = 0.5f;

  // Screen point (60, 60) is inside the triangle; (100, 100) is in the rect's empty half.
  EXPECT_EQ(HitNames({60, 60}), (std::vector<std::string>{"Country", "Background"}));
  EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"Background"}));
  // Without the threshold the whole rectangle hits, as for a plain image.
  country->alphaHitTestMinimumThreshold = 0;
  EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"Country", "Background"}));
  country->alphaHitTestMinimumThreshold = 0.5f;

  // A window on an overlay canvas is over the whole world; a later sibling over an earlier.
  Canvas* ui = MakeOverlayCanvas("UI");
  Image* window = MakeImage(&ui->gameObject(), "Window", 40, 40, 100, 100, Color::white);
  MakeImage(&window->gameObject(), "Title", 0, 80, 100, 20, Color::gray);
  MakeImage(&ui->gameObject(), "Popup", 90, 90, 30, 30, Color::red);
  EXPECT_EQ(HitNames({60, 60}), (std::vector<std::string>{"Window", "Country", "Background"}));
  EXPECT_EQ(HitNames({100, 130}), (std::vector<std::string>{"Title", "Window", "Background"}));
  EXPECT_EQ(HitNames({100, 100}), (std::vector<std::string>{"Popup", "Window", "Background"}));
  // A group that does not block raycasts takes its whole subtree out.
  window->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(HitNames({100, 130}), (std::vector<std::string>{"Background"}));
  // Higher sorting order wins between overlay canvases.
  Canvas* top = MakeOverlayCanvas("Top", 5);
  MakeImage(&top->gameObject(), "Toast", 0, 0, 200, 20, Color::black);
  ui->drawOrder = 10;
  MakeImage(&ui->gameObject(), "Bar", 0, 0, 200, 10, Color::black);
  EXPECT_EQ(HitNames({5, 5})[0], "Bar");
  EXPECT_EQ(HitNames({5, 15})[0], "Toast");
  // takesPointer off: not hit, but does not block either.
  window->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts = true;
  window->takesPointer = false;
  EXPECT_EQ(HitNames({60, 60}), (std::vector<std::string>{"Country", "Background"}));
}

// A hit grid on the map changes which graphics are tested, never the answer.
TEST_F(Events, AHitGridGivesTheAnswersOfTheWalk) {
  Object* camObj = Object::Create("Main Camera");
  camObj->AddComponent<Camera>()->orthographicSize = 75;  // 1 world unit = 1 pixel on 200 x 150
  Object* world = Object::Create("World");
  world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  RectFrame::Of(*world).SetExtraSize({200, 150});
  RectFrame::Of(*world).SetLocalPosition({0, 0, 10});
  Image* map = MakeImage(world, "Map", 0, 0, 200, 150, Color::blue);
  Object* mapObj = &map->gameObject();
  Image* big = MakeImage(mapObj, "Big", 10, 10, 120, 100, Color::green);
  big->shape = VectorShape::FromRing({{0, 0}, {1, 0}, {0, 1}});
  big->alphaHitTestMinimumThreshold = 0.5f;
  MakeImage(&big->gameObject(), "Inner", 10, 10, 20, 20, Color::red);
  Image* small = MakeImage(mapObj, "Small", 100, 60, 30, 30, Color::white);
  Object* group = MakeRect(mapObj, "Group", 0, 0, 200, 150);
  MakeImage(group, "Dot", 115, 75, 4, 4, Color::black);
  const Vector2 points[] = {{20, 20}, {25, 25}, {100, 20}, {110, 70}, {116, 76}, {128, 88}, {5, 140}, {199, 149}};
  auto all = [&] {
    std::vector<std::vector<std::string>> out;
    for (Vector2 p : points) out.push_back(HitNames(p));
    return out;
  };
  auto* grid = mapObj->AddComponent<HitGrid>();
  grid->SetEnabled(false);
  const auto walked = all();
  grid->SetEnabled(true);
  EXPECT_EQ(all(), walked);
  EXPECT_EQ(HitNames({116, 76}), (std::vector<std::string>{"Dot", "Small", "Map"}));
  // Hiding, disabling and destroying need no rebuild.
  small->gameObject().SetActive(false);
  group->SetActive(false);
  big->SetEnabled(false);
  EXPECT_EQ(HitNames({116, 76}), (std::vector<std::string>{"Map"}));
  EXPECT_EQ(HitNames({25, 25}), (std::vector<std::string>{"Inner", "Map"}));
  Object::Destroy(&big->gameObject());
  EXPECT_EQ(HitNames({25, 25}), (std::vector<std::string>{"Map"}));
  small->gameObject().SetActive(true);
  group->SetActive(true);
  // Moving asks for MarkChanged; a group below switches the grid off, answers unchanged.
  RectFrame::Of(small->gameObject()).SetOffset({0, 0});
  grid->MarkChanged();
  EXPECT_EQ(HitNames({5, 5}), (std::vector<std::string>{"Small", "Map"}));
  group->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  grid->MarkChanged();
  EXPECT_EQ(HitNames({116, 76}), (std::vector<std::string>{"Map"}));
}

TEST_F(Events, TapOnTransparentCornerReachesTheObjectBeneath) {
  Canvas* c = MakeOverlayCanvas();
  Image* below = MakeImage(&c->gameObject(), "Below", 0, 0, 200, 150, Color::blue);
  Image* over = MakeImage(&c->gameObject(), "Over", 50, 50, 60, 60, Color::green);
  over->shape = VectorShape::FromRing({{0, 0}, {1, 0}, {0, 1}});
  over->alphaHitTestMinimumThreshold = 0.5f;
  Log log;
  below->gameObject().AddComponent<Probe>(&log);
  over->gameObject().AddComponent<Probe>(&log);
  Tap({100, 100});
  Tap({55, 55});
  EXPECT_EQ(log, (Log{"Below.enter", "Below.down", "Below.up", "Below.click", "Below.exit", "Over.enter", "Over.down",
                      "Over.up", "Over.click"}));
}

TEST_F(Events, EnterAndExitFollowTheHierarchy) {
  Canvas* c = MakeOverlayCanvas();
  Image* parent = MakeImage(&c->gameObject(), "Parent", 20, 20, 100, 100, Color::white);
  Image* child = MakeImage(&parent->gameObject(), "Child", 10, 10, 30, 30, Color::gray);
  Image* other = MakeImage(&c->gameObject(), "Other", 150, 20, 40, 40, Color::gray);
  Log log;
  parent->gameObject().AddComponent<Probe>(&log);
  child->gameObject().AddComponent<Probe>(&log);
  other->gameObject().AddComponent<Probe>(&log);
  MoveTo({5, 5});
  MoveTo({100, 100});  // onto the parent
  MoveTo({40, 40});    // onto its child: the parent is not exited
  MoveTo({100, 100});  // back to the parent: only the child exits
  MoveTo({40, 40});
  MoveTo({160, 30});  // to an unrelated object: child, then parent exit
  Input::InjectMouseLeave();  // the mouse leaves the window
  Step();
  EXPECT_EQ(log, (Log{"Parent.enter", "Child.enter", "Child.exit", "Child.enter", "Child.exit", "Parent.exit",
                      "Other.enter", "Other.exit"}));
}

TEST_F(Events, ClickOnlyWithoutDragAndOnlyOverThePressedObject) {
  Canvas* c = MakeOverlayCanvas();
  Image* img = MakeImage(&c->gameObject(), "Button", 20, 20, 100, 60, Color::white);
  auto* button = img->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  struct Dragger : Component, IDragHandler {
    int drags = 0;
    void OnDrag(PointerEventData&) override { ++drags; }
  };
  MakeImage(&c->gameObject(), "Elsewhere", 150, 20, 40, 40, Color::gray);

  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  // Moved less than the drag threshold (10 px): still a click.
  Drag({50, 50}, {56, 54});
  EXPECT_EQ(clicks, 2);
  // Released over another object: no click.
  Drag({50, 50}, {160, 30});
  EXPECT_EQ(clicks, 2);
  // A drag handler above the button: moving past the threshold begins a drag, no click.
  auto* dragger = c->gameObject().AddComponent<Dragger>();
  Drag({50, 50}, {90, 50});
  EXPECT_EQ(clicks, 2);
  EXPECT_GT(dragger->drags, 0);
  // The threshold is settable.
  EventSystem::current()->pixelDragThreshold = 100;
  Drag({50, 50}, {90, 50});
  EXPECT_EQ(clicks, 3);
  // Not interactable (own flag or a group): no click.
  EventSystem::current()->pixelDragThreshold = 10;
  button->SetInteractable(false);
  Tap({50, 50});
  button->SetInteractable(true);
  img->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 3);
}

TEST_F(Events, DragOnAListRowReachesTheScrollRectAboveIt) {
  Canvas* c = MakeOverlayCanvas();
  Object* view = MakeRect(&c->gameObject(), "View", 20, 20, 100, 100);
  view->AddComponent<Image>()->SetColor(Color::white);
  view->AddComponent<RectClip>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->inertia = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Object* content = MakeRect(view, "Content", 0, -200, 100, 300);  // 300 high, top aligned with the view's
  scroll->content = &RectFrame::Of(*content);
  Image* row = MakeImage(content, "Row", 0, 260, 100, 40, Color::gray);
  auto* rowButton = row->gameObject().AddComponent<Button>();
  int clicks = 0;
  rowButton->onClick.Add([&] { ++clicks; });
  Step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
  // Drag the row upwards by 50 px in 10 px steps: the drag begins after the first step
  // (the threshold), and from there the content follows: 40 px. The row does not click.
  Drag({60, 100}, {60, 150}, 5);
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(RectFrame::Of(*content).offset().y, -160, 0.5);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.8, 1e-3);
  // Clamped: dragging far past the end stops at the end.
  Drag({60, 40}, {60, 140}, 5);
  Drag({60, 40}, {60, 140}, 5);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
  // Code can set the position; a tap on the row still clicks.
  scroll->SetVerticalNormalizedPosition(1);
  Step();
  Tap({60, 100});
  EXPECT_EQ(clicks, 1);
  // The wheel scrolls the view by notches x sensitivity.
  scroll->scrollSensitivity = 20;
  MoveTo({60, 100});
  Input::InjectWheel(-1);  // towards the user: further down the list
  Step();
  EXPECT_NEAR(RectFrame::Of(*content).offset().y, -180, 0.5);
}

TEST_F(Events, TouchesEnterBeforeDownAndExitAfterUp) {
  Canvas* c = MakeOverlayCanvas();
  Image* img = MakeImage(&c->gameObject(), "Target", 20, 20, 100, 100, Color::white);
  Log log;
  img->gameObject().AddComponent<Probe>(&log);
  Input::InjectTouch(3, TouchPhase::Began, {50, 50});
  Step();
  Input::InjectTouch(3, TouchPhase::Ended, {50, 50});
  Step();
  Step();  // no hover left behind by the mouse the touch drove
  EXPECT_EQ(log, (Log{"Target.enter", "Target.down", "Target.up", "Target.click", "Target.exit"}));
}

}  // namespace
