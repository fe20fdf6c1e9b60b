/*
 * Keeps one process-wide flag in step with a spinning overlay. Switch changes the flag, tells
 * subscribers and then creates or destroys the overlay, whose own enable and disable callbacks
 * write the same flag.
 */
#include "map/InappLoader.h"

#include "engine/base/Statics.h"
#include "engine/time/Time.h"
#include "engine/time/Wait.h"
#include "map/WindowContract.h"

namespace {

bool& Enabled() {
  static bool enabled = false;
  return enabled;
}

}  // namespace

GL_STATIC_RESET([] {
  Enabled() = false;
  InappLoader::StateChange().Clear();
});

engine::Event<bool>& InappLoader::StateChange() {
  static engine::Event<bool> event;
  return event;
}

bool InappLoader::IsEnabled() { return Enabled(); }

void InappLoader::Switch(bool state) {
  if (Enabled() == state) return;
  engine::Object* parent = nullptr;
  const engine::Template* overlay = nullptr;
  if (state) {
    // Looked up before anything changes, so after a failed lookup the flag is still false and a
    // later Switch(true) tries again.
    overlay = WindowContract::FindTemplate(&WindowData::loader, "InappLoader", "loader", parent);
    if (!overlay) return;
  }
  // Set before the event, so a subscriber that calls Switch with this same state returns at the
  // first test.
  Enabled() = state;
  if (StateChange().HasSubscribers()) StateChange().Raise(state);
  if (state) {
    engine::Object::Instantiate(*overlay, parent);
  } else if (InappLoader* current = Instance()) {
    engine::Object::Destroy(&current->gameObject());
  }
}

void InappLoader::OnCreated() { SetSingleton(this); }

void InappLoader::OnEnable() {
  Enabled() = true;
  // A second routine running beside the first would double the turning speed.
  if (!spin_.IsRunning()) spin_ = StartRoutine(Spin());
}

void InappLoader::OnDisable() {
  InappLoader* current = Instance();
  if (!current || current == this) Enabled() = false;
}

engine::Routine InappLoader::Spin() {
  while (true) {
    co_await engine::WaitFrame();
    if (engine::Transform* part = loader.get()) {
      const engine::Vector3 centre = engine::Transform::Of(gameObject()).position();
      part->RotateAround(centre, kDegreesPerSecond * static_cast<float>(engine::Time::frameDelta()));
    }
  }
}
