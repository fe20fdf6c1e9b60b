#include "app/SearchTemplates.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/GetLocalization.h"
#include "core/WordId.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "map/InputFeildListener.h"
#include "map/SearchCountries.h"
#include "map/SearchPannelResizeBackground.h"
#include "map/SearchResultCountryItem.h"

namespace app {

namespace {

using engine::Color;
using engine::Object;
using engine::RectFrame;
using engine::TextAnchor;
using engine::Vector2;

const Color kPanel{1, 1, 1, 0.94f};
const Color kRow{0.93f, 0.95f, 0.97f, 1};
const Color kInk{0.13f, 0.16f, 0.22f, 1};
const Color kHint{0.45f, 0.48f, 0.55f, 1};
const Color kAccent{0.16f, 0.45f, 0.78f, 1};

Object* Rect(Object* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
             Vector2 position, Vector2 size) {
  Object* o = Object::Create(name, parent);
  RectFrame& rt = RectFrame::Of(*o);
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetExtraSize(size);
  rt.SetOffset(position);
  return o;
}

// Fills its parent, inset by (left, bottom) and (right, top).
Object* Inset(Object* parent, const std::string& name, Vector2 lowerLeft, Vector2 upperRight) {
  Object* o = Object::Create(name, parent);
  RectFrame& rt = RectFrame::Of(*o);
  rt.Stretch();
  rt.SetOffsetMin(lowerLeft);
  rt.SetOffsetMax({-upperRight.x, -upperRight.y});
  return o;
}

engine::Image* AddImage(Object* o, Color color, bool takesPointer = true) {
  auto* image = o->AddComponent<engine::Image>();
  image->SetColor(color);
  image->takesPointer = takesPointer;
  return image;
}

engine::Text* AddText(Object* o, int fontSize, TextAnchor alignment, Color color) {
  auto* text = o->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->SetColor(color);
  text->takesPointer = false;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  return text;
}

// A text that shows word `id` of the word lists and follows language changes.
engine::Text* AddWord(Object* o, Localization::WordId id, int fontSize, TextAnchor alignment, Color color) {
  engine::Text* text = AddText(o, fontSize, alignment, color);
  text->SetText(Localization::LocalizationController::GetWord(id));
  o->AddComponent<Localization::GetLocalization>()->LocalizationId = id;
  return text;
}

// A vertical list scrolling inside `view`, rows from the top; answers its content.
Object* ScrollList(Object* view, float padding, float spacing) {
  view->AddComponent<engine::RectClip>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 40;
  Object* content = Rect(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
  layout->padding = {static_cast<int>(padding), static_cast<int>(padding), static_cast<int>(padding),
                     static_cast<int>(padding)};
  layout->spacing = spacing;
  layout->childForceExpandHeight = false;
  content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = &RectFrame::Of(*content);
  return content;
}

// The magnifying-glass mark: a ring and a handle, drawn as shapes.
void DrawMagnifier(Object* button) {
  Object* lens = Rect(button, "Lens", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-6, 6}, {46, 46});
  engine::Image* ring = AddImage(lens, Color::white, false);
  std::vector<Vector2> outer, inner;
  for (int i = 0; i < 32; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 32;
    outer.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    inner.push_back({0.5f + 0.34f * std::cos(-a), 0.5f + 0.34f * std::sin(-a)});
  }
  ring->shape = engine::VectorShape::Create({{outer, {inner}}});
  Object* handle = Rect(button, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -20}, {30, 10});
  RectFrame::Of(*handle).SetLocalRotation(-45);
  AddImage(handle, Color::white, false);
}

void FillSearchBar(Object& root, SearchBar& bar);
void FillOverview(Object& root, Overview& o);

}  // namespace

engine::Template SearchRowTemplate() {
  return {"SearchRow", [](Object& root) {
            RectFrame::Of(root).SetExtraSize({0, kSearchRowHeight});
            root.AddComponent<engine::LayoutElement>()->preferredHeight = kSearchRowHeight;
            AddImage(&root, kRow);
            auto* button = root.AddComponent<engine::Button>();
            Object* flag = Rect(&root, "Flag", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {72, 54});
            engine::Image* icon = AddImage(flag, Color::white, false);
            icon->preserveAspect = true;
            Object* name = Inset(&root, "Name", {104, 0}, {12, 0});
            engine::Text* label = AddText(name, 32, TextAnchor::MiddleLeft, kInk);
            label->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
            auto* item = root.AddComponent<GLD::Search::SearchResultCountryItem>();
            item->icon = icon;
            item->countryName = label;
            item->button = button;
          }};
}

