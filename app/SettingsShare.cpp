#include "app/SettingsShare.h"

#include <string>

#include "app/Palette.h"
#include "app/UiParts.h"
#include "core/WordId.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Selectable.h"
#include "events/TermsButton.h"
#include "map/SettingsPanel.h"
#include "map/SharePanel.h"
#include "map/SoundPlayer.h"
#include "map/SoundSliderController.h"
#include "map/UISoundPlayer.h"

namespace app {

namespace {

using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vector2;

using palette::kDim;
const Color kBoxDay{1, 1, 1, 1};
const Color kBoxNight{0.12f, 0.13f, 0.16f, 1};
using palette::kInk;
using palette::kSoft;
using palette::kAccent;
const Color kOn{0.22f, 0.62f, 0.35f, 1};
const Color kOff{0.6f, 0.62f, 0.66f, 1};

// The animator of a window (states only name what the triggers lead to).
void AddWindowAnimator(Object& root) {
  auto* animator = root.AddComponent<engine::Animator>();
  animator->AddState("Hidden");
  animator->AddState("Shown");
  animator->AddTransition("", "Reveal", "Shown");
  animator->AddTransition("", "Hide", "Hidden");
}

// The box of a window, coloured by the theme when the map scene has a switch.
Object* WindowBox(Object& root, Vector2 size) {
  Object* box = ui::Rect(&root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  auto* image = ui::AddImage(box, kBoxDay);
  if (auto* switcher = Object::FindFirst<GLD::UI::ThemeSwitcher>()) {
    auto* themed = box->AddComponent<GLD::UI::UIWiewController>();
    themed->currentGraphic = image;
    themed->defaultColor = kBoxDay;
    themed->nightColor = kBoxNight;
    themed->themeSwitcher = switcher;
  }
  return box;
}

template <class CloseButton>
void CloseCorner(Object* box) {
  Object* close = ui::Rect(box, "CloseButton", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {76, 76});
  ui::AddImage(close, kSoft);
  close->AddComponent<CloseButton>();
  ui::Label(close, "Text", "×", 44, TextAnchor::MiddleCenter, kInk);
}

// One group's on-off switch: the area shows ON or OFF; the knob over it is the button.
void SoundSwitch(Object* box, const std::string& name, float y, Localization::WordId label, Sound::SoundGroupType type) {
  Object* row = ui::Rect(box, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, -y}, {-80, 90});
  ui::WordLabel(row, "Label", label, 34, TextAnchor::MiddleLeft, kInk);
  Object* area = ui::Rect(row, "Switch", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 80});
  ui::AddImage(area, kSoft);
  auto* controller = area->AddComponent<Sound::SoundSliderController>();
  controller->groupType = type;
  Object* on = ui::Fill(area, "IconON");
  ui::AddImage(on, kOn, false);
  ui::Label(on, "Text", "ON", 30, TextAnchor::MiddleCenter, Color::white);
  Object* off = ui::Fill(area, "IconOFF");
  ui::AddImage(off, kOff, false);
  ui::Label(off, "Text", "OFF", 30, TextAnchor::MiddleCenter, Color::white);
  controller->IconON = on;
  controller->IconOFF = off;
  Object* knob = ui::Fill(area, "Knob");
  ui::AddImage(knob, Color(1, 1, 1, 0));  // takes the click over the whole switch
  auto* animator = knob->AddComponent<engine::Animator>();
  animator->AddState("On");
  animator->AddState("Off");
  animator->AddTransition("On", "Click", "Off");
  animator->AddTransition("Off", "Click", "On");
  animator->AddTransition("", "FastClick", "Off");
  auto* button = knob->AddComponent<Sound::SoundSliderSwitch>();
  button->sliderController = controller;
  controller->switcher = button;
}

// The legal buttons along the bottom of the settings box: the privacy policy and the terms
// of use, at the addresses of the events plug-in (neither plays the click sound).
void LegalButtons(Object* box) {
  Object* privacy = ui::Rect(box, "PrivacyButton", {0, 0}, {0.5f, 0}, {0, 0}, {40, 40}, {-50, 84});
  ui::AddImage(privacy, kSoft);
  privacy->AddComponent<engine::Button>();
  privacy->AddComponent<PrivacyButton>();
  ui::WordLabel(privacy, "Text", Localization::PrivacyPolicy, 26, TextAnchor::MiddleCenter, kInk, 8);
  Object* terms = ui::Rect(box, "TermsButton", {0.5f, 0}, {1, 0}, {1, 0}, {-40, 40}, {-50, 84});
  ui::AddImage(terms, kSoft);
  terms->AddComponent<engine::Button>();
  terms->AddComponent<TermsButton>()->term = TermsButton::Terms::TermsOfUse;
  ui::WordLabel(terms, "Text", Localization::TermsOfUse, 26, TextAnchor::MiddleCenter, kInk, 8);
}

// A text button of the column in the bottom-right corner, `index` places up from the
// scheme bar below it (the top edge holds the search and the overview).
Object* BarButton(Object& canvas, const char* name, int index, Localization::WordId word) {
  Object* o = ui::Rect(&canvas, name, {1, 0}, {1, 0}, {1, 0}, {-24, 124 + 92.0f * static_cast<float>(index)}, {220, 76});
  ui::AddImage(o, kSoft);
  ui::WordLabel(o, "Text", word, 28, TextAnchor::MiddleCenter, kInk);
  return o;
}

}  // namespace

