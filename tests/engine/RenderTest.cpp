#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "VisualTestSupport.h"
#include "engine/ui/Camera.h"

namespace {

using namespace visualtest;

class Render : public VisualTest {};

// The expected picture, built in code: a background and filled pixel blocks.
struct Expected {
  int w, h;
  std::vector<Color32> px;
  Expected(int w_, int h_, Color32 bg) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, bg) {}
  void Fill(int x0, int y0, int x1, int y1, Color32 c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) px[static_cast<size_t>(y) * w + x] = c;
  }
};

int CountDifferent(const Frame& f, const Expected& e) {
  int n = 0;
  for (size_t i = 0; i < f.pixels.size(); ++i) {
    const Color32 a = f.pixels[i], b = e.px[i];
    // Blending in the software renderer may be off by up to 2 levels.
    if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2 || a.a != 255) ++n;
  }
  return n;
}

TEST_F(Render, OverlayCanvasMatchesTheExpectedPicturePixelForPixel) {
  Canvas* c = MakeOverlayCanvas();
  MakeImage(&c->gameObject(), "back", 0, 0, 64, 48, Color(0, 0, 1, 1));
  MakeImage(&c->gameObject(), "red", 8, 4, 20, 10, Color::red);
  // A later sibling draws over an earlier one.
  MakeImage(&c->gameObject(), "green", 20, 8, 10, 20, Color::green);
  // A half-transparent white square over blue blends to the midpoint.
  MakeImage(&c->gameObject(), "veil", 40, 30, 8, 8, Color(1, 1, 1, 0.5f));
  // A child is placed relative to its parent and drawn after it.
  Image* parent = MakeImage(&c->gameObject(), "parent", 44, 2, 16, 16, Color::black);
  MakeImage(&parent->gameObject(), "child", 4, 4, 4, 4, Color::white);

  const Frame f = RenderScreenFrame();
  Expected e(64, 48, {0, 0, 255, 255});
  e.Fill(8, 4, 28, 14, {255, 0, 0, 255});
  e.Fill(20, 8, 30, 28, {0, 255, 0, 255});
  e.Fill(40, 30, 48, 38, {128, 128, 255, 255});
  e.Fill(44, 2, 60, 18, {0, 0, 0, 255});
  e.Fill(48, 6, 52, 10, {255, 255, 255, 255});
  const int diff = CountDifferent(f, e);
  if (diff) SaveFramePng(f, "OverlayCanvasMatches");
  EXPECT_EQ(diff, 0);
}

TEST_F(Render, GroupsMasksAndInactiveObjectsChangeWhatIsDrawn) {
  Canvas* c = MakeOverlayCanvas();
  MakeImage(&c->gameObject(), "back", 0, 0, 64, 48, Color::black);
  Image* hidden = MakeImage(&c->gameObject(), "hidden", 0, 0, 10, 10, Color::white);
  hidden->gameObject().SetActive(false);
  Image* faded = MakeImage(&c->gameObject(), "faded", 10, 0, 10, 10, Color::white);
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0;
  Image* disabled = MakeImage(&c->gameObject(), "disabled", 20, 0, 10, 10, Color::white);
  disabled->SetEnabled(false);
  // A mask 10 x 10 at (30, 20) lets through only its part of a larger child.
  Object* mask = MakeRect(&c->gameObject(), "mask", 30, 20, 10, 10);
  mask->AddComponent<RectClip>();
  MakeImage(mask, "big", -10, -10, 40, 40, Color::red);
  // Filled horizontally to a quarter from the left.
  Image* bar = MakeImage(&c->gameObject(), "bar", 0, 40, 40, 4, Color::green);
  bar->type = Image::Type::Filled;
  bar->SetFillAmount(0.25f);

  const Frame f = RenderScreenFrame();
  Expected e(64, 48, {0, 0, 0, 255});
  e.Fill(30, 20, 40, 30, {255, 0, 0, 255});
  e.Fill(0, 40, 10, 44, {0, 255, 0, 255});
  const int diff = CountDifferent(f, e);
  if (diff) SaveFramePng(f, "GroupsMasks");
  EXPECT_EQ(diff, 0);
}

