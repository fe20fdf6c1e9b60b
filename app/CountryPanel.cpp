#include "app/CountryPanel.h"

#include <cmath>
#include <vector>

#include "app/BackKey.h"
#include "app/Palette.h"
#include "app/PhotoStrip.h"
#include "app/ScreenLayout.h"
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
#include "map/ThemeSwitcher.h"

namespace app {

namespace {

using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;
using GLD::CountryDisplay::CountryInfoLayoutSetter;
using GLD::CountryDisplay::CountryInfoPanelController;
using GLD::UI::ButtonColorSwithcer;
using layout::Place;

// The panel's two arrangements, measured from its top-left corner (x right, y down).
// Landscape (a canvas at least 1920 wide): flag and name, the marks in a column with the
// notes beside them, the photos below, the colour area on the right. Portrait (1080
// wide): flag and name, the two marks side by side, the notes, the photos, the colour
// area, one row under the other.
constexpr float kLandscapeHeight = 460;
constexpr float kPortraitHeight = 880;
constexpr float kDeleteWidth = 170;

Object* Part(Object* parent, const std::string& name, Place landscape, Place portrait) {
  return layout::ArrangedChild(parent, name, landscape, portrait);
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

engine::Button* AddButton(Object* o, const palette::Tone& tone) {
  ui::Box(o, tone);
  return o->AddComponent<engine::Button>();
}

// A mark button with its day and night looks (its ButtonColorSwithcer sets them, so it
// takes no theme of its own): back, label, icon.
ButtonColorSwithcer* MarkButton(Object* o, Localization::WordId label, std::shared_ptr<engine::VectorShape> iconShape,
                                engine::Button*& button) {
  auto* back = ui::AddImage(o, palette::kSoft.day);
  button = o->AddComponent<engine::Button>();
  auto* look = o->AddComponent<ButtonColorSwithcer>();
  look->imageBack = back;
  Object* icon = ui::Rect(o, "Icon", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {44, 44});
  auto* iconImage = ui::AddImage(icon, Color::white, false);
  iconImage->shape = std::move(iconShape);
  look->icon = iconImage;
  Object* text = ui::Fill(o, "Text", {76, 0}, {12, 0});
  engine::Text* words = ui::WordLabel(text, "Label", label, layout::kSmallSize, TextAnchor::MiddleLeft, palette::kInk);
  // The switcher colours the label; a theme colour of its own would fight it.
  if (auto* themed = words->gameObject().GetComponent<GLD::UI::UIWiewController>()) themed->SetEnabled(false);
  look->text = words;

  // Each of the twelve colours: the day or night colour of a tone.
  struct Slot {
    engine::Color* day;
    engine::Color* night;
    const palette::Tone* tone;
  };
  for (const Slot& slot : {Slot{&look->backColorDefault, &look->backColorDefaultNight, &palette::kSoft},
                           Slot{&look->backColorSelected, &look->backColorSelectedNight, &palette::kSelected},
                           Slot{&look->TextColorDefault, &look->TextColorDefaultNight, &palette::kInk},
                           Slot{&look->textColorSelected, &look->textColorSelectedNight, &palette::kOnColour},
                           Slot{&look->IconColorDefault, &look->IconColorDefaultNight, &palette::kIcon},
                           Slot{&look->IconColorSelected, &look->IconColorSelectedNight, &palette::kOnColour}}) {
    *slot.day = slot.tone->day;
    *slot.night = slot.tone->night;
  }
  return look;
}

// The notes area: a vertical scroll view holding a horizontal one, whose content is the
// input and, beside it, the delete field revealed by a sideways swipe. The content is the
// area's width plus the delete field's, whatever the area's width.
Object* BuildNotes(Object* layoutObject, CountryInfoPanelController* controller, CountryInfoLayoutSetter* view) {
  Object* notes = Part(layoutObject, "NotePanel", Place::TopLeft(480, 180, 780, 180), Place::TopLeft(40, 280, 1000, 200));
  ui::Box(notes, palette::kSoft);
  notes->AddComponent<engine::RectClip>();
  auto* vertical = notes->AddComponent<engine::ScrollRect>();
  Object* vContent = ui::Fill(notes, "VerticalContent");
  vertical->content = &engine::RectFrame::Of(*vContent);

  Object* hView = ui::Fill(vContent, "HorizontalView");
  engine::RectFrame::Of(*hView).SetPivot({0, 0.5f});  // content x 0 is the closed position
  auto* horizontal = hView->AddComponent<engine::ScrollRect>();
  horizontal->inertia = false;  // the snap alone moves it after a release
  horizontal->movementType = engine::ScrollRect::MovementType::Clamped;
  Object* hContent = ui::Rect(hView, "HorizontalContent", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {kDeleteWidth, 0});
  horizontal->content = &engine::RectFrame::Of(*hContent);

  Object* field = ui::Fill(hContent, "inputField", {}, {kDeleteWidth, 0});
  ui::Box(field, palette::kField);
  auto* input = field->AddComponent<engine::InputField>();
  input->lineType = engine::InputField::LineType::MultiLineNewline;
  ui::ThemeCaret(*input);
  auto* shown = ui::Label(field, "Text", "", layout::kSmallSize, TextAnchor::UpperLeft, palette::kInk, 16);
  input->textComponent = shown;
  input->placeholder = ui::WordLabel(field, "Placeholder", Localization::NotesPlaceholder, layout::kSmallSize,
                                     TextAnchor::UpperLeft, palette::kHint, 16);
  view->inputField = input;
  view->notesDisplayed = shown;
  // Typing reaches notesDisplayed at once, so a save reads it even while the field has focus.
  input->onValueChanged.Add(shown, shown, [shown](const std::string& text) { shown->SetText(text); });

  Object* del = ui::Rect(hContent, "DeleteField", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kDeleteWidth, 0});
  auto* delButton = AddButton(del, palette::kDelete);
  ui::WordLabel(del, "Text", Localization::Delete, layout::kSmallSize, TextAnchor::MiddleCenter, palette::kOnColour, 8);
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

  Object* panel = Part(root, "Layout", Place::Bottom(kLandscapeHeight), Place::Bottom(kPortraitHeight));
  ui::Box(panel, palette::kBox);  // takes the pointer on the panel's rectangle
  auto* view = panel->AddComponent<CountryInfoLayoutSetter>();
  controller->layoutSetter = view;

  const Place flagPlace = Place::TopLeft(40, 30, 160, 120);
  Object* flag = Part(panel, "Flag", flagPlace, flagPlace);
  auto* flagImage = ui::AddImage(flag, Color::white, false);
  flagImage->preserveAspect = true;
  view->flag = flagImage;
  // Beside the flag, clear of the colour area (landscape) and of the close button.
  Object* name = Part(panel, "CountryName", Place::TopLeft(230, 30, 1050, 120), Place::TopLeft(230, 30, 726, 120));
  view->countryName = ui::Label(name, "Text", "", 48, TextAnchor::MiddleLeft, palette::kInk);

  engine::Button* visited = nullptr;
  engine::Button* wanted = nullptr;
  view->Visited = MarkButton(Part(panel, "VisitedButton", Place::TopLeft(40, 180, 400, 76), Place::TopLeft(40, 180, 490, 76)),
                             Localization::BeenThere, CheckShape(), visited);
  view->WhantHere = MarkButton(Part(panel, "WantButton", Place::TopLeft(40, 276, 400, 76), Place::TopLeft(550, 180, 490, 76)),
                               Localization::WantToGo, StarShape(), wanted);
  visited->onClick.Add(controller, &CountryInfoPanelController::WasHereStatus);
  wanted->onClick.Add(controller, &CountryInfoPanelController::WhantToVisitStatus);

  controller->NotePanel = BuildNotes(panel, controller, view);
  const Place noteLandscape = Place::TopLeft(480, 180, 300, 76), notePortrait = Place::TopLeft(40, 280, 1000, 76);
  Object* noteButton = Part(panel, "NoteButton", noteLandscape, notePortrait);
  AddButton(noteButton, palette::kSoft)->onClick.Add(controller, controller, [controller] { controller->ChangeNotesState(true); });
  ui::WordLabel(noteButton, "Text", Localization::Notes, layout::kButtonTextSize, TextAnchor::MiddleCenter, palette::kInk, 8);
  controller->NoteButton = noteButton;
  // Holds the notes button's place while the notes area is open.
  controller->NoteButtonPlug = Part(panel, "NoteButtonPlug", noteLandscape, notePortrait);

  controller->photoController =
      BuildPhotoStrip(*Part(panel, "PhotoStrip", Place::TopLeft(40, 372, 1220, 72), Place::TopLeft(40, 500, 1000, 72)));

  view->spacingPannel = Part(panel, "spacingPannel", Place::TopLeft(1290, 30, 20, 340), Place::TopLeft(40, 584, 1000, 12));
  Object* colours = Part(panel, "colorPannel", Place::TopLeft(1320, 110, 460, 260), Place::TopLeft(40, 596, 1000, 260));
  view->colorPannel = colours;
  Object* swatch = ui::Rect(colours, "ColorButton", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {90, 90});
  auto* swatchImage = ui::AddImage(swatch, Color::white, false);
  auto* selector = swatch->AddComponent<GLD::UI::ButtonColorSelectorView>();
  selector->image = swatchImage;
  view->colorButton = selector;
  // The rest of the area, right of the swatch: wider on a phone, for a finger.
  Object* picker = ui::Fill(colours, "ColorPicker", {110, 0}, {0, 0});
  controller->colorPicker = picker->AddComponent<engine::ColorPicker>();

  Object* close = ui::Rect(panel, "CloseButton", {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {76, 76});
  auto* closeButton = AddButton(close, palette::kSoft);
  ui::Label(close, "Text", "×", 44, TextAnchor::MiddleCenter, palette::kInk);
  closeButton->onClick.Add(controller, &CountryInfoPanelController::SaveData);
  closeButton->onClick.Add(controller, &CountryInfoPanelController::ClosePannel);
  BackKeyClicks(*panel, *closeButton);
  return controller;
}

}  // namespace app