std::shared_ptr<engine::AudioMixer> MainMixer() {
  if (!engine::Resources::LoadData<engine::AudioMixer>(kMixerPath)) {
    engine::Resources::RegisterData<engine::AudioMixer>(kMixerPath, [] {
      auto mixer = engine::AudioMixer::Create("MainMixer");
      auto general = mixer->AddGroup("General");
      auto music = mixer->AddGroup("Music", general);
      mixer->ExposeVolume(Sound::SoundController::kGeneralMixerKey, general);
      mixer->ExposeVolume(Sound::SoundController::kMusicMixerKey, music);
      return mixer;
    });
  }
  return engine::Resources::LoadData<engine::AudioMixer>(kMixerPath);
}

engine::Template SettingsWindowTemplate() {
  return {"SettingsPanel", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, kDim);  // modal
            AddWindowAnimator(root);
            root.AddComponent<SettingsPanel>();
            Object* box = WindowBox(root, {900, 560});
            Object* title = ui::Rect(box, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-200, 80});
            ui::WordLabel(title, "Text", Localization::Settings, 44, TextAnchor::MiddleLeft, kInk);
            SoundSwitch(box, "GeneralSound", 160, Localization::Sounds, Sound::SoundGroupType::General);
            SoundSwitch(box, "Music", 290, Localization::Music, Sound::SoundGroupType::Music);
            LegalButtons(box);
            CloseCorner<SettingsCloseButton>(box);
          }};
}

engine::Template ShareWindowTemplate() {
  return {"SharePanel", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, kDim);  // modal
            AddWindowAnimator(root);
            root.AddComponent<SharePanel>();
            Object* box = WindowBox(root, {900, 420});
            Object* line = ui::Rect(box, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {-40, -40}, {-200, 160});
            ui::WordLabel(line, "Text", Localization::SharePicture, 40, TextAnchor::MiddleLeft, kInk);
            Object* share = ui::Rect(box, "ShareButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {360, 96});
            ui::AddImage(share, kAccent);
            auto* shareButton = share->AddComponent<GLD::UI::ShareButton>();
            shareButton->button = share->AddComponent<engine::Button>();
            ui::WordLabel(share, "Text", Localization::Share, 36, TextAnchor::MiddleCenter, Color::white);
            CloseCorner<ShareCloseButton>(box);
          }};
}

