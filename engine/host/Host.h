// engine/host: the frame loop's hosts (a window, or headless at a fixed step) and the
// services a run needs around them: the GUI backend, audio, the gallery chooser and the
// input script. It may use every other part of the engine.
//
// Host: runs the frame loop over SDL, in a window or headless (chosen explicitly).
//
// Backends:
//   - Window: a resizable SDL2 window; the GPU renderer when the system has one, else
//     SDL's software renderer. Frames are paced to the application's target frame rate
//     (Application::TargetFrameRate, read every frame, so the app may change it while it
//     runs; -1 or 0 asks for none: HostOptions::targetFrameRate) and measured on the wall
//     clock (real time follows it too). SDL events become Input injections: mouse
//     (y flipped to y-up once, here), wheel, keys (Escape is the back key), text, touch
//     fingers; Ctrl + left drag makes a pinch of two touches mirrored about the press
//     point. The mouse leaving the window ends hovering. Closing the window quits.
//   - Headless: no window (SDL's "dummy" video driver), the software renderer on an
//     off-screen picture of the given size, a fixed time step; input comes only from
//     injections (tests, the input script).
//
// Each frame (Frame): SDL events are pumped (window), then World::Step runs the frame;
// the host's systems run inside it: input (Input::BeginFrame) and the event system in
// FrameStart, layout (LayoutRebuilder::RebuildAll) in BeforeGui, drawing (every camera
// and canvas, then the draw hook, then present) in AfterGui.
//
// Open / Close bracket one run; Run does Open, frames until a quit or `frames`, writes
// the screenshot, sends the application quit to the world, and Close. Main thread
// only. World::Reset closes an open host.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

enum class HostBackend { Headless, Window };

struct HostOptions {
  HostBackend backend = HostBackend::Headless;
  int width = 1280;  // window size, or the headless picture's
  int height = 720;
  std::string title = "GlobeLedger";
  int targetFrameRate = 60;             // window pacing while the application asks for none
  double fixedStepSeconds = 1.0 / 60;   // headless
  long frames = -1;                     // Run: stop after this many frames (-1: until quit)
  std::string screenshotFile;           // Run: the last frame as PNG at the end
  bool preferAccelerated = true;        // window: try the GPU renderer first
};

class Host {
 public:
  // ---- Lifetime
  // False (logged) when SDL cannot give what the backend needs.
  static bool Open(const HostOptions& options);
  static void Close();
  static bool IsOpen();
  static HostBackend backend();
  // Runs a whole session (see banner). Exit status: 0, or 1 when the host could not
  // open or the screenshot could not be written.
  static int Run(const HostOptions& options);

  // ---- Frames
  // One frame; false once a quit was requested (RequestQuit, Application::Quit or
  // closing the window; the frame is not run then).
  static bool Frame();
  static void RequestQuit();  // the application's quit: the loop ends after this frame
  static bool quitRequested();
  static long framesRun();
  // The rate the window backend paces its frames to now (see banner); the headless backend
  // steps by fixedStepSeconds whatever it says.
  static int PacedFrameRate();

  // ---- The picture
  static Renderer* renderer();
  // A new size of the picture (headless) or of the window, as when the user resizes it or
  // turns the phone; the screen size follows at once. Sizes below 1 are misuse.
  static void Resize(int width, int height);
  // Keep a copy of each frame before it is presented (Run turns it on for a screenshot).
  static void SetCaptureFrames(bool on);
  // The last captured frame, RGBA bottom row first (empty before the first capture).
  static const std::vector<Color32>& lastFrame();
  static int lastFrameWidth();
  static int lastFrameHeight();
  // Writes the last captured frame as PNG; false (logged) on failure or no frame.
  static bool SaveScreenshot(const std::string& path);

  // ---- Hooks for the immediate-mode GUI backend
  // Sees every SDL event first; answering true keeps it from the engine's input.
  static void SetEventHook(std::function<bool(const SDL_Event&)> hook);
  // Draws after the scene, before present, every frame.
  static void SetDrawHook(std::function<void(Renderer&)> hook);
  static SDL_Window* window();  // null headless
};

}  // namespace engine
