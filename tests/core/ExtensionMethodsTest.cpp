/*
 * Checks the helpers for vectors, colours, texts, texture pixels, lists and routines by comparing
 * their results with values worked out by hand. Most cases need no more than the call itself. The
 * shuffle test depends on the engine's shared random state and seeds it first, and the routine
 * test needs frames to be stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "CoreTestSupport.h"
#include "core/ExtensionMethods.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using EM = ExtensionMethods;
using ExtensionMethodsTest = coretest::CoreTest;

TEST_F(ExtensionMethodsTest, VectorsAndColours) {
  EXPECT_EQ(EM::WithX(Vector3(1, 2, 3), 9), Vector3(9, 2, 3));
  EXPECT_EQ(EM::WithY(Vector3(1, 2, 3), 9), Vector3(1, 9, 3));
  EXPECT_EQ(EM::WithZ(Vector3(1, 2, 3), 9), Vector3(1, 2, 9));
  EXPECT_EQ(EM::WithX(Vector2(1, 2), 9), Vector2(9, 2));
  EXPECT_EQ(EM::WithY(Vector2(1, 2), 9), Vector2(1, 9));
  // Angles are in degrees and turn counterclockwise, so (1, 0) by 90 ends at (0, 1). The results
  // are compared with a tolerance because float sine and cosine miss the exact zero.
  const Vector2 turned = EM::Rotate(Vector2(1, 0), 90);
  EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
  EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
  const Vector2 back = EM::Rotate(Vector2(2, 1), -180);
  EXPECT_NEAR(back.x, -2.0f, 1e-5f);
  EXPECT_NEAR(back.y, -1.0f, 1e-5f);
  EXPECT_EQ(EM::WithAlpha(engine::Color(0.1f, 0.2f, 0.3f, 1), 0.5f), engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(EM::WithAlpha(engine::Color32(1, 2, 3, 255), 7), engine::Color32(1, 2, 3, 7));
}

TEST_F(ExtensionMethodsTest, TextsCountCharactersAndRefuseBadCounts) {
  struct Case {
    const char* text;
    int num;
    const char* cutLeft;
    const char* left;
    const char* cutRight;
    const char* right;
  };
  // Counts are characters and not bytes: each Cyrillic letter takes two bytes in UTF-8, yet a
  // count of 2 splits "Россия" into "Ро" and "ссия". Zero and the full length are both valid and
  // leave one side empty.
  const Case cases[] = {
      {"COUNTRY_FR", 8, "FR", "COUNTRY_", "CO", "UNTRY_FR"},
      {"abc", 0, "abc", "", "abc", ""},
      {"abc", 3, "", "abc", "", "abc"},
      {"Россия", 2, "ссия", "Ро", "Росс", "ия"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EM::CutLeft(c.text, c.num), c.cutLeft);
    EXPECT_EQ(EM::Left(c.text, c.num), c.left);
    EXPECT_EQ(EM::CutRight(c.text, c.num), c.cutRight);
    EXPECT_EQ(EM::Right(c.text, c.num), c.right);
  }
  // The nearest counts outside the valid range 0 to 3 on either side.
  for (int bad : {-1, 4}) {
    EXPECT_THROW(EM::CutLeft("abc", bad), std::out_of_range);
    EXPECT_THROW(EM::Left("abc", bad), std::out_of_range);
    EXPECT_THROW(EM::CutRight("abc", bad), std::out_of_range);
    EXPECT_THROW(EM::Right("abc", bad), std::out_of_range);
  }
}

TEST_F(ExtensionMethodsTest, TexturePixelsAsBytes) {
  engine::Texture2D texture(3, 2);
  EM::SetPixel32(texture, 1, 0, engine::Color32(10, 20, 30, 40));
  EM::SetPixel32(texture, 2, 1, engine::Color32(50, 60, 70, 80));
  EXPECT_EQ(EM::GetPixel32(texture, 1, 0), engine::Color32(10, 20, 30, 40));
  // The block starts at x 1, y 0 and is 2 by 2, row after row. Pixel (2, 1) therefore lands at 1 *
  // 2 + 1 = 3, and index 1 is the unwritten pixel (2, 0).
  const auto block = EM::GetPixels32(texture, 1, 0, 2, 2);
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[0], engine::Color32(10, 20, 30, 40));  // the bottom row first
  EXPECT_EQ(block[3], engine::Color32(50, 60, 70, 80));
  EXPECT_EQ(block[1], engine::Color32(0, 0, 0, 0));
}

TEST_F(ExtensionMethodsTest, ShuffleKeepsTheElementsAndMovesThem) {
  std::vector<int> one = {42};
  EM::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{42});
  std::vector<int> none;
  EM::Shuffle(none);
  EXPECT_TRUE(none.empty());

  // Over many shuffles of 0..4, every element reaches every place.
  engine::Random::InitState(7);
  int seen[5][5] = {};
  for (int round = 0; round < 500; ++round) {
    std::vector<int> list(5);
    std::iota(list.begin(), list.end(), 0);
    EM::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // Has to stop the test on failure, since the values are used as indexes into seen right after.
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int place = 0; place < 5; ++place) ++seen[list[static_cast<size_t>(place)]][place];
  }
  for (auto& row : seen)
    for (int count : row) EXPECT_GT(count, 50);
}

// The routine never ends by itself, so a standing tick count can only come from stopping it.
struct Ticker : engine::Component {
  int ticks = 0;
  engine::Routine Tick() {
    while (true) {
      ++ticks;
      co_await engine::WaitFrame();
    }
  }
};

TEST_F(ExtensionMethodsTest, StopCoroutineSafelyStopsOrDoesNothing) {
  auto* t = engine::Object::Create("T")->AddComponent<Ticker>();
  // A default handle belongs to no routine, and stopping it must be harmless.
  EXPECT_NO_THROW(EM::StopCoroutineSafely(*t, engine::RoutineHandle()));
  auto handle = t->StartRoutine(t->Tick());
  Frames(2);
  EM::StopCoroutineSafely(*t, handle);
  const int stoppedAt = t->ticks;
  Frames(2);
  EXPECT_EQ(t->ticks, stoppedAt);
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
