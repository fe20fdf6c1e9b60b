// CountryDataHolderAndHandler: the component on each country image of the world map. It
// holds the country's record (the store's own, shared, never a copy), colours the image
// from that record and the current scheme, and turns a short tap into the map's two
// "country chosen" signals.
//
// Signals (static, plain multicast; raised on the main thread, in this order):
//   MoveToCountry(rect)  the chosen country image's rectangle: the camera flies there and
//                        the search lists hide
//   CountryToShow(key)   the country key, right after: the country panel opens
// A tap (pointer-down, then a click released over the same image less than MaxDelay of
// scaled game time later), the record's own MoveToCountry event (a search row) and
// MoveCamera() all take that one path.
//
// Colours: a country whose own-colour flag (the int under _Data->IsColorDefaultKey(),
// read at each call, default 0) is 1 shows _Data->color; with flag 0 it shows the
// scheme's country colour. White in _Data->color means "unset". A colour pick
// (_Data->ColorChanged) or a reset (DataBase::RefreshCountryView with its key) shows
// _Data->color at once. Everything arrives through events; nothing polls.
//
// Lifecycle: _Data is set by the map template before the object is enabled. OnEnable
// takes the image (alpha hit-test threshold 0.5: points outside the shape reach what lies
// beneath), takes a non-white _Data->color, takes the scheme colour now or at
// DataBase::OnInit, and attaches its handlers; OnDisable detaches all of them (the
// OnInit wait too). Nothing here writes to the log.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "map/CountryData.h"

namespace GLD {

class CountryDataHolderAndHandler : public engine::Component,
                                    public engine::IPointerClickHandler,
                                    public engine::IPointerDownHandler {
 public:
  static constexpr float MaxDelay = 0.1f;  // longest press that still counts as a tap, scaled seconds

  // ---- Static signals (see banner)
  static engine::Event<engine::RectFrame&>& MoveToCountry();
  static engine::Event<const std::string&>& CountryToShow();

  // ---- Settings (template data)
  std::shared_ptr<CountryData> _Data;  // the store's record of this country
  engine::Event<> Action;              // invoked on every pointer-down; empty unless the scene sets it

  // ---- State (taken from the own object when enabled)
  engine::Image* image = nullptr;
  engine::RectFrame* Transform = nullptr;
  double delay = 0;  // scaled game time of the last pointer-down, seconds

  // ---- Operations
  // Raises MoveToCountry(Transform), then CountryToShow(_Data->key).
  void MoveCamera();
  // The image takes `color` while the own-colour flag is 0.
  void ChangeDefaultColor(engine::Color color);
  // The image takes _Data->color.
  void ChangeColor();
  // ChangeColor() when `key` is this country's key.
  void CheckedColorChanger(const std::string& key);

  // ---- Pointer handlers
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStoreInited();
  bool waitingForStore_ = false;
};

}  // namespace GLD
