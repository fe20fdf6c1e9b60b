#include "app/PickerTestScene.h"

#include <string>

#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "app/UiParts.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "map/ImagePickerInterface.h"
#include "map/InterfaceTest.h"
#include "map/ThemeSwitcher.h"

namespace app {

namespace {

using engine::Object;
using engine::TextAnchor;

// The image row: a landscape screen has the height of its canvas (1080) for the whole
// window, a portrait one (1920) room for a taller picture.
constexpr float kImageRowLandscape = 480;
constexpr float kImageRowPortrait = 900;
constexpr float kResultRowHeight = 120;

// Gives the row of its LayoutElement the height of the screen's orientation, and again after
// the screen turned.
class OrientedRowHeight : public engine::Component {
 protected:
  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply() {
    auto* element = GetComponent<engine::LayoutElement>();
    if (!element) return;
    const float height =
        layout::CurrentOrientation() == layout::Orientation::Portrait ? kImageRowPortrait : kImageRowLandscape;
    element->minHeight = height;
    element->preferredHeight = height;
  }
};

// Shows its view only while it holds a picture: an empty view would draw a blank white box
// where none was picked.
class PictureOnly : public engine::Component {
 protected:
  void AfterUpdate() override {
    if (auto* view = GetComponent<engine::RawImage>()) view->SetEnabled(view->texture != nullptr);
  }
};

// A button of the window's rows with a fixed text: the developer screen's words are its own
// (the result line's are the picker's, in English), not the word lists'.
engine::Button* TextButton(Object* row, const std::string& name, const std::string& text, const palette::Tone& back,
                           const palette::Tone& ink) {
  Object* o = ui::Fill(row, name);
  ui::Box(o, back);
  ui::Label(o, "Text", text, layout::kButtonTextSize, TextAnchor::MiddleCenter, ink, 12);
  return o->AddComponent<engine::Button>();
}

}  // namespace

void BuildPickerTestScene() {
  // The screen has no theme toggle of its own: a switch over a toggle no one sees takes the
  // stored theme first, so everything built after it shows as the map's windows would.
  Object* theme = Object::Create("Theme");
  theme->SetActive(false);
  auto* switcher = theme->AddComponent<GLD::UI::ThemeSwitcher>();
  switcher->themeToggle = theme->AddComponent<engine::Toggle>();
  theme->SetActive(true);

  Object* canvasObject = Object::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  layout::FitScreen(*canvasObject->AddComponent<engine::CanvasScale>());
  ui::Box(ui::Fill(canvasObject, "Background"), palette::kRow, false);

  Object* screen = ui::Fill(canvasObject, kPickerTestObjectName);
  screen->AddComponent<ImagePickerInterface>();
  auto* test = screen->AddComponent<InterfaceTest>();

  Object* box = ui::WindowBox(*screen);
  ui::Label(ui::WindowRow(box, "Title", 90), "Text", "Image picker", layout::kTitleSize, TextAnchor::MiddleLeft,
            palette::kInk);
  auto [left, right] = ui::SplitRow(ui::WindowRow(box, "PickRow", layout::kButtonHeight));
  test->galleryBtn = TextButton(left, kPickerGalleryButtonName, "Gallery", palette::kAccent, palette::kOnColour);
  test->cameraBtn = TextButton(right, kPickerCameraButtonName, "Camera", palette::kAccent, palette::kOnColour);

  Object* imageRow = ui::WindowRow(box, "ImageRow", kImageRowLandscape);
  imageRow->AddComponent<OrientedRowHeight>();
  ui::Box(imageRow, palette::kSoft, false);
  Object* image = ui::Fill(imageRow, kPickerImageName);
  auto* view = image->AddComponent<engine::RawImage>();
  view->takesPointer = false;
  image->AddComponent<PictureOnly>();
  image->AddComponent<engine::AspectRatioFitter>()->SetAspectMode(engine::AspectRatioFitter::AspectMode::FitInParent);
  test->imageHolder = view;

  test->saveBtn = TextButton(ui::WindowRow(box, "SaveRow", layout::kButtonHeight), kPickerSaveButtonName, "Save",
                             palette::kSoft, palette::kInk);
  test->saveResult = ui::Label(ui::WindowRow(box, kPickerResultName, kResultRowHeight), "Text", "", layout::kSmallSize,
                               TextAnchor::MiddleLeft, palette::kInk);

  Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

}  // namespace app