TEST_F(Render, CanvasScaleScalesTheReferenceLayoutToTheScreen) {
  Screen::SetSize(128, 96);
  Canvas* c = MakeOverlayCanvas();
  auto* scaler = c->gameObject().AddComponent<CanvasScale>();
  scaler->uiScaleMode = CanvasScale::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {64, 48};
  // Stretched over the whole canvas, then a 10 x 10 square at (8, 8) in reference units.
  Image* back = MakeImage(&c->gameObject(), "back", 0, 0, 0, 0, Color::black);
  back->rectFrame().Stretch();
  MakeImage(&c->gameObject(), "sq", 8, 8, 10, 10, Color::white);
  const Frame f = RenderScreenFrame();
  EXPECT_FLOAT_EQ(c->scaleFactor(), 2.0f);
  Expected e(128, 96, {0, 0, 0, 255});
  e.Fill(16, 16, 36, 36, {255, 255, 255, 255});
  EXPECT_EQ(CountDifferent(f, e), 0);
}

// Fitting the reference keeps all of it on any screen: the canvas is at least the reference
// in both directions; a portrait screen takes its own reference.
TEST_F(Render, FitReferenceKeepsTheWholeReferenceAndAPortraitScreenTakesItsOwn) {
  CanvasScale scale;
  scale.uiScaleMode = CanvasScale::ScaleMode::FitReference;
  scale.referenceResolution = {1920, 1080};
  EXPECT_FLOAT_EQ(scale.ScaleFor({1280, 720}), 1280.0f / 1920);
  EXPECT_FLOAT_EQ(scale.ScaleFor({1000, 900}), 1000.0f / 1920);   // narrower than 16:9: the width
  EXPECT_FLOAT_EQ(scale.ScaleFor({2560, 1080}), 1.0f);             // wider: the height
  EXPECT_FLOAT_EQ(scale.ScaleFor({1080, 1920}), 1080.0f / 1920);   // no portrait reference
  scale.portraitReference = {1080, 1920};
  EXPECT_EQ(scale.ReferenceFor({1080, 2400}), Vector2(1080, 1920));
  EXPECT_EQ(scale.ReferenceFor({1000, 1000}), Vector2(1920, 1080));  // a square screen is landscape
  EXPECT_FLOAT_EQ(scale.ScaleFor({1080, 2400}), 1.0f);
  EXPECT_FLOAT_EQ(scale.ScaleFor({720, 1280}), 720.0f / 1080);
}

