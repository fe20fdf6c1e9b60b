#include "map/CountryDetailPreloader.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/base/ParallelBands.h"
#include "engine/device/Screen.h"
#include "map/CountryImage.h"

namespace GLD {

namespace {
CountryDetailPreloader* gRunning = nullptr;  // the preloader whose worker runs (one per map)
// Planned jobs handed over and not yet taken in: enough to keep the worker busy between
// two frames; requests go to a queue of their own, which the worker takes first.
constexpr std::size_t kPlannedInFlight = 16;
int LevelKey(float tolerance) { return static_cast<int>(std::floor(std::log2(std::max(tolerance, 1e-30f)))); }

}  // namespace

CountryDetailPreloader::Key CountryDetailPreloader::KeyOf(const Job& job) {
  return {job.part.get(), job.lines.get(), job.width, LevelKey(job.tolerance)};
}

// The worker thread and the two queues it shares with the main thread, under one lock.
struct CountryDetailPreloader::Worker {
  struct Done {
    Job job;
    engine::VectorShape::FillDetail fill;
    engine::ShapeMesh mesh;
  };
  std::mutex lock;
  std::condition_variable wake;
  std::deque<Job> urgent;  // asked for by a drawing: first
  std::deque<Job> todo;    // the plan
  std::vector<Done> done;
  std::size_t plannedInFlight = 0;  // main thread's counts: handed over, not yet taken in
  std::size_t inFlight = 0;
  bool stop = false;
  std::thread thread;

  Worker() : thread([this] { Run(); }) {}
  ~Worker() {
    {
      std::lock_guard<std::mutex> g(lock);
      stop = true;
    }
    wake.notify_all();
    thread.join();
  }

  void Run() {
    std::unique_lock<std::mutex> g(lock);
    while (true) {
      wake.wait(g, [&] { return stop || !urgent.empty() || !todo.empty(); });
      if (stop) return;
      std::deque<Job>& from = urgent.empty() ? todo : urgent;  // a request before the plan
      Job job = std::move(from.front());
      from.pop_front();
      g.unlock();
      // Only the rings and lines are read here; they never change.
      Done d{std::move(job), {}, {}};
      if (d.job.part)
        d.fill = d.job.part->MakeFillDetail(d.job.tolerance, d.job.withExact);
      else
        d.mesh = d.job.lines->MakeMesh(d.job.width, d.job.tolerance);
      g.lock();
      done.push_back(std::move(d));
    }
  }
};

CountryDetailPreloader::CountryDetailPreloader() = default;
CountryDetailPreloader::~CountryDetailPreloader() { Stop(); }

bool CountryDetailPreloader::IsDone() const {
  return planned_ && next_ >= plan_.size() && requests_.empty() && (!worker_ || worker_->inFlight == 0);
}

bool CountryDetailPreloader::IsRunning() {
  return gRunning && gRunning->enabled() && gRunning->gameObject().activeInTree();
}

void CountryDetailPreloader::Request(const std::shared_ptr<const engine::VectorShape>& part, float tolerance) {
  if (gRunning && part) gRunning->requests_.push_back({part, nullptr, 0, tolerance, false});
}

void CountryDetailPreloader::Request(const std::shared_ptr<const BorderLines>& lines, float width, float tolerance) {
  if (gRunning && lines) gRunning->requests_.push_back({nullptr, lines, width, tolerance, false});
}

void CountryDetailPreloader::Plan() {
  planned_ = true;
  const auto images = gameObject().GetComponentsInChildren<CountryImage>(true);
  const float height = static_cast<float>(engine::Screen::height());
  if (images.empty() || height <= 0 || minZoom <= 0 || maxZoom < minZoom) return;
  // Quarter steps of a power of two, so every pair of fill level and border width that a
  // continuous zoom passes through is met.
  const float step = std::exp2(0.25f);
  const float finest = height / (2 * minZoom) * step;
  for (float ppu = height / (2 * maxZoom); ppu <= finest; ppu *= step) {
    if (ppu > height / (2 * maxZoom)) startViewJobs_ = std::min(startViewJobs_, plan_.size());
    for (CountryImage* image : images) {
      for (const auto& part : {image->shape, image->decor})
        if (part) plan_.push_back({part, nullptr, 0, image->fillTolerancePixels / ppu, false});
      const float width = image->BorderWidthFor(ppu);
      if (image->borders && width > 0)
        plan_.push_back({nullptr, image->borders, width, image->borderTolerancePixels / ppu, false});
    }
  }
  startViewJobs_ = std::min(startViewJobs_, plan_.size());
}

void CountryDetailPreloader::BuildStartView() {
  std::vector<Job> jobs;
  for (std::size_t i = 0; i < std::min(startViewJobs_, plan_.size()); ++i)
    if (Job job = plan_[i]; Needed(job)) jobs.push_back(std::move(job));
  if (jobs.empty()) return;
  // Largest first: a few countries take most of the work, and one of them begun last
  // would leave the other threads waiting for it.
  auto points = [](const Job& j) { return j.part ? j.part->pointCount() : j.lines->pointCount(); };
  std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) { return points(a) > points(b); });
  // Each job reads only its own shape's rings or lines; the results are kept here, on the
  // main thread, once every thread has finished.
  std::vector<engine::VectorShape::FillDetail> fills(jobs.size());
  std::vector<engine::ShapeMesh> meshes(jobs.size());
  engine::ParallelBands::Run(static_cast<int>(jobs.size()), [&](int i) {
    if (jobs[i].part)
      fills[i] = jobs[i].part->MakeFillDetail(jobs[i].tolerance, jobs[i].withExact);
    else
      meshes[i] = jobs[i].lines->MakeMesh(jobs[i].width, jobs[i].tolerance);
  });
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].part)
      jobs[i].part->AdoptFillDetail(std::move(fills[i]));
    else
      jobs[i].lines->AdoptMesh(jobs[i].width, jobs[i].tolerance, std::move(meshes[i]));
  }
}

