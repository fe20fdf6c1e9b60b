// Test fixture: a clean world per test, stepped at a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "engine/scene/World.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 60.0;
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }
  // Timeline for Recorder components; outlives the teardown's hooks.
  std::vector<std::string> t;
  void Frames(int n, double dt = kStep) {
    for (int i = 0; i < n; ++i) engine::World::Step(dt);
  }
};

// Records lifecycle calls into a shared timeline as "<tag>.<Hook>".
struct Recorder : engine::Component {
  std::vector<std::string>* log = nullptr;
  std::string tag;
  Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void Note(const char* hook) {
    if (log) log->push_back(tag + "." + hook);
  }
  void OnCreated() override { Note("OnCreated"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnQuit() override { Note("Quit"); }
};

}  // namespace testsupport
