// The world map's figures, over the app's own data (run by hand, not in CI):
//   (a) BM_MapFrame            one frame of the whole map at 1920 x 1080 in the software
//                              renderer (the scene as the app shows it: map and scheme bar);
//                              /0 a still view (the map's kept picture put back), /1 a
//                              view that moves a little every frame (drawn anew each time)
//       BM_FirstFrameAtNewZoom the first frame at each new zoom before the levels of detail
//                              are built (a fast wheel zoom at 60 frames a second)
//       BM_WindowPanAndZoom    10 s of scripted pan and zoom in a window at 60 frames a
//                              second: frames whose interval exceeds 1.5 periods count as
//                              dropped (skipped without a display)
//   (b) BM_TapHitTest          what a tap costs the event system: the raycast over every
//                              country (box prefilter, then point in shape), at places on
//                              land, in holes and at open sea (the map's hit grid asks
//                              only the shapes whose boxes hold the point)
//   (c) BM_StartToFirstMapFrame  the app as a child process, headless, fresh data folder,
//                              `--frames kFirstMapFrame` (the frame that first draws the
//                              map, pinned by tests/app/MapRunTest.cpp): wall time and
//                              maximum resident size (wait4); run first
//       BM_SdlHelloStart       its anchor: bench/anchors/SdlHello.cpp the same way
//   anchors in the same run: BM_MemsetFrame (a memset of the 8 MB frame) for (a), the
//   60 Hz period (16.7 ms) for BM_FirstFrameAtNewZoom
//
//   ./build/bench/map_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/app/MapRunFrames.h"
#include "app/MapScene.h"
#include "app/Scenes.h"
#include "map/CountryDetailPreloader.h"
#include "map/MapShapes.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/EventSystem.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/storage/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/device/Screen.h"
#include "engine/storage/StreamingAssets.h"
#include "engine/scene/World.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace engine;

fs::path Scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("gl-map-bench-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

Camera* MapCamera() {
  Object* statics = Object::Find("Static Objects");
  return statics ? statics->GetComponentInChildren<Camera>() : nullptr;
}

// The app's scenes from the data scene on, in a host of the given kind, until the map is
// on screen. False when the host cannot open.
bool StartMap(HostBackend backend, int width, int height, const fs::path& dir) {
  World::Reset();
  Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
  StreamingAssets::SetRoot(std::string(GL_ASSETS_DIR) + "/StreamingAssets");
  DataFolder::SetRoot((dir / "data").string());
  Prefs::Open((dir / "prefs.sqlite").string());
  HostOptions o;
  o.backend = backend;
  o.width = width;
  o.height = height;
  if (!Host::Open(o)) return false;
  app::RegisterScenes();
  SceneManager::LoadScene(1);
  for (int i = 0; i < 30 && SceneManager::GetActiveScene().name != app::kMapSceneName; ++i) Host::Frame();
  Host::Frame();
  Host::Frame();
  return MapCamera() != nullptr;
}

void StopMap() {
  World::Quit();
  Host::Close();
  Prefs::Close();
  World::Reset();
}

// ---- (c) ---------------------------------------------------------------------------
// The binaries of this build: build/globeledger and build/bench/sdl_hello.
fs::path BuildDir() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }

