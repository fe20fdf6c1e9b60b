// OfferButtonTextParser and OfferButtonText: the label of an offer window's button in the
// device's system language, from the stored "offers" configuration (KfgInfoManager.h):
// offers/config/Interstitial/<id>/button_text, an object of language key -> text.
//
// - Only the keys of `Keys` are read ("EN", "DE", "IT", "ES", "PT", "FR", "ZH", "JA", "RU",
//   "KO"; others are ignored). The system language's key (`languages`: both kinds of
//   Chinese give "ZH") wins, else "EN", else the empty text.
// - A member of the path that is of the wrong kind writes one warning (OffersValues.h) and
//   counts as missing; an unreadable or absent stored configuration answers "".
// - OfferButtonText, when created, sets the text control on its object to the label of its
//   data in Application::GetSystemLanguage(); the text is fixed then, so a configuration
//   stored later shows on labels made later.
//
// Main thread only.
#pragma once

#include <array>
#include <map>
#include <string>

#include "ads/InterstitialData.h"
#include "core/StringDictionary.h"
#include "engine/device/Device.h"
#include "engine/format/JsonNode.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace GameDev::InterstitialManager {

class OfferButtonTextParser {
 public:
  static constexpr const char* DEFAULT_STORAGE_CONFIG = "default_storage_configs";
  static constexpr const char* PROVIDER = "offers";
  static constexpr const char* CONFIG_NAME = "config";
  static constexpr const char* INTERSTITIAL_NAME = "Interstitial";
  static constexpr const char* BUTTON_TEXT_NAME = "button_text";
  static constexpr const char* kEnglishKey = "EN";

  static const std::array<const char*, 10> Keys;
  static const std::map<engine::SystemLanguage, std::string>& languages;

  static std::string CurrentButtonText(const InterstitialData& interstitialData, engine::SystemLanguage systemLanguage);
  static std::string CurrentButtonText(const QBUtils::StringDictionary& buttonText, engine::SystemLanguage systemLanguage);
  // The text under `key`, else "".
  static std::string CurrentButtonText(const QBUtils::StringDictionary& buttonText, const std::string& key);
  // key -> the member's value as text, for each of Keys present, in Keys' order.
  static QBUtils::StringDictionary ParseJsonToDictionary(const engine::JsonNode& jsonButtonText);
};

}  // namespace GameDev::InterstitialManager

class OfferButtonText : public engine::Component {
 public:
  GameDev::InterstitialManager::InterstitialDataPtr interstitialData;
  engine::Ref<engine::Text> buttonText;

 protected:
  void OnCreated() override;
};
