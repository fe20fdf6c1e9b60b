// Text: a Graphic that draws a text in its rectangle (see Font.h for the layout rules).
//
// The text is laid out again only when its text, settings, rectangle or on-screen scale
// change; glyphs come from the shared atlas of their font and size. Glyphs are rendered
// at fontSize x the screen pixels per unit, so a text on a scaled canvas stays sharp.
// `color` is the colour of untagged text; rich-text colours replace it per run (they
// are still multiplied by the tint and the group alpha).
#pragma once

#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  Text() { SetColor(Color{0.196f, 0.196f, 0.196f, 1}); }

  const std::string& text() const { return text_; }
  virtual void SetText(const std::string& t) { text_ = t; }

  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool supportRichText = true;
  // Shrink to fit (0: never): a text that does not fit at fontSize is drawn at the
  // largest size down to this one that fits (TextSettings::minFontSize).
  int minFontSize = 0;

  void Draw(DrawContext& ctx) override;
  bool DrawsInsideRect() const override {
    return horizontalOverflow == HorizontalWrapMode::Wrap && verticalOverflow == VerticalWrapMode::Truncate;
  }
  float preferredWidth() const override;
  float preferredHeight() const override;  // wrapped to the current width when wrapping
  // The layout as last drawn (empty before the first draw) and a fresh one at a scale.
  const TextLayout& lastLayout() const { return layout_; }
  TextLayout LayoutAt(float pixelsPerUnit) const;
  // The scale a text shown at `pixelsPerUnit` is laid out at: quantised, so a slowly
  // zooming text is not laid out again every frame.
  static float LayoutScale(float pixelsPerUnit);

 private:
  TextSettings Settings(float pixelsPerUnit) const;
  std::string text_;
  TextLayout layout_;
  // What layout_ was made from.
  std::string laidText_;
  TextSettings laidSettings_;
  Rect laidRect_;
  bool laid_ = false;
};

}  // namespace engine
