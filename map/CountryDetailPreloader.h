// CountryDetailPreloader: builds the levels of detail of every country image below it
// ahead of need, on a worker thread, so zooming never waits for them.
//
// A country shape keeps simplified meshes per level of detail (fill and border) and builds
// each on first use; a zoom across a level boundary would otherwise build ~200 of them in
// one frame (tens of milliseconds, a Canada alone several). On its first update it plans
// every level the map camera can reach (screen pixels per map unit from the screen height
// over 2 x maxZoom to the same over 2 x minZoom), coarse first, builds the levels of the
// farthest view (the one the map opens on, drawn in the same frame) at once on the
// helper threads (engine/base/ParallelBands.h), and hands the rest of the plan to one
// worker thread a few jobs at a time. The worker only reads the shapes' rings and border
// lines (which never change) and makes the meshes; each update, on the main thread, takes
// in what it finished. While it runs, an image that lacks a level draws the nearest built
// one (one level coarser at most) and asks for the missing one here, which goes before
// the plan (CountryImage.h). Destroying the preloader stops the worker after its current
// job. Nothing here writes to the log.
#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/render/VectorShape.h"
#include "engine/scene/Object.h"
#include "map/BorderLines.h"

namespace GLD {

class CountryImage;

class CountryDetailPreloader : public engine::Component {
 public:
  float minZoom = 40;  // the camera's closest and farthest orthographic sizes
  float maxZoom = 370;
  // Updates before the plan starts, so the first frames have the machine (and its memory)
  // to themselves; what a drawing asks for is built from the first update on.
  int planDelayFrames = 60;

  CountryDetailPreloader();
  ~CountryDetailPreloader() override;

  // The plan is made and every level of it built and taken in.
  bool IsDone() const;

  // ---- For the images' drawing (main thread)
  // True while a preloader's worker runs: an image may draw a stand-in and ask for the
  // level it lacks.
  static bool IsRunning();
  // Asks for a level an image drew a stand-in for; built before the rest of the plan.
  static void Request(const std::shared_ptr<const engine::VectorShape>& part, float tolerance);
  static void Request(const std::shared_ptr<const BorderLines>& lines, float width, float tolerance);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Job {
    std::shared_ptr<const engine::VectorShape> part;  // a fill job, or
    std::shared_ptr<const BorderLines> lines;         // a border job
    float width = 0;
    float tolerance = 0;
    bool withExact = false;
    bool planned = false;  // from the plan, not a request
  };
  using Key = std::tuple<const void*, const void*, float, int>;  // part, lines, width, level
  static Key KeyOf(const Job& job);
  struct Worker;
  void Plan();
  void BuildStartView();  // the plan's jobs for the farthest view, now, on the helper threads
  bool Needed(Job& job) const;  // not built yet (and what it needs with it)
  void Feed();
  void TakeIn();
  void Stop();

  std::vector<Job> plan_;
  std::size_t next_ = 0;
  std::size_t startViewJobs_ = static_cast<std::size_t>(-1);  // the plan's first jobs: the farthest view
  bool planned_ = false;
  long updates_ = 0;
  std::vector<Job> requests_;
  std::set<Key> flying_;  // handed to the worker, not yet taken in
  std::unique_ptr<Worker> worker_;
};

}  // namespace GLD
