// The photo import and the share picture, as the app runs them:
//   - a 12-megapixel camera JPEG picked from the gallery into its BIG, SMALL and ICON
//     files (ImagePicking::ImageDownloader through a scripted pick: scaled decode, sizes,
//     crops, three JPEGs at 75, three file writes), timed beside the same three sizes made
//     by ImageMagick's convert (one process) and by vipsthumbnail (one process a size),
//     run as child processes in the same binary; a tool that is not installed is skipped.
//     Its counter rss_rise_MB is how far the process's peak resident size rose above the
//     resident size before the imports (the peak is reset first: /proc/self/clear_refs).
//     Blocks of 64 KB and more are mapped on their own there (mallopt), so a freed picture
//     buffer leaves the resident size and the figure is what the import holds at its peak;
//     the second case picks the same picture tagged EXIF orientation 6, turned upright;
//   - one share picture of the real world map (every country shape of the shipped map
//     data in a world canvas, the sentence on the share canvas): the off-screen render,
//     the read-back and the PNG encoding, beside its anchor: libpng with its defaults on
//     the same picture (BM_LibpngDefaults).
//
//   ./build/bench/PhotoShareBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <png.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/storage/DataFolder.h"
#include "engine/media/Gallery.h"
#include "engine/ui/Graphic.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/JpegMarkers.h"
#include "engine/format/JsonNode.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"
#include "engine/device/Screen.h"
#include "engine/ui/Text.h"
#include "engine/render/VectorShape.h"
#include "engine/scene/World.h"
#include "map/ImageDownloader.h"
#include "map/ShareController.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::Color32;

// ---------------------------------------------------------------------------- the photo

// Photo-like content: gradients, hard edges and sensor noise, so the entropy decoder
// works about as hard as on a camera picture.
std::vector<Color32> PhotoLike(int w, int h) {
  std::vector<Color32> px(static_cast<std::size_t>(w) * h);
  std::mt19937 rng(1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int n = static_cast<int>(rng() % 24);
      px[static_cast<std::size_t>(y) * w + x] = Color32(
          static_cast<std::uint8_t>((x * 255 / w + n) & 255), static_cast<std::uint8_t>((y * 255 / h + n) & 255),
          static_cast<std::uint8_t>(((x + y) / 30 % 2 ? 200 : 50) + n / 2), 255);
    }
  return px;
}

const fs::path& Workdir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("gl-photo-bench-" + std::to_string(::getpid()));
    fs::create_directories(d / "gallery");
    fs::create_directories(d / "tools");
    const auto jpeg = engine::ImageCodec::EncodeJpeg(PhotoLike(4000, 3000), 4000, 3000, 90);
    std::ofstream(d / "gallery/camera.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    // The same picture as a phone held upright stores it: tagged to be turned a quarter.
    const auto portrait = engine::WithExifOrientation(jpeg, 6);
    std::ofstream(d / "gallery/camera-6.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(portrait.data()), static_cast<std::streamsize>(portrait.size()));
    return d;
  }();
  return dir;
}

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("gl-photo-bench-" + std::to_string(::getpid())), ec);
  }
} cleanup;

// Runs a tool to its end with its output thrown away; false when it cannot start or fails.
bool Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A "Vm...:" line of /proc/self/status, in kB; -1 when it cannot be read.
long StatusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Lowers the peak resident size to the current one (Linux 4.0 and later).
bool ResetPeakRss() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.close();
  return static_cast<bool>(out);
}

bool HasTool(const char* name) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
    if (::access((std::string(dir) + name).c_str(), X_OK) == 0) return true;
  return false;
}

