// InterstitialContainer, InterstitialPlaceButton and CustomDataParser: the readers of the
// stored "offers" configuration that serve scenes rather than the scheduler.
#include "ads/CustomDataParser.h"
#include "ads/InterstitialContainer.h"
#include "ads/InterstitialEventManager.h"
#include "ads/InterstitialPlaceButton.h"
#include "ads/OffersValues.h"
#include "engine/base/Statics.h"

namespace GameDev::InterstitialManager {

using engine::JsonKind;
using engine::JsonNode;

// ---- InterstitialContainer

engine::Ref<InterstitialContainer>& InterstitialContainer::Instance() {
  static engine::Ref<InterstitialContainer> instance;
  // Registered once, on the first call; the handler empties the same static that this accessor
  // returns.
  static const bool resets = engine::Statics::OnReset([] { Instance().reset(); });
  (void)resets;
  return instance;
}

InterstitialDataPtr InterstitialContainer::operator[](const std::string& id) const {
  for (const InterstitialDataPtr& data : interstitialDatas)
    if (data && data->Id() == id) return data;
  return nullptr;
}

void InterstitialContainer::OnCreated() {
  // A reference to a destroyed object tests false, so once the registry is gone the next one
  // created takes its place.
  if (Instance()) return;
  Instance() = this;
  engine::Object::KeepAcrossLoads(&gameObject());
}

// ---- InterstitialPlaceButton

void InterstitialPlaceButton::OnCreated() {
  GameDev::Extensions::AbstractButtonView::OnCreated();
  const std::string keeps = "остаётся окно сцены";
  std::string path;
  const JsonNode place = OffersValues::StoredSection(INTERSTITIAL_PLACES, keeps, path)[interstitialPlaceId];
  // No entry for this place: the scene's window stays, with no warning from here.
  if (place.IsNull()) return;
  const std::string id = place.Value();
  const engine::Ref<InterstitialContainer>& registry = InterstitialContainer::Instance();
  const InterstitialDataPtr data = registry ? (*registry)[id] : nullptr;
  // A missing registry and an id it does not hold both end up here.
  if (!data) {
    OffersValues::Warn(path + "/" + interstitialPlaceId, place, "неизвестный id", keeps);
    return;
  }
  // Known data without a window also keeps the scene's one, but without a warning.
  if (data->interstitialWindow) interstitialWindow = data->interstitialWindow;
}

void InterstitialPlaceButton::OnButtonClicked() {
  if (interstitialWindow) InterstitialEventManager::ActivateInterstitialWindow(interstitialWindow, true);
}

// ---- CustomDataParser

void CustomDataParser::Parse(const std::string& dataPath) {
  // Rebuilt on each call, so parts of an earlier path do not remain; "a/b" gives the two fixed
  // parts, then "a" and "b".
  dataLinkArray = {PROVIDER, CONFIG};
  std::size_t from = 0;
  while (true) {
    const std::size_t slash = dataPath.find('/', from);
    dataLinkArray.push_back(dataPath.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  JsonNode node = OffersValues::StoredConfiguration();
  for (const std::string& part : dataLinkArray) {
    node = node[part];
    // The first missing step ends the walk with a null node, which GetElement treats as not found.
    if (node.IsNull()) break;
  }
  currentJson = node;
}

std::string CustomDataParser::GetElement() {
  // A node once found is kept and not looked up again; a null one is looked up afresh at each
  // call.
  if (!currentJson || currentJson->IsNull()) Parse(dataLink);
  return currentJson->ToString();
}

}  // namespace GameDev::InterstitialManager