bool CountryDetailPreloader::Needed(Job& job) const {
  if (job.part) {
    if (job.part->BuiltFillForTolerance(job.tolerance)) return false;
    job.withExact = !job.part->HasExactFill();
    return true;
  }
  return job.lines && !job.lines->BuiltMesh(job.width, job.tolerance);
}

void CountryDetailPreloader::TakeIn() {
  std::vector<Worker::Done> done;
  {
    std::lock_guard<std::mutex> g(worker_->lock);
    done.swap(worker_->done);
  }
  for (Worker::Done& d : done) {
    flying_.erase(KeyOf(d.job));
    --worker_->inFlight;
    if (d.job.planned) --worker_->plannedInFlight;
    if (d.job.part)
      d.job.part->AdoptFillDetail(std::move(d.fill));
    else
      d.job.lines->AdoptMesh(d.job.width, d.job.tolerance, std::move(d.mesh));
  }
}

void CountryDetailPreloader::Feed() {
  std::vector<Job> urgent, planned;
  // Built meanwhile, or asked for again while in flight: nothing to do.
  auto take = [&](Job job, std::vector<Job>& into) {
    if (!Needed(job) || !flying_.insert(KeyOf(job)).second) return;
    into.push_back(std::move(job));
  };
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) take(std::move(*it), urgent);  // the latest first
  const bool planDue = ++updates_ > planDelayFrames;
  while (planDue && worker_->plannedInFlight + planned.size() < kPlannedInFlight && next_ < plan_.size()) {
    Job job = plan_[next_++];
    job.planned = true;
    take(std::move(job), planned);
  }
  if (next_ >= plan_.size()) std::vector<Job>().swap(plan_), next_ = 0;
  if (urgent.empty() && planned.empty()) return;
  worker_->inFlight += urgent.size() + planned.size();
  worker_->plannedInFlight += planned.size();
  {
    std::lock_guard<std::mutex> g(worker_->lock);
    for (Job& j : urgent) worker_->urgent.push_back(std::move(j));
    for (Job& j : planned) worker_->todo.push_back(std::move(j));
  }
  worker_->wake.notify_one();
}

void CountryDetailPreloader::Update() {
  if (!planned_) {
    Plan();
    BuildStartView();
  }
  if (!worker_) {
    worker_ = std::make_unique<Worker>();
    gRunning = this;
  }
  TakeIn();
  Feed();
  // The images ask again every frame they draw a stand-in: what was not fed now comes
  // back with the next frame's drawing.
  requests_.clear();
}

void CountryDetailPreloader::OnDestroy() { Stop(); }

void CountryDetailPreloader::Stop() {
  if (gRunning == this) gRunning = nullptr;
  worker_.reset();  // after its current job
  requests_.clear();
  flying_.clear();
}

}  // namespace GLD
