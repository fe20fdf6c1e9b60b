/*
 * Owns the window or software renderer of a run and drives the World one step per frame. Frame
 * pumps SDL events into Input (window runs only), steps the World, and paces the loop; the drawing
 * happens inside that step, through the systems Open registers. All of it shares one HostState,
 * which Open fills and Close takes apart, so the other calls act on whatever host is open. Run
 * wraps the whole sequence of open, frames, optional screenshot and close.
 */
#include "engine/host/Host.h"

#include "engine/device/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/ui/EventSystem.h"
#include "engine/render/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/ui/Layout.h"
#include "engine/base/Log.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/device/Screen.h"
#include "engine/base/Statics.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct HostState {
  bool open = false;
  HostOptions options;
  SDL_Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  // True only when Open started SDL's video subsystem itself, so Close leaves alone video that was
  // already running.
  bool ownsVideo = false;
  bool quit = false;
  long frames = 0;
  bool capture = false;
  // The latest captured frame. Close keeps it, so it can still be read or saved afterwards; Open
  // clears it.
  std::vector<Color32> last;
  int lastW = 0, lastH = 0;
  std::function<bool(const SDL_Event&)> eventHook;
  std::function<void(Renderer&)> drawHook;
  // Performance counter readings: start is the zero of the real clock, lastTick the moment the
  // current frame's time step was measured.
  Uint64 start = 0, lastTick = 0;
  // Ctrl + drag pinch
  bool pinching = false;
  Vector2 pinchCentre;
};
HostState& H() {
  static HostState s;
  return s;
}

GL_STATIC_RESET([] { Host::Close(); });

// The three ranges map by offset, so they rely on KeyCode keeping its letters, digits and function
// keys consecutive, as SDL does: SDLK_c becomes KeyCode::A + 2.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back key
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

// Window coordinates (y down, in window points) to screen pixels (y up).
Vector2 ToScreen(int x, int y) {
  // Window points and pixels differ on high-DPI displays, hence the scale. The half point aims at
  // the centre of the point, and y is flipped: with an 800 x 600 window on a 1600 x 1200 output,
  // (0, 0) becomes (1, 1199).
  HostState& s = H();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(s.window, &ww, &wh);
  const float sx = static_cast<float>(s.renderer->width()) / static_cast<float>(std::max(1, ww));
  const float sy = static_cast<float>(s.renderer->height()) / static_cast<float>(std::max(1, wh));
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(s.renderer->height()) - (static_cast<float>(y) + 0.5f) * sy};
}

void PumpEvents() {
  HostState& s = H();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A hook that returns true consumes the event, so neither Input nor the window handling below
    // sees it, quit and resize included.
    if (s.eventHook && s.eventHook(e)) continue;
    switch (e.type) {
      case SDL_QUIT: s.quit = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          // The renderer must take its new size first, because Screen is set from the renderer's
          // pixels and not from the event's window points.
          s.renderer->SyncOutputSize();
          Screen::SetSize(s.renderer->width(), s.renderer->height());
        } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
          Input::InjectMouseLeave();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          World::SendFocus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          World::SendFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          s.quit = true;
        }
        break;
      case SDL_MOUSEMOTION: {
        // SDL also reports touches as mouse events under this id. The finger cases below already
        // inject them, so passing these on would count each touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        const Vector2 p = ToScreen(e.motion.x, e.motion.y);
        if (s.pinching) {
          Input::InjectTouch(0, TouchPhase::Moved, p);
          // The second finger mirrors the pointer through the centre: with the centre at (500,
          // 400) and the pointer at (600, 400) it sits at (400, 400), so dragging outwards spreads
          // the pair.
          Input::InjectTouch(1, TouchPhase::Moved, s.pinchCentre * 2.0f - p);
        } else {
          Input::InjectMouseMove(p);
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const Vector2 p = ToScreen(e.button.x, e.button.y);
        // Left is 0, right is 1, and the middle button and any extra ones all become 2.
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        // Ctrl matters only at the press. The release checks pinching instead, so letting go of
        // Ctrl first still ends both touches.
        if (b == 0 && down && (SDL_GetModState() & KMOD_CTRL)) {
          s.pinching = true;
          s.pinchCentre = p;
          Input::InjectTouch(0, TouchPhase::Began, p);
          Input::InjectTouch(1, TouchPhase::Began, p);
          break;
        }
        if (b == 0 && !down && s.pinching) {
          s.pinching = false;
          Input::InjectTouch(0, TouchPhase::Ended, p);
          Input::InjectTouch(1, TouchPhase::Ended, s.pinchCentre * 2.0f - p);
          break;
        }
        // The move goes first so that the button change happens at the event's own position, even
        // if no motion event came before it.
        Input::InjectMouseMove(p);
        Input::InjectMouseButton(b, down);
        break;
      }
      case SDL_MOUSEWHEEL: {
        float y = e.wheel.preciseY;
        // SDL marks a wheel with reversed scrolling as flipped; negating it gives the same sign
        // for the same direction on either setting.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        Input::InjectWheel(y);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Input::InjectKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
        break;
      case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const float w = static_cast<float>(s.renderer->width()), h = static_cast<float>(s.renderer->height());
        // SDL gives finger positions as fractions of the window with y down, so they scale
        // straight to pixels: y = 0.25 on a height of 1000 becomes 750.
        const Vector2 p{e.tfinger.x * w, (1 - e.tfinger.y) * h};
        const TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                              : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                       : TouchPhase::Moved;
        Input::InjectTouch(static_cast<int>(e.tfinger.fingerId), ph, p);
        break;
      }
      default: break;
    }
  }
}

