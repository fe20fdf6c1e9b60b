#include "app/WindowKit.h"

#include <cmath>
#include <vector>

#include "app/EventsScreens.h"
#include "app/Palette.h"
#include "app/SettingsShare.h"
#include "app/UiParts.h"
#include "engine/media/Audio.h"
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

using palette::kDim;
using palette::kBox;
using palette::kInk;
using palette::kAccent;

// Three quarters of a ring, in the unit square: the spinner's look.
std::shared_ptr<engine::VectorShape> SpinnerShape() {
  std::vector<Vector2> ring;
  const int steps = 24;
  const float start = 0.0f, sweep = 1.5f * 3.14159265f;
  for (int i = 0; i <= steps; ++i) {
    const float a = start + sweep * static_cast<float>(i) / steps;
    ring.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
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
            ui::AddImage(&root, kDim);  // modal: the dim layer takes every pointer
            root.AddComponent<ErrorScreen>();
            Object* box = ui::Rect(&root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 320});
            ui::AddImage(box, kBox);
            Object* message = ui::Rect(box, "Message", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 50}, {-60, -140});
            ui::WordLabel(message, "Text", Localization::PhotoError, 30, TextAnchor::MiddleCenter, kInk);
            Object* ok = ui::Rect(box, "OkButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {240, 80});
            ui::AddImage(ok, kAccent);
            ok->AddComponent<ErrorButton>();
            ui::WordLabel(ok, "Text", Localization::Ok, 32, TextAnchor::MiddleCenter, Color::white);
          }};
}

engine::Template LoaderTemplate() {
  return {"InappLoader", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, kDim);  // blocks the pointer while busy
            auto* overlay = root.AddComponent<InappLoader>();
            Object* spinner = ui::Rect(&root, "loader", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
            auto* look = ui::AddImage(spinner, Color::white, false);
            look->shape = SpinnerShape();
            overlay->loader = &engine::Transform::Of(*spinner);
          }};
}

std::shared_ptr<WindowData> LoadWindowData() {
  if (!engine::Resources::LoadData<WindowData>(kWindowDataPath)) {
    engine::Resources::RegisterData<WindowData>(kWindowDataPath, [] {
      auto data = std::make_shared<WindowData>();
      data->noInternet = NoInternetWindowTemplate();
      data->error = ErrorWindowTemplate();
      data->loader = LoaderTemplate();
      data->settings = SettingsWindowTemplate();
      data->share = ShareWindowTemplate();
      return data;
    });
  }
  return engine::Resources::LoadData<WindowData>(kWindowDataPath);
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
  player->AddComponent<UISoundPlayer>();
}

}  // namespace app
