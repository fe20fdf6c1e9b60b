#include "app/CountryPanel.h"

#include <cmath>
#include <vector>

#include "app/Palette.h"
#include "app/PhotoStrip.h"
#include "app/UiParts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/render/VectorShape.h"
#include "map/ButtonColorSelectorView.h"
#include "map/ButtonColorSwithcer.h"
#include "map/CountryInfoLayoutSetter.h"
#include "map/DoubleScrollRectInputHandler.h"

namespace app {

namespace {

using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using GLD::CountryDisplay::CountryInfoLayoutSetter;
using GLD::CountryDisplay::CountryInfoPanelController;
using GLD::UI::ButtonColorSwithcer;

const Color kPanel{0.98f, 0.98f, 0.97f, 1};
using palette::kInk;
using palette::kSoft;
using palette::kAccent;
using palette::kDelete;

constexpr float kPanelHeight = 460;
constexpr float kNotesWidth = 640;
constexpr float kNotesHeight = 250;
constexpr float kDeleteWidth = 170;

// Rectangles measured from the panel's top-left corner (x right, y down), as laid out.
Object* TopLeft(Object* parent, const std::string& name, float x, float y, float w, float h) {
  return ui::Rect(parent, name, {0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h});
}

std::shared_ptr<engine::VectorShape> CheckShape() {
  return engine::VectorShape::FromRing({{0.05f, 0.55f}, {0.2f, 0.7f}, {0.4f, 0.45f}, {0.85f, 0.95f}, {0.97f, 0.82f},
                                        {0.4f, 0.15f}});
}

std::shared_ptr<engine::VectorShape> StarShape() {
  std::vector<Vector2> ring;
  for (int i = 0; i < 10; ++i) {
    const float a = 3.14159265f * (0.5f + static_cast<float>(i) / 5.0f);
    const float r = (i % 2) ? 0.2f : 0.5f;
    ring.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
  }
  return engine::VectorShape::FromRing(std::move(ring));
}

engine::Button* AddButton(Object* o, Color color) {
  ui::AddImage(o, color);
  return o->AddComponent<engine::Button>();
}

// A mark button with its day and night looks: back, label, icon.
ButtonColorSwithcer* MarkButton(Object* parent, const std::string& name, float x, float y, Localization::WordId label,
                                std::shared_ptr<engine::VectorShape> iconShape, engine::Button*& button) {
  Object* o = TopLeft(parent, name, x, y, 400, 76);
  button = AddButton(o, Color::white);
  auto* look = o->AddComponent<ButtonColorSwithcer>();
  look->imageBack = o->GetComponent<engine::Image>();
  Object* icon = ui::Rect(o, "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {44, 44});
  auto* iconImage = ui::AddImage(icon, Color::white, false);
  iconImage->shape = std::move(iconShape);
  look->icon = iconImage;
  Object* text = ui::Rect(o, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {36, 0}, {-90, 0});
  look->text = ui::WordLabel(text, "Label", label, 28, TextAnchor::MiddleLeft, kInk);

  look->backColorDefault = kSoft;
  look->backColorSelected = Color(0.27f, 0.62f, 0.36f, 1);
  look->TextColorDefault = kInk;
  look->textColorSelected = Color::white;
  look->IconColorDefault = Color(0.55f, 0.58f, 0.62f, 1);
  look->IconColorSelected = Color::white;
  look->backColorDefaultNight = Color(0.16f, 0.17f, 0.2f, 1);
  look->backColorSelectedNight = Color(0.18f, 0.45f, 0.27f, 1);
  look->TextColorDefaultNight = Color(0.85f, 0.86f, 0.88f, 1);
  look->textColorSelectedNight = Color(0.95f, 0.98f, 0.95f, 1);
  look->IconColorDefaultNight = Color(0.45f, 0.47f, 0.5f, 1);
  look->IconColorSelectedNight = Color(0.8f, 0.95f, 0.82f, 1);
  return look;
}

// The notes area: a vertical scroll view holding a horizontal one, whose content is the
// input and, beside it, the delete field revealed by a sideways swipe.
Object* BuildNotes(Object* layout, CountryInfoPanelController* controller, CountryInfoLayoutSetter* view) {
  Object* notes = TopLeft(layout, "NotePanel", 620, 110, kNotesWidth, kNotesHeight);
  ui::AddImage(notes, kSoft);
  notes->AddComponent<engine::RectClip>();
  auto* vertical = notes->AddComponent<engine::ScrollRect>();
  Object* vContent = ui::Fill(notes, "VerticalContent");
  vertical->content = &engine::RectFrame::Of(*vContent);

  Object* hView = ui::Fill(vContent, "HorizontalView");
  engine::RectFrame::Of(*hView).SetPivot({0, 0.5f});  // content x 0 is the closed position
  auto* horizontal = hView->AddComponent<engine::ScrollRect>();
  horizontal->inertia = false;  // the snap alone moves it after a release
  horizontal->movementType = engine::ScrollRect::MovementType::Clamped;
  Object* hContent = ui::Rect(hView, "HorizontalContent", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0},
                              {kNotesWidth + kDeleteWidth, 0});
  horizontal->content = &engine::RectFrame::Of(*hContent);

  Object* field = ui::Rect(hContent, "inputField", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kNotesWidth, 0});
  ui::AddImage(field, Color::white);
  auto* input = field->AddComponent<engine::InputField>();
  input->lineType = engine::InputField::LineType::MultiLineNewline;
  auto* shown = ui::Label(field, "Text", "", 28, TextAnchor::UpperLeft, kInk, 16);
  input->textComponent = shown;
  auto* placeholder = ui::WordLabel(field, "Placeholder", Localization::NotesPlaceholder, 28, TextAnchor::UpperLeft,
                                Color(0.55f, 0.57f, 0.6f, 1), 16);
  input->placeholder = placeholder;
  view->inputField = input;
  view->notesDisplayed = shown;
  // Typing reaches notesDisplayed at once, so a save reads it even while the field has focus.
  input->onValueChanged.Add(shown, shown, [shown](const std::string& text) { shown->SetText(text); });

