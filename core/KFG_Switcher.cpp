/*
 * Chooses one scene object out of a list by a text taken from the stored configuration. Start
 * drives the flow once: ReadStoredPath turns the stored JSON into param_congig, and CustomOpen
 * then offers that text to the pairs in order. The field is the only link between the two steps,
 * so CustomOpen called earlier selects by whatever it holds at that moment.
 */
#include "core/KFG_Switcher.h"

#include <exception>

#include "core/HVBconfigsHandler.h"
#include "core/KfgInspectorParse.h"
#include "engine/base/Log.h"
#include "engine/format/JsonNode.h"
#include "engine/storage/Prefs.h"

using StageDev::Extensions::KfgInspectorParse::KfgParseData;

bool KFG_Switcher::KeySceneobject::changeStatus(const std::string& otherKey) {
  const bool matches = key == otherKey;
  changeStatus(matches);
  return matches;
}

void KFG_Switcher::KeySceneobject::changeStatus(bool status) {
  if (sceneObject) sceneObject->SetActive(status);
}

void KFG_Switcher::Start() {
  // With NeedToPArse off the selection is skipped as well, not just the read.
  if (!NeedToPArse) return;
  try {
    ReadStoredPath();
  } catch (...) {
    // Kept: a selection that cannot be read falls to the default candidate.
  }
  NeedToPArse = false;
  if (UseOnStart) CustomOpen();
}

void KFG_Switcher::ReadStoredPath() {
  param_congig.clear();
  if (!engine::Prefs::HasKey(HVBconfigsHandler::STORAGE_KEY)) return;
  std::string error;
  const engine::JsonNode root = engine::JsonNode::Parse(engine::Prefs::GetString(HVBconfigsHandler::STORAGE_KEY), &error);
  if (root.IsMissing()) {
    engine::Debug::LogWarning("KFG_Switcher: сохранённая конфигурация не читается (" + error + "), выбор по умолчанию");
    return;
  }
  engine::JsonNode item = root[KfgParseData::PROVIDER][KfgParseData::CONFIG];
  if (item.IsMissing()) {
    engine::Debug::LogError("Не Найден \"" + param_congig + "\" параметр");
    return;
  }
  for (const std::string& level : Path) {
    if (!item.HasMember(level)) break;
    param_congig = level;
    item = item[level];
  }
  param_congig = item.Value();
}

void KFG_Switcher::CustomOpen() {
  bool found = false;
  for (KeySceneobject& pair : keyPairs) {
    if (found) break;
    found = pair.changeStatus(param_congig);
  }
  // Without a match the loop has hidden every pair's object, so showing the first leaves one
  // candidate visible.
  if (!found && UseDefault && !keyPairs.empty()) keyPairs.front().changeStatus(true);
}
