#include "core/SuccessStringHandler.h"

#include "engine/base/UnicodeText.h"

void SuccessStringHandler::InputStringAction(const std::string& value) {
  if (engine::UnicodeText::EqualsIgnoreCase(value, stringKey)) stageEventSuccess.Raise();
}
