#include "app/EventsScreens.h"

#include "app/Palette.h"
#include "app/UiParts.h"
#include "events/GPDRHandler.h"
#include "events/IosBannerController.h"
#include "events/NoInternetScreen.h"

namespace app {

using engine::Color;
using engine::Object;
using engine::TextAnchor;

engine::Template NoInternetWindowTemplate() {
  return {"NoInternetScreen", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // modal: the dim layer takes every pointer
            root.AddComponent<NoInternetScreen>();
            Object* box = ui::Rect(&root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 360});
            ui::AddImage(box, palette::kBox);
            Object* title = ui::Rect(box, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-60, 60});
            ui::WordLabel(title, "Text", Localization::NoInternetTitle, 36, TextAnchor::MiddleCenter, palette::kInk);
            Object* message = ui::Rect(box, "Message", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 20}, {-60, -200});
            ui::WordLabel(message, "Text", Localization::NoInternetMessage, 28, TextAnchor::MiddleCenter,
                          palette::kInk);
            Object* ok = ui::Rect(box, "NoInternetButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {240, 80});
            ui::AddImage(ok, palette::kAccent);
            ok->AddComponent<NoInternetButton>();
            ui::WordLabel(ok, "Text", Localization::Ok, 32, TextAnchor::MiddleCenter, Color::white);
          }};
}

void BuildEventsParts(MapScene&) {
  Object::Create("GPDRHandler")->AddComponent<GPDRHandler>();
  Object::Create("IosBannerController")->AddComponent<IosBannerController>();
  Object::Create("NoInternetOnStart")->AddComponent<NoInternetOnStart>();
}

}  // namespace app
