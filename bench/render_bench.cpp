// Map-sized frame in the software renderer at 1920 x 1080: 200 vector shapes (about
// 80 000 vertices in all, concave, some with holes) in a world canvas under an
// orthographic camera, plus 50 overlay buttons with a text each. Measures the render
// alone and the render with read-back and PNG encoding (what a shared picture costs).
//
//   ./build/bench/render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/device/Screen.h"
#include "engine/ui/Text.h"
#include "engine/scene/World.h"

namespace {

using namespace engine;

constexpr int kWidth = 1920, kHeight = 1080;

// A coastline-like ring: a few broad bulges plus finer wiggles of falling size (the
// shape of a country at 1:50m, not a spiky star).
std::vector<Vector2> Blob(int n, float r, std::mt19937& rng) {
  std::uniform_real_distribution<float> phase(0.0f, 6.2831853f);
  float ph[6];
  for (float& p : ph) p = phase(rng);
  const int freq[6] = {2, 3, 5, 11, 23, 47};
  const float amp[6] = {0.12f, 0.08f, 0.05f, 0.025f, 0.012f, 0.006f};
  std::vector<Vector2> pts;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    float k = 0.75f;
    for (int j = 0; j < 6; ++j) k += amp[j] * std::sin(static_cast<float>(freq[j]) * a + ph[j]);
    pts.push_back({r * k * std::cos(a), r * k * std::sin(a)});
  }
  return pts;
}

size_t BuildScene() {
  World::Reset();
  Screen::SetSize(kWidth, kHeight);
  Object* camObj = Object::Create("Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 540;  // one world unit per pixel
  Object* world = Object::Create("Map");
  auto* wc = world->AddComponent<Canvas>();
  wc->renderMode = RenderMode::WorldSpace;
  RectFrame& wrt = RectFrame::Of(*world);
  wrt.SetExtraSize({kWidth, kHeight});
  wrt.SetLocalPosition({0, 0, 10});
  std::mt19937 rng(42);
  size_t vertices = 0;
  // 20 x 10 cells of 96 x 108 px, each with one country-like shape.
  for (int gy = 0; gy < 10; ++gy)
    for (int gx = 0; gx < 20; ++gx) {
      const int i = gy * 20 + gx;
      std::vector<ShapePolygon> polys(1);
      polys[0].outer = Blob(i % 10 == 0 ? 380 : 400, 50, rng);
      if (i % 7 == 0) polys[0].holes.push_back(Blob(20, 12, rng));
      auto shape = VectorShape::Create(std::move(polys));
      vertices += shape->vertexCount();
      Object* o = Object::Create("Country", world);
      RectFrame& rt = RectFrame::Of(*o);
      rt.SetAnchors({0, 0}, {0, 0});
      rt.SetPivot({0, 0});
      rt.SetExtraSize({shape->bounds().width, shape->bounds().height});
      rt.SetOffset({gx * 96.0f, gy * 108.0f});
      auto* img = o->AddComponent<Image>();
      img->shape = shape;
      img->SetColor(Color::HSVToRGB(static_cast<float>(i % 17) / 17.0f, 0.45f, 0.9f, false));
      img->alphaHitTestMinimumThreshold = 0.5f;
    }
  Object* ui = Object::Create("Canvas");
  ui->AddComponent<Canvas>();
  for (int i = 0; i < 50; ++i) {
    Object* b = Object::Create("Button", ui);
    RectFrame& rt = RectFrame::Of(*b);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetExtraSize({170, 40});
    rt.SetOffset({20.0f + (i % 10) * 188.0f, 20.0f + (i / 10) * 52.0f});
    b->AddComponent<Image>()->SetColor(Color(0.2f, 0.3f, 0.5f, 0.85f));
    Object* t = Object::Create("Text", b);
    RectFrame::Of(*t).Stretch();
    auto* text = t->AddComponent<Text>();
    text->SetText(i % 2 ? "Country " + std::to_string(i) : "Страна " + std::to_string(i));
    text->fontSize = 20;
    text->alignment = TextAnchor::MiddleCenter;
    text->SetColor(Color::white);
  }
  return vertices;
}

void BM_RenderMapFrame(benchmark::State& state) {
  const size_t vertices = BuildScene();
  auto r = Renderer::CreateSoftware(kWidth, kHeight);
  SceneRenderer::RenderScreen(*r);  // warm: glyphs, uploads
  for (auto _ : state) {
    SceneRenderer::RenderScreen(*r);
    r->Flush();
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(vertices);
  World::Reset();
}
BENCHMARK(BM_RenderMapFrame)->Unit(benchmark::kMillisecond);

void BM_RenderMapFrameAndEncodePng(benchmark::State& state) {
  BuildScene();
  auto r = Renderer::CreateSoftware(kWidth, kHeight);
  SceneRenderer::RenderScreen(*r);
  size_t bytes = 0;
  for (auto _ : state) {
    SceneRenderer::RenderScreen(*r);
    const auto px = r->ReadPixels();
    const auto png = ImageCodec::EncodePng(px, kWidth, kHeight);
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_bytes"] = static_cast<double>(bytes);
  World::Reset();
}
BENCHMARK(BM_RenderMapFrameAndEncodePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
