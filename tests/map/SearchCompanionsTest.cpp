// The search field's companions: the objects shown while typing and after a choice, the
// results background fitted to the rows shown, and the search bar's slide.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/InputField.h"
#include "engine/time/Time.h"
#include "map/CountryDataHolderAndHandler.h"
#include "map/InputFeildListener.h"
#include "map/SearchAnimate.h"
#include "map/SearchPannelResizeBackground.h"
#include "support/EngineFixture.h"

namespace {

using engine::Object;
using engine::RectFrame;

class SearchCompanionsTest : public testsupport::EngineTest {};

TEST_F(SearchCompanionsTest, TypingShowsAndAChoiceHides) {
  Object* results = Object::Create("Results");
  Object* hint = Object::Create("Hint");
  results->SetActive(false);
  Object* field = Object::Create("Field");
  auto* input = field->AddComponent<engine::InputField>();
  auto* listener = field->AddComponent<GLD::InputFeildListener>();
  listener->inputFeild = input;
  listener->ObjectsToshow = {{false, results}, {true, hint}};
  listener->SetEnabled(false);
  listener->SetEnabled(true);  // attached when enabled

  input->SetText("fr");
  EXPECT_TRUE(results->activeOwn());
  EXPECT_FALSE(hint->activeOwn());
  RectFrame& chosen = RectFrame::Of(*Object::Create("Country"));
  GLD::CountryDataHolderAndHandler::MoveToCountry().Raise(chosen);
  EXPECT_FALSE(results->activeOwn());
  EXPECT_TRUE(hint->activeOwn());
  input->SetText("");  // clearing is a change too
  EXPECT_TRUE(results->activeOwn());
  EXPECT_FALSE(hint->activeOwn());

  listener->SetEnabled(false);  // detached when disabled
  GLD::CountryDataHolderAndHandler::MoveToCountry().Raise(chosen);
  input->SetText("de");
  EXPECT_TRUE(results->activeOwn());
  EXPECT_FALSE(hint->activeOwn());
}

TEST_F(SearchCompanionsTest, TheBackgroundFitsTheActiveRows) {
  // A results area 375 high (the fixed part and four rows with their gaps).
  Object* area = Object::Create("Area");
  RectFrame::Of(*area).SetExtraSize({300, 375});
  Object* content = Object::Create("Content");
  Object* background = Object::Create("Background", area);
  RectFrame& rect = RectFrame::Of(*background);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetOffsetMin({10, 20});  // the first run makes it fill its parent
  auto* fit = background->AddComponent<SearchPannelResizeBackground>();
  fit->ContentTransform = &engine::Transform::Of(*content);
  // Inactive rows never count, however many there are.
  for (int i = 0; i < 3; ++i) Object::Create("Hidden row", content)->SetActive(false);
  Frames(1);
  EXPECT_FLOAT_EQ(fit->DefaultHeight, 375);

  struct {
    int rows;
    float height;
  } cases[] = {{0, 0}, {1, 120}, {2, 205}, {3, 290}, {4, 375}, {6, 375}, {2, 205}, {0, 0}};
  std::vector<Object*> rows;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    while (static_cast<int>(rows.size()) < c.rows) rows.push_back(Object::Create("Row", content));
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->SetActive(static_cast<int>(i) < c.rows);
    Frames(1);
    EXPECT_FLOAT_EQ(rect.rect().height, c.height);
    EXPECT_FLOAT_EQ(rect.offsetMax().y, 0);  // the top edge stays
    EXPECT_FLOAT_EQ(rect.offsetMin().x, 0);
  }
  // A row counts by its own flag, even under an inactive parent.
  content->SetActive(false);
  for (Object* row : rows) row->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(rect.rect().height, 375);
}

class SlideTest : public SearchCompanionsTest {
 protected:
  void SetUp() override {
    SearchCompanionsTest::SetUp();
    Object* bar = Object::Create("Search bar");
    barRect = &RectFrame::Of(*bar);
    barRect->SetAnchors({0.1f, 0.9f}, {0.2f, 1.0f});
    slide = Object::Create("Slide")->AddComponent<SearchAnimate>();
    slide->InactiveRightPositionX = 0.2f;
    slide->ActiveRightPositionX = 0.95f;
    slide->targetSearchBar = barRect;
  }
  float RightX() const { return barRect->anchorMax().x; }
  RectFrame* barRect = nullptr;
  SearchAnimate* slide = nullptr;
};

TEST_F(SlideTest, OpensInOneSecondInThirtyStepsAndEndsOnTarget) {
  EXPECT_FALSE(slide->IsActive);
  EXPECT_FLOAT_EQ(slide->deltaTime, 1.0f / 30);
  const double begin = engine::Time::time();
  slide->Animate();
  EXPECT_TRUE(slide->IsActive);
  EXPECT_NEAR(RightX(), 0.2f + 0.75f / 30, 1e-6);  // the first step at once
  Frames(2);
  EXPECT_NEAR(RightX(), 0.2f + 0.75f * 2 / 30, 1e-6);
  EXPECT_FLOAT_EQ(barRect->anchorMax().y, 1.0f);  // y untouched
  while (engine::Time::time() - begin < 1.0 - 1e-9) Frames(1);
  EXPECT_EQ(RightX(), 0.95f);
  EXPECT_EQ(engine::World::RoutineCount(), 0u);

  slide->Animate();  // and closed again
  EXPECT_FALSE(slide->IsActive);
  Frames(60);
  EXPECT_EQ(RightX(), 0.2f);
}

TEST_F(SlideTest, HoldsWhileTheTimeScaleIsZero) {
  slide->Animate();
  Frames(10);
  const float x = RightX();
  engine::Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(RightX(), x);
  engine::Time::SetTimeScale(1);
  Frames(60);
  EXPECT_EQ(RightX(), 0.95f);
}

TEST_F(SlideTest, TwoCallsRunTwoSlidesAndEnablingCloses) {
  slide->Animate();
  Frames(20);
  slide->Animate();  // not stopped: both run, towards opposite ends
  EXPECT_EQ(engine::World::RoutineCount(), 2u);
  Frames(120);
  EXPECT_EQ(engine::World::RoutineCount(), 0u);
  // The later slide, towards the closed end, also ends last.
  EXPECT_EQ(RightX(), 0.2f);
  EXPECT_FALSE(slide->IsActive);

  slide->Animate();
  EXPECT_TRUE(slide->IsActive);
  slide->gameObject().SetActive(false);  // ends its slide
  slide->gameObject().SetActive(true);
  EXPECT_FALSE(slide->IsActive);
  EXPECT_EQ(engine::World::RoutineCount(), 0u);
}

}  // namespace