  Object* del = ui::Rect(hContent, "DeleteField", {0, 0}, {0, 1}, {0, 0.5f}, {kNotesWidth, 0}, {kDeleteWidth, 0});
  auto* delButton = AddButton(del, kDelete);
  ui::WordLabel(del, "Text", Localization::Delete, 28, TextAnchor::MiddleCenter, Color::white);
  delButton->onClick.Add(controller, &CountryInfoPanelController::ClearNotes);
  delButton->onClick.Add(controller, controller, [controller] { controller->ChangeNotesState(false); });

  auto* swipe = field->AddComponent<GLD::UI::DoubleScrollRectInputHandler>();
  swipe->horizontalRect = horizontal;
  swipe->verticalRect = vertical;
  swipe->inputField = input;
  swipe->deleteButtonFeild = &engine::RectFrame::Of(*del);
  return notes;
}

}  // namespace

CountryInfoPanelController* BuildCountryPanel(Object& screenCanvas) {
  Object* root = ui::Fill(&screenCanvas, kCountryPanelName);  // no graphic: never a pointer target
  auto* controller = root->AddComponent<CountryInfoPanelController>();

  Object* layout = ui::Rect(root, "Layout", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kPanelHeight});
  ui::AddImage(layout, kPanel);  // takes the pointer on the panel's rectangle
  auto* view = layout->AddComponent<CountryInfoLayoutSetter>();
  controller->layoutSetter = view;

  Object* flag = TopLeft(layout, "Flag", 40, 30, 160, 120);
  auto* flagImage = ui::AddImage(flag, Color::white, false);
  flagImage->preserveAspect = true;
  view->flag = flagImage;
  Object* name = TopLeft(layout, "CountryName", 230, 30, 740, 120);
  view->countryName = ui::Label(name, "Text", "", 48, TextAnchor::MiddleLeft, kInk);

  engine::Button* visited = nullptr;
  engine::Button* wanted = nullptr;
  view->Visited = MarkButton(layout, "VisitedButton", 40, 180, Localization::BeenThere, CheckShape(), visited);
  view->WhantHere = MarkButton(layout, "WantButton", 40, 276, Localization::WantToGo, StarShape(), wanted);
  visited->onClick.Add(controller, &CountryInfoPanelController::WasHereStatus);
  wanted->onClick.Add(controller, &CountryInfoPanelController::WhantToVisitStatus);

  controller->NotePanel = BuildNotes(layout, controller, view);
  Object* noteButton = TopLeft(layout, "NoteButton", 620, 180, 300, 76);
  AddButton(noteButton, kSoft)->onClick.Add(controller, controller, [controller] { controller->ChangeNotesState(true); });
  ui::WordLabel(noteButton, "Text", Localization::Notes, 30, TextAnchor::MiddleCenter, kInk);
  controller->NoteButton = noteButton;
  // Holds the notes button's place while the notes area is open.
  controller->NoteButtonPlug = TopLeft(layout, "NoteButtonPlug", 620, 180, 300, 76);

  Object* spacer = TopLeft(layout, "spacingPannel", 1290, 30, 20, 340);
  view->spacingPannel = spacer;
  Object* colours = TopLeft(layout, "colorPannel", 1320, 110, 460, 260);
  view->colorPannel = colours;
  Object* swatch = TopLeft(colours, "ColorButton", 0, 0, 90, 90);
  auto* swatchImage = ui::AddImage(swatch, Color::white, false);
  auto* selector = swatch->AddComponent<GLD::UI::ButtonColorSelectorView>();
  selector->image = swatchImage;
  view->colorButton = selector;
  Object* picker = TopLeft(colours, "ColorPicker", 110, 0, 350, 260);
  controller->colorPicker = picker->AddComponent<engine::ColorPicker>();

  controller->photoController = BuildPhotoStrip(*TopLeft(layout, "PhotoStrip", 40, 372, 1220, 72));

  Object* close = ui::Rect(layout, "CloseButton", {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {76, 76});
  auto* closeButton = AddButton(close, kSoft);
  ui::Label(close, "Text", "×", 44, TextAnchor::MiddleCenter, kInk);
  closeButton->onClick.Add(controller, &CountryInfoPanelController::SaveData);
  closeButton->onClick.Add(controller, &CountryInfoPanelController::ClosePannel);
  return controller;
}

}  // namespace app
