/*
 * Counts clicks on its object's button and raises a static flag after enough of them; OnCreated
 * adds the click handler and OnDestroy takes it off again.
 */
#include "core/ButtonLogger.h"

#include "core/QBLoggerConsole.h"
#include "engine/ui/Graphic.h"
#include "engine/base/Log.h"
#include "engine/ui/Selectable.h"

namespace QBLogging {

void ButtonLogger::OnCreated() {
  button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  if (button) button->onClick.Add(this, &ButtonLogger::OnButtonClick);
  else engine::Debug::LogError("ButtonLogger: the object " + gameObject().name() + " has no button to count taps on");
  if (!enableImage) {
    image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    if (image) {
      engine::Color clear = image->color();
      clear.a = 0;
      image->SetColor(clear);
    }
  }
}

// Taps made before the object was disabled do not count towards the next request.
void ButtonLogger::OnEnable() { currentCountTaps = 0; }

void ButtonLogger::OnDestroy() {
  if (button) button->onClick.Remove(this, &ButtonLogger::OnButtonClick);
}

void ButtonLogger::OnButtonClick() {
  ++currentCountTaps;
  // Five taps leave the count at 5, which is not above the limit; the sixth makes it 6 and passes.
  if (currentCountTaps > COUNT_TAPS_TO_UNLOCK) {
    currentCountTaps = 0;
    QBLoggerConsole::qbLoggerEnable = true;
  }
}

}  // namespace QBLogging