// Arg: the EXIF orientation of the picked picture (1 as stored, 6 turned upright first).
void BM_ImportPhoto12MP(benchmark::State& state) {
  const fs::path& dir = Workdir();
  const std::string picked = state.range(0) == 6 ? "camera-6.jpg" : "camera.jpg";
  engine::World::Reset();
  engine::DataFolder::SetRoot((dir / "data").string());
  engine::Gallery::SetFolder((dir / "gallery").string());
  engine::Debug::SetEchoToStderr(false);  // the size lines of every import
  auto* downloader = engine::Object::Create("Strip")->AddComponent<ImagePicking::ImageDownloader>();
  int done = 0;
  ImagePicking::ImageDownloader::GalleryUploadComplete().Add([&] { ++done; });
  ImagePicking::ImageDownloader::GalleryUploadError().Add([&] { ++done; });
  // Fixed, so the allocator neither keeps freed picture buffers resident nor raises it.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  const bool peakReset = ResetPeakRss();
  const long rssBeforeKb = StatusKb("VmRSS");
  for (auto _ : state) {
    const int before = done;
    downloader->StartGalleryUpload(65070, 0);
    engine::Gallery::QueuePickAnswer(picked);
    while (done == before) engine::World::Step(1.0 / 60);
  }
  const long peakKb = StatusKb("VmHWM");
  if (peakReset && rssBeforeKb > 0 && peakKb > 0)
    state.counters["rss_rise_MB"] = static_cast<double>(peakKb - rssBeforeKb) / 1024;
  if (!fs::exists(ImagePicking::ImageDownloader::PhotoPath(ImagePicking::PhotoSize::ICON, 65070, 0)))
    state.SkipWithError("the import wrote no files");
  engine::World::Reset();
}
BENCHMARK(BM_ImportPhoto12MP)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same three sizes in one convert process: BIG at height 1024 (the picture is wider
// than tall), its centre square down to 512, then to 64; all at quality 75.
void BM_ImageMagickConvert(benchmark::State& state) {
  if (!HasTool("convert-im6.q16")) return state.SkipWithError("convert-im6.q16 is not installed (imagemagick)");
  const std::string in = (Workdir() / "gallery/camera.jpg").string();
  const std::string out = (Workdir() / "tools").string();
  for (auto _ : state)
    if (!Run({"convert-im6.q16", in, "-resize", "x1024", "-quality", "75", "-write", out + "/big.jpg", "-gravity",
              "center", "-crop", "1024x1024+0+0", "+repage", "-resize", "512x512", "-write", out + "/small.jpg",
              "-resize", "64x64", out + "/icon.jpg"}))
      return state.SkipWithError("convert failed");
}
BENCHMARK(BM_ImageMagickConvert)->Unit(benchmark::kMillisecond)->UseRealTime();

// vipsthumbnail makes one size a run, each with its own shrink-on-load.
void BM_VipsThumbnail(benchmark::State& state) {
  if (!HasTool("vipsthumbnail")) return state.SkipWithError("vipsthumbnail is not installed (libvips-tools)");
  const std::string in = (Workdir() / "gallery/camera.jpg").string();
  const std::string out = (Workdir() / "tools").string();
  for (auto _ : state) {
    const bool ok = Run({"vipsthumbnail", in, "--size", "x1024", "-o", out + "/vbig.jpg[Q=75]"}) &&
                    Run({"vipsthumbnail", in, "--size", "512x512", "--smartcrop", "centre", "-o",
                         out + "/vsmall.jpg[Q=75]"}) &&
                    Run({"vipsthumbnail", in, "--size", "64x64", "--smartcrop", "centre", "-o",
                         out + "/vicon.jpg[Q=75]"});
    if (!ok) return state.SkipWithError("vipsthumbnail failed");
  }
}
BENCHMARK(BM_VipsThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------------------- the share

std::vector<engine::Vector2> Ring(const engine::JsonNode& flat) {
  std::vector<engine::Vector2> ring;
  for (size_t i = 0; i + 1 < flat.Count(); i += 2) ring.push_back({flat[i].AsFloat(), flat[i + 1].AsFloat()});
  return ring;
}

// The shipped world map in a world canvas (one image per country shape and overseas
// part), the share camera over its frame and the share canvas with the sentence.
ShareController* BuildShareScene(bool borders) {
  engine::World::Reset();
  engine::Debug::SetEchoToStderr(false);  // the size line of every render
  engine::Screen::SetSize(1080, 1920);
  engine::Resources::SetRoot(std::string(GL_ASSETS_DIR) + "/Resources");
  auto text = engine::Resources::LoadText("map/shapes");
  if (!text) return nullptr;
  const engine::JsonNode map = engine::JsonNode::Parse(text->Text());
  engine::Object* world = engine::Object::Create("Map");
  world->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
  engine::RectFrame::Of(*world).SetExtraSize({1280, 651.58f});
  const engine::JsonNode countries = map["countries"];
  const engine::Color fills[] = {{0.53f, 0.72f, 0.49f, 1}, {0.95f, 0.77f, 0.36f, 1}, {0.42f, 0.62f, 0.86f, 1}};
  for (size_t c = 0; c < countries.Count(); ++c) {
    for (const char* part : {"shapes", "decor"}) {
      const engine::JsonNode polys = countries[c][part];
      if (polys.Count() == 0) continue;
      std::vector<engine::ShapePolygon> polygons;
      for (size_t p = 0; p < polys.Count(); ++p) {
        engine::ShapePolygon polygon;
        polygon.outer = Ring(polys[p][0]);
        for (size_t h = 1; h < polys[p].Count(); ++h) polygon.holes.push_back(Ring(polys[p][h]));
        polygons.push_back(std::move(polygon));
      }
      auto shape = engine::VectorShape::Create(std::move(polygons));
      engine::Object* o = engine::Object::Create(countries[c]["key"].Value(), world);
      auto& rt = engine::RectFrame::Of(*o);
      const engine::Rect b = shape->bounds();
      rt.SetExtraSize({b.width, b.height});
      rt.SetOffset({b.x + b.width / 2, b.y + b.height / 2});
      auto* image = o->AddComponent<engine::Image>();
      image->shape = shape;
      image->SetColor(fills[c % 3]);
      image->outlineWidth = borders ? 0.4f : 0.0f;  // the map's look decides; both are timed
    }
  }
  engine::Object* root = engine::Object::Create("ShareController");
  engine::Object* cam = engine::Object::Create("ShareCamera", root);
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = 360;
  engine::Transform::Of(*cam).SetLocalPosition({0, 0, -10});
  camera->SetEnabled(false);
  engine::Object* sc = engine::Object::Create("ShareCanvas", root);
  auto* canvas = sc->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  auto* controller = root->AddComponent<ShareController>();
  const char* pieces[] = {"I have visited ", "12", " countries out of 197 (6.09%)"};
  engine::Text* texts[3];
  for (int i = 0; i < 3; ++i) {
    engine::Object* t = engine::Object::Create("text" + std::to_string(i + 1), sc);
    auto& rt = engine::RectFrame::Of(*t);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetExtraSize({600, 100});
    rt.SetOffset({400.0f + 600.0f * static_cast<float>(i), 60});
    texts[i] = t->AddComponent<engine::Text>();
    texts[i]->SetText(pieces[i]);
    texts[i]->fontSize = 52;
  }
  controller->shareCamera = camera;
  controller->shareCanvas = canvas;
  controller->text1 = texts[0];
  controller->text2 = texts[1];
  controller->text3 = texts[2];
  return controller;
}

// Arg: 1 with country borders (outlines of 0.4 map units), 0 fills only.
void BM_ShareRenderAndPng(benchmark::State& state) {
  ShareController* controller = BuildShareScene(state.range(0) != 0);
  if (!controller) return state.SkipWithError("no map data (assets/Resources/map/shapes.json)");
  size_t bytes = 0;
  for (auto _ : state) {
    controller->SetSharingImage();
    bytes = controller->sharingImage->EncodeToPNG(engine::PngChannels::Rgb).size();  // as Share does
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["png_kB"] = static_cast<double>(bytes) / 1024;
  engine::World::Reset();
}
BENCHMARK(BM_ShareRenderAndPng)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor of the figure above: libpng with its defaults (zlib level 6, adaptive
// filters) on the same picture, opaque RGB, into memory.
void BM_LibpngDefaults(benchmark::State& state) {
  ShareController* controller = BuildShareScene(true);
  if (!controller) return state.SkipWithError("no map data (assets/Resources/map/shapes.json)");
  controller->SetSharingImage();
  const engine::Texture2D& picture = *controller->sharingImage;
  const int w = picture.width(), h = picture.height();
  std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (int y = 0; y < h; ++y)  // image files keep the top row first
    for (int x = 0; x < w; ++x) {
      const engine::Color32 c = picture.GetPixel32(x, h - 1 - y);
      std::uint8_t* p = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = &rgb[static_cast<size_t>(y) * static_cast<size_t>(w) * 3];
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      return state.SkipWithError("libpng failed");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
          auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
          v->insert(v->end(), data, data + n);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["png_kB"] = static_cast<double>(out.size()) / 1024;
  engine::World::Reset();
}
BENCHMARK(BM_LibpngDefaults)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of the figure above.
void BM_ShareRenderOnly(benchmark::State& state) {
  ShareController* controller = BuildShareScene(state.range(0) != 0);
  if (!controller) return state.SkipWithError("no map data (assets/Resources/map/shapes.json)");
  for (auto _ : state) controller->SetSharingImage();
  engine::World::Reset();
}
BENCHMARK(BM_ShareRenderOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
