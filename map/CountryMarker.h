// CountryMarker: the minimum target of a micro-state while its land is too small on screen
// to be tapped, so a tap on the state never needs a pixel-perfect hit and never takes more
// of a neighbour's land than the marker itself.
//
// A micro-state has two markers on the map, both centred on its `centre` (map units) and
// both standing for its country image (`country`: a pointer-down or click on a marker is
// the country's own):
//   Land  a small dot drawn over every country, `landRadiusPixels` across its radius; it is
//         hit first, wherever it lies (over a neighbour's land it takes no more than the dot)
//   Sea   an invisible disc of `seaRadiusPixels` hit beneath every country: it gets only the
//         taps that miss all land, so over the sea the target is as large as a fingertip
//         (a landlocked state has none)
// Both exist only while the land is small on screen: once the diameter of a disc of the
// land's area reaches `targetPixels`, the true shape alone is drawn and hit (it always is
// drawn and hit). Where markers of several states overlap, a point belongs to the nearest
// centre among those shown (`sites`, shared by every marker of the map).
//
// Sizes are screen pixels at the 1280 x 720 reference screen, scaled as the screen canvas
// scales its controls (the geometric mean of width / 1280 and height / 720), so the target
// is as large as the app's own buttons. The scale of the map comes from the last draw, so a
// hit tests what was drawn; before the first draw a marker is not hit. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace GLD {

class CountryDataHolderAndHandler;

// One micro-state's marker centre and land area (map units), for the nearest rule.
struct MarkerSite {
  engine::Vector2 centre;
  float landArea = 0;
};

class CountryMarker : public engine::Graphic,
                      public engine::IPointerDownHandler,
                      public engine::IPointerClickHandler {
 public:
  enum class Layer { Land, Sea };

  // Half the side of the marker's square rectangle, map units: the farthest reach of a
  // target at the farthest zoom of any screen (hits beyond it are cut off).
  static constexpr float kReach = 32;

  // ---- Settings (template data)
  Layer layer = Layer::Land;
  engine::Ref<CountryDataHolderAndHandler> country;  // the micro-state these taps are for
  engine::Vector2 centre;  // map units; the marker's rectangle is centred on it (local origin)
  float landArea = 0;                                // of the true shape, map units²
  std::shared_ptr<const std::vector<MarkerSite>> sites;  // every micro-state of the map
  float targetPixels = 44;      // a fingertip: the true shape alone from this size on screen
  float landRadiusPixels = 5;   // the dot
  float seaRadiusPixels = 22;   // the target over the sea

  // Whether the markers of land of `area` map units² are shown at `pixelsPerUnit` for
  // the screen scale `pixelScale` (pixels per reference pixel).
  bool ShownAt(float area, float pixelsPerUnit, float pixelScale) const;
  // The pixels per reference pixel of a screen `width` x `height`.
  static float PixelScaleFor(float width, float height);

  // ---- Graphic
  void Draw(engine::DrawContext& ctx) override;
  bool IsRaycastLocationValid(engine::Vector2 localPoint) const override;

  // ---- Pointer handlers: passed on to the country
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

 private:
  float pixelsPerUnit_ = 0;  // of the last draw
  float pixelScale_ = 1;
};

}  // namespace GLD