// The order matters: the scene, then the hook's drawing on top, then the flush that carries both
// out. Pixels are read after the flush and before Present, so a captured frame includes what the
// hook drew.
void RenderSystem() {
  HostState& s = H();
  if (!s.renderer) return;
  Screen::SetSize(s.renderer->width(), s.renderer->height());
  SceneRenderer::RenderScreen(*s.renderer);
  if (s.drawHook) s.drawHook(*s.renderer);
  s.renderer->Flush();
  if (s.capture) {
    s.last = s.renderer->ReadPixels();
    s.lastW = s.renderer->width();
    s.lastH = s.renderer->height();
  }
  s.renderer->Present();
}

// Layout is rebuilt before the GUI phase and the picture is drawn after it, so rendering sees
// settled layouts. The names are the keys RemoveSystems uses, so a system added here must be
// listed there as well.
void AddSystems() {
  World::AddSystem(World::Phase::FrameStart, "host.input", [] { Input::BeginFrame(); });
  World::AddSystem(World::Phase::FrameStart, "host.events", [] { EventSystem::ProcessFrame(); });
  World::AddSystem(World::Phase::BeforeGui, "host.layout", [] { LayoutRebuilder::RebuildAll(); });
  World::AddSystem(World::Phase::AfterGui, "host.render", [] { RenderSystem(); });
}

void RemoveSystems() {
  for (const char* n : {"host.input", "host.events", "host.layout", "host.render"}) World::RemoveSystem(n);
}

}  // namespace

// An open host is closed first, so calling Open twice replaces it. Failures after video has
// started go through Close, which checks each resource separately and so can undo a half-finished
// opening.
bool Host::Open(const HostOptions& options) {
  HostState& s = H();
  if (s.open) Close();
  s.options = options;
  s.quit = false;
  s.frames = 0;
  s.last.clear();
  // Sizes below 1 are raised to 1, so neither the window nor the software renderer is asked for an
  // empty area.
  const int w = std::max(1, options.width), h = std::max(1, options.height);
  // The driver hint counts only when SDL starts video, so when video is already running its driver
  // stays as it is.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Headless asks for SDL's dummy driver by name, so no display is ever touched.
    if (options.backend == HostBackend::Headless)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    else
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // the system's driver (or SDL_VIDEODRIVER)
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Debug::LogError(std::string("Host: SDL video could not start: ") + SDL_GetError());
      return false;
    }
    s.ownsVideo = true;
  }
  if (options.backend == HostBackend::Window) {
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
      Debug::LogError(std::string("Host: no window: ") + SDL_GetError());
      Close();
      return false;
    }
    s.renderer = Renderer::CreateForWindow(s.window, options.preferAccelerated);
    if (!s.renderer) {
      Close();
      return false;
    }
    // SDL_TEXTINPUT events, which PumpEvents turns into typed text, arrive only while text input
    // is on.
    SDL_StartTextInput();
    s.start = SDL_GetPerformanceCounter();
    s.lastTick = s.start;
    // Only a window run sets a real clock, counting seconds from this opening. It reads start
    // through H() at each call, and Close removes it together with the window.
    World::SetRealClock([] {
      return static_cast<double>(SDL_GetPerformanceCounter() - H().start) / static_cast<double>(SDL_GetPerformanceFrequency());
    });
    Debug::Log("Host: window " + std::to_string(s.renderer->width()) + "x" + std::to_string(s.renderer->height()) +
               " with the " + s.renderer->backendName() + " renderer");
  } else {
    s.renderer = Renderer::CreateSoftware(w, h);
    if (!s.renderer) {
      Close();
      return false;
    }
  }
  Screen::SetSize(s.renderer->width(), s.renderer->height());
  AddSystems();
  s.open = true;
  return true;
}

// The renderer draws into the window, so it goes first, then the window, then the video subsystem.
// Each step tests its own resource, so closing twice or after a failed Open does nothing extra.
// Hooks and the capture switch survive into the next Open.
void Host::Close() {
  HostState& s = H();
  if (s.open) RemoveSystems();
  if (s.window) SDL_StopTextInput();
  s.renderer.reset();
  if (s.window) {
    SDL_DestroyWindow(s.window);
    s.window = nullptr;
    World::SetRealClock(nullptr);
  }
  if (s.ownsVideo) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.ownsVideo = false;
  }
  s.open = false;
  s.pinching = false;
}

