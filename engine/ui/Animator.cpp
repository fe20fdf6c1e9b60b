/*
 * Runs a small state machine over named states and records the parameter calls as lines of text.
 * Setters write their history line first, then change anything only while the component is active
 * and enabled; ResetTrigger clears its trigger either way. SetTrigger and the per-frame Update
 * both lead to TakeTransitions, which consumes triggers and moves through Enter, where
 * stateEntered is raised. Bools, integers and floats are only stored for reading back and drive no
 * transition.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void Animator::AddState(const std::string& name) {
  if (std::find(states_.begin(), states_.end(), name) != states_.end()) return;
  states_.push_back(name);
  // The entry state is set without Enter, so no stateEntered is raised for it.
  if (state_.empty()) state_ = name;
}

void Animator::AddTransition(const std::string& from, const std::string& trigger, const std::string& to) {
  // The order matters on an empty graph: the target is added first and becomes the entry state.
  AddState(to);
  if (!from.empty()) AddState(from);
  transitions_.push_back({from, trigger, to});
}

void Animator::SetTrigger(const std::string& name) {
  history_.push_back("SetTrigger " + name);
  if (!isActiveAndEnabled()) return;
  triggers_[name] = true;
  TakeTransitions();
}

void Animator::ResetTrigger(const std::string& name) {
  history_.push_back("ResetTrigger " + name);
  triggers_[name] = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
  history_.push_back("SetBool " + name + (value ? " true" : " false"));
  if (isActiveAndEnabled()) bools_[name] = value;
}
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetInteger(const std::string& name, int value) {
  history_.push_back("SetInteger " + name + " " + std::to_string(value));
  if (isActiveAndEnabled()) ints_[name] = value;
}
int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it != ints_.end() ? it->second : 0;
}

void Animator::SetFloat(const std::string& name, float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));  // the C locale: '.' always
  history_.push_back("SetFloat " + name + " " + buf);
  if (isActiveAndEnabled()) floats_[name] = value;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

void Animator::Play(const std::string& state) {
  history_.push_back("Play " + state);
  if (!isActiveAndEnabled()) return;
  AddState(state);
  Enter(state);
}

int Animator::TriggerCount(const std::string& name) const {
  // Whole history lines are compared, so calls on a disabled animator count too, and ClearHistory
  // puts the count back to 0.
  const std::string key = "SetTrigger " + name;
  return static_cast<int>(std::count(history_.begin(), history_.end(), key));
}

void Animator::TakeTransitions() {
  // Moves can chain in one call: with A to B on x, B to C on y and both triggers set, A ends in C.
  // After 16 moves the rest waits for the next call.
  for (int guard = 0; guard < 16; ++guard) {
    bool moved = false;
    for (const Transition& t : transitions_) {
      if (!t.from.empty() && t.from != state_) continue;
      if (!IsTriggerSet(t.trigger)) continue;
      // Consumed before Enter, since a stateEntered listener may call SetTrigger and come back in
      // here; a trigger still set could be taken twice.
      triggers_[t.trigger] = false;
      Enter(t.to);
      moved = true;
      // Scanning restarts from the first transition under the new state, so declaration order
      // decides between several matches.
      break;
    }
    if (!moved) return;
  }
}

void Animator::Enter(const std::string& state) {
  state_ = state;
  stateEntered_.Raise(state_);
}

}  // namespace engine
