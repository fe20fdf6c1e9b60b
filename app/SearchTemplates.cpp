#include "app/SearchTemplates.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "app/UiParts.h"
#include "core/GetLocalization.h"
#include "core/LocalizationController.h"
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
using layout::Place;

// A text that overflows its box to the right (the typed search and its placeholder, which
// the sliding drawer reveals): laid out once, not again for every width the drawer passes.
engine::Text* AddLine(Object* o, int fontSize, const palette::Tone& tone) {
  auto* text = o->AddComponent<engine::Text>();
  text->fontSize = fontSize;
  text->alignment = TextAnchor::MiddleLeft;
  text->takesPointer = false;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  return ui::Themed(text, tone);
}

// A vertical list scrolling inside `view`, rows from the top; answers its content.
Object* ScrollList(Object* view, float padding, float spacing) {
  view->AddComponent<engine::RectClip>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 40;
  Object* content = ui::Rect(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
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
  Object* lens = ui::Rect(button, "Lens", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-6, 6}, {46, 46});
  engine::Image* ring = ui::AddImage(lens, Color::white, false);
  std::vector<Vector2> outer, inner;
  for (int i = 0; i < 32; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 32;
    outer.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    inner.push_back({0.5f + 0.34f * std::cos(-a), 0.5f + 0.34f * std::sin(-a)});
  }
  ring->shape = engine::VectorShape::Create({{outer, {inner}}});
  Object* handle = ui::Rect(button, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -20}, {30, 10});
  RectFrame::Of(*handle).SetLocalRotation(-45);
  ui::AddImage(handle, Color::white, false);
}

// Keeps the drawer away while it is folded: a drawer narrower than a unit is inactive, so
// nothing of it shows beside the button or takes a tap; it comes back as it unfolds.
class SearchDrawerFold : public engine::Component {
 public:
  engine::Ref<RectFrame> drawer;

 protected:
  void OnEnable() override { Fold(); }
  void AfterUpdate() override { Fold(); }

 private:
  void Fold() {
    if (!drawer) return;
    const bool open = drawer->rect().width >= 1;
    if (drawer->gameObject().activeOwn() != open) drawer->gameObject().SetActive(open);
  }
};

void FillSearchBar(Object& root, SearchBar& bar);
void FillOverview(Object& root, Overview& o);

}  // namespace