SettingsShareParts BuildSettingsAndShare(Object& screenCanvas, const ShareView& view) {
  SettingsShareParts parts;
  auto mixer = MainMixer();

  // Sound: the groups over the mixer; the click sound plays through "General".
  parts.soundController = Object::Create("SoundController")->AddComponent<Sound::SoundController>();
  parts.soundController->audioMixer = mixer;
  if (auto* click = Object::FindFirst<UISoundPlayer>())
    if (auto* source = click->GetComponent<engine::AudioSource>()) source->outputAudioMixerGroup = mixer->FindGroup("General");
  Object* player = Object::Create("SoundPlayer");
  static const char* const kSoundNames[] = {"Music", "Win", "Lose", "Tap", "TipAppear", "Error", "CardMove", "GiveCards"};
  for (int i = 0; i < 8; ++i) {
    auto* source = Object::Create(kSoundNames[i], player)->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = mixer->FindGroup(i == 0 ? "Music" : "General");
  }
  player->AddComponent<Sound::SoundPlayer>();

  // The top-right bar: share, settings, and the night theme's toggle.
  Object* share = BarButton(screenCanvas, kShareButtonName, 0, Localization::Share);
  share->AddComponent<ShareButton>();
  Object* settings = BarButton(screenCanvas, kSettingsButtonName, 1, Localization::Settings);
  settings->AddComponent<SettingsButton>();
  Object* theme = BarButton(screenCanvas, kThemeToggleName, 2, Localization::NightTheme);
  // Enabled only once its toggle is set, whether or not a scene build defers the hooks.
  theme->SetActive(false);
  auto* toggle = theme->AddComponent<engine::Toggle>();
  Object* mark = ui::Rect(theme, "Checkmark", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {-24, 6});
  toggle->graphic = ui::AddImage(mark, kAccent, false);
  parts.themeSwitcher = theme->AddComponent<GLD::UI::ThemeSwitcher>();
  parts.themeSwitcher->themeToggle = toggle;
  theme->SetActive(true);

  // Sharing: the camera over the whole map and the canvas only it draws.
  Object* root = Object::Create("ShareController");
  Object* cam = Object::Create("ShareCamera", root);
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = view.orthographicSize;
  camera->backgroundColor = Color(0.82f, 0.96f, 1, 1);
  engine::Transform::Of(*cam).SetLocalPosition(view.cameraPosition);
  camera->SetEnabled(false);
  Object* sc = Object::Create("ShareCanvas", root);
  auto* shareCanvas = sc->AddComponent<engine::Canvas>();
  shareCanvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  shareCanvas->worldCamera = camera;
  auto* scaler = sc->AddComponent<engine::CanvasScale>();
  scaler->uiScaleMode = engine::CanvasScale::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  Object* band = ui::Rect(sc, "Sentence", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 120});
  ui::AddImage(band, Color(1, 1, 1, 0.85f), false);
  auto* line = band->AddComponent<engine::HorizontalLayoutGroup>();
  line->childAlignment = 4;  // middle-centre
  line->childControlWidth = true;
  line->childControlHeight = true;
  line->childForceExpandWidth = false;
  auto* controller = root->AddComponent<ShareController>();
  engine::Text* texts[3];
  for (int i = 0; i < 3; ++i) {
    texts[i] = ui::Label(band, "text" + std::to_string(i + 1), "", 52, TextAnchor::MiddleCenter, i == 1 ? kAccent : kInk);
    texts[i]->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    if (i == 1) texts[i]->fontStyle = engine::FontStyle::Bold;
  }
  controller->shareCamera = camera;
  controller->shareCanvas = shareCanvas;
  controller->text1 = texts[0];
  controller->text2 = texts[1];
  controller->text3 = texts[2];
  controller->SetText();  // its texts are there now, whatever the build
  parts.shareController = controller;
  return parts;
}

void FollowTheme(GLD::CountryDisplay::CountryInfoPanelController& panel, GLD::UI::ThemeSwitcher& switcher) {
  GLD::CountryDisplay::CountryInfoLayoutSetter* view = panel.layoutSetter.get();
  if (!view) return;
  if (view->Visited) view->Visited->themeSwitcher = &switcher;
  if (view->WhantHere) view->WhantHere->themeSwitcher = &switcher;
  if (auto* back = view->gameObject().GetComponent<engine::Image>()) {
    auto* themed = view->gameObject().AddComponent<GLD::UI::UIWiewController>();
    themed->currentGraphic = back;
    themed->defaultColor = back->color();
    themed->nightColor = kBoxNight;
    themed->themeSwitcher = &switcher;
  }
}

}  // namespace app
