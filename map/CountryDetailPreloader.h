// CountryDetailPreloader: builds the levels of detail of every country image below it
// ahead of need, a little each frame, so zooming in never waits for one.
//
// A country shape keeps simplified meshes per level of detail and builds each on first
// use; a zoom across a level boundary would otherwise build ~200 of them in one frame (tens
// of milliseconds). On its first update it plans every level the map camera can reach
// (screen pixels per map unit from the screen height over 2 x maxZoom to the same over
// 2 x minZoom), coarse first, then spends at most `budgetSeconds` of real time per frame
// on the plan until it is done. Nothing here writes to the log.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Object.h"

namespace GLD {

class CountryImage;

class CountryDetailPreloader : public engine::Component {
 public:
  double budgetSeconds = 0.002;  // real time spent per frame
  float minZoom = 40;            // the camera's closest and farthest orthographic sizes
  float maxZoom = 370;

  bool IsDone() const { return planned_ && next_ >= jobs_.size(); }

 protected:
  void Update() override;

 private:
  struct Job {
    engine::Ref<engine::Component> image;
    float pixelsPerUnit;
  };
  void Plan();
  std::vector<Job> jobs_;
  std::size_t next_ = 0;
  bool planned_ = false;
};

}  // namespace GLD
