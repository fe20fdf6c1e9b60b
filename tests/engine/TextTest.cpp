#include <gtest/gtest.h>

#include "VisualTestSupport.h"
#include "engine/render/Font.h"

namespace {

using namespace visualtest;

class TextRender : public VisualTest {
 protected:
  void SetUp() override {
    VisualTest::SetUp();
    Screen::SetSize(200, 60);
    canvas = MakeOverlayCanvas();
    MakeImage(&canvas->gameObject(), "back", 0, 0, 200, 60, Color::black);
  }
  Text* MakeText(const std::string& s, float x, float y, float w, float h) {
    Object* o = MakeRect(&canvas->gameObject(), "text", x, y, w, h);
    auto* t = o->AddComponent<Text>();
    t->SetText(s);
    t->fontSize = 20;
    t->SetColor(Color::white);
    return t;
  }
  // Bounding box of the non-black pixels: x0, y0, x1, y1 (exclusive), or empty.
  static std::array<int, 4> InkBox(const Frame& f, int* count = nullptr) {
    std::array<int, 4> b{f.width, f.height, 0, 0};
    int n = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const Color32 c = f.at(x, y);
        if (c.r + c.g + c.b < 60) continue;
        ++n;
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
      }
    if (count) *count = n;
    return b;
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextRender, LatinAndCyrillicGlyphsInkInsideTheRect) {
  for (const char* s : {"Hello", "Привет мир"}) {
    SCOPED_TRACE(s);
    Text* t = MakeText(s, 10, 10, 180, 40);
    int count = 0;
    const Frame f = RenderScreenFrame();
    const auto box = InkBox(f, &count);
    EXPECT_GT(count, 80);
    EXPECT_GE(box[0], 10);
    EXPECT_GE(box[1], 10);
    EXPECT_LE(box[2], 190);
    EXPECT_LE(box[3], 50);
    Object::DestroyImmediate(&t->gameObject());
  }
}

TEST_F(TextRender, AlignmentMovesTheInk) {
  Text* t = MakeText("Mid", 0, 0, 200, 60);
  t->alignment = TextAnchor::UpperLeft;
  const auto left = InkBox(RenderScreenFrame());
  t->alignment = TextAnchor::MiddleCenter;
  const auto mid = InkBox(RenderScreenFrame());
  t->alignment = TextAnchor::LowerRight;
  const auto right = InkBox(RenderScreenFrame());
  EXPECT_LT(left[0], 4);
  EXPECT_GT(left[3], 54);  // at the top
  EXPECT_NEAR((mid[0] + mid[2]) / 2.0, 100, 3);
  EXPECT_NEAR((mid[1] + mid[3]) / 2.0, 30, 4);
  EXPECT_GT(right[2], 194);
  EXPECT_LT(right[1], 8);  // at the bottom
}

TEST_F(TextRender, ColourTagsColourTheirRunAndTagsDoNotShow) {
  Text* t = MakeText("<color=#FF0000>RRR</color>WWW", 0, 0, 200, 60);
  const Frame f = RenderScreenFrame();
  int red = 0, white = 0;
  for (const Color32& c : f.pixels) {
    if (c.r > 200 && c.g < 40 && c.b < 40) ++red;
    if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
  }
  EXPECT_GT(red, 30);
  EXPECT_GT(white, 30);
  EXPECT_EQ(TextGenerator::StripTags(t->text()), "RRRWWW");
  EXPECT_EQ(TextGenerator::StripTags("a <unknown>b</unknown> <b>c</b>"), "a <unknown>b</unknown> c");
}

TEST_F(TextRender, WrappingBreaksAtBlanksAndTruncatesLinesThatDoNotFit) {
  TextSettings s;
  s.fontSize = 20;
  const float lineH = TextGenerator::PreferredSize("A", s).y;
  const float oneWord = TextGenerator::PreferredSize("word", s).x;
  // Room for one word a line: three lines.
  TextLayout l = TextGenerator::Layout("word word word", s, Rect(0, 0, oneWord + 4, lineH * 5));
  EXPECT_EQ(l.lineCount, 3);
  EXPECT_NEAR(l.width, oneWord, 1);
  // Only two lines fit: the third is dropped; with overflow it is kept.
  l = TextGenerator::Layout("word word word", s, Rect(0, 0, oneWord + 4, lineH * 2.5f));
  EXPECT_EQ(l.lineCount, 2);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(TextGenerator::Layout("word word word", s, Rect(0, 0, oneWord + 4, lineH)).lineCount, 3);
  // A word wider than the line is broken between letters; explicit breaks count.
  EXPECT_GE(TextGenerator::Layout("abcdefghijklmnop", s, Rect(0, 0, oneWord, lineH * 10)).lineCount, 3);
  EXPECT_EQ(TextGenerator::Layout("a\nb\n\nc", s, Rect(0, 0, 500, 500)).lineCount, 4);
  // The glyph atlas is shared per font size: a second text adds no texture.
  Font* f = Font::Get(FontStyle::Normal, 20);
  ASSERT_NE(f, nullptr);
  const auto atlas = f->atlas();
  TextGenerator::Layout("word", s, Rect(0, 0, 500, 500));
  EXPECT_EQ(f->atlas(), atlas);
}

// Texts set side by side (the share sentence's three pieces) keep the blank that ends one.
TEST_F(TextRender, ABlankEndingATextCountsInItsWidthButNotAtAWrap) {
  engine::TextSettings s;
  s.fontSize = 20;
  const float word = engine::TextGenerator::PreferredSize("visited", s).x;
  const float withBlank = engine::TextGenerator::PreferredSize("visited ", s).x;
  EXPECT_GT(withBlank, word + 2);
  // Wrapped at the blank, the first line ends before it: its width is the word's.
  s.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  const auto layout = engine::TextGenerator::Layout("visited again", s, engine::Rect(0, 0, word + 4, 200));
  EXPECT_LE(layout.width, word + 4);
}

// A name with hyphens wraps after them, never inside a word that fits; only a word wider
// than the whole line is broken, and the layout says so.
TEST_F(TextRender, LinesBreakAfterHyphensAndAWordOnlyWhenItAloneIsWider) {
  TextSettings s;
  s.fontSize = 20;
  const std::string name = "Saint-Vincent-et-les-Grenadines";
  const float lineH = TextGenerator::PreferredSize("A", s).y;
  const float last = TextGenerator::PreferredSize("Grenadines", s).x;
  TextLayout l = TextGenerator::Layout(name, s, Rect(0, 0, last + 30, lineH * 10));
  EXPECT_GE(l.lineCount, 2);
  EXPECT_FALSE(l.brokeWord);
  EXPECT_FALSE(l.truncated);
  // The last line is the last word whole: the break came after "les-".
  EXPECT_NEAR(l.caret.x, last, 2);
  l = TextGenerator::Layout("Grenadines", s, Rect(0, 0, last / 2, lineH * 10));
  EXPECT_TRUE(l.brokeWord);
  l = TextGenerator::Layout("one two three four", s, Rect(0, 0, 500, lineH * 0.9f));
  EXPECT_TRUE(l.truncated);
}

// Shrinking to fit takes the largest whole size at which the text fits (wrapped at blanks,
// no line dropped), and stops at the floor.
TEST_F(TextRender, ShrinkToFitTakesTheLargestSizeThatFitsDownToTheFloor) {
  TextSettings s;
  s.fontSize = 40;
  s.minFontSize = 14;
  const std::string text = "Central African Republic";
  TextSettings at20 = s;
  at20.fontSize = 20;
  const Vector2 size20 = TextGenerator::PreferredSize(text, at20);
  const Rect box(0, 0, size20.x + 1, size20.y + 1);  // one line at 20 fits, nothing larger
  TextLayout l = TextGenerator::Layout(text, s, box);
  EXPECT_GE(l.fontSize, 20);
  EXPECT_LT(l.fontSize, 40);
  EXPECT_FALSE(l.truncated);
  EXPECT_FALSE(l.brokeWord);
  EXPECT_LE(l.width, box.width + 0.5f);
  TextSettings bigger = s;
  bigger.fontSize = l.fontSize + 1;
  bigger.minFontSize = 0;
  const TextLayout next = TextGenerator::Layout(text, bigger, box);
  EXPECT_TRUE(next.truncated || next.brokeWord || next.width > box.width) << "a larger size would fit too";
  // Too small a box even at the floor: laid out at the floor, as it comes.
  l = TextGenerator::Layout(text, s, Rect(0, 0, 30, 10));
  EXPECT_FLOAT_EQ(l.fontSize, 14);
  // A text that fits keeps its size; without a floor nothing shrinks.
  EXPECT_FLOAT_EQ(TextGenerator::Layout("Chad", s, Rect(0, 0, 500, 100)).fontSize, 40);
  s.minFontSize = 0;
  EXPECT_FLOAT_EQ(TextGenerator::Layout(text, s, box).fontSize, 40);
}

}  // namespace
