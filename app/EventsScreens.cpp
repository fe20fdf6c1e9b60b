/*
 * Supplies the no-internet window as a template, whose function fills the root object it is
 * handed, and adds three root objects to the map scene with one component apiece.
 */
#include "app/EventsScreens.h"

#include "app/BackKey.h"
#include "app/Palette.h"
#include "app/UiParts.h"
#include "events/GPDRHandler.h"
#include "events/IosBannerController.h"
#include "events/NoInternetScreen.h"

namespace app {

using engine::Object;

engine::Template NoInternetWindowTemplate() {
  return {"NoInternetScreen", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // modal: the dim layer takes every pointer
            root.AddComponent<NoInternetScreen>();
            // The button component goes on the object MessageBox returns and is then handed to
            // BackKeyCloses, so the box has to be built first.
            BackKeyCloses(root, *ui::MessageBox(root, Localization::NoInternetTitle, Localization::NoInternetMessage,
                                                "NoInternetButton")
                                     ->AddComponent<NoInternetButton>());
          }};
}

void BuildEventsParts(MapScene&) {
  Object::Create("GPDRHandler")->AddComponent<GPDRHandler>();
  Object::Create("IosBannerController")->AddComponent<IosBannerController>();
  Object::Create("NoInternetOnStart")->AddComponent<NoInternetOnStart>();
}

}  // namespace app
