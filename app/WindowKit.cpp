/*
 * Makes the window templates for the error message and the busy overlay, gathers them with the
 * templates of other screens in one WindowData table, and sets up the scene objects that use it. A
 * template holds a name and a function that fills a root object, so nothing of a window is built
 * until that function runs. BuildWindowKit hands the table to the WindowManager, while
 * BuildNoConnectionNotice works apart from it, dressing an AlertView that already exists.
 */
#include "app/WindowKit.h"

#include <cmath>
#include <vector>

#include "app/AdPacing.h"
#include "app/BackKey.h"
#include "app/EventsScreens.h"
#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "app/SettingsShare.h"
#include "app/UiParts.h"
#include "engine/media/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"
#include "engine/render/VectorShape.h"
#include "map/ErrorButton.h"
#include "map/ErrorScreen.h"
#include "map/InappLoader.h"
#include "map/SceneCanvas.h"
#include "map/UISoundPlayer.h"
#include "map/WindowManager.h"

namespace app {

namespace {

using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;


// Three quarters of a ring, in the unit square: the spinner's look.
std::shared_ptr<engine::VectorShape> SpinnerShape() {
  std::vector<Vector2> ring;
  const int steps = 24;
  const float start = 0.0f, sweep = 1.5f * 3.14159265f;
  // 25 points go round the outer edge from 0 to 270 degrees, 11.25 degrees apart, from (1, 0.5) to
  // (0.5, 0).
  for (int i = 0; i <= steps; ++i) {
    const float a = start + sweep * static_cast<float>(i) / steps;
    ring.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // The inner edge, at radius 0.32, is walked backwards so that the 50 points form one closed
  // outline that does not cross itself.
  for (int i = steps; i >= 0; --i) {
    const float a = start + sweep * static_cast<float>(i) / steps;
    ring.push_back({0.5f + 0.32f * std::cos(a), 0.5f + 0.32f * std::sin(a)});
  }
  return engine::VectorShape::FromRing(std::move(ring));
}

}  // namespace

engine::Template ErrorWindowTemplate() {
  return {"ErrorScreen", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // modal: the dim layer takes every pointer
            root.AddComponent<ErrorScreen>();
            // MessageBox answers a button that does nothing yet; ErrorButton is added to it here,
            // and the same component goes to BackKeyCloses.
            BackKeyCloses(root, *ui::MessageBox(root, Localization::ErrorTitle, Localization::PhotoError, "OkButton")
                                     ->AddComponent<ErrorButton>());
          }};
}

engine::Template LoaderTemplate() {
  return {"InappLoader", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // blocks the pointer while busy
            auto* overlay = root.AddComponent<InappLoader>();
            Object* box = ui::Rect(&root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 260});
            ui::Box(box, palette::kBox, false);
            // The pivot in the middle lets it turn in place. It spans 35 to 145 below the box's
            // top and the words start at 176, so the two do not touch.
            Object* spinner = ui::Rect(box, "loader", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -90}, {110, 110});
            ui::Themed(ui::AddImage(spinner, palette::kAccent.day, false), palette::kAccent)->shape = SpinnerShape();
            overlay->loader = &engine::Transform::Of(*spinner);
            ui::WordLabel(ui::Rect(box, "Words", {0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-40, 60}), "Text",
                          Localization::PleaseWait, layout::kBodySize, TextAnchor::MiddleCenter, palette::kInk);
          }};
}

std::shared_ptr<WindowData> LoadWindowData() {
  // The maker is registered before the load that relies on it.
  engine::Resources::RegisterDataOnce<WindowData>(kWindowDataPath, [] {
    auto data = std::make_shared<WindowData>();
    data->noInternet = NoInternetWindowTemplate();
    data->error = ErrorWindowTemplate();
    data->kotik = KotikWindowTemplate();
    data->loader = LoaderTemplate();
    data->settings = SettingsWindowTemplate();
    data->share = ShareWindowTemplate();
    return data;
  });
  return engine::Resources::LoadData<WindowData>(kWindowDataPath);
}

void BuildNoConnectionNotice(AlertView& notice) {
  Object& root = notice.gameObject();
  // A canvas of its own over every other, which takes no pointer: taps reach what lies
  // beneath, and it outlives the scene as the notice does.
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
  canvas->drawOrder = kNoticeDrawOrder;
  layout::FitScreen(*root.AddComponent<engine::CanvasScale>());
  Object* window = notice.WindowNoConnection.get();
  // With no window object the canvas stays on the root, but no band or text is made.
  if (!window) return;
  // The band along the top covers the search and the overview buttons whole for its two
  // seconds, rather than cutting their words.
  layout::Place band{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 150}};
  band.ApplyTo(engine::RectFrame::Of(*window));
  ui::Box(window, palette::kBanner, false);
  // The inset of 24 leaves 102 of the band's 150 units in height for the text.
  ui::WordLabel(window, "Text", Localization::NoInternetTitle, layout::kBodySize, TextAnchor::MiddleCenter,
                palette::kOnColour, 24);
}

void BuildWindowKit(engine::Object& screenCanvas) {
  screenCanvas.AddComponent<SceneCanvas>();
  Object::Create("WindowManager")->AddComponent<WindowManager>()->data = LoadWindowData();

  Object* player = Object::Create("UISoundPlayer");
  auto* source = player->AddComponent<engine::AudioSource>();
  if (auto wav = engine::Resources::LoadText(kClickSoundPath)) {
    source->clip = engine::AudioClip::FromWavBytes(wav->Bytes(), "click");
  } else {
    engine::Debug::LogWarning(std::string("WindowKit: no click sound at Resources/") + kClickSoundPath);
  }
  // Added after the source and its clip, so both are there when the component first looks for
  // them.
  player->AddComponent<UISoundPlayer>();
}

}  // namespace app