SearchBar BuildSearchBar(Object& screenCanvas) {
  SearchBar bar;
  // Built as a template, so every component is created once its fields are set.
  engine::Template prefab{kSearchBarName, [&bar](Object& root) { FillSearchBar(root, bar); }};
  Object::Instantiate(prefab, &screenCanvas, kSearchBarName);
  return bar;
}

Overview BuildUserDataOverview(Object& screenCanvas) {
  Overview o;
  engine::Template prefab{kOverviewName, [&o](Object& root) { FillOverview(root, o); }};
  Object::Instantiate(prefab, &screenCanvas, kOverviewName);
  return o;
}

namespace {

void FillSearchBar(Object& root, SearchBar& bar) {
  // The bar's right anchor slides; its left edge and height stay.
  bar.root = &root;
  RectFrame& barRect = RectFrame::Of(*bar.root);
  barRect.SetAnchors({0, 1}, {kSearchClosedRight, 1});
  barRect.SetPivot({0, 1});
  barRect.SetOffsetMin({24, -124});
  barRect.SetOffsetMax({124, -24});
  // The button and the field are clipped to the bar while it slides; the results below are not.
  Object* frame = Inset(bar.root, "Frame", {0, 0}, {0, 0});
  AddImage(frame, kPanel);
  frame->AddComponent<engine::RectClip>();

  Object* buttonObject = Rect(frame, kSearchButtonName, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {6, 0}, {88, 88});
  AddImage(buttonObject, kAccent);
  bar.openButton = buttonObject->AddComponent<engine::Button>();
  DrawMagnifier(buttonObject);

  Object* fieldObject = Inset(frame, kSearchFieldName, {108, 12}, {16, 12});
  AddImage(fieldObject, Color::white);
  bar.field = fieldObject->AddComponent<engine::InputField>();
  bar.field->characterLimit = 40;
  engine::Text* typed = AddText(Inset(fieldObject, "Text", {14, 0}, {14, 0}), 36, TextAnchor::MiddleLeft, kInk);
  typed->supportRichText = false;
  bar.field->textComponent = typed;
  bar.field->placeholder =
      AddWord(Inset(fieldObject, "Placeholder", {14, 0}, {14, 0}), Localization::SearchPlaceholder, 34,
              TextAnchor::MiddleLeft, kHint);

  // The results under the bar: four rows and their gaps fit, more scroll.
  const float panelHeight = 50 + 4 * kSearchRowHeight + 3 * 15;
  bar.resultsPanel = Rect(bar.root, kSearchResultsName, {0, 0}, {1, 0}, {0.5f, 1}, {0, -12}, {0, panelHeight});
  Object* background = Inset(bar.resultsPanel, "Background", {0, 0}, {0, 0});
  AddImage(background, kPanel);
  Object* view = Inset(bar.resultsPanel, "View", {0, 0}, {0, 0});
  AddImage(view, Color(1, 1, 1, 0), true);  // takes drags for the scroll
  Object* content = ScrollList(view, 25, 15);
  bar.rows = &engine::Transform::Of(*content);
  auto* fit = background->AddComponent<SearchPannelResizeBackground>();
  fit->ContentTransform = bar.rows;
  bar.resultsPanel->SetActive(false);

  auto* matching = bar.root->AddComponent<GLD::Search::SearchCountries>();
  bar.results = bar.root->AddComponent<GLD::Search::CountrySearchResultFormer>();
  bar.results->SearchScript = matching;
  bar.results->rowTemplate = SearchRowTemplate();
  bar.results->text = typed;
  bar.results->transformToPlace = bar.rows;
  bar.field->onValueChanged.Add(bar.results, bar.results,
                                [former = engine::Ref<GLD::Search::CountrySearchResultFormer>(bar.results)](
                                    const std::string& text) {
                                  if (former) former->Search(text);
                                });

  auto* listener = bar.root->AddComponent<GLD::InputFeildListener>();
  listener->inputFeild = bar.field;
  listener->ObjectsToshow = {{false, bar.resultsPanel}};

  bar.slide = bar.root->AddComponent<SearchAnimate>();
  bar.slide->InactiveRightPositionX = kSearchClosedRight;
  bar.slide->ActiveRightPositionX = kSearchOpenRight;
  bar.slide->targetSearchBar = &barRect;
  bar.openButton->onClick.Add(bar.slide, bar.slide, [slide = engine::Ref<SearchAnimate>(bar.slide)] {
    if (slide) slide->Animate();
  });
}

void FillOverview(Object& root, Overview& o) {
  o.root = &root;
  RectFrame& rootRect = RectFrame::Of(root);
  rootRect.SetAnchors({1, 1}, {1, 1});
  rootRect.SetPivot({1, 1});
  rootRect.SetExtraSize({560, 100});
  rootRect.SetOffset({-24, -24});

  Object* buttonObject = Rect(o.root, kOverviewButtonName, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 100});
  AddImage(buttonObject, kAccent);
  o.openButton = buttonObject->AddComponent<engine::Button>();
  AddWord(Inset(buttonObject, "Label", {12, 0}, {12, 0}), Localization::MyCountries, 34, TextAnchor::MiddleCenter,
          Color::white);

