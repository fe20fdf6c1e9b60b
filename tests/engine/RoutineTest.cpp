/*
 * Checks when routines and delayed calls run, frame by frame, and what ends them. A routine is a
 * coroutine started on a component: its first step runs inside StartRoutine, later ones while
 * Frames advances the engine in steps of 1/60 second. The tests run a chosen number of frames,
 * then look at counters, logs or a shared_ptr use count. A use count back at 1 shows that the
 * coroutine's frame and its parameters were destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/base/Log.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using engine::Object;

namespace {

class Routines : public testsupport::EngineTest {};

struct Host : engine::Component {};

// The frame in which a routine's step after one wait ran, for each kind of wait.
struct WaitCase {
  const char* name;
  engine::Wait wait;
  double timeScale;
  int expectedFrame;  // -1: never within the frames run
};

TEST_F(Routines, EachClockEndsItsWaitAtTheRightFrame) {
  const WaitCase cases[] = {
      {"frame", engine::WaitFrame(), 1, 1},
      {"zero seconds", engine::WaitScaled(0), 1, 1},
      {"zero seconds at scale 0", engine::WaitScaled(0), 0, 1},
      {"half a second", engine::WaitScaled(0.5), 1, 30},
      {"half a second at double speed", engine::WaitScaled(0.5), 2, 15},
      {"scaled seconds at scale 0", engine::WaitScaled(0.5), 0, -1},
      {"real seconds at scale 0", engine::WaitReal(0.5), 0, 30},
      {"end of frame", engine::WaitFrameEnd(), 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected values are absolute frame counts, so each case needs a fresh world.
    engine::World::Reset();
    engine::Time::SetTimeScale(c.timeScale);
    auto* host = Object::Create("h")->AddComponent<Host>();
    auto ran = std::make_shared<long>(-1);
    // Takes parameters instead of captures: parameters are copied into the coroutine's frame,
    // while captures would stay in the lambda object. The shared long also stays alive for a
    // routine still waiting when its case ends, as at scale 0.
    auto body = [](engine::Wait w, std::shared_ptr<long> out) -> engine::Routine {
      co_await w;
      *out = engine::Time::frameCount();
    };
    host->StartRoutine(body(c.wait, ran));
    EXPECT_EQ(*ran, -1) << "first step must stop at its wait";
    // This case is judged here, against frame 1, without reading its expectedFrame.
    if (c.wait.kind == engine::Wait::Kind::EndOfFrame) {
      Frames(1);
      EXPECT_EQ(*ran, 1);
      continue;
    }
    Frames(100);
    if (c.expectedFrame < 0) {
      EXPECT_EQ(*ran, -1);
    } else {
      // Half a second is 30 frames of 1/60, or 15 at scale 2; one frame of slack covers rounding
      // in the summed time. Waits of a single frame get the exact check below.
      EXPECT_NEAR(*ran, c.expectedFrame, 1);
    }
    if (c.expectedFrame == 1) {
      EXPECT_EQ(*ran, 1);
    }
  }
}

TEST_F(Routines, FirstStepRunsAtOnceAndChildIsAwaited) {
  auto* host = Object::Create("h")->AddComponent<Host>();
  std::vector<std::string> log;
  auto child = [](std::vector<std::string>* l) -> engine::Routine {
    l->push_back("child begins");
    co_await engine::WaitFrame();
    co_await engine::WaitFrame();
    l->push_back("child ends");
  };
  auto parent = [child](std::vector<std::string>* l) -> engine::Routine {
    l->push_back("parent begins");
    co_await child(l);
    l->push_back("parent resumes");
  };
  host->StartRoutine(parent(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
  // The child waits for two frames before the parent can go on; the others are slack.
  Frames(4);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[3], "parent resumes");
}

TEST_F(Routines, StartOnInactiveObjectIsRefusedAndStopEndsLocals) {
  Object* o = Object::Create("o");
  auto* host = o->AddComponent<Host>();
  auto alive = std::make_shared<int>(0);
  auto body = [](std::shared_ptr<int> keep) -> engine::Routine {
    while (keep) co_await engine::WaitFrame();
  };
  auto h = host->StartRoutine(body(alive));
  EXPECT_TRUE(h.IsRunning());
  // One count is the local, the other the routine's parameter. Since keep stays set, the loop does
  // not end by itself and the stop has to end it.
  EXPECT_EQ(alive.use_count(), 2);
  host->StopRoutine(h);
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(alive.use_count(), 1);  // the frame and its locals are gone

  o->SetActive(false);
  testsupport::LogCapture log;
  auto refused = host->StartRoutine(body(alive));
  EXPECT_FALSE(refused.IsRunning());
  EXPECT_TRUE(log.Contains("is inactive!"));
  // The coroutine built for the refused start is destroyed as well.
  EXPECT_EQ(alive.use_count(), 1);
}

TEST_F(Routines, DestroyedOwnerEndsItsRoutines) {
  Object* o = Object::Create("o");
  auto* host = o->AddComponent<Host>();
  int steps = 0;
  auto body = [](int* s) -> engine::Routine {
    while (true) {
      ++*s;
      co_await engine::WaitFrame();
    }
  };
  host->StartRoutine(body(&steps));
  Frames(2);
  Object::Destroy(o);
  // Read after Destroy and before the next frame, so even one more step would show.
  int at = steps;
  Frames(3);
  EXPECT_EQ(steps, at);
  EXPECT_EQ(engine::World::RoutineCount(), 0u);
}

TEST_F(Routines, ExceptionInRoutineIsLoggedAndEndsIt) {
  auto* host = Object::Create("h")->AddComponent<Host>();
  testsupport::LogCapture log;
  auto body = []() -> engine::Routine {
    // The wait moves the throw out of StartRoutine and into a later frame.
    co_await engine::WaitFrame();
    throw std::runtime_error("bad");
  };
  host->StartRoutine(body());
  Frames(3);
  EXPECT_EQ(log.exceptions.size(), 1u);
  EXPECT_EQ(engine::World::RoutineCount(), 0u);
}

TEST_F(Routines, DelayedAndRepeatingCallsByName) {
  auto* host = Object::Create("h")->AddComponent<Host>();
  int once = 0, repeated = 0;
  host->CallLater("Once", [&] { ++once; }, 0.5);
  host->CallRepeating("Tick", [&] { ++repeated; }, 0.0, 0.25);
  EXPECT_TRUE(host->IsCallPending("Once"));
  // 29 frames are about 0.483 s, short of 0.5; two more make about 0.517 s.
  Frames(29);
  EXPECT_EQ(once, 0);
  Frames(2);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host->IsCallPending("Once"));
  // Due at 0, 0.25, 0.5 (just over 31 frames of 1/60)
  EXPECT_EQ(repeated, 3);
  host->CancelCall("Tick");
  // Without the cancel, Tick would come due 4 more times here, at 0.75, 1, 1.25 and 1.5 s.
  Frames(60);
  EXPECT_EQ(repeated, 3);

  engine::Time::SetTimeScale(0);  // scaled time: nothing comes due
  host->CallLater("Paused", [&] { ++once; }, 0.1);
  Frames(60);
  EXPECT_EQ(once, 1);
  // Paused is still pending at this point, so the count of 0 comes from the owner's end and not
  // from the call having run.
  Object::Destroy(&host->gameObject());
  Frames(1);
  EXPECT_EQ(engine::World::DelayedCallCount(), 0u);
}

}  // namespace

namespace {

class RoutineWaits : public testsupport::EngineTest {};

// A wait owning state must not lose or double-free it across the co_await.
engine::Wait WaitOnShared(std::shared_ptr<int> flag) {
  // The predicate captures its own copy of the pointer, since the parameter is gone once this
  // function returns and the wait is tested later.
  return engine::WaitUntilOwning([flag] { return *flag == 1; });
}

TEST_F(RoutineWaits, OwnedWaitStateIsReleasedOnceWhenTheRoutineEnds) {
  auto* host = Object::Create("h")->AddComponent<Host>();
  auto flag = std::make_shared<int>(0);
  auto body = [](std::shared_ptr<int> f) -> engine::Routine { co_await WaitOnShared(f); };
  auto handle = host->StartRoutine(body(flag));
  EXPECT_GT(flag.use_count(), 2);  // ours, the routine's parameter, the wait's
  *flag = 1;
  Frames(1);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(flag.use_count(), 1);  // released although the handle is still held
}

}  // namespace
