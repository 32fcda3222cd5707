/*
 * Plays a scene by turning its state into one frame of pointer input or button presses on each
 * Sample call. A changed load count first resets the per-scene state and reads a new route. While
 * the finger is up, a pressable screen button takes the whole frame; otherwise the phase decides,
 * going from Waiting through Pulling and Steering to Landed, and back to Waiting once a slingshot
 * is armed again. Steering either follows the route or plays the given throw's swipes, both moving
 * the one shared pointer_ that carries over between frames.
 */
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "bots/bots_manager.h"
#include "launch/pull_object.h"
#include "launch/throwable_object.h"
#include "runtime/loop/engine.h"
#include "runtime/loop/time.h"
#include "runtime/physics/rigid_body.h"
#include "runtime/ui/button.h"

namespace app {
namespace {

constexpr double kReadTime = 0.6;       // a player looks at a screen before tapping
constexpr int kPullFrames = 14;         // frames of the downward drag
constexpr float kPullFromY = 900;       // where the finger goes down for the pull
constexpr float kSwipeFromX = 540;      // where the finger goes down for a swipe: mid-screen
constexpr float kMaxSteerPixels = 400;  // per frame

// The screen buttons the autopilot presses, most urgent first: the end screens, then the start tap.
const char* const kScreenButtons[][2] = {
    {"WinView", "LoadNextLevel"}, {"LoseView", "RestartLevel"}, {"TutorialView", "StartGame"},
    {"StyleTrip", "Return"}};

// Null counts as not armed, so callers can pass the instance pointer unchecked.
bool Armed(const game::PullObject* pull) {
  return pull && pull->isPullable && pull->isActiveAndEnabled() && !pull->isReleased;
}

}  // namespace

void Autopilot::StartScene() {
  rt::Engine& engine = rt::Engine::Current();
  sceneLoad_ = engine.loadCount();
  buttonsAt_ = 0;
  phase_ = Phase::Waiting;
  // Negative times mean "not yet" here and in the fields below; the checks elsewhere test for < 0.
  buttonSeenAt_ = -1;
  pressedAt_ = -1;
  pullFrame_ = 0;
  launchedAt_ = -1;
  swipe_ = 0;
  swipeStartedAt_ = -1;
  route_ = CourseRoute::Read(engine.activeScene());
}

void Autopilot::FindScreenButtons(const rt::Scene& scene) {
  // A button's bindings come from the scene file; nothing changes them while it plays.
  constexpr size_t kNone = std::size(kScreenButtons);
  screenButtons_.clear();
  for (rt::Component* member : scene.ComponentsOfType<rt::Button>()) {
    auto* b = rt::ComponentCast<rt::Button>(member);
    // best is also the bound of the inner loop, so a later binding can only replace it with a more
    // urgent kind: after StartGame (2), only kinds 0 and 1 are still compared.
    size_t best = kNone;
    for (const rt::ButtonBinding& bind : b->onClick)
      for (size_t kind = 0; kind < best; ++kind)
        if (bind.component == kScreenButtons[kind][0] && bind.operation == kScreenButtons[kind][1]) {
          best = kind;
          break;
        }
    if (best != kNone) screenButtons_.push_back({rt::Ref<rt::Button>(b), best});
  }
  buttonsAt_ = scene.componentChanges();
}

bool Autopilot::PressScreenButton(double now, rt::InputFrame& out) {
  // The first kind of screen button on the list that a player could press now; among buttons of one kind, the
  // first made.
  const rt::Scene& scene = rt::Engine::Current().activeScene();
  if (scene.componentChanges() != buttonsAt_) FindScreenButtons(scene);
  rt::Button* chosen = nullptr;
  size_t chosenKind = std::size(kScreenButtons);
  for (const ScreenButton& candidate : screenButtons_) {
    rt::Button* b = candidate.button.get();
    // The >= keeps the earlier button when two share a kind. The list outlives single frames, so
    // each reference is checked again before use.
    if (candidate.kind >= chosenKind || !b || b->destroyed() || !b->CanPress()) continue;
    chosen = b;
    chosenKind = candidate.kind;
  }
  if (!chosen) {
    buttonSeenAt_ = -1;
    return false;
  }
  if (buttonSeenAt_ < 0) buttonSeenAt_ = now;
  // Returning true during the wait keeps Sample out of the phases, so no drag starts while a
  // button is waiting to be pressed.
  if (now - buttonSeenAt_ < kReadTime || (pressedAt_ >= 0 && now - pressedAt_ < kReadTime)) return true;
  out.buttonPresses.push_back(chosen->object().Path());
  pressedAt_ = now;
  buttonSeenAt_ = -1;
  return true;
}

void Autopilot::Pull(const game::PullObject& pull, rt::InputFrame& out) {
  // An even drag down over a few frames that adds up to the wanted pull, then the release.
  float amount = hand_ ? hand_->pull : plannedPull_;
  // Pull divided by sensitivity gives the drag in pixels: a pull of 1 at 0.002 is 500. The floor
  // avoids dividing by zero.
  float pixels = amount / std::max(pull.sensitivity, 1e-6f);
  ++pullFrame_;
  // y falls as the finger goes down: for 500 pixels it is 650 on frame 7 and 400 on frame 14. The
  // fifteenth call lifts the finger.
  if (pullFrame_ <= kPullFrames) {
    pointer_.y = kPullFromY - pixels * static_cast<float>(pullFrame_) / kPullFrames;
    out.pointerPosition = pointer_;
    out.pointerHeld = true;
    return;
  }
  out.pointerUp = true;
  out.pointerHeld = false;
  phase_ = Phase::Steering;
}

void Autopilot::SteerAlongRoute(const rt::InputFrame& previous, const game::ThrowableObject& throwable,
                                rt::InputFrame& out) {
  // The first steering frame only puts the finger down; moves start on the next one, measured from
  // there.
  if (!previous.pointerHeld) {
    pointer_ = {kSwipeFromX, 700};
    out.pointerPosition = pointer_;
    out.pointerDown = out.pointerHeld = true;
    return;
  }
  rt::Vec3 at = throwable.boatRigidBoady->position();
  float target = route_.TargetX(at.z);
  float sens = std::max(throwable.sensitivity, 1e-5f);
  // The remaining sideways gap is measured anew each frame and turned into pixels: 0.6 at
  // sensitivity 0.002 moves 300, while 0.6 at 0.001 would be 600 and is held to 400.
  pointer_.x += std::clamp((target - at.x) / sens, -kMaxSteerPixels, kMaxSteerPixels);
  out.pointerPosition = pointer_;
  out.pointerHeld = true;
}

void Autopilot::SteerBySwipes(rt::InputFrame& out) {
  // Needs hand_ to be set, which Sample checks. After the last swipe the finger stays up.
  if (swipe_ >= hand_->swipes.size()) return;
  const Swipe& s = hand_->swipes[swipe_];
  double now = rt::Time::time();
  if (swipeStartedAt_ < 0) {
    // A swipe's start counts from the launch, in game time, not from the previous swipe.
    if (now - launchedAt_ < s.at) return;
    swipeStartedAt_ = now;
    pointer_ = {kSwipeFromX, 700};
    out.pointerPosition = pointer_;
    out.pointerDown = out.pointerHeld = true;
    return;
  }
  double done = s.seconds > 0 ? (now - swipeStartedAt_) / s.seconds : 1;
  // Exact equality works because the move below is capped at 1 and then yields this same sum. The
  // lift therefore comes a frame after arrival, and a swipe of zero pixels lifts on the frame
  // after touching down.
  if (pointer_.x == kSwipeFromX + s.pixels) {  // the finger has arrived: it lifts
    out.pointerUp = true;
    ++swipe_;
    swipeStartedAt_ = -1;
    return;
  }
  pointer_.x = kSwipeFromX + s.pixels * static_cast<float>(std::min(done, 1.0));
  out.pointerPosition = pointer_;
  out.pointerHeld = true;
}

void Autopilot::Sample(const rt::InputFrame& previous, double now, rt::InputFrame& out) {
  if (!rt::Engine::HasCurrent()) return;
  if (rt::Engine::Current().loadCount() != sceneLoad_) StartScene();
  out.pointerPosition = pointer_;

  // Buttons are looked at only with the finger up, so a drag under way is never cut short.
  if (!previous.pointerHeld && PressScreenButton(now, out)) return;

  game::PullObject* pull = game::PullObject::instance.get();
  game::ThrowableObject* throwable = game::ThrowableObject::instance.get();
  game::BotsManager* bots = game::BotsManager::instance.get();

  switch (phase_) {
    case Phase::Waiting:
      if (Armed(pull)) {
        phase_ = Phase::Pulling;
        pullFrame_ = 0;
        pointer_ = {540, kPullFromY};
        out.pointerPosition = pointer_;
        out.pointerDown = out.pointerHeld = true;
      }
      break;
    case Phase::Pulling:
      if (pull) Pull(*pull, out);
      break;
    case Phase::Steering: {
      // Tested before the throwable's controls, so the finger is lifted even if those are already
      // off.
      if (bots && bots->haveBotsRleased) {
        if (previous.pointerHeld) out.pointerUp = true;
        out.pointerHeld = false;
        phase_ = Phase::Landed;
        break;
      }
      if (!throwable || !throwable->controlsEnabled() || !throwable->boatRigidBoady) break;
      // Set once, on the first frame the controls respond, rather than at the release.
      if (launchedAt_ < 0) launchedAt_ = rt::Time::time();
      if (hand_) SteerBySwipes(out);
      else SteerAlongRoute(previous, *throwable, out);
      break;
    }
    case Phase::Landed:
      // A restarted slingshot arms again.
      if (Armed(pull)) phase_ = Phase::Waiting;
      break;
  }
}

}  // namespace app
