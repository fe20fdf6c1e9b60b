// Font and TextGenerator: glyphs from TrueType fonts (SDL2_ttf) and the layout of a text.
//
// - Font is one face (normal or bold) at one pixel size. Its glyphs are rendered once,
//   white with coverage in alpha, into one atlas texture per font (per face and size,
//   not per string); the atlas grows in height as glyphs are added and its
//   updateCount() changes, so the renderer uploads it again. Fonts are made on first
//   use and live for the rest of the process.
// - Faces default to DejaVu Sans and DejaVu Sans Bold (Latin, Cyrillic and more); a
//   missing glyph shows as '?'. A font file that cannot be opened logs one error and
//   the text draws nothing.
// - TextGenerator lays a text out in a rectangle: font size, alignment (upper, middle,
//   lower x left, center, right), word wrapping (at blanks and after hyphens; inside a
//   word only when the word alone is wider than the line) or overflow, shrinking to fit
//   (TextSettings::minFontSize), vertical truncation, line spacing and simple rich-text tags: <color=#RRGGBB>, <color=#RRGGBBAA>, named colours
//   (<color=red>), </color>, <b>..</b>, <i>..</i> (drawn upright) and <size=N>..</size>.
//   A tag it does not know stays in the text as typed.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextAnchor.h"
#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Texture.h"

struct _TTF_Font;

namespace engine {


// ---- Font --------------------------------------------------------------------------
class Font {
 public:
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // block in the atlas (pixels, y up), 0 wide when blank
    int advance = 0;                          // pen move, pixels
  };

  // The font of a face at a pixel size (1..512; clamped), made on first use. Null when
  // the face's file cannot be opened (logged once).
  static Font* Get(FontStyle style, int pixelSize);
  // Changes the file of a face (before first use of that face; later fonts use it).
  static void SetFaceFile(FontStyle style, const std::string& path);

  int pixelSize() const { return pixelSize_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }      // negative
  int lineHeight() const { return lineSkip_; }  // distance between base lines
  int height() const { return height_; }        // height of a rendered line
  // The glyph of a code point, rendered into the atlas on first use.
  const Glyph& GetGlyph(char32_t codepoint);
  int Kerning(char32_t previous, char32_t codepoint) const;
  const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  Font() = default;
  void Grow(int minHeight);
  _TTF_Font* font_ = nullptr;
  int pixelSize_ = 0, ascent_ = 0, descent_ = 0, lineSkip_ = 0, height_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::shared_ptr<Texture2D> atlas_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

// ---- TextGenerator -----------------------------------------------------------------
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
  float fontSize = 14;  // in the rectangle's units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool richText = true;
  Color color = Color::black;
  // Pixels per rectangle unit where the text is shown (glyphs are rendered at
  // fontSize x this, so text stays sharp when a canvas is scaled).
  float pixelsPerUnit = 1;
  // Shrink to fit: above 0 (and below fontSize), a text that does not fit its rectangle
  // at fontSize (a line too wide, a line dropped, a word broken) is laid out at the
  // largest whole size down to this one at which it fits; at this size when none does.
  float minFontSize = 0;
};

// One laid-out glyph: a quad in the rectangle's units and its atlas block.
struct LaidGlyph {
  Rect quad;
  Font* font = nullptr;  // whose atlas the block is in
  int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
  Color32 color;
};

struct TextLayout {
  std::vector<LaidGlyph> glyphs;
  int lineCount = 0;
  float width = 0;   // widest line, rectangle units
  float height = 0;  // all lines, rectangle units
  // End of the last character (for a caret), rectangle units, and the line's height.
  Vector2 caret;
  float caretHeight = 0;
  float fontSize = 0;      // the size it was laid out at (below the setting when shrunk)
  bool brokeWord = false;  // a word wider than the line was broken inside
  bool truncated = false;  // lines that did not fit the height were dropped
};

class TextGenerator {
 public:
  // Lays out `text` inside `rect` (its units, y up).
  static TextLayout Layout(std::string_view text, const TextSettings& settings, const Rect& rect);
  // Size the text needs without wrapping (rectangle units).
  static Vector2 PreferredSize(std::string_view text, const TextSettings& settings);
  // Height the text needs when wrapped to `width`.
  static float PreferredHeight(std::string_view text, const TextSettings& settings, float width);
  // The text without its rich-text tags.
  static std::string StripTags(std::string_view text);
};

// UTF-8 helpers shared by the text widgets.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
