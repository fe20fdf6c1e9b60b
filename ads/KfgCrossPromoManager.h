// KfgCrossPromoManager: writes the "CrossPromoSettings" of the stored "offers"
// configuration into the cross-promotion window's option assets (CrossPromoOptions.h).
//
//   "CrossPromoSettings": {
//     "video_options": {"time_next_video": 60, "type": "standard"},   -> VideoOptions
//     "timer_options": {"position": "top_left", "interval": 15},      -> TimerOptions
//     "cross_options": {"position": "top_right", "type": "market"}    -> CrossOptions
//   }
//
// When created it reads them (InitHvb) at once once start-up has ended, else at its end
// (CustomResourcesManager::isInitPlugin). The scene that holds it comes after the offers
// provider's fetch of the run, so it reads this run's answer.
//
// InitHvb: nothing for an empty preference "default_storage_configs", a text that is no
// JSON object, or a missing "offers", "config" or "CrossPromoSettings". Then each section
// that is present, for its asset when one is set, member by member in the order above; a
// member that is absent (or null) leaves its value.
// - Numbers ("time_next_video", "interval"): a JSON number, cut toward zero and bounded to
//   the int range; any other value gives 0.
// - Names ("type", "position"): a JSON string equal to a member name (exact, case
//   included), or of decimal digits only, giving that number (so "9" is kept as 9, which
//   every reader takes as its default: close, top_left). Anything else (another text, a
//   number, a boolean, an object) throws std::invalid_argument out of InitHvb: what was
//   written before it stays, the rest is not applied.
// Both call points catch that and log it once at exception level, so an unknown name in the
// remote configuration never escapes into the end of start-up (whose later subscribers
// would not run and whose end flag would never be set).
//
// Main thread only.
#pragma once

#include <memory>

#include "ads/CrossPromoOptions.h"
#include "engine/scene/Object.h"

namespace GameDev::InterstitialManager::Extensions {

class KfgCrossPromoManager : public engine::Component {
 public:
  static constexpr const char* DEFAULT_STORAGE_CONFIGS = "default_storage_configs";
  static constexpr const char* PROVIDER = "offers";
  static constexpr const char* CONFIG = "config";
  static constexpr const char* CROSS_PROMO_SETTINGS = "CrossPromoSettings";
  static constexpr const char* VIDEO_OPTIONS = "video_options";
  static constexpr const char* TIMER_OPTIONS = "timer_options";
  static constexpr const char* CROSS_OPTIONS = "cross_options";
  static constexpr const char* TIME_NEXT_VIDEO = "time_next_video";
  static constexpr const char* CROSS_PROMO_TYPE = "type";
  static constexpr const char* POSITION = "position";
  static constexpr const char* INTERVAL = "interval";

  std::shared_ptr<VideoOptions> videoOptions;  // each may be none
  std::shared_ptr<CrossOptions> crossOptions;
  std::shared_ptr<TimerOptions> timerOptions;

  // Throws std::invalid_argument on a name that is no member (see banner).
  void InitHvb();

 protected:
  void OnCreated() override;

 private:
  void ReadSettings();  // InitHvb, its throw logged
};

}  // namespace GameDev::InterstitialManager::Extensions
