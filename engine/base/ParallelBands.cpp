#include "engine/base/ParallelBands.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

thread_local bool tInsideJob = false;

// A frame asks for several runs a few microseconds apart (a fill's set-up, then its rows;
// the texts of the controls): a thread that has just ended one looks for the next this long
// before it sleeps, since waking a sleeping thread costs more than the short jobs between.
constexpr auto kSpin = std::chrono::microseconds(50);

// True once `done` holds, or false after kSpin.
template <class Done>
bool SpinFor(Done done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (int i = 0;; ++i) {
    if (done()) return true;
    if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until) return false;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

class Pool {
 public:
  static Pool& Get() {
    static Pool pool;
    return pool;
  }

  void Run(int bands, const std::function<void(int)>& job) {
    std::lock_guard<std::mutex> turn(turn_);
    {
      std::lock_guard<std::mutex> g(lock_);
      job_ = &job;
      bands_ = bands;
      next_ = 0;
      pending_ = bands;
      ++round_;
    }
    wake_.notify_all();
    Work();
    SpinFor([&] { return pending_.load(std::memory_order_acquire) == 0; });
    std::unique_lock<std::mutex> g(lock_);
    finished_.wait(g, [&] { return pending_ == 0; });
    job_ = nullptr;
  }

 private:
  Pool() {
    for (int i = 0, n = ParallelBands::Threads(); i + 1 < n; ++i)
      helpers_.emplace_back([this] {
        tInsideJob = true;
        long seen = 0;
        std::unique_lock<std::mutex> g(lock_);
        while (true) {
          wake_.wait(g, [&] { return stop_ || round_ != seen; });
          if (stop_) return;
          seen = round_;
          g.unlock();
          Work();
          SpinFor([&] { return stop_.load(std::memory_order_acquire) || round_.load(std::memory_order_acquire) != seen; });
          g.lock();
        }
      });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> g(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : helpers_) t.join();
  }

  // Takes bands of the current run until none is left.
  void Work() {
    std::unique_lock<std::mutex> g(lock_);
    while (job_ && next_ < bands_) {
      const int band = next_++;
      const std::function<void(int)>* job = job_;
      g.unlock();
      const bool was = tInsideJob;
      tInsideJob = true;
      (*job)(band);
      tInsideJob = was;
      g.lock();
      if (--pending_ == 0) finished_.notify_all();
    }
  }

  std::mutex turn_;  // one run at a time
  std::mutex lock_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;
  int bands_ = 0, next_ = 0;
  // Changed under lock_; read without it while a thread spins.
  std::atomic<int> pending_{0};
  std::atomic<long> round_{0};
  std::atomic<bool> stop_{false};
  std::vector<std::thread> helpers_;
};

}  // namespace

int ParallelBands::Threads() {
  static const int threads = [] {
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 4 : static_cast<int>(std::min(hardware, 8u));
  }();
  return threads;
}

void ParallelBands::Run(int bands, const std::function<void(int)>& job) {
  if (bands <= 0) return;
  if (bands == 1 || tInsideJob) {
    for (int b = 0; b < bands; ++b) job(b);
    return;
  }
  Pool::Get().Run(bands, job);
}

}  // namespace engine
