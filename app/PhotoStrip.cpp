/*
 * Builds the country panel's row of photos and the template for one thumbnail. The strip's place
 * carries the downloader and the controller; two panels share the area right of the add button,
 * one holding the thumbnails' row, the other the line for a country without photos. The controller
 * gets both panels, the row and the template, and the add button gets that controller and its
 * downloader, so the two work on the same objects.
 */
#include "app/PhotoStrip.h"

#include "app/Palette.h"
#include "app/UiParts.h"
#include "core/WordId.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "map/AddPhotoButton.h"
#include "map/ImageDownloader.h"
#include "map/PhotoViewController.h"

namespace app {

namespace {

using engine::Color;
using engine::Object;
using engine::TextAnchor;


}  // namespace

engine::Template PhotoThumbnailTemplate() {
  return {"PhotoThumbnail", [](Object& root) {
            engine::RectFrame::Of(root).SetExtraSize({kThumbnailSize, kThumbnailSize});
            auto* view = root.AddComponent<GLD::UI::PhotoViewController>();
            Object* picture = ui::Fill(&root, "Photo");
            auto* image = ui::AddImage(picture, Color::white);
            image->preserveAspect = true;
            view->photo = image;
            Object* del = ui::Rect(&root, "DeleteButton", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {32, 32});
            ui::Box(del, palette::kDelete);
            auto* button = del->AddComponent<engine::Button>();
            ui::Label(del, "Text", "×", 24, TextAnchor::MiddleCenter, palette::kOnColour);
            view->deleteButton = button;
            // The click captures the view made in this same run of the lambda, so a delete button
            // acts on its own thumbnail.
            button->onClick.Add(view, view, [view] { view->DeleteClick(); });
          }};
}

GLD::UI::PhotoController* BuildPhotoStrip(Object& place) {
  // Must be on `place` before the controller is wired, since GetComponent looks it up there.
  place.AddComponent<ImagePicking::ImageDownloader>();
  // The rows' parent exists before the controller, so its pool finds it whatever the
  // build (scene or plain calls).
  Object* some = ui::Rect(&place, "somePhotoesPanel", {0, 0}, {1, 1}, {0, 0.5f}, {kThumbnailSize + 16, 0},
                          {-(kThumbnailSize + 16), 0});
  Object* content = ui::Fill(some, "Content");
  auto* row = content->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 12;
  // The row only positions its children: each keeps the 72 x 72 the template sets, so with the
  // spacing of 12 left edges lie 84 apart.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  row->childAlignment = 3;  // middle-left
  // Same rectangle as the thumbnails' panel: it starts 72 + 16 = 88 units in and is 88 narrower
  // than the place, so it ends at the place's right edge.
  Object* none = ui::Rect(&place, "zeroPhotoesPanel", {0, 0}, {1, 1}, {0, 0.5f}, {kThumbnailSize + 16, 0},
                          {-(kThumbnailSize + 16), 0});
  ui::WordLabel(none, "Text", Localization::NoPhotos, layout::kSmallSize, TextAnchor::MiddleLeft, palette::kInk);

  auto* controller = place.AddComponent<GLD::UI::PhotoController>();
  controller->transformToPlace = &engine::RectFrame::Of(*content);
  controller->photoTemplate = PhotoThumbnailTemplate();
  controller->somePhotoesPanel = some;
  controller->zeroPhotoesPanel = none;
  controller->imageDownloader = place.GetComponent<ImagePicking::ImageDownloader>();

  // A child of `place` rather than of either panel, so it doesn't depend on which of them is
  // active.
  Object* add = ui::Rect(&place, "AddPhotoButton", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
                         {kThumbnailSize, kThumbnailSize});
  ui::Box(add, palette::kSoft);
  ui::Label(add, "Text", "+", 44, TextAnchor::MiddleCenter, palette::kInk);
  auto* addButton = add->AddComponent<GLD::UI::AddPhotoButton>();
  addButton->photoButton = add->AddComponent<engine::Button>();
  addButton->photoController = controller;
  addButton->imageDownloader = controller->imageDownloader;
  return controller;
}

}  // namespace app
