/*
 * Turns UTF-8 text into positioned glyph quads, using glyph bitmaps rendered through SDL_ttf and
 * packed into one atlas per face and pixel size. A layout decodes the text, resolves tags into
 * characters that each carry a colour and a font, breaks those into lines, then walks the lines
 * placing quads. Glyphs are rendered and cached the first time a line is measured, so measuring
 * alone can grow an atlas. The font cache is process-wide, and layouts hold plain pointers into
 * it. Shrinking repeats the whole layout at smaller sizes, and the size queries run the same
 * layout with its limits lifted.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Index 0 is the normal face and 1 the bold one; the map key is that index and the pixel size. The
// map owns the fonts, and Get hands out raw pointers into it, so removing an entry would leave
// laid-out glyphs with dangling fonts. A set `failed` flag stops the file from being opened, and
// the error logged, again for every character.
struct FaceState {
  std::string files[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  bool failed[2] = {false, false};
  std::map<std::pair<int, int>, std::unique_ptr<Font>> fonts;
};
FaceState& Faces() {
  static FaceState s;
  return s;
}

// The same for every atlas and used as the row stride when pixels are written. Atlases grow in
// height only, so a pixel's offset in the array does not change.
constexpr int kAtlasWidth = 512;

}  // namespace

// ---- UTF-8 -------------------------------------------------------------------------
std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Picks the shortest form by range and writes the high bits first. U+00E9 takes two bytes: 0xC0 |
// 3 = C3, then 0x80 | 0x29 = A9.
std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// ---- Font --------------------------------------------------------------------------
Font* Font::Get(FontStyle style, int pixelSize) {
  // Clamped before the key is built, so all sizes above 512 share one font.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto& faces = Faces();
  const int s = IsBold(style) ? 1 : 0;
  auto key = std::make_pair(s, pixelSize);
  auto it = faces.fonts.find(key);
  // The cache is asked before the failure flag, so sizes already open keep working after a later
  // size of the same face fails.
  if (it != faces.fonts.end()) return it->second.get();
  if (faces.failed[s]) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Debug::LogError(std::string("Font: TTF_Init failed: ") + TTF_GetError());
    // Without SDL_ttf neither face can open, so both are marked. SetFaceFile clears the mark of
    // one face and so allows another try.
    faces.failed[0] = faces.failed[1] = true;
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(faces.files[s].c_str(), pixelSize);
  if (!f) {
    Debug::LogError("Font: cannot open '" + faces.files[s] + "': " + TTF_GetError());
    faces.failed[s] = true;
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  font->font_ = f;
  font->pixelSize_ = pixelSize;
  font->ascent_ = TTF_FontAscent(f);
  font->descent_ = TTF_FontDescent(f);
  font->lineSkip_ = TTF_FontLineSkip(f);
  font->height_ = TTF_FontHeight(f);
  // One shelf to begin with, doubled as glyphs come: a screen uses few glyphs of most of its
  // sizes, and every row is held twice (here and in the renderer's copy).
  font->atlas_ = std::make_shared<Texture2D>(kAtlasWidth, font->height_ + 2);
  Font* raw = font.get();
  faces.fonts.emplace(key, std::move(font));
  return raw;
}

// Sizes of the face already in the cache keep the file they were opened with; only sizes made
// later read the new path. Clearing the flag lets a face that failed before be tried again.
void Font::SetFaceFile(FontStyle style, const std::string& path) {
  auto& faces = Faces();
  faces.files[IsBold(style) ? 1 : 0] = path;
  faces.failed[IsBold(style) ? 1 : 0] = false;
}

Font::~Font() {
  // The cache is a static destroyed at process exit, when SDL_ttf may already have been shut down;
  // closing a font after that is not allowed.
  if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

// Doubles the height until `minHeight` fits. With equal widths the old pixels are a prefix of the
// new array, so one copy keeps every block at its coordinates. The atlas becomes a different
// Texture2D, so pixel spans and texture pointers taken before the call refer to the old one.
void Font::Grow(int minHeight) {
  int h = atlas_->height();
  while (h < minHeight) h *= 2;
  if (h == atlas_->height()) return;
  auto bigger = std::make_shared<Texture2D>(kAtlasWidth, h);
  auto src = atlas_->pixels();
  std::memcpy(bigger->pixels().data(), src.data(), src.size() * sizeof(Color32));
  // Bottom rows first, so existing glyph blocks keep their coordinates.
  atlas_ = std::move(bigger);
}

// Looks the code point up, or renders it and packs it on the current shelf, a row of glyphs filled
// left to right. The result is stored even when nothing could be drawn, so a blank or failed glyph
// is not tried again. References stay valid as more glyphs come, since an unordered_map does not
// move its elements.
const Font::Glyph& Font::GetGlyph(char32_t cp) {
  auto it = glyphs_.find(cp);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  Uint32 ch = static_cast<Uint32>(cp);
  // The substitute is cached under the code point asked for, so each missing character gets its
  // own copy of the '?' block.
  if (cp != U' ' && !TTF_GlyphIsProvided32(font_, ch)) ch = '?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(font_, ch, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
  SDL_Surface* s = nullptr;
  if (cp != U' ' && cp != U'\t' && maxx > minx) s = TTF_RenderGlyph32_Blended(font_, ch, SDL_Color{255, 255, 255, 255});
  if (s) {
    // A known format puts the coverage in the top eight bits of each pixel, which the shift by 24
    // below relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (argb) {
      const int w = argb->w, h = argb->h;
      // The shelf is full: the next one starts above its tallest glyph, with one empty pixel
      // between blocks. In a font 17 pixels high the atlas starts 19 high and the first shelf
      // needs 1 + 17 + 1 = 19; the second starts at y 19, needs 37, and the atlas doubles to 38.
      if (shelfX_ + w + 1 > kAtlasWidth) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
      }
      if (shelfY_ + h + 1 > atlas_->height()) Grow(shelfY_ + h + 1);
      // A glyph too wide for the atlas keeps its advance but has width 0, so it takes up space in
      // a line and gets no quad.
      if (w + 2 <= kAtlasWidth) {
        // Taken after Grow, which may have replaced the texture.
        auto px = atlas_->pixels();
        SDL_LockSurface(argb);
        for (int row = 0; row < h; ++row) {
          const Uint32* line = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + row * argb->pitch);
          // The surface has its top row first. With h = 17 on the shelf at y 1, row 0 lands at 17
          // and row 16 at 1.
          const int ay = shelfY_ + (h - 1 - row);  // atlas is bottom row first
          for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(ay) * kAtlasWidth + shelfX_ + x] =
                Color32{255, 255, 255, static_cast<std::uint8_t>(line[x] >> 24)};
        }
        SDL_UnlockSurface(argb);
        g.x = shelfX_;
        g.y = shelfY_;
        g.width = w;
        g.height = h;
        shelfX_ += w + 1;
        shelfHeight_ = std::max(shelfHeight_, h);
        atlas_->Apply();
      }
      SDL_FreeSurface(argb);
    }
  }
  return glyphs_.emplace(cp, g).first->second;
}

int Font::Kerning(char32_t previous, char32_t cp) const {
  return TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(previous), static_cast<Uint32>(cp));
}

// ---- Rich text ---------------------------------------------------------------------
namespace {

// One character left after tag parsing. The font is not owned, and is null when its face could not
// be opened; such an item has no width and draws nothing.
struct Item {
  char32_t cp;
  Color32 color;
  Font* font;
};

// Accepts #RRGGBB and #RRGGBBAA in either letter case, alpha being 255 when not given. "#FF8000"
// gives 255, 128, 0, 255. `out` is written only on success, so a refused value leaves it alone.
bool ParseHexColor(std::u32string_view v, Color32& out) {
  if (v.empty() || v[0] != U'#' || (v.size() != 7 && v.size() != 9)) return false;
  auto hex = [](char32_t c) -> int {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    return -1;
  };
  std::uint8_t b[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    const int h = hex(v[i + 1]), l = i + 2 < v.size() ? hex(v[i + 2]) : -1;
    if (h < 0 || l < 0) return false;
    b[i / 2] = static_cast<std::uint8_t>(h * 16 + l);
  }
  out = {b[0], b[1], b[2], b[3]};
  return true;
}

// Exact, lower-case match. "green" is the half-bright 0, 128, 0; the full 0, 255, 0 is "lime".
bool NamedColor(std::u32string_view v, Color32& out) {
  static const std::pair<const char32_t*, Color32> names[] = {
      {U"red", {255, 0, 0, 255}},       {U"green", {0, 128, 0, 255}},   {U"blue", {0, 0, 255, 255}},
      {U"white", {255, 255, 255, 255}}, {U"black", {0, 0, 0, 255}},     {U"yellow", {255, 255, 0, 255}},
      {U"cyan", {0, 255, 255, 255}},    {U"magenta", {255, 0, 255, 255}}, {U"grey", {128, 128, 128, 255}},
      {U"gray", {128, 128, 128, 255}},  {U"orange", {255, 165, 0, 255}}, {U"purple", {128, 0, 128, 255}},
      {U"brown", {165, 42, 42, 255}},   {U"lime", {0, 255, 0, 255}},    {U"navy", {0, 0, 128, 255}},
  };
  for (auto& [n, c] : names)
    if (v == n) {
      out = c;
      return true;
    }
  return false;
}

// Turns text into items while tracking the open tags. Each kind of tag has its own stack or
// counter, so tags of different kinds may close in any order. Run puts the base colour at the
// bottom of `colors` and Tag does not pop that last entry, so `colors.back()` is valid throughout.
struct Parser {
  const TextSettings& s;
  std::vector<Item> items;
  std::vector<Color32> colors;
  int bold = 0;
  std::vector<float> sizes;

  // A <size> value is in rectangle units like the font size and replaces it, so shrinking to fit
  // does not change text inside such a tag.
  Font* CurrentFont() const {
    const float size = sizes.empty() ? s.fontSize : sizes.back();
    const int px = std::max(1, static_cast<int>(std::lround(size * s.pixelsPerUnit)));
    const FontStyle st = (bold > 0 || IsBold(s.fontStyle)) ? FontStyle::Bold : FontStyle::Normal;
    return Font::Get(st, px);
  }

  // Consumes a tag at text[i] ('<'); returns its length, 0 when it is not a tag we know.
  size_t Tag(std::u32string_view t, size_t i) {
    // Takes the nearest '>' whatever lies between. In "a < b <b>" the first '<' yields the body "
    // b <b", which is unknown, so that '<' stays as text and the later <b> is still found when the
    // scan reaches it.
    const size_t close = t.find(U'>', i);
    if (close == std::u32string_view::npos) return 0;
    std::u32string_view body = t.substr(i + 1, close - i - 1);
    const size_t len = close - i + 1;
    if (body == U"b") return ++bold, len;
    // A closing tag with nothing open is refused and so appears as typed; the same holds for
    // </color> and </size>.
    if (body == U"/b") return bold > 0 ? (--bold, len) : 0;
    if (body == U"i" || body == U"/i") return len;
    if (body == U"/color") return colors.size() > 1 ? (colors.pop_back(), len) : 0;
    if (body == U"/size") return !sizes.empty() ? (sizes.pop_back(), len) : 0;
    if (body.substr(0, 6) == U"color=") {
      std::u32string_view v = body.substr(6);
      if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      Color32 c;
      if (ParseHexColor(v, c) || NamedColor(v, c)) {
        colors.push_back(c);
        return len;
      }
      return 0;
    }
    if (body.substr(0, 5) == U"size=") {
      float v = 0;
      bool any = false;
      // Whole numbers only: a sign, point or unit makes the tag plain text, and so does a value of
      // 0.
      for (char32_t c : body.substr(5)) {
        if (c < U'0' || c > U'9') return 0;
        v = v * 10 + static_cast<float>(c - U'0');
        any = true;
      }
      if (!any || v <= 0) return 0;
      sizes.push_back(v);
      return len;
    }
    return 0;
  }

  void Run(std::string_view text) {
    colors.push_back(Color32(s.color));
    const std::u32string t = DecodeUtf8(text);
    for (size_t i = 0; i < t.size();) {
      if (s.richText && t[i] == U'<') {
        if (size_t n = Tag(t, i)) {
          i += n;
          continue;
        }
      }
      // Dropping '\r' makes a CR LF pair count as one line break.
      if (t[i] != U'\r') items.push_back({t[i], colors.back(), CurrentFont()});
      ++i;
    }
  }
};

struct Line {
  size_t begin = 0, end = 0;  // items [begin, end)
  float width = 0;            // pixels (a wrapped line ends before its blank)
  int ascent = 0, height = 0;
};

// Pen movement for one item, kerning against the item before it included when both use the same
// font. Line breaking and glyph placement both use it, so a line's measured width equals the
// distance its pen travels.
float Advance(const std::vector<Item>& items, size_t i) {
  const Item& it = items[i];
  if (!it.font) return 0;
  float a = static_cast<float>(it.font->GetGlyph(it.cp).advance);
  if (i > 0 && items[i - 1].font == it.font && items[i - 1].cp != U'\n') a += static_cast<float>(it.font->Kerning(items[i - 1].cp, it.cp));
  return a;
}

// Lines of a text. A wrapped line breaks after a blank or a hyphen; only a word wider than
// the whole line is broken inside, which sets `brokeWord`.
std::vector<Line> BreakLines(const std::vector<Item>& items, float maxWidthPx, bool wrap, const TextSettings& s,
                             bool& brokeWord) {
  std::vector<Line> lines;
  Line cur;
  float pen = 0;
  size_t lastBreak = SIZE_MAX;  // index of the first item after a blank
  auto finish = [&](size_t end, size_t nextBegin) {
    cur.end = end;
    // A line broken at a blank already ends before it; blanks that end a text or a line
    // break stay in the width, so "I have visited " keeps its space before what follows.
    float w = 0;
    for (size_t k = cur.begin; k < cur.end; ++k) w += Advance(items, k);
    cur.width = w;
    lines.push_back(cur);
    cur = Line{};
    cur.begin = nextBegin;
    pen = 0;
    for (size_t k = nextBegin; k < items.size() && k < end; ++k) pen += Advance(items, k);
    lastBreak = SIZE_MAX;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const char32_t cp = items[i].cp;
    // The newline belongs to neither line. A text ending in one therefore gets an empty last line,
    // which puts the caret below the text.
    if (cp == U'\n') {
      finish(i, i + 1);
      continue;
    }
    const float a = Advance(items, i);
    const bool blank = cp == U' ' || cp == U'\t';
    // Blanks do not trigger a break; they may hang past the edge. Requiring an item already on the
    // line gives even a rectangle narrower than one character a character per line. The 0.01
    // absorbs rounding in the summed advances.
    if (wrap && !blank && pen + a > maxWidthPx + 0.01f && i > cur.begin) {
      if (lastBreak != SIZE_MAX && lastBreak > cur.begin) {
        size_t end = lastBreak;
        while (end > cur.begin && (items[end - 1].cp == U' ' || items[end - 1].cp == U'\t')) --end;
        const size_t next = lastBreak;
        finish(end, next);
        // The part of the word already passed moves to the new line, so its width must be counted
        // again. With 10-pixel characters and width 40, "aa bb" overflows at the last b: the first
        // line becomes "aa", 20 wide, and the pen restarts at 10 for the b carried over.
        for (size_t k = next; k < i; ++k) pen += Advance(items, k);
      } else {
        finish(i, i);
        brokeWord = true;
      }
    }
    pen += a;
    // After a hyphen the line may break too ("Saint-Vincent-et-les-" / "Grenadines").
    if (blank || cp == U'-' || cp == U'\u2010') lastBreak = i + 1;
  }
  // Closes the last line, so even an empty text yields one line, and with it a caret and a height.
  finish(items.size(), items.size());
  // Heights.
  for (Line& l : lines) {
    int asc = 0, h = 0;
    for (size_t k = l.begin; k < l.end; ++k)
      if (items[k].font) {
        asc = std::max(asc, items[k].font->ascent());
        h = std::max(h, items[k].font->lineHeight());
      }
    if (h == 0) {  // empty line: the base font's height
      const int px = std::max(1, static_cast<int>(std::lround(s.fontSize * s.pixelsPerUnit)));
      if (Font* f = Font::Get(s.fontStyle, px)) {
        asc = f->ascent();
        h = f->lineHeight();
      }
    }
    // The tallest font on the line sets both values. Line spacing scales only the distance to the
    // next line, not the ascent, so it does not move the first base line from the top.
    l.ascent = asc;
    l.height = static_cast<int>(std::lround(h * s.lineSpacing));
  }
  return lines;
}

}  // namespace

namespace {

TextLayout LayoutAtSize(std::string_view text, const TextSettings& settings, const Rect& rect);

// Whether a layout shows the whole text inside the rectangle at its size.
bool Fits(const TextLayout& l, const TextSettings& s, const Rect& rect) {
  if (l.brokeWord || l.truncated) return false;
  // Half a pixel, in rectangle units, so that rounding alone does not cause shrinking.
  const float slack = 0.5f / s.pixelsPerUnit;
  if (l.width > rect.width + slack) return false;
  // With truncation the height needs no test, as a dropped line holding characters has already set
  // `truncated`.
  return s.verticalOverflow == VerticalWrapMode::Truncate || l.height <= rect.height + slack;
}

}  // namespace

TextLayout TextGenerator::Layout(std::string_view text, const TextSettings& settings, const Rect& rect) {
  TextSettings s = settings;
  // Later steps divide by this scale, so zero or less is replaced by 1.
  if (s.pixelsPerUnit <= 0) s.pixelsPerUnit = 1;
  TextLayout full = LayoutAtSize(text, s, rect);
  if (s.minFontSize <= 0 || s.minFontSize >= s.fontSize || Fits(full, s, rect)) return full;
  // The largest whole size from fontSize down to minFontSize that fits, tried one by one
  // (fitting is not monotonic: a smaller size may wrap worse); minFontSize when none does.
  const int smallest = static_cast<int>(std::ceil(s.minFontSize));
  // From size 20 with a minimum of 12 this tries 19 down to 13; size 12 is then used below whether
  // it fits or not.
  for (int size = static_cast<int>(std::ceil(s.fontSize)) - 1; size > smallest; --size) {
    TextSettings t = s;
    t.fontSize = static_cast<float>(size);
    TextLayout l = LayoutAtSize(text, t, rect);
    if (Fits(l, t, rect)) return l;
  }
  TextSettings t = s;
  t.fontSize = s.minFontSize;
  return LayoutAtSize(text, t, rect);
}

namespace {

// Works in whole-font pixels and divides by `pixelsPerUnit` only when storing results. Lines are
// cut first and the block's height is summed from the visible ones, so alignment applies to what
// is shown.
TextLayout LayoutAtSize(std::string_view text, const TextSettings& settings, const Rect& rect) {
  TextLayout out;
  const TextSettings& s = settings;
  out.fontSize = s.fontSize;
  Parser p{s, {}, {}, 0, {}};
  p.Run(text);
  const float ppu = s.pixelsPerUnit;
  const float widthPx = rect.width * ppu;
  const float heightPx = rect.height * ppu;
  std::vector<Line> lines =
      BreakLines(p.items, widthPx, s.horizontalOverflow == HorizontalWrapMode::Wrap, s, out.brokeWord);
  size_t visible = lines.size();
  if (s.verticalOverflow == VerticalWrapMode::Truncate) {
    float h = 0;
    visible = 0;
    // Stops at the first line that does not fit, which may be the very first. With lines of 20 and
    // a height of 50, 20 and 40 fit and 60 exceeds 50.5, so two stay. Dropped empty lines do not
    // count as truncation.
    for (const Line& l : lines) {
      if (h + static_cast<float>(l.height) > heightPx + 0.5f) break;
      h += static_cast<float>(l.height);
      ++visible;
    }
    for (size_t i = visible; i < lines.size(); ++i)
      if (lines[i].end > lines[i].begin) out.truncated = true;
  }
  float total = 0;
  for (size_t i = 0; i < visible; ++i) {
    total += static_cast<float>(lines[i].height);
    out.width = std::max(out.width, lines[i].width / ppu);
  }
  out.height = total / ppu;
  out.lineCount = static_cast<int>(visible);
  // Relies on TextAnchor being numbered row by row, upper to lower and left to right: 5 gives
  // column 2 and row 1, the middle right.
  const int a = static_cast<int>(s.alignment);
  const int col = a % 3, row = a / 3;
  // The top edge of the block, with y pointing up. For a rectangle from 0 to 100 and a block 40
  // high it is 100, 70 or 40 for upper, middle and lower. It and each line's x are rounded so that
  // lines start on whole pixels.
  float top = row == 0 ? rect.yMax() * ppu
                       : row == 1 ? (rect.center().y * ppu + total * 0.5f) : (rect.yMin() * ppu + total);
  top = std::round(top);
  // Stands only when no line is visible; otherwise each line overwrites it and the last one's end
  // remains.
  out.caret = {rect.xMin(), top / ppu};
  out.caretHeight = s.fontSize * s.lineSpacing;
  for (size_t li = 0; li < visible; ++li) {
    const Line& l = lines[li];
    float x = col == 0 ? rect.xMin() * ppu
                       : col == 1 ? (rect.center().x * ppu - l.width * 0.5f) : (rect.xMax() * ppu - l.width);
    x = std::round(x);
    const float baseline = top - static_cast<float>(l.ascent);
    for (size_t k = l.begin; k < l.end; ++k) {
      const Item& it = p.items[k];
      const float adv = Advance(p.items, k);
      if (it.font) {
        // Kerning is taken back out of the advance because it shifts this glyph itself, while the
        // rest moves the pen after it.
        const float kern = adv - static_cast<float>(it.font->GetGlyph(it.cp).advance);
        x += kern;
        const Font::Glyph& g = it.font->GetGlyph(it.cp);
        if (g.width > 0) {
          LaidGlyph lg;
          // Each bitmap's top sits its own font's ascent above the shared base line. On a line
          // with top 100 and ascent 30, a smaller font with ascent 15 starts at 85, so mixed sizes
          // stand on the same line.
          const float gTop = baseline + static_cast<float>(it.font->ascent());
          lg.quad = Rect(x / ppu, (gTop - static_cast<float>(g.height)) / ppu, static_cast<float>(g.width) / ppu,
                         static_cast<float>(g.height) / ppu);
          lg.font = it.font;
          lg.atlasX = g.x;
          lg.atlasY = g.y;
          lg.atlasWidth = g.width;
          lg.atlasHeight = g.height;
          lg.color = it.color;
          out.glyphs.push_back(lg);
        }
        x += adv - kern;
      }
    }
    out.caret = {x / ppu, (top - static_cast<float>(l.height)) / ppu};
    out.caretHeight = static_cast<float>(l.height) / ppu;
    top -= static_cast<float>(l.height);
  }
  return out;
}

}  // namespace

// The empty rectangle is harmless: with both overflows on and shrinking off, no width or height is
// compared with it. Alignment moves only the quads, not the size returned.
Vector2 TextGenerator::PreferredSize(std::string_view text, const TextSettings& settings) {
  TextSettings s = settings;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.minFontSize = 0;  // the size at the full font size
  const TextLayout l = Layout(text, s, Rect(0, 0, 0, 0));
  return {l.width, l.height};
}

// Wrapping still follows the caller's horizontal setting; with Overflow there, `width` does not
// affect the result.
float TextGenerator::PreferredHeight(std::string_view text, const TextSettings& settings, float width) {
  TextSettings s = settings;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.minFontSize = 0;
  return Layout(text, s, Rect(0, 0, width, 0)).height;
}

// Uses the layout's own parser, so what counts as a tag is the same as when drawing: unknown tags
// stay, and carriage returns are dropped too. Parsing looks up a font for each character, so this
// can open a face file.
std::string TextGenerator::StripTags(std::string_view text) {
  TextSettings s;
  s.pixelsPerUnit = 1;
  Parser p{s, {}, {}, 0, {}};
  p.Run(text);
  std::u32string out;
  for (const Item& it : p.items) out.push_back(it.cp);
  return EncodeUtf8(out);
}

}  // namespace engine
