/*
 * Defines the app's own interstitial windows and wires them into two scenes. Assets are registered
 * under paths built from an id, and a data asset loads its window asset, which carries the
 * template that builds the window. The scheduler, its registry and the windows' own buttons reach
 * the same data instances through those paths. Registration has to come before a load, so the
 * catalogue and the marks call it themselves, and repeating it is harmless. The map scene gets the
 * canvas, the pointer block and the marks that name placement keys by index.
 */
#include "app/InterstitialWindows.h"

#include <cmath>

#include "ads/BlockManager.h"
#include "ads/ExampleAdsWindow.h"
#include "ads/InterstitialButtons.h"
#include "ads/InterstitialContainer.h"
#include "ads/InterstitialManager.h"
#include "ads/InterstitialWindowController.h"
#include "ads/KfgInfoManager.h"
#include "ads/Mark.h"
#include "ads/OfferButtonText.h"
#include "analytics/OfferAnalytics.h"
#include "app/CrossPromoTemplate.h"
#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "app/UiParts.h"
#include "engine/render/VectorShape.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace app {

namespace {

namespace IM = GameDev::InterstitialManager;
using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;

// The order here is the catalogue's order. A new id also needs a branch in WindowTemplate, or it
// gets the network window.
const char* const kIds[] = {kOfferPhotosId, kOfferShareId, kNetworkInterstitialId, kCrossPromoId};

const Color kClear{0, 0, 0, 0};
const Vector2 kPictureSize{760, 300};  // the drawing, centred in its row

// ---- Pictures: flat vector drawings, the same by day and night

std::shared_ptr<engine::VectorShape> Polygon(std::vector<Vector2> ring) { return engine::VectorShape::FromRing(std::move(ring)); }

// A 40-sided ring inscribed in the unit square: step 0 gives (1, 0.5) and step 10 gives (0.5, 1).
// The first point is not repeated at the end. Drawn over a rectangle with unequal sides it becomes
// an ellipse.
std::shared_ptr<engine::VectorShape> Disc() {
  std::vector<Vector2> ring;
  const int steps = 40;
  for (int i = 0; i < steps; ++i) {
    const float a = 2 * 3.14159265f * static_cast<float>(i) / steps;
    ring.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  return Polygon(std::move(ring));
}

// A shape drawn over the rectangle at `position` (its lower-left corner, from the picture's
// lower-left) of `size`, in the picture's pixels.
void Draw(Object* picture, const char* name, std::shared_ptr<engine::VectorShape> shape, Vector2 position, Vector2 size,
          Color color) {
  // Both anchors and the pivot are the lower-left corner, so positions count right and up from
  // there.
  Object* o = ui::Rect(picture, name, {0, 0}, {0, 0}, {0, 0}, position, size);
  auto* image = ui::AddImage(o, color, false);
  image->shape = std::move(shape);
}

// A photo card with a mountain under the sun, and the add badge.
void PhotosPicture(Object* picture) {
  // Pieces are laid from back to front, so the order of these calls matters. A null shape leaves
  // the plain rectangle. Polygon points are fractions of their rectangle: the mountain's peak
  // (0.45, 1) lands at x 220 + 0.45 * 320 = 364, y 70 + 130 = 200.
  Draw(picture, "Card", nullptr, {200, 30}, {360, 240}, Color::white);
  Draw(picture, "Sky", nullptr, {220, 70}, {320, 180}, Color(0.62f, 0.8f, 0.95f, 1));
  Draw(picture, "Sun", Disc(), {450, 180}, {50, 50}, Color(0.98f, 0.8f, 0.25f, 1));
  Draw(picture, "Mountain", Polygon({{0, 0}, {0.45f, 1}, {0.7f, 0.45f}, {0.8f, 0.6f}, {1, 0}}), {220, 70}, {320, 130},
       Color(0.3f, 0.6f, 0.38f, 1));
  // Badge and plus share the centre (565, 55): 520 + 90 / 2 across and 10 + 90 / 2 up. Moving the
  // badge means moving both bars with it.
  Draw(picture, "Badge", Disc(), {520, 10}, {90, 90}, palette::kAccent.day);
  Draw(picture, "PlusAcross", nullptr, {545, 50}, {40, 10}, Color::white);
  Draw(picture, "PlusUp", nullptr, {560, 35}, {10, 40}, Color::white);
}

// A globe with a pin on it.
void SharePicture(Object* picture) {
  Draw(picture, "Globe", Disc(), {250, 20}, {260, 260}, Color(0.3f, 0.56f, 0.85f, 1));
  const Color land(0.36f, 0.7f, 0.42f, 1);
  Draw(picture, "LandWest",
       Polygon({{0.05f, 0.75f}, {0.3f, 0.95f}, {0.6f, 1}, {0.95f, 0.85f}, {0.85f, 0.6f}, {0.6f, 0.5f}, {0.55f, 0.2f},
                {0.4f, 0}, {0.3f, 0.25f}, {0.1f, 0.45f}}),
       {290, 130}, {110, 120}, land);
  Draw(picture, "LandEast",
       Polygon({{0, 0.6f}, {0.2f, 0.9f}, {0.55f, 1}, {0.9f, 0.8f}, {1, 0.45f}, {0.75f, 0.3f}, {0.6f, 0}, {0.3f, 0.15f},
                {0.15f, 0.35f}}),
       {395, 60}, {90, 110}, land);
  // The triangle's tip (0.5, 0) falls at (465, 150), the spot the pin marks. Head and hole are
  // both centred on (465, 223), straight above it.
  Draw(picture, "PinPoint", Polygon({{0, 1}, {1, 1}, {0.5f, 0}}), {440, 150}, {50, 70}, palette::kDelete.day);
  Draw(picture, "PinHead", Disc(), {432, 190}, {66, 66}, palette::kDelete.day);
  Draw(picture, "PinHole", Disc(), {452, 210}, {26, 26}, Color::white);
}

// An offer window: the dim layer, and a box of picture, title, text and the one button.
engine::Template OfferWindowTemplate(const std::string& id, Localization::WordId title, Localization::WordId text,
                                     void (*picture)(Object*)) {
  // The captures are copies because the function runs when a window is built, after this call has
  // returned.
  return {id, [id, title, text, picture](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // takes every pointer while it is up
            Object* box = ui::WindowBox(root);

            Object* art = ui::WindowRow(box, "Picture", kPictureSize.y);
            ui::Box(art, palette::kRow, false);
            picture(ui::Rect(art, "Drawing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPictureSize));

            engine::Text* titleText = ui::WordLabel(ui::WindowRow(box, "Title", 90), "Text", title, layout::kTitleSize,
                                                    TextAnchor::MiddleCenter, palette::kInk);
            titleText->fontStyle = engine::FontStyle::Bold;
            ui::WordLabel(ui::WindowRow(box, "Body", 130), "Text", text, layout::kBodySize, TextAnchor::UpperCenter,
                          palette::kHint);

            // Loaded while the window is being built, not when the template is made: the data
            // asset's factory loads the window asset, whose factory makes this template, so an
            // earlier load would lead back to itself.
            const auto data = engine::Resources::LoadData<IM::InterstitialData>(InterstitialDataPath(id));
            // Anchored to the row's full height with no extra, the button is 440 wide and as tall
            // as its row, 90.
            Object* button = ui::Rect(ui::WindowRow(box, "ButtonRow", 90), "Button", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f},
                                      {0, 0}, {440, 0});
            ui::Box(button, palette::kAccent);
            button->AddComponent<engine::Button>();
            auto* close = button->AddComponent<IM::InterstitialButton>();
            // With no data asset the button gets a null window, and the two components below get
            // the null data itself.
            close->interstitialWindow = data ? data->interstitialWindow : nullptr;
            close->interstitialAction = IM::InterstitialAction::Close;
            button->AddComponent<IM::TimeButton>()->interstitialData = data;
            // The label starts empty; its text is left to the OfferButtonText component added to
            // the same object.
            engine::Text* label = ui::Label(button, "Text", "", layout::kButtonTextSize, TextAnchor::MiddleCenter,
                                            palette::kOnColour, 10);
            label->gameObject().AddComponent<OfferButtonText>()->interstitialData = data;
          }};
}

// The network interstitial's window: a clear layer that takes the pointer under the ad.
engine::Template NetworkWindowTemplate() {
  return {kNetworkInterstitialId, [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, kClear);
            root.AddComponent<ExampleAdsWindow>()->interstitialData =
                engine::Resources::LoadData<IM::InterstitialData>(InterstitialDataPath(kNetworkInterstitialId));
          }};
}

// The last return covers the network id and also an id that matches none of the branches.
engine::Template WindowTemplate(const std::string& id) {
  if (id == kOfferPhotosId) return OfferWindowTemplate(id, Localization::OfferPhotosTitle, Localization::OfferPhotosText, PhotosPicture);
  if (id == kOfferShareId) return OfferWindowTemplate(id, Localization::OfferShareTitle, Localization::OfferShareText, SharePicture);
  if (id == kCrossPromoId) return CrossPromoWindowTemplate();
  return NetworkWindowTemplate();
}

// Depth first, a parent before its children, and the root itself counts as a match. With duplicate
// names the first one in that order wins; null means there is none.
Object* FindBelow(Object& root, const std::string& name) {
  if (root.name() == name) return &root;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (Object* found = FindBelow(*root.GetChild(i), name)) return found;
  return nullptr;
}

}  // namespace

std::string InterstitialWindowPath(const std::string& id) { return "DataAssets/Interstitial/Windows/" + id; }
std::string InterstitialDataPath(const std::string& id) { return "DataAssets/Interstitial/Data/" + id; }

void RegisterInterstitialAssets() {
  using engine::Resources;
  RegisterCrossPromoAssets();
  Resources::RegisterDataOnce<IM::MarkData>(IM::Mark::kMarkDataPath, [] {
    auto keys = std::make_shared<IM::MarkData>();
    // The order is part of the contract: PlaceInterstitialMarks refers to these keys by the
    // indexes 0 and 1, so a key inserted in front would shift both marks.
    keys->InterstitialKeys = {{kCountryClosedKey, true}, {kListsOpenedKey, true}};
    return keys;
  });
  for (const char* id : kIds) {
    const std::string windowPath = InterstitialWindowPath(id);
    // The factories keep copies of id and windowPath, since they can run after this loop has
    // ended. The id is a pointer to a string constant, so copying the pointer is enough.
    Resources::RegisterDataOnce<IM::InterstitialWindow>(
        windowPath, [id] { return std::make_shared<IM::InterstitialWindow>(id, WindowTemplate(id)); });
    // The window is fetched by its path rather than constructed again, so data and window asset
    // stay one linked pair.
    Resources::RegisterDataOnce<IM::InterstitialData>(InterstitialDataPath(id), [id, windowPath] {
      return std::make_shared<IM::InterstitialData>(id, Resources::LoadData<IM::InterstitialWindow>(windowPath));
    });
  }
}

std::vector<IM::InterstitialDataPtr> InterstitialCatalogue() {
  RegisterInterstitialAssets();
  std::vector<IM::InterstitialDataPtr> catalogue;
  // Loads the shared instances, so a second call returns a new list of the same data objects.
  for (const char* id : kIds) catalogue.push_back(engine::Resources::LoadData<IM::InterstitialData>(InterstitialDataPath(id)));
  return catalogue;
}

void BuildInterstitialScheduler() {
  Object* scheduler = Object::Create("InterstitialManager");
  scheduler->AddComponent<IM::InterstitialManager>();
  auto* provider = scheduler->AddComponent<IM::KfgInfoManager>();
  provider->local = false;
  provider->interstitialData = InterstitialCatalogue();
  // Copies the provider's list, so it must follow the line that fills it. The lists are separate
  // but their entries are the same objects, and a change made to one through a window's button
  // shows in both.
  scheduler->AddComponent<IM::InterstitialContainer>()->interstitialDatas = provider->interstitialData;
  Object::Create("OfferAnalytics")->AddComponent<StageDev::AnalyticsBridge::OfferAnalytics>();
}

void BuildInterstitialWindows(MapScene&) {
  Object* canvasObject = Object::Create(kInterstitialCanvasName);
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->drawOrder = 1;  // over the app's canvas and its pop-ups
  layout::FitScreen(*canvasObject->AddComponent<engine::CanvasScale>());

  Object* block = ui::Fill(canvasObject, kBlockName);
  ui::AddImage(block, kClear);  // clear, but it takes every pointer while it is up
  // Switched off once built, or it would swallow the map's input from the start.
  block->SetActive(false);
  // BlockView sits on the canvas object, not on the block, so it stays active while its view is
  // switched off.
  canvasObject->AddComponent<BlockView>()->view = block;
  canvasObject->AddComponent<IM::BlockManager>()->duration = kBlockSeconds;

  // Created after the block, which makes it the later sibling, drawn above: windows under the
  // controller stay in reach while the block is up.
  ui::Fill(canvasObject, kInterstitialControllerName)->AddComponent<IM::InterstitialWindowController>();
}

void PlaceInterstitialMarks(Object& countryPanel, Object& listPanel) {
  RegisterInterstitialAssets();
  // A country panel without a "CloseButton" gets no mark and no message, and the list panel's mark
  // is still placed.
  if (Object* close = FindBelow(countryPanel, "CloseButton")) {
    auto* mark = close->AddComponent<IM::ButtonMark>();
    mark->index = 0;  // kCountryClosedKey
    mark->delay = 0;
  }
  auto* mark = listPanel.AddComponent<IM::WindowMark>();
  mark->index = 1;  // kListsOpenedKey
  mark->delay = kListsOpenedDelaySeconds;
}

}  // namespace app
