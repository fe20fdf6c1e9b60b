#include "app/SettingsShare.h"

#include <string>

#include "ads/BottomBannerManager.h"
#include "app/BackKey.h"
#include "app/ClearDataWindow.h"
#include "app/Palette.h"
#include "app/ScreenLayout.h"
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

// The animator of a window (states only name what the triggers lead to).
void AddWindowAnimator(Object& root) {
  auto* animator = root.AddComponent<engine::Animator>();
  animator->AddState("Hidden");
  animator->AddState("Shown");
  animator->AddTransition("", "Reveal", "Shown");
  animator->AddTransition("", "Hide", "Hidden");
}

// One group's on-off switch in a row of the window: the word, then the area showing ON or
// OFF; the knob over it is the button.
void SoundSwitch(Object* box, const std::string& name, Localization::WordId label, Sound::SoundGroupType type) {
  Object* row = ui::WindowRow(box, name, 90);
  ui::WordLabel(ui::Fill(row, "Words", {}, {220, 0}), "Label", label, layout::kBodySize, TextAnchor::MiddleLeft,
                palette::kInk);
  Object* area = ui::Rect(row, "Switch", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 80});
  ui::Box(area, palette::kSoft);
  auto* controller = area->AddComponent<Sound::SoundSliderController>();
  controller->groupType = type;
  Object* on = ui::Fill(area, "IconON");
  ui::Box(on, palette::kOn, false);
  ui::Label(on, "Text", "ON", layout::kButtonTextSize, TextAnchor::MiddleCenter, palette::kOnColour);
  Object* off = ui::Fill(area, "IconOFF");
  ui::Box(off, palette::kOff, false);
  ui::Label(off, "Text", "OFF", layout::kButtonTextSize, TextAnchor::MiddleCenter, palette::kOnColour);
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

// The legal buttons, a row of the settings box: the privacy policy and the terms of use,
// at the addresses of the events plug-in (neither plays the click sound).
void LegalButtons(Object* box) {
  auto [left, right] = ui::SplitRow(ui::WindowRow(box, "Legal", layout::kButtonHeight));
  Object* privacy = ui::WindowButton(left, "PrivacyButton", Localization::PrivacyPolicy, palette::kSoft, palette::kInk);
  privacy->AddComponent<engine::Button>();
  privacy->AddComponent<PrivacyButton>();
  Object* terms = ui::WindowButton(right, "TermsButton", Localization::TermsOfUse, palette::kSoft, palette::kInk);
  terms->AddComponent<engine::Button>();
  terms->AddComponent<TermsButton>()->term = TermsButton::Terms::TermsOfUse;
}

// A text button of the column in the bottom-right corner, `index` places up from the
// scheme bar below it (the top edge holds the search and the overview).
Object* BarButton(Object& canvas, const char* name, int index, Localization::WordId word) {
  Object* o = ui::Rect(&canvas, name, {1, 0}, {1, 0}, {1, 0},
                       {-layout::kMargin, 124 + (layout::kButtonHeight + 16) * static_cast<float>(index)},
                       {220, layout::kButtonHeight});
  ui::Box(o, palette::kSoft);
  ui::WordLabel(o, "Text", word, layout::kSmallSize, TextAnchor::MiddleCenter, palette::kInk, 10);
  return o;
}

}  // namespace

std::shared_ptr<engine::AudioMixer> MainMixer() {
  engine::Resources::RegisterDataOnce<engine::AudioMixer>(kMixerPath, [] {
    auto mixer = engine::AudioMixer::Create("MainMixer");
    auto general = mixer->AddGroup("General");
    auto music = mixer->AddGroup("Music", general);
    mixer->ExposeVolume(Sound::SoundController::kGeneralMixerKey, general);
    mixer->ExposeVolume(Sound::SoundController::kMusicMixerKey, music);
    return mixer;
  });
  return engine::Resources::LoadData<engine::AudioMixer>(kMixerPath);
}

