#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "bots/bots_manager.h"
#include "bots/stack_trigger.h"
#include "launch/pull_object.h"
#include "launch/throwable_object.h"
#include "runtime/loop/engine.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/ui/button.h"

namespace app {
namespace {

constexpr double kReadTime = 0.6;      // a player looks at a screen before tapping
constexpr int kPullFrames = 14;        // frames of the downward drag
constexpr float kPullStep = 4.f;       // pixels per frame
constexpr float kMaxSteerPixels = 400;  // per frame

// The screen buttons the autopilot presses, most urgent first: the end screens, then the start tap.
const char* const kScreenButtons[][2] = {
    {"WinView", "LoadNextLevel"}, {"LoseView", "RestartLevel"}, {"TutorialView", "StartGame"},
    {"StyleTrip", "Return"}};

}  // namespace

void Autopilot::StartScene(double) {
  sceneLoad_ = rt::Engine::Current().loadCount();
  phase_ = Phase::Waiting;
  buttonSeenAt_ = -1;
  pressedAt_ = -1;
  pullFrame_ = 0;
  // The landing zones, in scene order; a level places them when it is made.
  landZones_.clear();
  for (auto& root : rt::Engine::Current().activeScene().roots()) {
    std::vector<rt::SceneObject*> stack{root.get()};
    while (!stack.empty()) {
      rt::SceneObject* o = stack.back();
      stack.pop_back();
      if (o->CompareTag("LandTrigger")) landZones_.emplace_back(o);
      for (auto& c : o->children()) stack.push_back(c.get());
    }
  }
}

bool Autopilot::PressScreenButton(double now, rt::InputFrame& out) {
  // The first kind of screen button on the list that a player could press now; among buttons of one kind, the
  // first made. One look at the scene's buttons a frame.
  constexpr size_t kNone = std::size(kScreenButtons);
  rt::Button* chosen = nullptr;
  size_t chosenKind = kNone;
  for (rt::Component* member : rt::Engine::Current().activeScene().ComponentsOfType<rt::Button>()) {
    if (member->destroyed()) continue;
    auto* b = rt::ComponentCast<rt::Button>(member);
    if (!b->CanPress()) continue;
    for (const rt::ButtonBinding& bind : b->onClick)
      for (size_t kind = 0; kind < chosenKind; ++kind)
        if (bind.component == kScreenButtons[kind][0] && bind.operation == kScreenButtons[kind][1]) {
          chosen = b;
          chosenKind = kind;
          break;
        }
  }
  if (!chosen) {
    buttonSeenAt_ = -1;
    return false;
  }
  if (buttonSeenAt_ < 0) buttonSeenAt_ = now;
  if (now - buttonSeenAt_ < kReadTime || (pressedAt_ >= 0 && now - pressedAt_ < kReadTime)) return true;
  out.buttonPresses.push_back(chosen->object().Path());
  pressedAt_ = now;
  buttonSeenAt_ = -1;
  return true;
}

float Autopilot::SteeringTargetX(float vehicleZ) const {
  // The nearest stack platform still ahead, else the landing zone.
  rt::Scene& scene = rt::Engine::Current().activeScene();
  float bestZ = 1e9f, x = 0;
  bool found = false;
  for (game::StackTrigger* s : scene.FindObjectsOfType<game::StackTrigger>()) {
    rt::Vec3 p = s->transform().position();
    if (p.z > vehicleZ + 1 && p.z < bestZ) {
      bestZ = p.z;
      x = p.x;
      found = true;
    }
  }
  if (found) return x;
  for (const auto& zone : landZones_)
    if (const rt::SceneObject* o = zone.get(); o && o->activeInHierarchy()) return o->transform.position().x;
  return 0;
}

void Autopilot::Sample(const rt::InputFrame& previous, double now, rt::InputFrame& out) {
  if (!rt::Engine::HasCurrent()) return;
  if (rt::Engine::Current().loadCount() != sceneLoad_) StartScene(now);
  out.pointerPosition = pointer_;

  if (!previous.pointerHeld && PressScreenButton(now, out)) return;

  game::PullObject* pull = game::PullObject::instance.get();
  game::ThrowableObject* throwable = game::ThrowableObject::instance.get();
  game::BotsManager* bots = game::BotsManager::instance.get();

  switch (phase_) {
    case Phase::Waiting:
      if (pull && pull->isPullable && pull->isActiveAndEnabled() && !pull->isReleased) {
        phase_ = Phase::Pulling;
        pullFrame_ = 0;
        pointer_ = {540, 900};
        out.pointerPosition = pointer_;
        out.pointerDown = out.pointerHeld = true;
      }
      break;
    case Phase::Pulling:
      ++pullFrame_;
      if (pullFrame_ <= kPullFrames) {
        pointer_.y -= kPullStep;
        out.pointerPosition = pointer_;
        out.pointerHeld = true;
      } else {
        out.pointerUp = true;
        out.pointerHeld = false;
        phase_ = Phase::Steering;
        pullFrame_ = 0;
      }
      break;
    case Phase::Steering: {
      bool flying = throwable && throwable->controlsEnabled() && !(bots && bots->haveBotsRleased);
      if (bots && bots->haveBotsRleased) {
        if (previous.pointerHeld) out.pointerUp = true;
        out.pointerHeld = false;
        phase_ = Phase::Landed;
        break;
      }
      if (!flying || !throwable->boatRigidBoady) break;
      if (!previous.pointerHeld) {
        pointer_ = {540, 700};
        out.pointerPosition = pointer_;
        out.pointerDown = out.pointerHeld = true;
        break;
      }
      rt::Vec3 at = throwable->boatRigidBoady->position();
      float target = std::clamp(SteeringTargetX(at.z), -5.f, 5.f);
      float sens = std::max(throwable->sensitivity, 1e-5f);
      float pixels = std::clamp((target - at.x) / sens, -kMaxSteerPixels, kMaxSteerPixels);
      pointer_.x += pixels;
      out.pointerPosition = pointer_;
      out.pointerHeld = true;
      break;
    }
    case Phase::Landed:
      // A pull that snapped back (weak) or a restarted slingshot arms again.
      if (pull && pull->isPullable && pull->isActiveAndEnabled() && !pull->isReleased) phase_ = Phase::Waiting;
      break;
  }
}

}  // namespace app
