/*
 * Keeps one audio source for the whole program in a function-local static: Start fills it, Play
 * and source() read it, and a statics reset empties it.
 */
#include "map/UISoundPlayer.h"

#include "engine/base/Log.h"
#include "engine/base/Statics.h"

namespace {

engine::Ref<engine::AudioSource>& Source() {
  static engine::Ref<engine::AudioSource> source;
  return source;
}
GL_STATIC_RESET([] { Source().reset(); });

}  // namespace

engine::AudioSource* UISoundPlayer::source() { return Source().get(); }

void UISoundPlayer::Play() {
  if (engine::AudioSource* s = Source().get()) s->Play();
}

void UISoundPlayer::Start() {
  auto* own = GetComponent<engine::AudioSource>();
  if (!own) {
    engine::Debug::LogWarning("UISoundPlayer: no audio source on '" + gameObject().name() + "'");
    return;
  }
  Source() = own;
}