bool Host::IsOpen() { return H().open; }
HostBackend Host::backend() { return H().options.backend; }

bool Host::Frame() {
  HostState& s = H();
  if (!s.open || s.quit) return false;
  // Headless runs keep this fixed step whatever the real time, so they advance equally on every
  // machine; window runs replace it below with measured time.
  double dt = s.options.fixedStepSeconds;
  if (s.options.backend == HostBackend::Window) {
    PumpEvents();
    // A quit that arrived with the events ends the loop before another World step.
    if (s.quit) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    dt = static_cast<double>(now - s.lastTick) / static_cast<double>(SDL_GetPerformanceFrequency());
    // A long stall, such as a dragged window or a breakpoint, counts as at most a quarter of a
    // second: a 2 s pause steps the World by 0.25.
    dt = std::clamp(dt, 0.0, 0.25);
    s.lastTick = now;
  }
  World::Step(dt);
  ++s.frames;
  // The app's own quit (Application::Quit) ends the loop like closing the window.
  if (Application::IsQuitRequested()) s.quit = true;
  if (s.options.backend == HostBackend::Window) {
    const double frame = 1.0 / PacedFrameRate();
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - s.lastTick) / static_cast<double>(SDL_GetPerformanceFrequency());
    // Sleeps off what is left of the frame, cut to whole milliseconds: at 60 frames per second, 10
    // ms of work leaves 6.67 ms and a delay of 6. A frame that ran over does not wait.
    if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
  }
  return !s.quit;
}

// The app's own request wins, then the host's option, then 60. Zero and negative values count as
// not set, so the result is positive and Frame can divide by it.
int Host::PacedFrameRate() {
  const int asked = Application::TargetFrameRate();
  if (asked > 0) return asked;
  return H().options.targetFrameRate > 0 ? H().options.targetFrameRate : 60;
}

// Only sets the flag: a Frame in progress finishes its step and then returns false, and later
// calls return false at once.
void Host::RequestQuit() { H().quit = true; }
bool Host::quitRequested() { return H().quit; }
long Host::framesRun() { return H().frames; }
Renderer* Host::renderer() { return H().renderer.get(); }

void Host::Resize(int width, int height) {
  HostState& s = H();
  if (!s.open || !s.renderer) return;
  // A window is resized in window points and the renderer then reads back its real output size,
  // while the software renderer takes the size directly as pixels. Screen therefore follows the
  // renderer and not the arguments.
  if (s.window) {
    SDL_SetWindowSize(s.window, width, height);
    s.renderer->SyncOutputSize();
  } else {
    s.renderer->Resize(width, height);
  }
  Screen::SetSize(s.renderer->width(), s.renderer->height());
}
// Takes effect from the next rendered frame; switching it off leaves the last captured frame in
// place.
void Host::SetCaptureFrames(bool on) { H().capture = on; }
const std::vector<Color32>& Host::lastFrame() { return H().last; }
int Host::lastFrameWidth() { return H().lastW; }
int Host::lastFrameHeight() { return H().lastH; }
void Host::SetEventHook(std::function<bool(const SDL_Event&)> hook) { H().eventHook = std::move(hook); }
void Host::SetDrawHook(std::function<void(Renderer&)> hook) { H().drawHook = std::move(hook); }
SDL_Window* Host::window() { return H().window; }

bool Host::SaveScreenshot(const std::string& path) {
  HostState& s = H();
  if (s.last.empty()) {
    Debug::LogError("Host: no frame to write to '" + path + "'");
    return false;
  }
  std::string error;
  // Encoded with colour channels only, so the frame's alpha does not reach the file.
  const auto png = ImageCodec::EncodePng(s.last, s.lastW, s.lastH, PngChannels::Rgb, &error);
  if (png.empty()) {
    Debug::LogError("Host: screenshot encoding failed: " + error);
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A failed open also leaves the stream in a failed state, in which write does nothing, so this
  // test covers that case too.
  if (!out) {
    Debug::LogError("Host: cannot write the screenshot '" + path + "'");
    return false;
  }
  return true;
}

int Host::Run(const HostOptions& options) {
  if (!Open(options)) return 1;
  if (!options.screenshotFile.empty()) SetCaptureFrames(true);
  // A negative count runs until something quits. The count is tested before Frame, so 3 runs
  // exactly three frames unless a quit comes sooner, and 0 runs none, in which case a requested
  // screenshot finds no frame and the status is 1.
  while ((options.frames < 0 || framesRun() < options.frames) && Frame()) {
  }
  int status = 0;
  if (!options.screenshotFile.empty() && !SaveScreenshot(options.screenshotFile)) status = 1;
  // The World quits while the window and renderer still exist, so quit handlers run before Close
  // takes them away.
  World::Quit();
  Close();
  return status;
}

}  // namespace engine
