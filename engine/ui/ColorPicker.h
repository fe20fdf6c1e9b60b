// ColorPicker: a hue / saturation / value colour control.
//
// It builds its own look under its rectangle on first enable: a saturation-value square
// (saturation across, value up) on the left and a hue strip (hue up, 0 at the bottom)
// on the right (hueStripShare of the width), each with a small marker. Pressing or
// dragging in either part sets that part's values at once (no drag threshold).
//
// The colour it reports is always rebuilt from hue, saturation and value, opaque.
// SetColor takes hue, saturation and value from a colour (its alpha is dropped; a grey
// keeps the current hue) and raises onValueChanged with the rebuilt colour; so does
// every change by the pointer and SetHSV. SetColorWithoutNotify is silent.
#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ColorPicker : public Component,
                    public IPointerDownHandler,
                    public IInitializePotentialDragHandler,
                    public IDragHandler {
 public:
  float hueStripShare = 0.15f;
  Event<Color> onValueChanged;

  Color color() const { return Color::HSVToRGB(h_, s_, v_, false); }
  void SetColor(const Color& c);
  void SetColorWithoutNotify(const Color& c);
  float hue() const { return h_; }
  float saturation() const { return s_; }
  float value() const { return v_; }
  void SetHSV(float h, float s, float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void AfterUpdate() override;

 private:
  void Build();
  void Pick(const PointerEventData& e, bool begin);
  void Take(const Color& c);
  void UpdateLook();
  float h_ = 0, s_ = 0, v_ = 1;
  int dragPart_ = 0;  // 1 square, 2 strip
  float builtHue_ = -1;
  std::shared_ptr<Texture2D> svTexture_, hueTexture_;
  Ref<RawImage> square_, strip_;
  Ref<Image> squareMarker_, stripMarker_;
};

}  // namespace engine
