/*
 * Reads the stored configuration text and writes three sections of it into the option assets this
 * component points to. Control goes from OnCreated through a start-up hook to ReadSettings, which
 * wraps InitHvb in a catch. InitHvb walks down to the settings object and applies video, timer and
 * cross options in that order, so a throw in one section leaves the later ones untouched. The
 * assets are reached through shared pointers, so other holders of the same asset see the new
 * values.
 */
#include "ads/KfgCrossPromoManager.h"

#include <climits>
#include <stdexcept>
#include <string>

#include "core/CustomResourcesManager.h"
#include "engine/base/Log.h"
#include "engine/format/JsonObject.h"
#include "engine/format/JsonText.h"
#include "engine/storage/Prefs.h"

namespace GameDev::InterstitialManager::Extensions {

namespace {

using engine::JsonObject;

// A JSON number cut toward zero within the int range; anything else 0.
int WholeNumber(const JsonObject& section, const char* name) {
  const std::optional<double> number = section.Number(name);
  return number ? engine::JsonText::SaturateToInt(*number) : 0;
}

// The member of that name, or the number a text of digits gives; throws otherwise.
template <class E, std::size_t N>
E MemberNamed(const JsonObject& section, const char* name, const std::array<const char*, N>& names, const char* enumName) {
  const engine::JsonNode field = section.Field(name);
  const std::string shown = engine::Debug::Excerpt(field.ToString(), 200);
  if (!field.IsString())
    throw std::invalid_argument(std::string(name) + " = " + shown + ": не текст, а нужно имя из " + enumName);
  const std::string text = field.Value();
  // The index of the matching name becomes the enum value, so each name table must list its names
  // in enumerator order, starting from 0.
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<E>(i);
  bool digits = !text.empty();
  long long value = 0;
  for (char c : text) {
    // The bound is tested before each further digit, so value can reach at most INT_MAX * 10 + 9,
    // which a long long holds. The text 21474836470 passes this test at its last digit and is
    // refused by the check after the loop.
    if (c < '0' || c > '9' || value > INT_MAX) {
      digits = false;
      break;
    }
    value = value * 10 + (c - '0');
  }
  if (!digits || value > INT_MAX)
    throw std::invalid_argument(std::string(name) + " = " + shown + ": нет такого имени в " + enumName);
  // The number is not compared with N, so a value without a name can come out of here and readers
  // of the enum must cope with it.
  return static_cast<E>(static_cast<int>(value));
}

}  // namespace

void KfgCrossPromoManager::OnCreated() {
  // Hands over ReadSettings rather than InitHvb, so that a bad name is caught here and does not
  // reach the caller of the hook.
  CustomCode::CustomResourcesManager::isInitPlugin(this, &KfgCrossPromoManager::ReadSettings);
}

void KfgCrossPromoManager::ReadSettings() {
  try {
    InitHvb();
  } catch (const std::exception& e) {
    engine::Debug::LogException(std::string("CrossPromoSettings прочитаны не до конца: ") + e.what());
  }
}

void KfgCrossPromoManager::InitHvb() {
  // A level that is missing or not an object reads as an empty one: nothing below it is taken.
  const JsonObject settings = JsonObject::Parse(engine::Prefs::GetString(DEFAULT_STORAGE_CONFIGS, ""))
                                  .Object(PROVIDER)
                                  .Object(CONFIG)
                                  .Object(CROSS_PROMO_SETTINGS);
  // The condition tests the asset, not the section. Without an asset the section is skipped whole,
  // so a bad name inside it does not throw.
  if (const JsonObject video = settings.Object(VIDEO_OPTIONS); videoOptions) {
    // Has must come first: WholeNumber gives 0 for an absent member too, which would overwrite the
    // asset's own value. With a time of 45 and an unknown type, 45 is written and then the next
    // statement throws.
    if (video.Has(TIME_NEXT_VIDEO)) videoOptions->timerForNextVideo = WholeNumber(video, TIME_NEXT_VIDEO);
    if (video.Has(CROSS_PROMO_TYPE))
      videoOptions->uRLType = MemberNamed<URLType>(video, CROSS_PROMO_TYPE, kURLTypeNames, "URLType");
  }
  if (const JsonObject timer = settings.Object(TIMER_OPTIONS); timerOptions) {
    if (timer.Has(POSITION))
      timerOptions->timerPosition = MemberNamed<ObjectPosition>(timer, POSITION, kObjectPositionNames, "ObjectPosition");
    // Comes after the position, so an unknown position also keeps the interval from being applied.
    if (timer.Has(INTERVAL)) timerOptions->crossTime = WholeNumber(timer, INTERVAL);
  }
  // The key "type" is read here against the CrossAction names, while the video section reads the
  // same key against the URLType names.
  if (const JsonObject cross = settings.Object(CROSS_OPTIONS); crossOptions) {
    if (cross.Has(POSITION))
      crossOptions->crossPosition = MemberNamed<ObjectPosition>(cross, POSITION, kObjectPositionNames, "ObjectPosition");
    if (cross.Has(CROSS_PROMO_TYPE))
      crossOptions->crossAction = MemberNamed<CrossAction>(cross, CROSS_PROMO_TYPE, kCrossActionNames, "CrossAction");
  }
}

}  // namespace GameDev::InterstitialManager::Extensions
