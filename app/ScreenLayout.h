// ScreenLayout: the layout rules every template of the app follows, so a screen fits from a
// 720 x 1280 phone to a 1920 x 1080 desktop, and a window resized or a phone turned while
// the app runs.
//
// - Orientation: a screen at least as wide as high is landscape, any other portrait. Each
//   has its own arrangement (a portrait panel is a different arrangement, not a squeezed
//   landscape one).
// - Canvas units: the app's screen canvases fit a whole reference on the screen
//   (CanvasScale FitReference): kLandscapeReference on a landscape screen, kPortraitReference
//   on a portrait one. So a landscape canvas is at least 1920 x 1080 units and a portrait
//   one at least 1080 x 1920 (a 1080 x 2400 phone: 1080 x 2400), and a layout that keeps
//   within the reference, anchored to the edges it belongs to, stays on every screen.
// - Placement: a Place is a rectangle's anchors, pivot, offset and size; Arrange gives an
//   object one Place per orientation (an OrientedPlace), applied when it is created and
//   whenever the screen turns.
// - Measures: margins, gaps and type sizes below; every label shrinks to fit down to
//   kMinFontSize (app/UiParts.h), which reads on the smallest screen (about 15 pixels).
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace app::layout {

enum class Orientation { Landscape, Portrait };
// The orientation of the screen now (engine::Screen).
Orientation CurrentOrientation();

inline constexpr engine::Vector2 kLandscapeReference{1920, 1080};
inline constexpr engine::Vector2 kPortraitReference{1080, 1920};

// Makes `scale` fit the whole reference of the screen's orientation (landscape, portrait).
void FitScreen(engine::CanvasScale& scale, engine::Vector2 landscape = kLandscapeReference,
               engine::Vector2 portrait = kPortraitReference);

// ---- Measures (canvas units)
inline constexpr float kMargin = 24;         // between the screen's edge and what sits on it
inline constexpr float kGap = 12;            // between neighbours
inline constexpr float kButtonHeight = 76;   // a text button
inline constexpr float kWindowWidth = 900;   // a pop-up's box on a landscape screen
inline constexpr float kWindowMargin = 40;   // ... on a portrait one: the width less this each side
inline constexpr float kWindowPadding = 40;  // inside a pop-up's box
inline constexpr int kTitleSize = 44;
inline constexpr int kBodySize = 32;
inline constexpr int kButtonTextSize = 30;
inline constexpr int kSmallSize = 28;
inline constexpr int kMinFontSize = 22;      // the smallest a label shrinks to

// ---- Placement
struct Place {
  engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 offset{};  // of the pivot from the anchor point
  engine::Vector2 size{};    // beyond the anchors' span

  void ApplyTo(engine::RectFrame& frame) const;

  // x right and y down from the parent's top-left corner, w x h.
  static Place TopLeft(float x, float y, float w, float h);
  // From the top-left corner, spanning the parent's width less `left` and `right`.
  static Place TopRow(float left, float y, float right, float h);
  // Centred in the parent, w x h.
  static Place Centre(float w, float h);
  // Along the bottom edge, the whole width, h high.
  static Place Bottom(float h);
};

// One Place per orientation for its object's rectangle; applied when enabled and in the
// first update after the screen changed orientation.
class OrientedPlace : public engine::Component {
 public:
  Place landscape, portrait;
  void Apply();  // the Place of the screen's orientation, now

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  Orientation applied_ = Orientation::Landscape;
};

// Gives `o` its two placements (and applies the one of the screen now).
OrientedPlace* Arrange(engine::Object* o, const Place& landscape, const Place& portrait);
// A child of `parent` with its two placements.
engine::Object* ArrangedChild(engine::Object* parent, const std::string& name, const Place& landscape,
                              const Place& portrait);

}  // namespace app::layout
