// The detail preloader: its worker builds every level the camera can reach for the images
// below it, and those levels are the ones a drawing would build; while it runs, images may
// draw stand-ins; destroyed, it leaves nothing running.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/device/Screen.h"
#include "map/BorderLines.h"
#include "map/CountryDetailPreloader.h"
#include "map/CountryImage.h"
#include "support/EngineFixture.h"

namespace {

using engine::Object;
using engine::Vector2;

// Gives three wavy-edged images to a preloader on their parent object, steps frames until its
// worker is done, then sweeps the camera's scale and looks up each mesh without building it. The
// fills are compared with twin shapes that the preloader never sees. Destroying the parent must
// then stop the worker.
std::vector<Vector2> Wobbly(int n, float cx, float cy, float r) {
  std::vector<Vector2> ring;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    // The radius stays within 0.87 to 1.13 of r. Whole-number frequencies make the wave meet
    // itself where the ring closes.
    const float k = 1 + 0.1f * std::sin(7 * a) + 0.03f * std::sin(31 * a);
    ring.push_back({cx + r * k * std::cos(a), cy + r * k * std::sin(a)});
  }
  return ring;
}

class CountryDetailPreloaderTest : public testsupport::EngineTest {};

TEST_F(CountryDetailPreloaderTest, TheWorkerBuildsEveryReachableLevelAsADrawingWould) {
  engine::Screen::SetSize(800, 600);
  Object* map = Object::Create("Map");
  std::vector<GLD::CountryImage*> images;
  std::vector<std::shared_ptr<engine::VectorShape>> twins;  // the same rings, built in place
  for (int i = 0; i < 3; ++i) {
    Object* o = Object::Create("C" + std::to_string(i), map);
    auto* image = o->AddComponent<GLD::CountryImage>();
    const auto ring = Wobbly(600 + 300 * i, 40.0f * static_cast<float>(i), 0, 15);
    image->shape = engine::VectorShape::FromRing(ring);
    twins.push_back(engine::VectorShape::FromRing(ring));
    image->borders = std::make_shared<GLD::BorderLines>(std::vector<std::vector<Vector2>>{ring});
    images.push_back(image);
  }
  auto* preloader = map->AddComponent<GLD::CountryDetailPreloader>();
  preloader->minZoom = 20;
  preloader->maxZoom = 160;
  preloader->planDelayFrames = 0;
  EXPECT_FALSE(GLD::CountryDetailPreloader::IsRunning());
  Frames(1);
  EXPECT_TRUE(GLD::CountryDetailPreloader::IsRunning());
  // The bound turns a stuck worker into a failed assertion instead of an endless test.
  for (int i = 0; i < 2000 && !preloader->IsDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_TRUE(preloader->IsDone());
  // Pixels per unit are the screen height over twice the zoom: 1.875 at zoom 160 and 15 at zoom
  // 20, walked in quarter-octave steps.
  for (float ppu = 600.0f / (2 * 160); ppu <= 600.0f / (2 * 20); ppu *= std::exp2(0.25f))
    for (size_t i = 0; i < images.size(); ++i) {
      const float tolerance = images[i]->fillTolerancePixels / ppu;
      // Only a lookup: null means the worker skipped this level. Asking FillForTolerance here
      // could build the level and hide the gap.
      const engine::ShapeMesh* made = images[i]->shape->BuiltFillForTolerance(tolerance);
      ASSERT_NE(made, nullptr) << ppu;
      EXPECT_EQ(made->indices, twins[i]->FillForTolerance(tolerance).indices) << ppu;
      EXPECT_NE(images[i]->borders->BuiltMesh(images[i]->BorderWidthFor(ppu), images[i]->borderTolerancePixels / ppu),
                nullptr);
    }
  Object::Destroy(map);
  // The destruction takes effect with the frame, so the check on the worker comes after it.
  Frames(1);
  EXPECT_FALSE(GLD::CountryDetailPreloader::IsRunning());
}

}  // namespace