// Runs a program to its end (output thrown away) per iteration: wall time, and the peak
// resident size of the child (wait4). A child made by posix_spawn starts its peak from
// this process's size, so these run first, while this process is small.
void RunProcess(benchmark::State& state, const std::vector<std::string>& fixedArgs, bool freshDataFolder) {
  double rssMb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = Scratch("start");
    std::vector<std::string> args = fixedArgs;
    if (freshDataFolder) args.insert(args.end(), {"--data", (dir / "data").string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    state.ResumeTiming();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    state.PauseTiming();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
    rssMb = std::max(rssMb, static_cast<double>(usage.ru_maxrss) / 1024.0);
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["max_rss_MB"] = rssMb;
}

void BM_StartToFirstMapFrame(benchmark::State& state) {
  RunProcess(state, {(BuildDir() / "globeledger").string(), "--headless", "--frames", std::to_string(maprun::kFirstMapFrame)},
             true);
}
BENCHMARK(BM_StartToFirstMapFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: an SDL hello window, headless the same way, the same number of frames.
void BM_SdlHelloStart(benchmark::State& state) {
  RunProcess(state, {(BuildDir() / "bench" / "sdl_hello").string(), "--headless", "--frames",
                     std::to_string(maprun::kFirstMapFrame)},
             false);
}
BENCHMARK(BM_SdlHelloStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- (a) ---------------------------------------------------------------------------
void BM_MapFrame(benchmark::State& state) {
  const fs::path dir = Scratch("frame");
  if (!StartMap(HostBackend::Headless, 1920, 1080, dir)) {
    state.SkipWithError("the headless host did not start");
    return;
  }
  Renderer& r = *Host::renderer();
  Canvas* map = nullptr;
  for (Canvas* c : Canvas::RootCanvases())
    if (c->keepsPicture) map = c;
  // Arg 1 moves the camera by a hundredth of a map unit each frame, alternately left and
  // right (the same work as a still view, but no frame like the one before): every frame
  // drawn anew. Arg 0 leaves the view still: from the third frame on the map's kept
  // picture is put back and only the screen's controls are drawn over it.
  const bool changed = state.range(0) != 0;
  Transform& camera = MapCamera()->transform();
  const Vector3 at = camera.localPosition();
  for (int i = 0; i < 3; ++i) SceneRenderer::RenderScreen(r);
  r.Flush();
  const long usesBefore = map ? map->keptPictureUses() : 0;
  long frame = 0;
  for (auto _ : state) {
    if (changed) camera.SetLocalPosition(at + Vector3((++frame % 2) ? 0.01f : -0.01f, 0, 0));
    SceneRenderer::RenderScreen(r);
    r.Flush();
    benchmark::ClobberMemory();
  }
  // The share of frames that put the kept picture back: 1 for the still view, 0 moving.
  state.counters["kept_picture"] =
      static_cast<double>((map ? map->keptPictureUses() : 0) - usesBefore) / static_cast<double>(state.iterations());
  StopMap();
  fs::remove_all(dir);
}
BENCHMARK(BM_MapFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The anchor of the frame: one memset of a 1920 x 1080 RGBA picture (8 MB).
void BM_MemsetFrame(benchmark::State& state) {
  std::vector<std::uint8_t> frame(1920u * 1080u * 4u, 0);
  int value = 0;
  for (auto _ : state) {
    std::memset(frame.data(), ++value & 0xFF, frame.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetFrame)->Unit(benchmark::kMillisecond);

void BM_WindowPanAndZoom(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display");
    return;
  }
  const fs::path dir = Scratch("window");
  if (!StartMap(HostBackend::Window, 1280, 720, dir)) {
    state.SkipWithError("the window host did not start");
    StopMap();
    return;
  }
  long dropped = 0, frames = 0;
  double worst = 0;
  for (auto _ : state) {
    dropped = frames = 0;
    worst = 0;
    const double period = 1.0 / 60;
    const Vector2 centre{640, 360};
    auto last = std::chrono::steady_clock::now();
    for (int f = 0; f < 600; ++f) {
      // Two seconds per phase: pan right, zoom in, pan up, zoom out, pan left and down.
      const int phase = (f / 120) % 5;
      const float k = static_cast<float>(f % 120) / 120.0f;
      if (f % 120 == 0) {
        Input::InjectMouseMove(centre);
        Input::InjectMouseButton(0, phase == 0 || phase == 2 || phase == 4);
      }
      if (phase == 1 || phase == 3) {
        Input::InjectWheel(phase == 1 ? 0.2f : -0.2f);
      } else {
        const Vector2 dirn = phase == 0 ? Vector2(1, 0) : phase == 2 ? Vector2(0, 1) : Vector2(-0.7f, -0.7f);
        Input::InjectMouseMove(centre + dirn * (200 * k));
      }
      if (f % 120 == 119) Input::InjectMouseButton(0, false);
      if (!Host::Frame()) break;
      const auto now = std::chrono::steady_clock::now();
      const double interval = std::chrono::duration<double>(now - last).count();
      last = now;
      if (f > 0) {
        ++frames;
        worst = std::max(worst, interval);
        if (interval > 1.5 * period) { ++dropped; if (std::getenv("MAP_BENCH_VERBOSE")) std::fprintf(stderr, "frame %d: %.1f ms\n", f, interval * 1000); }
      }
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["dropped"] = static_cast<double>(dropped);
  state.counters["worst_ms"] = worst * 1000;
  StopMap();
  fs::remove_all(dir);
}
BENCHMARK(BM_WindowPanAndZoom)->Unit(benchmark::kSecond)->Iterations(1);

// The first frame at each new zoom, before the detail preloader has had time to build
// it: the map at 1920 x 1080, right after its first frames, the camera set to sizes a
// quarter step of a power of two apart from the farthest (370) to the closest (12), over
// Europe, one frame each, at 60 frames a second (a wheel zooming that fast: x2 every
// four frames, the whole range in a third of a second). One iteration is the whole sweep (the
// levels are then built; the next iteration reads the shapes anew, so nothing is built
// before it). Counters: the worst and mean frame, and the frames over a 60 Hz period.
// Arg 1 is the app as it runs; Arg 0 switches the preloader off, so each level is built
// in the frame that first needs it (the way the map drew before the worker).
void BM_FirstFrameAtNewZoom(benchmark::State& state) {
  double worst = 0, total = 0;
  long frames = 0, late = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = Scratch("zoom");
    GLD::MapShapes::ForgetLoads();  // new shapes, with no level built
    if (!StartMap(HostBackend::Headless, 1920, 1080, dir)) {
      state.SkipWithError("the headless host did not start");
      return;
    }
    Camera* cam = MapCamera();
    cam->transform().SetLocalPosition({30, 120, 0});
    if (state.range(0) == 0)
      for (auto* p : Object::FindAll<GLD::CountryDetailPreloader>()) p->SetEnabled(false);
    state.ResumeTiming();
    for (float size = 370; size >= 12; size /= std::exp2(0.25f)) {
      cam->orthographicSize = size;
      const auto t0 = std::chrono::steady_clock::now();
      Host::Frame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      worst = std::max(worst, ms);
      total += ms;
      ++frames;
      if (ms > 1000.0 / 60) ++late;
      if (std::getenv("MAP_BENCH_VERBOSE")) std::fprintf(stderr, "size %.1f: %.1f ms\n", size, ms);
      std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    }
    state.PauseTiming();
    StopMap();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = frames ? total / static_cast<double>(frames) : 0;
  state.counters["over_period"] = static_cast<double>(late);
}
BENCHMARK(BM_FirstFrameAtNewZoom)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- (b) ---------------------------------------------------------------------------
void BM_TapHitTest(benchmark::State& state) {
  const fs::path dir = Scratch("hit");
  if (!StartMap(HostBackend::Headless, 1920, 1080, dir)) {
    state.SkipWithError("the headless host did not start");
    return;
  }
  Camera* cam = MapCamera();
  // France, Lesotho (a hole in South Africa), San Marino (over Italy), a bay in France's
  // box, the open Atlantic, Russia's Far East.
  const Vector2 places[] = {{8.89f, 96.37f}, {100.27f, -190.35f}, {44.27f, 85.09f},
                            {-10.67f, 91.93f}, {-106.67f, 27.96f}, {500, 200}};
  std::vector<Vector2> points;
  for (const Vector2& p : places) points.push_back(Vector2(cam->WorldToScreenPoint({p.x, p.y, 10})));
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto results = EventSystem::RaycastScreenPoint(points[i++ % points.size()]);
    hits += results.size();
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  StopMap();
  fs::remove_all(dir);
}
BENCHMARK(BM_TapHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