engine::Template SearchRowTemplate() {
  return {"SearchRow", [](Object& root) {
            RectFrame::Of(root).SetExtraSize({0, kSearchRowHeight});
            root.AddComponent<engine::LayoutElement>()->preferredHeight = kSearchRowHeight;
            ui::Box(&root, palette::kRow);
            auto* button = root.AddComponent<engine::Button>();
            Object* flag = ui::Rect(&root, "Flag", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {72, 54});
            engine::Image* icon = ui::AddImage(flag, Color::white, false);
            icon->preserveAspect = true;
            // A long name takes two lines, smaller where it must (down to the floor).
            Object* name = ui::Fill(&root, "Name", {104, 0}, {12, 0});
            engine::Text* label = ui::Label(name, "Text", "", layout::kBodySize, TextAnchor::MiddleLeft, palette::kInk);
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
  bar.root = &root;
  // Top left; on a portrait screen up to the overview's button on the right.
  layout::Arrange(&root, Place::TopLeft(layout::kMargin, layout::kMargin, kSearchBarWidth, kSearchBarHeight),
                  Place::TopRow(layout::kMargin, layout::kMargin, kSearchBarPortraitRight, kSearchBarHeight));

  Object* buttonObject = ui::Rect(&root, kSearchButtonName, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {kSearchBarHeight, kSearchBarHeight});
  ui::Box(buttonObject, palette::kAccent);
  bar.openButton = buttonObject->AddComponent<engine::Button>();
  DrawMagnifier(buttonObject);

  // The drawer slides open along the track right of the button: its right anchor goes
  // from the track's left edge (closed) to its right edge (open).
  Object* track = ui::Fill(&root, "Track", {kSearchBarHeight + 8, 0}, {0, 0});
  Object* drawer = ui::Rect(track, "Drawer", {0, 0}, {kSearchClosedRight, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  bar.drawer = drawer;
  ui::Box(drawer, palette::kSoft);
  drawer->AddComponent<engine::RectClip>();
  Object* fieldObject = ui::Fill(drawer, kSearchFieldName, {10, 10}, {10, 10});
  ui::Box(fieldObject, palette::kField);
  bar.field = fieldObject->AddComponent<engine::InputField>();
  bar.field->characterLimit = 40;
  ui::ThemeCaret(*bar.field);
  engine::Text* typed = AddLine(ui::Fill(fieldObject, "Text", {14, 0}, {14, 0}), 36, palette::kInk);
  typed->supportRichText = false;
  bar.field->textComponent = typed;
  engine::Text* hint = AddLine(ui::Fill(fieldObject, "Placeholder", {14, 0}, {14, 0}), 34, palette::kHint);
  hint->SetText(Localization::LocalizationController::GetWord(Localization::SearchPlaceholder));
  hint->gameObject().AddComponent<Localization::GetLocalization>()->LocalizationId = Localization::SearchPlaceholder;
  bar.field->placeholder = hint;

  // The results under the bar, as wide as the open bar: four rows and their gaps fit, more
  // scroll. Not part of the drawer, so closing the bar takes them away whole.
  const float panelHeight = 50 + 4 * kSearchRowHeight + 3 * 15;
  bar.resultsPanel = ui::Rect(&root, kSearchResultsName, {0, 0}, {1, 0}, {0.5f, 1}, {0, -layout::kGap}, {0, panelHeight});
  Object* background = ui::Fill(bar.resultsPanel, "Background");
  ui::Box(background, palette::kBox);
  Object* view = ui::Fill(bar.resultsPanel, "View");
  ui::AddImage(view, Color(1, 1, 1, 0), true);  // takes drags for the scroll
  Object* content = ScrollList(view, 25, 15);
  bar.rows = &engine::Transform::Of(*content);
  auto* fit = background->AddComponent<SearchPannelResizeBackground>();
  fit->ContentTransform = bar.rows;
  bar.resultsPanel->SetActive(false);

  auto* matching = root.AddComponent<GLD::Search::SearchCountries>();
  bar.results = root.AddComponent<GLD::Search::CountrySearchResultFormer>();
  bar.results->SearchScript = matching;
  bar.results->rowTemplate = SearchRowTemplate();
  bar.results->text = typed;
  bar.results->transformToPlace = bar.rows;
  bar.field->onValueChanged.Add(bar.results, bar.results,
                                [former = engine::Ref<GLD::Search::CountrySearchResultFormer>(bar.results)](
                                    const std::string& text) {
                                  if (former) former->Search(text);
                                });

  auto* listener = root.AddComponent<GLD::InputFeildListener>();
  listener->inputFeild = bar.field;
  listener->ObjectsToshow = {{false, bar.resultsPanel}};

  bar.slide = root.AddComponent<SearchAnimate>();
  bar.slide->InactiveRightPositionX = kSearchClosedRight;
  bar.slide->ActiveRightPositionX = kSearchOpenRight;
  bar.slide->targetSearchBar = &RectFrame::Of(*drawer);
  root.AddComponent<SearchDrawerFold>()->drawer = &RectFrame::Of(*drawer);
  // Closing the bar is closing the search: the field empties and the results go with it.
  bar.openButton->onClick.Add(bar.slide, bar.slide,
                              [slide = engine::Ref<SearchAnimate>(bar.slide), field = engine::Ref<engine::InputField>(bar.field),
                               results = engine::Ref<GLD::Search::CountrySearchResultFormer>(bar.results),
                               listener = engine::Ref<GLD::InputFeildListener>(listener)] {
                                if (!slide) return;
                                if (slide->IsActive && field && results && listener) {
                                  field->DeactivateInputField();
                                  field->SetTextWithoutNotify("");
                                  results->HideAll(RectFrame::Of(slide->gameObject()));
                                  listener->Hide(RectFrame::Of(slide->gameObject()));
                                }
                                slide->Animate();
                              });
}

void FillOverview(Object& root, Overview& o) {
  o.root = &root;
  // Top right; on a portrait screen its list spans the width under the button. Its list
  // ends above the country panel, which a chosen row opens.
  layout::Arrange(&root, {{1, 1}, {1, 1}, {1, 1}, {-layout::kMargin, -layout::kMargin}, {560, 100}},
                  Place::TopRow(layout::kMargin, layout::kMargin, layout::kMargin, 100));

  Object* buttonObject = ui::Rect(o.root, kOverviewButtonName, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 100});
  ui::Box(buttonObject, palette::kAccent);
  o.openButton = buttonObject->AddComponent<engine::Button>();
  ui::WordLabel(buttonObject, "Label", Localization::MyCountries, 34, TextAnchor::MiddleCenter, palette::kOnColour, 12);

  o.panel = layout::ArrangedChild(o.root, "ListPanel", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -112}, {0, 480}},
                                  {{0, 1}, {1, 1}, {0.5f, 1}, {0, -112}, {0, 900}});
  ui::Box(o.panel, palette::kBox);

  // The two lists, one group: choosing one turns the other off; the chosen one is
  // underlined (its word stays on the tab's own colour, readable either way).
  Object* tabs = ui::Rect(o.panel, "Lists", {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 84});
  auto* layoutGroup = tabs->AddComponent<engine::HorizontalLayoutGroup>();
  layoutGroup->spacing = 12;
  auto* group = tabs->AddComponent<engine::ToggleGroup>();
  auto makeToggle = [&](const std::string& name, Localization::WordId word, bool on) {
    Object* t = Object::Create(name, tabs);
    ui::Box(t, palette::kRow);
    auto* toggle = t->AddComponent<engine::Toggle>();
    Object* mark = ui::Rect(t, "Selected", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 8});
    toggle->graphic = ui::Box(mark, palette::kAccent, false);
    ui::WordLabel(ui::Fill(t, "Words", {8, 8}, {8, 0}), "Label", word, 30, TextAnchor::MiddleCenter, palette::kInk);
    toggle->SetIsOnWithoutNotify(on);
    toggle->SetGroup(group);
    return toggle;
  };
  o.visitedToggle = makeToggle("VisitedToggle", Localization::VisitedList, true);
  o.wantedToggle = makeToggle("WantedToggle", Localization::WantedList, false);

  // The counts: "Countries listed  n", "Countries in total  m".
  auto makeCount = [&](const std::string& name, Localization::WordId word, float y) {
    Object* line = ui::Rect(o.panel, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-48, 40});
    ui::WordLabel(ui::Fill(line, "Words", {}, {100, 0}), "Label", word, layout::kSmallSize, TextAnchor::MiddleLeft,
                  palette::kHint);
    return ui::Label(ui::Rect(line, "Value", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {90, 0}), "Text", "", 30,
                     TextAnchor::MiddleRight, palette::kInk);
  };
  o.foundCountries = makeCount("Listed", Localization::CountriesListed, -112);
  o.totalCountries = makeCount("Total", Localization::CountriesTotal, -152);

  Object* view = ui::Fill(o.panel, "View", {16, 16}, {16, 208});
  ui::AddImage(view, Color(1, 1, 1, 0), true);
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
