/*
 * Loads one font into an ImGui atlas and lays text out with its glyph widths. The constructor
 * fills and builds the atlas once; after that Lines splits text into byte ranges with widths, and
 * Measure sums those ranges up.
 */
#include "engine/gui/GuiFont.h"

#include <imgui.h>

#include <cfloat>
#include <filesystem>

#include "engine/base/Log.h"


namespace engine {

namespace {
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

// Bytes taken by the UTF-8 character starting at `c`.
size_t Utf8Length(unsigned char c) {
  // The lead byte's high bits give the length: 0xD0 >> 5 is 6, so two bytes. A stray continuation
  // byte counts as one, so a caller still advances.
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}
}  // namespace

GuiFont& GuiFont::Default() {
  // Kept for the process: ImGui contexts may share the atlas until the very end.
  static GuiFont* font = new GuiFont();
  return *font;
}

GuiFont::GuiFont() : atlas_(IM_NEW(ImFontAtlas)()), font_(nullptr) {
  for (const char* file : kFontFiles) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    // ImGui asserts on a file it cannot open, hence the existence check first.
    font_ = atlas_->AddFontFromFileTTF(file, kBaseSize, nullptr, atlas_->GetGlyphRangesCyrillic());
    if (font_) break;
  }
  if (!font_) {
    Debug::LogWarning("GUI: DejaVu Sans not found, using the built-in font");
    ImFontConfig config;
    config.SizePixels = kBaseSize;
    font_ = atlas_->AddFontDefault(&config);
  }
  atlas_->Build();
}

std::vector<GuiFont::Line> GuiFont::Lines(std::string_view text, float size, float wrapWidth) const {
  std::vector<Line> lines;
  const char* base = text.data();
  const char* end = base + text.size();
  const float scale = size / font_->FontSize;
  auto widthOf = [&](const char* a, const char* b) {
    // An empty range skips ImGui, which takes a null end pointer to mean "up to the terminating
    // zero".
    return a == b ? 0.0f : font_->CalcTextSizeA(size, FLT_MAX, 0.0f, a, b).x;
  };
  const char* p = base;
  // Runs once more after a final '\n': "a\n" gives [0,1) and the empty [2,2).
  while (true) {
    const char* nl = p;
    while (nl < end && *nl != '\n') ++nl;
    if (wrapWidth <= 0 || p == nl) {
      lines.push_back({static_cast<size_t>(p - base), static_cast<size_t>(nl - base), widthOf(p, nl)});
    } else {
      const char* s = p;
      while (s < nl) {
        const char* cut = font_->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
        if (cut <= s) cut = s + Utf8Length(static_cast<unsigned char>(*s));  // one character at least
        // A truncated character at the line's end could otherwise carry the cut past it.
        if (cut > nl) cut = nl;
        const char* lineEnd = cut;
        while (lineEnd > s && (lineEnd[-1] == ' ' || lineEnd[-1] == '\t')) --lineEnd;
        lines.push_back({static_cast<size_t>(s - base), static_cast<size_t>(lineEnd - base), widthOf(s, lineEnd)});
        s = cut;
        while (s < nl && (*s == ' ' || *s == '\t')) ++s;
      }
    }
    if (nl >= end) break;
    p = nl + 1;
  }
  return lines;
}

Vector2 GuiFont::Measure(std::string_view text, float size, float wrapWidth) const {
  auto lines = Lines(text, size, wrapWidth);
  float w = 0;
  for (const auto& l : lines) w = std::max(w, l.width);
  // Empty text still measures one line high.
  return {w, LineHeight(size) * static_cast<float>(lines.size())};
}

}  // namespace engine
