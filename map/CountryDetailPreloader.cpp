#include "map/CountryDetailPreloader.h"

#include <chrono>
#include <cmath>

#include "engine/device/Screen.h"
#include "map/CountryImage.h"

namespace GLD {

void CountryDetailPreloader::Plan() {
  planned_ = true;
  const auto images = gameObject().GetComponentsInChildren<CountryImage>(true);
  const float height = static_cast<float>(engine::Screen::height());
  if (images.empty() || height <= 0 || minZoom <= 0 || maxZoom < minZoom) return;
  // Quarter steps of a power of two, so every pair of fill level and border width that a
  // continuous zoom passes through is met.
  const float step = std::exp2(0.25f);
  const float finest = height / (2 * minZoom) * step;
  for (float ppu = height / (2 * maxZoom); ppu <= finest; ppu *= step)
    for (CountryImage* image : images) jobs_.push_back({image, ppu});
}

void CountryDetailPreloader::Update() {
  if (!planned_) Plan();
  if (next_ >= jobs_.size()) return;
  const auto start = std::chrono::steady_clock::now();
  const auto budget = std::chrono::duration<double>(budgetSeconds);
  while (next_ < jobs_.size() && std::chrono::steady_clock::now() - start < budget) {
    const Job& job = jobs_[next_++];
    if (auto* image = static_cast<CountryImage*>(job.image.get())) image->PrepareDetail(job.pixelsPerUnit);
  }
  if (next_ >= jobs_.size()) jobs_.clear();
}

}  // namespace GLD
