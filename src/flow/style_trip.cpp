#include "flow/style_trip.h"

#include "runtime/assets/registry.h"
#include "runtime/loop/engine.h"

namespace game {
namespace {

int remembered = -1;

}  // namespace

int StyleTrip::rememberedLevel() { return remembered; }

void StyleTrip::Forget() { remembered = -1; }

void StyleTrip::Leave() {
  rt::Engine& engine = rt::Engine::Current();
  remembered = engine.activeScene().buildIndex();
  engine.LoadScene(styleScene);
}

void StyleTrip::Return() {
  rt::Engine& engine = rt::Engine::Current();
  const int count = engine.sceneCountInBuildSettings();
  int next = remembered;
  Forget();
  if (next < 0 || next >= count) {
    // As the level loop goes on: the next scene, and after the last one the first scene of the loop.
    const int here = engine.activeScene().buildIndex();
    next = here + 1 < count ? here + 1 : 2;
  }
  engine.LoadScene(next);
}

RT_REGISTER_COMPONENT(StyleTrip) {
  type.Field("styleScene", &StyleTrip::styleScene)
      .Operation("Leave", &StyleTrip::Leave)
      .Operation("Return", &StyleTrip::Return);
}

}  // namespace game
