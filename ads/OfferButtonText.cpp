/*
 * Finds an offer button's label by walking the stored configuration down to the offer's text
 * object, copying its known language keys into a dictionary and picking one entry. The three
 * CurrentButtonText overloads form a chain, from offer data to dictionary and language, then to
 * dictionary and key. OfferButtonText runs the chain once, on creation.
 */
#include "ads/OfferButtonText.h"

#include "ads/OffersValues.h"
#include "core/KfgInspectorParse.h"

namespace GameDev::InterstitialManager {

using engine::JsonKind;
using engine::JsonNode;

const std::array<const char*, 10> OfferButtonTextParser::Keys = {"EN", "DE", "IT", "ES", "PT", "FR", "ZH", "JA", "RU", "KO"};
// The same table as the remote configuration's text binder: one list of language keys.
const std::map<engine::SystemLanguage, std::string>& OfferButtonTextParser::languages =
    StageDev::Extensions::KfgInspectorParse::KfgTextChanger::languages;

std::string OfferButtonTextParser::CurrentButtonText(const InterstitialData& interstitialData, engine::SystemLanguage systemLanguage) {
  const std::string noText = "у кнопки нет текста";
  std::string path;
  const JsonNode section = OffersValues::StoredSection(INTERSTITIAL_NAME, noText, path);
  path += "/" + interstitialData.Id();
  const JsonNode entry = OffersValues::Member(section, interstitialData.Id(), JsonKind::Object, path, noText);
  // A missing node from an earlier level carries through these lookups, so the single test below
  // covers the whole path. `path` itself serves just the warnings.
  const JsonNode texts = OffersValues::Member(entry, BUTTON_TEXT_NAME, JsonKind::Object, path + "/" + BUTTON_TEXT_NAME, noText);
  if (texts.IsMissing()) return "";
  return CurrentButtonText(ParseJsonToDictionary(texts), systemLanguage);
}

std::string OfferButtonTextParser::CurrentButtonText(const QBUtils::StringDictionary& buttonText, engine::SystemLanguage systemLanguage) {
  const auto found = languages.find(systemLanguage);
  // Presence decides, not content: for a German system {EN: "Go"} gives "Go", but {DE: "", EN:
  // "Go"} gives the empty text.
  if (found != languages.end() && buttonText.ContainsKey(found->second)) return CurrentButtonText(buttonText, found->second);
  return CurrentButtonText(buttonText, std::string(kEnglishKey));
}

std::string OfferButtonTextParser::CurrentButtonText(const QBUtils::StringDictionary& buttonText, const std::string& key) {
  const std::string* text = buttonText.Find(key);
  return text ? *text : "";
}

QBUtils::StringDictionary OfferButtonTextParser::ParseJsonToDictionary(const JsonNode& jsonButtonText) {
  QBUtils::StringDictionary texts;
  for (const char* key : Keys)
    if (jsonButtonText.HasMember(key)) texts.Add(key, jsonButtonText[key].Value());
  return texts;
}

}  // namespace GameDev::InterstitialManager

void OfferButtonText::OnCreated() {
  buttonText = GetComponent<engine::Text>();
  // Without offer data the control keeps the text it already has.
  if (!buttonText || !interstitialData) return;
  buttonText->SetText(GameDev::InterstitialManager::OfferButtonTextParser::CurrentButtonText(
      *interstitialData, engine::Application::GetSystemLanguage()));
}
