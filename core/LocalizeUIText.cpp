/*
 * Start and the init event both lead to Localize, which rewrites the Text through Format and then
 * destroys the component. That destruction can happen while Localizator::Init is still running, so
 * nothing in Start may touch members after that call.
 */
#include "core/LocalizeUIText.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "core/Localizator.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"

namespace Localization {

namespace {

std::string Utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

// The formats are applied in sequence, so firstToUpper undoes upper: "hELLO wORLD" with both set
// becomes "HELLO WORLD", then "Hello world".
std::string LocalizeUIText::Format(const std::string& text, bool upper, bool firstToUpper) {
  const icu::Locale& root = icu::Locale::getRoot();
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(text);
  if (upper) s.toUpper(root);
  if (firstToUpper && !s.isEmpty()) {
    s.toLower(root);
    // A character outside the BMP takes two UTF-16 units; measuring it keeps the surrogate pair
    // whole.
    const int32_t firstLength = U16_LENGTH(s.char32At(0));
    icu::UnicodeString first(s, 0, firstLength);
    first.toUpper(root);
    // The upper-case form may be longer ("ß" gives "SS"), hence a replace and not an in-place
    // write.
    s.replace(0, firstLength, first);
  }
  return Utf8(s);
}

void LocalizeUIText::OnCreated() { text = engine::Ref<engine::Text>(GetComponent<engine::Text>()); }

void LocalizeUIText::Start() {
  if (Localizator::isInited) {
    Localize();
    return;
  }
  Localizator::onInitedEvent().Add(this, &LocalizeUIText::Localize);
  // Set before Init, because OnDestroy may run inside its raise and unsubscribes only when this is
  // true.
  subscribed = true;
  Localizator::Init();  // its raise localizes this text
}

void LocalizeUIText::Localize() {
  // Outside a frame, Destroy frees a component at once; keep this one until the end.
  const auto keep = SharedSelf();
  if (IsDestroyed()) return;
  if (!Localizator::isInited) {
    if (!engine::Application::IsEditor()) return;
    Localizator::Init();
    if (IsDestroyed()) return;  // the raise has localized it
  }
  if (text) text->SetText(Format(Localizator::Localize(text->text()), upperText, firstToUpper));
  engine::Object::Destroy(this);
}

void LocalizeUIText::OnDestroy() {
  if (subscribed) Localizator::onInitedEvent().Remove(this, &LocalizeUIText::Localize);
  subscribed = false;
}

}  // namespace Localization
