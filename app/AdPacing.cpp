/*
 * Builds the suggestion popup's template and the root objects that pace the map scene's ads. The
 * template is a recipe, whose function fills in the root it is given, while BuildAdPacingParts
 * acts on the scene at once. The parts meet in a few places: option data loaded by path goes into
 * the cross-promotion settings, and the badge's label goes to StartAd, whose started flag the
 * badge watches in order to hide.
 */
#include "app/AdPacing.h"

#include "ads/AbstractBottomCrossHandler.h"
#include "ads/BottomBannerManager.h"
#include "ads/KfgCrossPromoManager.h"
#include "ads/Kotik.h"
#include "ads/PauseManager.h"
#include "ads/StartAd.h"
#include "app/BackKey.h"
#include "app/CrossPromoTemplate.h"
#include "app/InterstitialWindows.h"
#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "app/UiParts.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Selectable.h"

namespace app {

namespace {

namespace IM = GameDev::InterstitialManager;
namespace CP = GameDev::InterstitialManager::Extensions;
using engine::Object;
using engine::TextAnchor;

// The countdown's badge goes once the pacing is armed: a countdown to nothing would only
// puzzle (a later load of the scene counts down again, unseen).
class StartAdBadge : public engine::Component {
 protected:
  void Update() override {
    if (StartAd::started) gameObject().SetActive(false);
  }
};

}  // namespace

engine::Template KotikWindowTemplate() {
  return {"Kotik", [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // modal: the dim layer takes every pointer
            auto* animator = root.AddComponent<engine::Animator>();
            animator->AddState("Hidden");
            animator->AddState("Shown");
            // This is the one transition declared here, so the template itself sets up no way back
            // to "Hidden".
            animator->AddTransition("", "Reveal", "Shown");
            root.AddComponent<Kotik>()->paidURL = kPaidUrl;
            Object* box = ui::WindowBox(root);
            ui::WordLabel(ui::WindowRow(box, "Title", 90), "Text", Localization::KotikTitle, layout::kTitleSize,
                          TextAnchor::MiddleLeft, palette::kInk)
                ->fontStyle = engine::FontStyle::Bold;
            ui::WordLabel(ui::WindowRow(box, "Message", 130), "Text", Localization::KotikText, layout::kBodySize,
                          TextAnchor::UpperLeft, palette::kInk);
            auto [left, right] = ui::SplitRow(ui::WindowRow(box, "Buttons", layout::kButtonHeight));
            // BackKeyCloses takes the handler by reference, so the button and its KotikButton_No
            // must exist first. The back key then runs the same OnClick as a tap on the button.
            BackKeyCloses(root, *ui::WindowButton(left, kKotikNoName, Localization::KotikNo, palette::kSoft, palette::kInk)
                                     ->AddComponent<KotikButton_No>());
            Object* pro = ui::WindowButton(right, kKotikProName, Localization::KotikPro, palette::kAccent, palette::kOnColour);
            auto* proButton = pro->AddComponent<KotikButton_Pro>();
            // This handler is run by an engine::Button's listener, whereas pointer clicks reach
            // KotikButton_No's OnClick directly.
            pro->AddComponent<engine::Button>()->onClick.Add(proButton, &KotikButton_Pro::OnClick);
          }};
}

void BuildAdPacingParts(MapScene& scene) {
  Object::Create("PauseManager")->AddComponent<PauseManager>();
  Object::Create("BottomBanner")->AddComponent<IM::BottomBannerManager>()->bottomBannerOnEnable =
      IM::BottomBannerOnEnable::Show;
  Object::Create("EnableCross")->AddComponent<EnableCross>();
  // Has to come before the loads below, which ask for their data by path.
  RegisterInterstitialAssets();
  Object::Create("CrossClickedOffer")->AddComponent<CrossClickedOffer>()->interstitialWindow =
      engine::Resources::LoadData<IM::InterstitialWindow>(InterstitialWindowPath(kOfferShareId));
  auto* settings = Object::Create("KfgCrossPromoManager")->AddComponent<CP::KfgCrossPromoManager>();
  settings->videoOptions = engine::Resources::LoadData<CP::VideoOptions>(kVideoOptionsPath);
  settings->timerOptions = engine::Resources::LoadData<CP::TimerOptions>(kTimerOptionsPath);
  settings->crossOptions = engine::Resources::LoadData<CP::CrossOptions>(kCrossOptionsPath);

  // The badge: top centre, between the search and the lists' buttons, over nothing else.
  Object* badge = ui::Rect(&scene.screenCanvas->gameObject(), kStartAdBadgeName, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                           {0, -21}, {56, 56});
  // With anchors and pivot at the top centre, the badge spans 21 to 77 units below the canvas's
  // top edge and 28 units to either side of the middle.
  ui::Box(badge, palette::kAccent, false);
  engine::Text* number =
      ui::Label(badge, "Text", "", layout::kBodySize, TextAnchor::MiddleCenter, palette::kOnColour);
  badge->AddComponent<StartAdBadge>();
  // StartAd sits on a root object of its own, so hiding the badge does not deactivate the
  // countdown's object along with it.
  auto* startAd = Object::Create("StartAd")->AddComponent<StartAd>();
  startAd->timerText = number;
}

}  // namespace app
