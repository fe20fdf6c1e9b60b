// HostServices: what an app run needs around the host beyond drawing.
//
// Install (after Host::Open) sets up, for the host's backend:
//   - the immediate-mode GUI drawn with Dear ImGui onto the host's renderer (window or
//     headless picture, so screenshots show it too), fed by the window's SDL events;
//   - a window: the gallery's chooser for picks and SDL audio output; headless: scripted
//     picks and silence;
//   - the image-picker natives of the phone's side (Gallery.h), the analytics plug-in
//     (AnalyticsNatives.h), installed, missing or recorded as the device settings say, and
//     the events plug-in (EventsNatives.h);
//   - an input script (InputScript.h), replayed from frame 1 into Input (ScriptedInput.h:
//     one pointer is the mouse, several are fingers) and into the immediate-mode GUI.
// Uninstall (before Host::Close) takes all of it away again. Main thread only.
#pragma once

#include <string>

namespace engine {

class HostServices {
 public:
  // "" on success, else what went wrong (an unreadable or malformed input script).
  static std::string Install(const std::string& inputScriptFile);
  static void Uninstall();
};

}  // namespace engine
