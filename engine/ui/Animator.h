// Animator: named states switched by triggers, bools, integers and floats; a recorder
// of every parameter call, so tests and the app's windows can check what was asked.
//
// There is no animation curve behind it: a state is a name. Transitions are declared
// with AddTransition(from, trigger, to) ("" as from means any state). SetTrigger sets
// the trigger; a transition that uses it from the current state is taken at once and
// consumes it, otherwise the trigger stays set until ResetTrigger or until a later
// state makes it usable. Play(state) jumps to a state. history() lists the calls in
// order, as "SetTrigger Reveal", "SetBool Open true", "SetInteger N 3",
// "SetFloat F 0.5", "Play Idle", "ResetTrigger Reveal". Calls on a disabled animator
// are recorded but change no state.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/scene/Object.h"

namespace engine {

class Animator : public Component {
 public:
  // ---- Graph
  void AddState(const std::string& name);  // the first one added is the entry state
  void AddTransition(const std::string& from, const std::string& trigger, const std::string& to);

  // ---- Parameters
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

  // ---- States
  void Play(const std::string& state);
  const std::string& currentState() const { return state_; }
  bool IsInState(const std::string& state) const { return state_ == state; }
  Event<const std::string&>& stateEntered() { return stateEntered_; }
  float speed = 1;

  // ---- Recorder
  const std::vector<std::string>& history() const { return history_; }
  // How many times SetTrigger(name) was called.
  int TriggerCount(const std::string& name) const;
  void ClearHistory() { history_.clear(); }

 protected:
  void Update() override { TakeTransitions(); }

 private:
  void TakeTransitions();
  void Enter(const std::string& state);
  struct Transition {
    std::string from, trigger, to;
  };
  std::vector<std::string> states_;
  std::vector<Transition> transitions_;
  std::map<std::string, bool> triggers_, bools_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::string state_;
  std::vector<std::string> history_;
  Event<const std::string&> stateEntered_;
};

}  // namespace engine
