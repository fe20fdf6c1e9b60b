// ParallelBands: a few helper threads for work that splits into independent bands (rows of
// a picture, chunks of triangles), so one large step of the main thread (a frame's fill,
// a picture's PNG encoding) does not wait on one core.
//
// - Run(bands, job) calls job(0) ... job(bands - 1), each exactly once, on the helpers
//   and the calling thread together, in no set order, and returns when all have ended.
//   A job must touch only what is its own (its rows, its output) and read what no one
//   writes meanwhile.
// - The helpers (Threads() - 1 of them) start on the first Run and wait between runs
//   (briefly awake, for the next run of the same frame, then asleep); they end with the
//   process. Threads() follows the machine's hardware threads, up to
//   eight: a frame's fill still gains from the eighth, and more would mostly wait on memory.
//   What a job computes must not depend on it (split the work by its size, not by threads).
// - Any thread may call Run; calls from two threads at once take turns, and a Run inside a
//   job runs its bands on that thread alone. A job must not throw.
#pragma once

#include <functional>

namespace engine {

class ParallelBands {
 public:
  static int Threads();  // the calling thread included
  static void Run(int bands, const std::function<void(int)>& job);
};

}  // namespace engine