  o.panel = Rect(o.root, "ListPanel", {1, 1}, {1, 1}, {1, 1}, {0, -112}, {560, 560});
  AddImage(o.panel, kPanel);

  // The two lists, one group: choosing one turns the other off.
  Object* tabs = Rect(o.panel, "Lists", {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 72});
  auto* layout = tabs->AddComponent<engine::HorizontalLayoutGroup>();
  layout->spacing = 12;
  auto* group = tabs->AddComponent<engine::ToggleGroup>();
  auto makeToggle = [&](const std::string& name, Localization::WordId word, bool on) {
    Object* t = Object::Create(name, tabs);
    AddImage(t, kRow);
    auto* toggle = t->AddComponent<engine::Toggle>();
    Object* mark = Inset(t, "Selected", {0, 0}, {0, 0});
    toggle->graphic = AddImage(mark, kAccent, false);
    AddWord(Inset(t, "Label", {8, 0}, {8, 0}), word, 30, TextAnchor::MiddleCenter, kInk);
    toggle->SetIsOnWithoutNotify(on);
    toggle->SetGroup(group);
    return toggle;
  };
  o.visitedToggle = makeToggle("VisitedToggle", Localization::VisitedList, true);
  o.wantedToggle = makeToggle("WantedToggle", Localization::WantedList, false);

  // The counts: "Countries listed  n", "Countries in total  m".
  auto makeCount = [&](const std::string& name, Localization::WordId word, float y) {
    Object* line = Rect(o.panel, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-48, 40});
    AddWord(Inset(line, "Label", {0, 0}, {90, 0}), word, 28, TextAnchor::MiddleLeft, kHint);
    return AddText(Rect(line, "Value", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {90, 0}), 30, TextAnchor::MiddleRight, kInk);
  };
  o.foundCountries = makeCount("Listed", Localization::CountriesListed, -100);
  o.totalCountries = makeCount("Total", Localization::CountriesTotal, -140);

  Object* view = Inset(o.panel, "View", {16, 16}, {16, 196});
  AddImage(view, Color(1, 1, 1, 0), true);
  Object* content = ScrollList(view, 0, 12);
  o.rows = &engine::Transform::Of(*content);

  o.controller = o.panel->AddComponent<GLD::Search::UserDataOverviewController>();
  o.controller->rowTemplate = SearchRowTemplate();
  o.controller->transformToPlace = o.rows;
  o.controller->VisitedToggle = o.visitedToggle;
  o.controller->totalCountries = o.totalCountries;
  o.controller->SearchFoundCountries = o.foundCountries;
  o.panel->SetActive(false);

  o.openButton->onClick.Add(o.openButton, o.openButton, [panel = engine::Ref<Object>(o.panel)] {
    if (panel) panel->SetActive(!panel->activeOwn());
  });
}

}  // namespace

}  // namespace app