engine::Template SettingsWindowTemplate() {
  return {"SettingsPanel", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // modal
            AddWindowAnimator(root);
            root.AddComponent<SettingsPanel>();
            root.AddComponent<GameDev::InterstitialManager::BottomBannerManager>();  // Hide while open
            Object* box = ui::WindowBox(root);
            ui::WindowTitle(box, Localization::Settings);
            SoundSwitch(box, "GeneralSound", Localization::Sounds, Sound::SoundGroupType::General);
            SoundSwitch(box, "Music", Localization::Music, Sound::SoundGroupType::Music);
            // Erasing everything asks first (ClearDataWindow).
            Object* clear = ui::WindowButton(ui::WindowRow(box, "ClearData", layout::kButtonHeight), kClearDataButtonName,
                                             Localization::ClearAllData, palette::kSoft, palette::kInk);
            clear->AddComponent<ClearDataOpenButton>();
            LegalButtons(box);
            BackKeyCloses(root, *ui::WindowClose(box)->AddComponent<SettingsCloseButton>());
          }};
}

engine::Template ShareWindowTemplate() {
  return {"SharePanel", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // modal
            AddWindowAnimator(root);
            root.AddComponent<SharePanel>();
            root.AddComponent<GameDev::InterstitialManager::BottomBannerManager>();  // Hide while open
            Object* box = ui::WindowBox(root);
            ui::WindowTitle(box, Localization::SharePicture);
            Object* row = ui::WindowRow(box, "ShareRow", 96);
            Object* share = ui::Rect(row, "ShareButton", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {360, 0});
            ui::Box(share, palette::kAccent);
            auto* shareButton = share->AddComponent<GLD::UI::ShareButton>();
            shareButton->button = share->AddComponent<engine::Button>();
            ui::WordLabel(share, "Text", Localization::Share, 36, TextAnchor::MiddleCenter, palette::kOnColour, 12);
            BackKeyCloses(root, *ui::WindowClose(box)->AddComponent<ShareCloseButton>());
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

  // The corner column (bottom right): the night theme's toggle first, so everything the
  // app's templates build after it follows the theme; then share and settings.
  Object* theme = BarButton(screenCanvas, kThemeToggleName, 2, Localization::NightTheme);
  // Enabled only once its toggle is set, whether or not a scene build defers the hooks.
  theme->SetActive(false);
  auto* toggle = theme->AddComponent<engine::Toggle>();
  Object* mark = ui::Rect(theme, "Checkmark", {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {-24, 6});
  toggle->graphic = ui::AddImage(mark, palette::kAccent.day, false);
  parts.themeSwitcher = theme->AddComponent<GLD::UI::ThemeSwitcher>();
  parts.themeSwitcher->themeToggle = toggle;
  theme->SetActive(true);
  // The toggle's own look was built before its switch existed.
  ui::FollowTone(*theme->GetComponent<engine::Image>(), palette::kSoft);
  ui::FollowTone(*theme->GetComponentInChildren<engine::Text>(), palette::kInk);
  ui::FollowTone(*toggle->graphic, palette::kAccent);
  Object* share = BarButton(screenCanvas, kShareButtonName, 0, Localization::Share);
  share->AddComponent<ShareButton>();
  Object* settings = BarButton(screenCanvas, kSettingsButtonName, 1, Localization::Settings);
  settings->AddComponent<SettingsButton>();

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
    // The picture is the same whatever the theme on screen.
    texts[i] = ui::FixedLabel(band, "text" + std::to_string(i + 1), "", 52, TextAnchor::MiddleCenter,
                              i == 1 ? palette::kAccent.day : palette::kInk.day);
    texts[i]->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    texts[i]->minFontSize = 0;  // the line's layout gives each part its whole width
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
  // The mark buttons take their look when the panel updates them: a change of theme while
  // the panel is open updates them too.
  switcher.ThemeSwithed.Add(&panel, &panel, [p = engine::Ref<GLD::CountryDisplay::CountryInfoPanelController>(&panel)](bool) {
    if (p && p->IsShown() && p->currentCountryData && p->layoutSetter) p->layoutSetter->UpdateButtons(*p->currentCountryData);
  });
}

}  // namespace app
