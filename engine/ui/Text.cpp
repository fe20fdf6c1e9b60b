/*
 * Turns a text's fields into layout settings, lays the text out and draws its glyphs as textured
 * quads. Draw keeps its last layout beside a copy of the inputs it came from, and lays out again
 * when one of them differs. LayoutAt and the preferred sizes go round that copy: they neither read
 * nor change it.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <unordered_map>

namespace engine {

namespace {
// Compares each field that Settings fills. A setting added there must be added here too, or Draw
// would go on using a stale layout.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.alignment == b.alignment &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
         a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.color == b.color &&
         a.pixelsPerUnit == b.pixelsPerUnit && a.minFontSize == b.minFontSize;
}
}  // namespace

TextSettings Text::Settings(float pixelsPerUnit) const {
  TextSettings s;
  s.fontSize = static_cast<float>(fontSize);
  s.fontStyle = fontStyle;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.color = Color::clear;  // marks untagged text, which takes the graphic colour
  s.pixelsPerUnit = pixelsPerUnit;
  s.minFontSize = static_cast<float>(minFontSize);
  return s;
}

TextLayout Text::LayoutAt(float pixelsPerUnit) const {
  return TextGenerator::Layout(text_, Settings(pixelsPerUnit), rectFrame().rect());
}

float Text::LayoutScale(float pixelsPerUnit) {
  // Rounds to the nearest eighth of a power of two: 1.5 has log2 0.585, times 8 is 4.68, rounded
  // 5, and 2^(5/8) is about 1.54. Zero and negative scales have no usable logarithm and take 1.
  float ppu = pixelsPerUnit <= 0 ? 1 : std::exp2(std::round(std::log2(pixelsPerUnit) * 8.0f) / 8.0f);
  if (std::fabs(ppu - 1.0f) < 0.02f) ppu = 1.0f;
  return ppu;
}

void Text::Draw(DrawContext& ctx) {
  if (text_.empty()) return;
  const TextSettings s = Settings(LayoutScale(ctx.pixelsPerUnit));
  const Rect r = rectFrame().rect();
  // laid_ forces the first layout, before the saved copies describe one.
  if (!laid_ || laidText_ != text_ || !SameSettings(laidSettings_, s) || laidRect_ != r) {
    layout_ = TextGenerator::Layout(text_, s, r);
    laidText_ = text_;
    laidSettings_ = s;
    laidRect_ = r;
    laid_ = true;
  }
  const Color base = color() * tint();
  const float alpha = ctx.alpha * crossFadeAlpha();
  const Color32 plain(Color{base.r, base.g, base.b, base.a * alpha});
  const Color32 untagged{0, 0, 0, 0};
  // One draw per atlas; glyphs of one font are contiguous in most texts.
  for (const LaidGlyph& g : layout_.glyphs) {
    const auto& atlas = g.font->atlas();
    const float aw = static_cast<float>(atlas->width()), ah = static_cast<float>(atlas->height());
    // Atlas pixels become fractions of the atlas: x 64 in a 256-pixel width gives 0.25.
    const Rect uv(static_cast<float>(g.atlasX) / aw, static_cast<float>(g.atlasY) / ah,
                  static_cast<float>(g.atlasWidth) / aw, static_cast<float>(g.atlasHeight) / ah);
    Color32 c = plain;
    if (g.color != untagged) {
      // A tagged glyph keeps its own hue; the graphic's colour reaches it through alpha alone.
      const Color tc = Color(g.color) * tint();
      c = Color32(Color{tc.r, tc.g, tc.b, tc.a * base.a * alpha});
    }
    ctx.DrawQuad(g.quad, c, atlas, uv);
  }
}

float Text::preferredWidth() const { return TextGenerator::PreferredSize(text_, Settings(1)).x; }

float Text::preferredHeight() const {
  // The wrapped height depends on the current width, so the width must be settled before this is
  // asked.
  if (horizontalOverflow == HorizontalWrapMode::Wrap)
    return TextGenerator::PreferredHeight(text_, Settings(1), rectFrame().rect().width);
  return TextGenerator::PreferredSize(text_, Settings(1)).y;
}

}  // namespace engine
