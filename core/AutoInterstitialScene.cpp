/*
 * Builds the shared scene list from the configured names, or refreshes the skip flags of a list
 * that already exists.
 */
#include "core/AutoInterstitialScene.h"

#include <algorithm>

#include "core/QBConfigHolders.h"

namespace QBEvents {

std::shared_ptr<AutoInterstitialScene::List> AutoInterstitialScene::UpdateList(std::shared_ptr<List> source,
                                                                               bool fromInspector) {
  const auto& configured = QBConfigsParser::QBProjectInfoInside::autoInterstitialScenes;
  if (!fromInspector) {
    if (source) return source;
    auto list = std::make_shared<List>();
    if (configured)
      for (const auto& name : *configured) list->push_back({name, false});
    return list;
  }
  if (!source) source = std::make_shared<List>();
  // Absent and empty names differ: without a configured list the flags stay as they are, while a
  // configured list with no names sets skip on each entry.
  if (configured)
    for (auto& entry : *source)
      entry.skip = std::find(configured->begin(), configured->end(), entry.name) == configured->end();
  return source;
}

}  // namespace QBEvents
