// ButtonLogger: the invisible hot spot that opens the log console. Six taps on its button
// raise one open request (QBLoggerConsole::qbLoggerEnable); the console acts on it in its
// next GUI pass.
//
// - Sits on an object with a Button and an Image. Created (OnCreated): it subscribes to the
//   button's click and, unless enableImage is set, makes the image fully transparent.
//   The image still takes pointers (a transparent colour is no hit test), so the hot spot
//   works while nothing shows.
// - Enabled: the tap count starts again from 0. Destroyed: it unsubscribes.
// - Main thread only.
#pragma once

#include "engine/scene/Object.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace QBLogging {

class ButtonLogger : public engine::Component {
 public:
  static constexpr int COUNT_TAPS_TO_UNLOCK = 5;  // a tap beyond this many raises the request

  bool enableImage = false;  // keep the image's own colour (a visible hot spot)
  int currentCountTaps = 0;

  // Counts one tap; the sixth raises the open request and restarts the count.
  void OnButtonClick();

 protected:
  void OnCreated() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
};

}  // namespace QBLogging
