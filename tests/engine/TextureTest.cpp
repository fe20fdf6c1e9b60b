/*
 * Checks pixel storage in Texture2D, the rect and pivot of a Sprite, and the bilinear resize in
 * TextureScale. Pixel data runs row by row from the bottom row, and the expected values in the
 * tests depend on that order. Grey builds small opaque images from lists of numbers and Reds reads
 * one channel back, so scaled results compare as plain lists. Hand-computed cases come first; a
 * floating-point reference then checks the resize on random pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Texture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Sprite;
using engine::Texture2D;
using engine::TextureScale;
using engine::Vector2;

TEST(Texture2D, StoresRowsBottomFirst) {
  Texture2D tex(3, 2);
  EXPECT_EQ(tex.GetPixel32(2, 1), Color32(0, 0, 0, 0));  // starts clear
  tex.SetPixel32(1, 0, Color32(10, 11, 12, 13));
  tex.SetPixel32(0, 1, Color32(20, 21, 22, 23));
  const auto raw = tex.GetRawTextureData();
  ASSERT_EQ(raw.size(), 3u * 2u * 4u);
  // A byte sits at (y * width + x) * 4 + channel, so the alpha of (0, 1) is at (1 * 3 + 0) * 4 + 3
  // = 15.
  EXPECT_EQ(raw[1 * 4], 10);      // (1, 0): bottom row, second pixel
  EXPECT_EQ(raw[3 * 4 + 3], 23);  // (0, 1): first pixel of the row above
  // Float access converts both ways with rounding.
  tex.SetPixel(2, 1, Color(1.0f, 0.5f, 0.0f, 0.2f));
  // 0.5 * 255 = 127.5 goes up to 128, where truncation would give 127; 0.2 * 255 gives 51.
  EXPECT_EQ(tex.GetPixel32(2, 1), Color32(255, 128, 0, 51));
  EXPECT_EQ(tex.GetPixel(1, 0), Color(10 / 255.0f, 11 / 255.0f, 12 / 255.0f, 13 / 255.0f));
}

TEST(Texture2D, BlocksGoRowByRowFromTheBlocksBottomRow) {
  Texture2D tex(4, 3);
  std::vector<Color32> all(12);
  // Red holds the pixel's own index, y * 4 + x, so a value read back tells where it came from: 9
  // is (1, 2).
  for (int i = 0; i < 12; ++i) all[i] = Color32(static_cast<std::uint8_t>(i), 0, 0, 255);
  tex.SetPixels32(all);
  EXPECT_EQ(tex.GetPixels32(), all);

  const auto block = tex.GetPixels32(1, 1, 2, 2);  // (1,1) (2,1) then (1,2) (2,2)
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[0].r, 5);
  EXPECT_EQ(block[1].r, 6);
  EXPECT_EQ(block[2].r, 9);
  EXPECT_EQ(block[3].r, 10);

  // Writing a block touches only the block.
  const std::vector<Color> white(2 * 2, Color::white);
  tex.SetPixels(2, 0, 2, 2, white);
  EXPECT_EQ(tex.GetPixel32(2, 0), Color32(255, 255, 255, 255));
  EXPECT_EQ(tex.GetPixel32(3, 1), Color32(255, 255, 255, 255));
  // The neighbours just left of and just above the block still hold their indices.
  EXPECT_EQ(tex.GetPixel32(1, 0).r, 1);
  EXPECT_EQ(tex.GetPixel32(2, 2).r, 10);
  const auto floats = tex.GetPixels(2, 0, 2, 2);
  EXPECT_EQ(floats, white);
  EXPECT_EQ(tex.GetPixels().size(), 12u);
}

TEST(Texture2D, ReinitializeAndApply) {
  Texture2D tex(2, 2);
  tex.SetPixel32(0, 0, Color32(9, 9, 9, 9));
  const auto start = tex.updateCount();
  tex.Reinitialize(5, 1);
  EXPECT_EQ(tex.width(), 5);
  EXPECT_EQ(tex.height(), 1);
  EXPECT_EQ(tex.GetPixel32(0, 0), Color32(0, 0, 0, 0));
  tex.Resize(1, 7);
  EXPECT_EQ(tex.GetRawTextureData().size(), 7u * 4u);
  tex.Apply();
  tex.Apply();
  // Exactly the two Apply calls count; Reinitialize and Resize in between leave the counter alone.
  EXPECT_EQ(tex.updateCount(), start + 2);

  std::vector<std::uint8_t> raw(7 * 4, 200);
  tex.LoadRawTextureData(raw);
  EXPECT_EQ(tex.GetPixel32(0, 6), Color32(200, 200, 200, 200));
}

// The DeathTest suffix makes GoogleTest run this suite before the others. Each statement dies in a
// child process, so the texture here stays unchanged from one check to the next.
TEST(Texture2DDeathTest, MisuseAssertsWithAMessage) {
  Texture2D tex(4, 4);
  const std::vector<Color32> three(3);
  EXPECT_DEATH(tex.SetPixel32(4, 0, Color32()), "SetPixel32: \\(4, 0\\).*outside the 4 x 4 texture");
  EXPECT_DEATH((void)tex.GetPixel(0, -1), "GetPixel");
  EXPECT_DEATH((void)tex.GetPixels32(3, 3, 2, 1), "does not fit");
  EXPECT_DEATH(tex.SetPixels32(0, 0, 2, 2, three), "was given 3 colours");
  EXPECT_DEATH(tex.Reinitialize(0, 3), "below 1 x 1");
  auto shared = std::make_shared<Texture2D>(4, 4);
  EXPECT_DEATH(Sprite::Create(shared, Rect(2, 0, 3, 4), Vector2(0.5f, 0.5f)), "not inside the 4 x 4 texture");
}

TEST(Sprite, KeepsTextureRectAndPivot) {
  auto tex = std::make_shared<Texture2D>(300, 200);
  // The centre square of a wide picture.
  const auto sprite = Sprite::Create(tex, Rect(50, 0, 200, 200), Vector2(0.5f, 0.5f));
  EXPECT_EQ(sprite->texture(), tex);
  EXPECT_EQ(sprite->rect(), Rect(50, 0, 200, 200));
  // In pixels from the rect's own corner: 0.5 * 200 = 100 on both axes. The rect's x of 50 is not
  // added.
  EXPECT_EQ(sprite->pivot(), Vector2(100, 100));
  EXPECT_EQ(sprite->normalizedPivot(), Vector2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
}

// One channel of a w x h image, bottom row first.
std::vector<Color32> Grey(int w, int h, const std::vector<int>& values) {
  // The list must hold at least w * h numbers from 0 to 255; larger ones would wrap in the cast to
  // a byte.
  std::vector<Color32> px;
  for (int i = 0; i < w * h; ++i) {
    const auto v = static_cast<std::uint8_t>(values[i]);
    px.emplace_back(v, v, v, 255);
  }
  return px;
}

std::vector<int> Reds(const Texture2D& tex) {
  std::vector<int> out;
  for (const Color32& c : tex.GetPixels32()) out.push_back(c.r);
  return out;
}

TEST(TextureScale, BilinearBlendsBetweenPixelCentres) {
  // 0 on the left, 255 on the right.
  Texture2D tex(2, 2);
  tex.SetPixels32(Grey(2, 2, {0, 255, 0, 255}));
  TextureScale::Bilinear(tex, 4, 4);
  ASSERT_EQ(tex.width(), 4);
  ASSERT_EQ(tex.height(), 4);
  // Edge columns clamp to the edge pixels; inside, 0.75/0.25 blends (63.75, 191.25).
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(tex.GetPixel32(0, y).r, 0);
    // Column 1 samples at (1 + 0.5) * 2 / 4 - 0.5 = 0.25, a quarter of the way from 0 to 255.
    // Column 0 would sample at -0.25 and is clamped to 0.
    EXPECT_EQ(tex.GetPixel32(1, y).r, 64);
    EXPECT_EQ(tex.GetPixel32(2, y).r, 191);
    EXPECT_EQ(tex.GetPixel32(3, y).r, 255);
    EXPECT_EQ(tex.GetPixel32(1, y).a, 255);
  }

  // A 2 x 2 with one bright corner to 3 x 3: the centre samples all four equally.
  Texture2D corner(2, 2);
  corner.SetPixels32(Grey(2, 2, {0, 0, 0, 200}));
  TextureScale::Bilinear(corner, 3, 3);
  // The three columns sample at -1/6, 0.5 and 7/6, clamped to 0, 0.5 and 1, and the rows do the
  // same. The middle pixel is therefore 200 / 4 = 50, and the middles of the top and right edges
  // are 100.
  EXPECT_EQ(Reds(corner), (std::vector<int>{0, 0, 0, 0, 50, 100, 0, 100, 200}));

  // Down to one pixel: the average of the middle, here of all four.
  Texture2D one(2, 2);
  one.SetPixels32(Grey(2, 2, {0, 100, 100, 200}));
  TextureScale::Bilinear(one, 1, 1);
  EXPECT_EQ(one.GetPixel32(0, 0).r, 100);
}

TEST(TextureScale, SameSizeIsACopyAndSizesAreExact) {
  std::mt19937 rng(7);
  Texture2D tex(13, 9);
  std::vector<Color32> px(13 * 9);
  // The order in which the four arguments draw from rng is unspecified, so channels may differ
  // between compilers; the checks below hold for any pixels.
  for (auto& c : px) c = Color32(rng() & 255, rng() & 255, rng() & 255, rng() & 255);
  tex.SetPixels32(px);
  const auto before = tex.updateCount();
  TextureScale::Bilinear(tex, 13, 9);
  EXPECT_EQ(tex.GetPixels32(), px);
  // A resize to the same size still counts as an update, though no pixel changes.
  EXPECT_GT(tex.updateCount(), before);

  const int sizes[][2] = {{1, 1}, {1, 500}, {500, 1}, {1365, 1024}, {64, 64}, {26, 9}, {7, 18}};
  for (const auto& s : sizes) {
    Texture2D t(40, 30);
    TextureScale::Bilinear(t, s[0], s[1]);
    EXPECT_EQ(t.width(), s[0]);
    EXPECT_EQ(t.height(), s[1]);
    EXPECT_EQ(t.GetPixels32().size(), static_cast<std::size_t>(s[0]) * s[1]);
  }
}

// Against a plain floating-point bilinear with the same sample-centre convention: the
// fixed-point weights and the row cache may differ from it by at most one step.
TEST(TextureScale, MatchesAFloatReference) {
  std::mt19937 rng(42);
  const int srcW = 23, srcH = 17;
  std::vector<Color32> src(srcW * srcH);
  for (auto& c : src) c = Color32(rng() & 255, rng() & 255, rng() & 255, rng() & 255);
  auto sample = [&](double s, int n, int& i0, int& i1, double& f) {
    // Clamping first makes the cast to int a floor. At the last pixel, s = n - 1, both neighbours
    // are that pixel and f is 0, so nothing past the edge is read.
    s = std::clamp(s, 0.0, double(n - 1));
    i0 = int(s);
    i1 = std::min(i0 + 1, n - 1);
    f = s - i0;
  };
  const int sizes[][2] = {{5, 4}, {23, 17}, {50, 41}, {11, 40}, {97, 3}, {1, 17}};
  for (const auto& s : sizes) {
    const int dstW = s[0], dstH = s[1];
    std::vector<Color32> dst(dstW * dstH);
    TextureScale::Bilinear(src, srcW, srcH, dst, dstW, dstH);
    int worst = 0;
    for (int y = 0; y < dstH; ++y)
      for (int x = 0; x < dstW; ++x) {
        int x0, x1, y0, y1;
        double fx, fy;
        // Maps the centre of a target pixel into the source. From 23 to 5 columns, x = 0 gives 0.5
        // * 23 / 5 - 0.5 = 1.8: pixels 1 and 2, with weight 0.8 on the second.
        sample((x + 0.5) * srcW / dstW - 0.5, srcW, x0, x1, fx);
        sample((y + 0.5) * srcH / dstH - 0.5, srcH, y0, y1, fy);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int xx, int yy) { return double((&src[yy * srcW + xx].r)[c]); };
          // Rows run upwards, so y1 is the upper neighbour and fy is its weight.
          const double top = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
          const double bottom = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
          const double want = bottom * (1 - fy) + top * fy;
          // The reference stays unrounded while the result is a whole number. The difference is
          // rounded afterwards, so 1.4 counts as one step and 1.5 as two.
          worst = std::max(worst, int(std::lround(std::abs(want - (&dst[y * dstW + x].r)[c]))));
        }
      }
    EXPECT_LE(worst, 1) << dstW << " x " << dstH;
  }
}

}  // namespace
