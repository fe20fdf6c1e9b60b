/*
 * Keeps a copy of the draw items of the latest GUI pass and answers searches and a text dump from
 * that copy, so the pointers Find and FindFirst return stay good only until the next Present
 * replaces it.
 */
#include "engine/gui/GuiRecorder.h"

#include <cstdio>

namespace engine {

namespace {
// %g drops trailing zeros, so 1600.0f prints as 1600 and 0.5f as 0.5, which keeps dump lines
// short.
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

GuiRecorder::GuiRecorder(Vector2 screenSize) : screen_(screenSize) {}

// Uninstalls only while this recorder is the current backend, so destroying an older one leaves a
// newer installation in place.
GuiRecorder::~GuiRecorder() {
  if (Gui::Backend() == this) Gui::Uninstall();
}

std::vector<const GuiDrawItem*> GuiRecorder::Find(GuiControlKind kind, const char* label) const {
  std::vector<const GuiDrawItem*> out;
  for (const auto& it : items_)
    if (it.kind == kind && (!label || it.content.text == label)) out.push_back(&it);
  return out;
}

const GuiDrawItem* GuiRecorder::FindFirst(GuiControlKind kind, const char* label) const {
  for (const auto& it : items_)
    if (it.kind == kind && (!label || it.content.text == label)) return &it;
  return nullptr;
}

std::string GuiRecorder::Dump() const {
  std::string out;
  for (const auto& it : items_) {
    out += GuiControlKindName(it.kind);
    out += " \"" + it.content.text + "\" (" + Number(it.rect.x) + ", " + Number(it.rect.y) + ", " +
           Number(it.rect.width) + ", " + Number(it.rect.height) + ") font " +
           std::to_string(it.style.EffectiveFontSize());
    if (it.windowId >= 0) out += " [window " + std::to_string(it.windowId) + "]";
    if (!it.value.empty()) out += " = " + it.value;
    out += '\n';
  }
  return out;
}

void GuiRecorder::Tap(Vector2 position) {
  Gui::InjectPointerDown(position);
  Gui::InjectPointerUp(position);
}

void GuiRecorder::Present(const std::vector<GuiDrawItem>& items) {
  items_ = items;
  ++passes_;
}

}  // namespace engine
