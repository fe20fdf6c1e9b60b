#include "app/BackKey.h"

#include "map/AndroidBackButtonHandler.h"

namespace app {

void BackKeyClicks(engine::Object& shown, engine::Button& button) {
  shown.AddComponent<AndroidBackButtonHandler>()->button = &button;
}

void BackKeyCloses(engine::Object& window, ButtonHandler& close) {
  engine::Object* hidden = engine::Object::Create("BackKeyButton", &window);
  auto* back = hidden->AddComponent<engine::Button>();
  auto* handler = window.AddComponent<AndroidBackButtonHandler>();
  handler->button = back;
  engine::Ref<ButtonHandler> target = &close;
  engine::Ref<AndroidBackButtonHandler> self = handler;
  back->onClick.Add(&close, &close, [target, self] {
    if (ButtonHandler* closeButton = target.get()) closeButton->OnClick();
    // The window is closing (some play a hide of a second first): the next press belongs
    // to what lies beneath.
    if (AndroidBackButtonHandler* own = self.get()) own->SetEnabled(false);
  });
}

}  // namespace app
