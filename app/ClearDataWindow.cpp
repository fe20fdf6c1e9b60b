/*
 * Asks before all user data is cleared. A click on the opening button puts the template's window
 * under the scene canvas, and either button of its box ends in Close, which destroys the window
 * from its root down. The window is reached only through its singleton instance, so no caller
 * keeps a pointer to it.
 */
#include "app/ClearDataWindow.h"

#include "app/BackKey.h"
#include "app/Palette.h"
#include "app/ScreenLayout.h"
#include "app/UiParts.h"
#include "engine/base/Log.h"
#include "engine/ui/Selectable.h"
#include "map/ClearDataButtonHandler.h"
#include "map/SceneCanvas.h"
#include "map/UISoundPlayer.h"
#include "map/UserDataOverviewController.h"

namespace app {

namespace {

using engine::Object;
using engine::TextAnchor;

// After the clear-all of the same button (it attaches after ClearDataButtonHandler, so it
// runs after it): the click, the window away, a list on screen filled again.
class ClearDataDone : public engine::Component {
 public:
  // Has to be set before OnEnable runs: with a null button nothing is subscribed, and setting it
  // later subscribes nothing until the next enable.
  engine::Ref<engine::Button> button;

 protected:
  void OnEnable() override {
    if (button) button->onClick.Add(this, &ClearDataDone::Done);
  }
  void OnDisable() override {
    if (button) button->onClick.Remove(this, &ClearDataDone::Done);
  }

 private:
  void Done() {
    UISoundPlayer::Play();
    // Each list is searched again with the choice its toggle shows; a list without a toggle is
    // searched with false.
    for (auto* list : Object::FindAll<GLD::Search::UserDataOverviewController>())
      list->Search(list->VisitedToggle && list->VisitedToggle->isOn());
    // Last, because it destroys the window this component itself sits in.
    ClearDataWindow::Close();
  }
};

}  // namespace

engine::Template ClearDataWindowTemplate() {
  return {kClearDataWindowName, [](Object& root) {
            engine::RectFrame::Of(root).Stretch();
            ui::AddImage(&root, palette::kDim);  // modal
            root.AddComponent<ClearDataWindow>();
            Object* box = ui::WindowBox(root);
            ui::WindowTitle(box, Localization::ClearAllQuestion);
            ui::WordLabel(ui::WindowRow(box, "Message", 130), "Text", Localization::ClearAllWarning, layout::kBodySize,
                          TextAnchor::MiddleLeft, palette::kInk);
            // Cancel on the left, Clear on the right, a gap between.
            auto [left, right] = ui::SplitRow(ui::WindowRow(box, "Buttons", layout::kButtonHeight));
            Object* cancel =
                ui::WindowButton(left, kClearDataCancelName, Localization::Cancel, palette::kSoft, palette::kInk);
            auto* cancelButton = cancel->AddComponent<engine::Button>();
            cancelButton->onClick.Add(cancel, cancel, [] {
              UISoundPlayer::Play();
              ClearDataWindow::Close();
            });
            // The back key cancels, rather than closing the settings window beneath.
            BackKeyClicks(root, *cancelButton);
            Object* clear =
                ui::WindowButton(right, kClearDataConfirmName, Localization::Clear, palette::kDelete, palette::kOnColour);
            auto* button = clear->AddComponent<engine::Button>();
            clear->AddComponent<GLD::UI::ClearDataButtonHandler>()->button = button;
            // Swapped with the handler above, the lists would be searched before the data is gone
            // and would show the old marks again.
            clear->AddComponent<ClearDataDone>()->button = button;
          }};
}

void ClearDataWindow::Open() {
  // A second click while the window is up ends here, so windows never stack.
  if (Instance()) return;
  engine::Transform* canvas = SceneCanvas::Instance();
  if (!canvas) {
    // The caller gets no result: without a canvas this warning is the only sign that nothing
    // opened.
    engine::Debug::LogWarning(std::string(kClearDataWindowName) + ": cannot open: no SceneCanvas in the scene");
    return;
  }
  Object::Instantiate(ClearDataWindowTemplate(), &canvas->gameObject());
}

void ClearDataWindow::Close() {
  if (ClearDataWindow* open = Instance()) Object::Destroy(&open->gameObject());
}

// Open and Close know the window only through this registration. Without it, each Open would add
// another window and Close would find none.
void ClearDataWindow::OnCreated() { SetSingleton(this); }

void ClearDataOpenButton::OnClick() {
  UISoundPlayer::Play();
  ClearDataWindow::Open();
}

}  // namespace app