TEST_F(Render, WorldCanvasThroughAnOrthographicCameraIntoARenderTexture) {
  // Camera at the origin, half height 12 world units, into a 64 x 48 target: 2 px/unit.
  Object* camObj = Object::Create("Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 12;
  cam->backgroundColor = Color::black;
  cam->targetTexture = std::make_shared<RenderTexture>(64, 48);
  // A world canvas in front of the camera, its rectangle centred on the origin.
  Object* world = Object::Create("World");
  auto* canvas = world->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  RectFrame& wrt = RectFrame::Of(*world);
  wrt.SetExtraSize({32, 24});
  wrt.SetLocalPosition({0, 0, 10});
  // A triangle shape whose bounds are stretched over a 10 x 10 unit rectangle at (-16, -12).
  Image* tri = MakeImage(world, "tri", 0, 0, 10, 10, Color::white);
  tri->shape = VectorShape::FromRing({{0, 0}, {1, 0}, {0, 1}});
  // A square shape with a square hole, 8 x 8 units with the middle 4 x 4 open.
  Image* ring = MakeImage(world, "ring", 20, 8, 8, 8, Color::red);
  ring->shape = VectorShape::Create({{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}}}});
  // Behind the camera's far plane: not drawn.
  Object* far = Object::Create("Far");
  auto* farCanvas = far->AddComponent<Canvas>();
  farCanvas->renderMode = RenderMode::WorldSpace;
  RectFrame::Of(*far).SetLocalPosition({0, 0, 5000});
  MakeImage(far, "x", 0, 0, 100, 100, Color::green);

  cam->Render();
  RenderTexture::SetActive(cam->targetTexture.get());
  Texture2D shot(64, 48);
  RenderTexture::ReadPixels(shot, Rect(0, 0, 64, 48), 0, 0);
  RenderTexture::SetActive(nullptr);

  // Triangle: world (-16..-6, -12..-2) -> pixels (0..20, 0..20), below the diagonal.
  EXPECT_EQ(shot.GetPixel32(2, 2), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(shot.GetPixel32(17, 1), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(shot.GetPixel32(17, 17), (Color32{0, 0, 0, 255}));
  // Ring: world (4..12, -4..4) -> pixels (40..56, 16..32); hole pixels (44..52, 20..28).
  EXPECT_EQ(shot.GetPixel32(41, 17), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot.GetPixel32(48, 24), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(shot.GetPixel32(54, 30), (Color32{255, 0, 0, 255}));
  // Nothing green: the far canvas is clipped.
  for (const Color32& p : shot.pixels()) ASSERT_NE(p, (Color32{0, 255, 0, 255}));
}

TEST_F(Render, TexturesUploadAgainOnlyWhenChanged) {
  auto tex = std::make_shared<Texture2D>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) tex->SetPixel32(x, y, {255, 0, 0, 255});
  tex->Apply();
  Canvas* c = MakeOverlayCanvas();
  Image* img = MakeImage(&c->gameObject(), "img", 0, 0, 64, 48, Color::white);
  img->sprite = Sprite::Create(tex, Rect(0, 0, 2, 2), {0.5f, 0.5f});
  auto r = Renderer::CreateSoftware(64, 48);
  SceneRenderer::RenderScreen(*r);
  EXPECT_EQ(r->ReadPixels()[100], (Color32{255, 0, 0, 255}));
  // A change without Apply is not shown; after Apply it is.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) tex->SetPixel32(x, y, {0, 0, 255, 255});
  SceneRenderer::RenderScreen(*r);
  EXPECT_EQ(r->ReadPixels()[100], (Color32{255, 0, 0, 255}));
  tex->Apply();
  SceneRenderer::RenderScreen(*r);
  EXPECT_EQ(r->ReadPixels()[100], (Color32{0, 0, 255, 255}));
  EXPECT_EQ(r->cachedTextureCount(), 1u);
  // A texture nobody holds any more leaves the cache.
  img->sprite.reset();
  tex.reset();
  SceneRenderer::RenderScreen(*r);
  SceneRenderer::RenderScreen(*r);
  EXPECT_EQ(r->cachedTextureCount(), 0u);
}

TEST(CameraMaps, ScreenPointsAndRaysMeetThePlaneThroughTheOrigin) {
  engine::World::Reset();
  Screen::SetSize(200, 100);
  Object* o = Object::Create("cam");
  auto* cam = o->AddComponent<Camera>();
  cam->orthographicSize = 10;  // 20 units high, 40 wide
  Transform::Of(*o).SetPosition({5, -3, -10});
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  const Vector3 centre = cam->ScreenToWorldPoint({100, 50, 10});
  EXPECT_NEAR(centre.x, 5, 1e-4);
  EXPECT_NEAR(centre.y, -3, 1e-4);
  EXPECT_NEAR(centre.z, 0, 1e-4);
  const Vector3 corner = cam->ScreenToWorldPoint({200, 100, 0});
  EXPECT_NEAR(corner.x, 25, 1e-4);
  EXPECT_NEAR(corner.y, 7, 1e-4);
  const Vector3 back = cam->WorldToScreenPoint({25, 7, 0});
  EXPECT_NEAR(back.x, 200, 1e-3);
  EXPECT_NEAR(back.z, 10, 1e-4);
  // The ray through a screen point meets the z = 0 plane at that point's world x, y.
  const Ray ray = cam->ScreenRay({50, 25, 0});
  float enter = 0;
  ASSERT_TRUE(Plane(Vector3::forward, Vector3::zero).Raycast(ray, enter));
  const Vector3 hit = ray.GetPoint(enter);
  EXPECT_NEAR(hit.x, -5, 1e-4);
  EXPECT_NEAR(hit.y, -8, 1e-4);
  EXPECT_NEAR(hit.z, 0, 1e-4);
  engine::World::Reset();
}

// Geometry far past the picture fills exactly what it covers: clipped in floating point
// before anything is rounded (a cast of 3e9 to int is undefined, and used to drop rows).
TEST(RendererClip, FarGeometryFillsExactlyWhatItCovers) {
  using engine::RenderVertex;
  const Color32 background{0, 0, 0, 255};
  struct Case {
    const char* name;
    std::vector<std::array<float, 2>> corners;  // triangles, three corners each
    int covered;                                 // pixels of the 64 x 64 picture
  };
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<Case> cases;
  for (float x : {1e9f, 3e9f, 1e13f, 3e38f}) cases.push_back({"(0,0)-(X,0)-(0,64)", {{0, 0}, {x, 0}, {0, 64}}, 4096});
  cases.push_back({"two halves of a square 1e13 wide", {{-1e13f, -1e13f}, {1e13f, -1e13f}, {-1e13f, 1e13f},
                                                        {1e13f, -1e13f}, {1e13f, 1e13f}, {-1e13f, 1e13f}}, 4096});
  cases.push_back({"a sliver to 3e38 covering the bottom row", {{-3e38f, 0}, {3e38f, 0}, {0, 1}}, 64});
  cases.push_back({"wholly off the picture", {{1e6f, 1e6f}, {3e9f, 1e6f}, {1e6f, 3e9f}}, 0});
  cases.push_back({"a corner at infinity, then the left half", {{0, 0}, {inf, 0}, {0, 64},
                                                               {0, 0}, {32, 0}, {32, 64}, {0, 0}, {32, 64}, {0, 64}}, 2048});
  cases.push_back({"a NaN corner", {{0, 0}, {std::nanf(""), 0}, {0, 64}}, 0});
  for (const std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{128}}) {  // span fill and SDL's blended path
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (alpha == 255 ? ", opaque" : ", blended"));
      auto r = Renderer::CreateSoftware(64, 64);
      r->Clear(Color(background));
      const Color32 fill{255, 255, 255, alpha};
      std::vector<RenderVertex> v;
      std::vector<int> idx;
      for (const auto& p : c.corners) {
        idx.push_back(static_cast<int>(v.size()));
        v.push_back({p[0], p[1], fill, 0, 0});
      }
      r->DrawTriangles(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
      const auto pixels = r->ReadPixels();
      int covered = 0, wrong = 0;
      for (const Color32& p : pixels) {
        if (p == background) continue;
        ++covered;
        // Blended once, never twice (no overlap along a shared edge) and never skipped.
        if (alpha == 255 ? p != Color32{255, 255, 255, 255} : std::abs(p.r - 128) > 2) ++wrong;
      }
      EXPECT_EQ(covered, c.covered);
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(RendererClip, AClipRectangleFarPastThePictureClipsToThePicture) {
  auto r = Renderer::CreateSoftware(64, 64);
  r->Clear(Color(Color32{0, 0, 0, 255}));
  const engine::Rect huge(32, -1e30f, 3e38f, 2e30f);  // the right half, reaching far right, up and down
  r->SetClip(&huge);
  r->FillRect(engine::Rect(-1e13f, -1e13f, 2e13f, 2e13f), Color32{255, 0, 0, 255});
  r->SetClip(nullptr);
  const auto pixels = r->ReadPixels();
  int red = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (pixels[static_cast<size_t>(y) * 64 + x] == Color32{255, 0, 0, 255}) {
        ++red;
        EXPECT_GE(x, 32);
      }
  EXPECT_EQ(red, 2048);
}

// A mesh drawn by reference (its points mapped at the flush, on the helper threads for a
// large batch) fills exactly the pixels its mapped points give drawn as triangles: mixed
// in drawing order with a batch's own triangles, clipped far past the picture, under a
// clip rectangle, blended, and in a batch a shaded triangle sends to SDL.
TEST(RendererMesh, AMeshDrawnByReferenceFillsThePixelsOfItsMappedTriangles) {
  using engine::PointMap;
  using engine::RenderVertex;
  using engine::Vector2;
  struct Draw {
    bool mesh;  // else the same triangles, mapped here, as the batch's own
    std::vector<Vector2> points;
    std::vector<int> indices;
    PointMap map;
    std::vector<Color32> colours;  // one per point (a mesh: the first)
  };
  std::mt19937 random(7);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  auto colour = [&](std::uint8_t alpha) {
    return Color32{static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256),
                   static_cast<std::uint8_t>(random() % 256), alpha};
  };
  // `count` meshes of small triangles over the picture, every other draw the batch's own.
  auto scatter = [&](int count, int triangles, std::uint8_t alpha) {
    std::vector<Draw> draws;
    for (int d = 0; d < count; ++d) {
      Draw draw{d % 2 == 0, {}, {}, {uniform(0.5f, 2), uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), uniform(0.5f, 2),
                                     uniform(-20, 100), uniform(-20, 100)}, {}};
      const Color32 c = colour(alpha);
      for (int t = 0; t < triangles; ++t) {
        const float x = uniform(-10, 110), y = uniform(-10, 110);
        for (int k = 0; k < 3; ++k) {
          draw.indices.push_back(static_cast<int>(draw.points.size()));
          draw.points.push_back({x + uniform(-6, 6), y + uniform(-6, 6)});
          draw.colours.push_back(c);
        }
      }
      draws.push_back(std::move(draw));
    }
    return draws;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Color32 white{255, 255, 255, 255};
  struct Case {
    const char* name;
    std::vector<Draw> draws;
    bool clipped = false;
  };
  std::vector<Case> cases;
  cases.push_back({"a large batch, meshes and own triangles in turn", scatter(40, 300, 255)});
  cases.push_back({"a small batch under a clip rectangle", scatter(6, 20, 255), true});
  cases.push_back({"blended meshes", scatter(6, 20, 128)});
  std::vector<Draw> shaded = scatter(8, 50, 255);
  shaded.push_back({false, {{0, 0}, {90, 10}, {20, 80}}, {0, 1, 2}, {}, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}});
  cases.push_back({"a shaded triangle after meshes", std::move(shaded)});
  // The shaded triangle sends the batch to SDL and the blended mesh then flushes it: the
  // meshes held by reference are mapped while the blended one waits to be drawn. All in
  // view, so a mesh mapped over another shows.
  std::vector<Draw> blendedLast = scatter(3, 60, 255);
  blendedLast.push_back({false, {{0, 0}, {90, 10}, {20, 80}}, {0, 1, 2}, {}, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}});
  for (Draw& d : scatter(1, 200, 128)) blendedLast.push_back(std::move(d));
  for (Draw& d : blendedLast) d.map = {};
  cases.push_back({"a blended mesh after meshes and a shaded triangle", std::move(blendedLast)});
  cases.push_back({"far past the picture, rotated", {{true, {{0, 0}, {3e9f, 0}, {0, 64}, {-1e13f, 5}, {1e13f, 9}, {0, 1e13f}},
                                                      {0, 1, 2, 3, 4, 5}, {0.8f, 0.6f, -0.6f, 0.8f, 30, 10}, {white}}}});
  cases.push_back({"a corner at infinity and a NaN one",
                   {{true, {{0, 0}, {inf, 0}, {0, 64}, {10, 10}, {std::nanf(""), 0}, {0, 64}, {0, 0}, {50, 0}, {50, 90}},
                     {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, {white}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto reference = Renderer::CreateSoftware(100, 100);
    auto byReference = Renderer::CreateSoftware(100, 100);
    const engine::Rect clip(13.5f, 20.25f, 61, 47);
    for (Renderer* r : {reference.get(), byReference.get()}) {
      r->Clear(Color(Color32{10, 20, 30, 255}));
      if (c.clipped) r->SetClip(&clip);
    }
    for (const Draw& d : c.draws) {
      std::vector<RenderVertex> mapped;
      const PointMap& m = d.map;
      for (size_t i = 0; i < d.points.size(); ++i) {
        const Vector2 p = d.points[i];
        mapped.push_back({m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, d.mesh ? d.colours[0] : d.colours[i], 0, 0});
      }
      const int n = static_cast<int>(mapped.size()), ni = static_cast<int>(d.indices.size());
      reference->DrawTriangles(mapped.data(), n, d.indices.data(), ni);
      if (d.mesh) {
        byReference->DrawMesh(d.points.data(), n, d.indices.data(), ni, d.map, d.colours[0]);
      } else {
        byReference->DrawTriangles(mapped.data(), n, d.indices.data(), ni);
      }
    }
    EXPECT_TRUE(reference->ReadPixels() == byReference->ReadPixels());
  }
}

// A large batch SDL draws (textured, blended or shaded) goes in strips on the helper
// threads, each SDL renderer clipped to its own: the same pixels as one SDL call over the
// picture, for glyph-like quads 1:1 and scaled at fractional places, rotated and
// overlapping textured triangles, blended and shaded fills, under a clip rectangle,
// past the picture's edges, and a batch on both sides of a texture change.
TEST(RendererStrips, ABatchDrawnInStripsMatchesOneSdlCall) {
  using engine::RenderVertex;
  std::mt19937 random(11);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  auto byte = [&] { return static_cast<std::uint8_t>(random() % 256); };
  auto texture = [&](int w, int h) {
    std::vector<Color32> px;
    for (int i = 0; i < w * h; ++i) px.push_back({byte(), byte(), byte(), byte()});
    auto t = std::make_shared<Texture2D>(w, h, std::move(px));
    t->Apply();
    return t;
  };
  const auto atlas = texture(64, 48), other = texture(17, 9);
  struct Batch {
    std::vector<RenderVertex> v;
    std::vector<int> idx;
    std::shared_ptr<Texture2D> tex;
  };
  // `count` glyph-like quads along a line, `scale` atlas pixels per picture pixel.
  auto glyphs = [&](int count, float scale, std::uint8_t alpha, const std::shared_ptr<Texture2D>& tex) {
    Batch b{{}, {}, tex};
    float x = uniform(-12, 4);
    const float y = uniform(-6, 150);
    for (int g = 0; g < count; ++g) {
      const float w = uniform(3, 16), h = uniform(6, 20);
      const float u0 = uniform(0, 0.6f), v0 = uniform(0, 0.6f);
      const float u1 = u0 + w / scale / static_cast<float>(tex->width());
      const float v1 = v0 + h / scale / static_cast<float>(tex->height());
      const Color32 c{byte(), byte(), byte(), alpha};
      const int base = static_cast<int>(b.v.size());
      b.v.push_back({x, y, c, u0, v0});
      b.v.push_back({x + w, y, c, u1, v0});
      b.v.push_back({x + w, y + h, c, u1, v1});
      b.v.push_back({x, y + h, c, u0, v1});
      for (int k : {0, 1, 2, 0, 2, 3}) b.idx.push_back(base + k);
      x += w + uniform(-2, 3);
    }
    return b;
  };
  // Triangles anywhere (and past the edges), each corner its own colour when `shaded`.
  auto scatter = [&](int count, std::uint8_t alpha, bool shaded, const std::shared_ptr<Texture2D>& tex) {
    Batch b{{}, {}, tex};
    for (int t = 0; t < count; ++t) {
      const float x = uniform(-30, 190), y = uniform(-30, 190);
      Color32 c{byte(), byte(), byte(), alpha};
      for (int k = 0; k < 3; ++k) {
        if (shaded) c = {byte(), byte(), byte(), alpha};
        b.idx.push_back(static_cast<int>(b.v.size()));
        b.v.push_back({x + uniform(-50, 50), y + uniform(-50, 50), c, uniform(0, 1), uniform(0, 1)});
      }
    }
    return b;
  };
  struct Case {
    const char* name;
    std::vector<Batch> batches;
    bool clipped = false;
  };
  std::vector<Case> cases;
  cases.push_back({"a line of glyphs 1:1", {glyphs(30, 1, 255, atlas)}});
  cases.push_back({"translucent glyphs, scaled up and down", {glyphs(25, 1.7f, 160, atlas), glyphs(25, 0.6f, 90, atlas)}});
  cases.push_back({"textured triangles over each other", {scatter(40, 200, false, atlas)}});
  cases.push_back({"a texture change between batches", {glyphs(20, 1, 255, atlas), glyphs(20, 1, 255, other), glyphs(20, 1.3f, 255, atlas)}});
  cases.push_back({"blended fills", {scatter(30, 128, false, nullptr)}});
  cases.push_back({"shaded opaque and shaded blended fills", {scatter(30, 255, true, nullptr), scatter(30, 100, true, nullptr)}});
  cases.push_back({"under a clip rectangle", {glyphs(30, 1.2f, 200, atlas), scatter(30, 128, true, atlas)}, true});
  cases.push_back({"a few small glyphs (one SDL call either way)", {glyphs(2, 1, 255, atlas)}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto whole = Renderer::CreateSoftware(160, 170);
    auto strips = Renderer::CreateSoftware(160, 170);
    whole->SetStripsForSdl(false);
    const engine::Rect clip(13.5f, 20.25f, 101, 87);
    for (Renderer* r : {whole.get(), strips.get()}) {
      r->Clear(Color(Color32{10, 20, 30, 255}));
      if (c.clipped) r->SetClip(&clip);
      for (const Batch& b : c.batches)
        r->DrawTriangles(b.v.data(), static_cast<int>(b.v.size()), b.idx.data(), static_cast<int>(b.idx.size()), b.tex);
    }
    EXPECT_TRUE(whole->ReadPixels() == strips->ReadPixels());
  }
}

// The off-screen clear writes the rows itself: every pixel, past a clip, and the clip holds
// for what is drawn next.
TEST(RendererClear, SetsEveryPixelPastAClipAndKeepsTheClip) {
  for (const Color32 c : {Color32{10, 20, 30, 255}, Color32{200, 100, 50, 0}, Color32{1, 2, 3, 128}}) {
    auto r = Renderer::CreateSoftware(61, 37);  // an odd size: no band or row is even
    r->Clear(Color(Color32{255, 255, 255, 255}));
    const engine::Rect clip(5, 5, 10, 10);
    r->SetClip(&clip);
    r->Clear(Color(c));
    const auto cleared = r->ReadPixels();
    const Color32 opaque{c.r, c.g, c.b, 255};  // a picture reads back opaque
    EXPECT_TRUE(std::all_of(cleared.begin(), cleared.end(), [&](Color32 p) { return p == opaque; }));
    const engine::RenderVertex v[3] = {{0, 0, Color32{0, 0, 255, 255}, 0, 0},
                                       {61, 0, Color32{0, 0, 255, 255}, 0, 0},
                                       {0, 37, Color32{0, 0, 255, 255}, 0, 0}};
    const int idx[3] = {0, 1, 2};
    r->DrawTriangles(v, 3, idx, 3, nullptr);
    const auto drawn = r->ReadPixels();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), Color32{0, 0, 255, 255}), 100);
  }
}

}  // namespace
