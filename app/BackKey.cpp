#include "app/BackKey.h"

#include "map/AndroidBackButtonHandler.h"

namespace app {

void BackKeyClicks(engine::Object& shown, engine::Button& button) {
  shown.AddComponent<AndroidBackButtonHandler>()->button = &button;
}

void BackKeyCloses(engine::Object& window, ButtonHandler& close) {
  engine::Object* hidden = engine::Object::Create("BackKeyButton", &window);
  auto* back = hidden->AddComponent<engine::Button>();
  engine::Ref<ButtonHandler> target = &close;
  back->onClick.Add(&close, &close, [target] {
    if (ButtonHandler* handler = target.get()) handler->OnClick();
  });
  BackKeyClicks(window, *back);
}

}  // namespace app
