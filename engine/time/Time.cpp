/*
 * Gives read access to one shared set of clock values; the functions here advance none of them and
 * write only the time scale, which a static reset puts back to 1.
 */
#include "engine/time/Time.h"

#include "engine/base/Statics.h"

namespace engine {

Time::State& Time::S() {
  static State s;
  return s;
}
GL_STATIC_RESET([] { Time::SetTimeScale(1); });

double Time::time() { return S().time; }
double Time::deltaTime() { return S().delta; }
double Time::frameTime() { return S().frameTime; }
double Time::frameDelta() { return S().unscaledDelta; }
double Time::realTime() { return S().realtime; }
double Time::sinceSceneLoad() { return S().time - S().sceneLoadTime; }
double Time::timeScale() { return S().scale; }
void Time::SetTimeScale(double scale) { S().scale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return S().frames; }

}  // namespace engine
