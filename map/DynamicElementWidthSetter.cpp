/*
 * Takes the width once per enable and gives that same value to the layout element, the other
 * rectangle and the log.
 */
#include "map/DynamicElementWidthSetter.h"

#include <charconv>
#include <string>

#include "engine/base/Log.h"

void DynamicElementWidthSetter::OnEnable() {
  engine::RectFrame* target = TargetTransform.get();
  if (!target) return;
  const float w = target->rect().width;
  if (engine::LayoutElement* element = layoutElement.get()) element->preferredWidth = w;
  if (engine::RectFrame* current = CurrentTransform.get()) current->SetOffsetMax({w, 0});
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, w).ptr;  // never reads the locale
  // to_chars writes no terminating zero, so the end pointer bounds the string.
  engine::Debug::LogError(std::string(text, end));
}
