// ShareController: the picture of the map that the user saves to the gallery, with the
// sentence counting the visited countries out of all and their percentage.
//
// Scene data: `shareCamera` sees the map and `shareCanvas` (a screen-space-camera canvas
// bound to that camera, so it is never drawn on screen) whose texts text1..text3 hold
// the sentence's three pieces. The camera stays disabled except during a render.
//
// The sentence is word 29 of the word lists: text1 = what stands before its first '$',
// text2 = the visited count, text3 = what follows that '$' with "{0}" replaced by the
// catalogue's size and "{1}" by the percentage (only those two placeholders, each
// replaced once where it stands; nothing else in the sentence is read as a format).
// Without a '$' text1 is empty and the whole sentence goes to text3. The percentage is
// (float)v x 100 / (float)n written with two decimals, '.' whatever the locale, halves
// rounded away from zero (1 of 32 gives "3.13"); an empty catalogue gives "0.00".
// SetText runs when the component is created and at the start of each share.
//
// Share (a routine): busy overlay on and SetText, then 1 s of game time (scaled), then
// SetSharingImage: one render of shareCamera into a 1920 x 1080 off-screen target, read
// back into sharingImage (its size logged as "1920 1080"); the target and the picture's
// pixels are kept for the next share, but a picture that someone else still holds is left
// to them and the share makes a new one; then the PNG (opaque RGB, top row first as every image file) goes to the gallery
// album "GlobeLedger" as "GlobeLedger.png", replacing the one before; inside the editor
// the warning "Can't run in editor!" and the file "<streaming assets>/GlobeLedger.png"
// instead. Then the overlay goes off; the gallery's answer is not awaited.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/time/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

class ShareController : public Singleton<ShareController> {
 public:
  static constexpr char countryNumSymbol = '$';
  static constexpr const char* fileName = "GlobeLedger";
  static constexpr int kShareWordId = 29;
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;
  static constexpr double kWaitSeconds = 1.0;  // game time before the render

  // ---- Fields, in their order
  std::shared_ptr<engine::Texture2D> sharingImage;  // the last picture; replaced by each share
  std::string sharingText = "Я посетил $ стран из {0} ({1}%)";  // word 29 from creation on
  engine::Ref<engine::Camera> shareCamera;
  engine::Ref<engine::Canvas> shareCanvas;
  engine::Ref<engine::Text> text1, text2, text3;

  // ---- Operations
  void Share();            // starts the share routine (see banner)
  void SetText();          // the sentence into text1..text3
  void SetSharingImage();  // one render into a new sharingImage

  // ---- The sentence's rules, for the texts and their tests
  struct Pieces {
    std::string text1, text2, text3;
  };
  static Pieces SplitSentence(const std::string& sentence, int visited, int total);
  static std::string Percentage(int visited, int total);  // "0.00" form (see banner)

 protected:
  void OnCreated() override;

 private:
  engine::Routine ShareRoutine();
  std::shared_ptr<engine::RenderTexture> target_;  // kept across shares
};

namespace GLD::UI {

// ShareButton (not ::ShareButton, which opens the share window): while enabled, a click
// on its `button` calls Share on the ShareController instance (nothing without one).
class ShareButton : public engine::Component {
 public:
  engine::Ref<engine::Button> button;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClick();
  engine::Ref<engine::Button> listenedTo_;
};

}  // namespace GLD::UI
