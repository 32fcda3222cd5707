/*
 * Turns a held drag into a pull amount t that blends the vehicle between its rest pose and the
 * target's pose. Update reads the drag first, then judges the button's release: a weak pull snaps
 * back, a strong one goes through ResetPosition to CompleteRelease. That last step cuts the ropes,
 * announces the launch, disables this component and slows the world down.
 */
#include "launch/pull_object.h"

#include "cameras/camera_system.h"
#include "feedback/audio_manager.h"
#include "flow/tutorial_activator.h"
#include "game/manager_lookup.h"
#include "launch/slingshot_manager.h"
#include "runtime/assets/registry.h"
#include "runtime/input/input.h"
#include "runtime/loop/time.h"
#include "runtime/physics/physics.h"

namespace game {

GAME_REACHES_MANAGERS(PullObject, AudioManager, CameraSystem, SlingshotManager);

namespace {
constexpr float kReleaseThreshold = 0.3f;
constexpr float kSoundThreshold = 0.2f;
}  // namespace

void PullObject::Awake() { instance = this; }

void PullObject::Start() {
  if (!pullableObject) {
    rt::Log::Error("PullObject on '" + name() + "' has no pullableObject", &object());
    return;
  }
  // The rest pose is captured once, here; both a weak release and a completed one return the
  // object to it.
  initialPos = pullableObject->transform.position();
  initialRotation = pullableObject->transform.rotation();
}

void PullObject::Update() {
  if (!isPullable || !pullableObject || !targetObject) return;
  CalculatePosition();
  if (rt::Input::GetMouseButtonUp(0)) {
    if (t > kReleaseThreshold) {
      isReleased = true;
    } else {
      t = 0;
      pullableObject->transform.SetPositionAndRotation(initialPos, initialRotation);
    }
  }
  if (isReleased) ResetPosition();
}

void PullObject::CalculatePosition() {
  // A press only records the starting height, so the pull does not jump by the distance from the
  // previous drag's end.
  if (rt::Input::GetMouseButtonDown(0)) {
    oldInputYPos = rt::Input::mousePosition().y;
    pullElapsedTime = 0;
    return;
  }
  if (!rt::Input::GetMouseButton(0)) return;
  float y = rt::Input::mousePosition().y;
  // Downward movement lowers y, hence the minus sign. With a sensitivity of 0.01, moving from y =
  // 500 to 480 gives 20 * 0.01 = 0.2 of pull.
  float step = rt::Clamp(-(y - oldInputYPos) * sensitivity, -1.f, 1.f);
  t = rt::Clamp01(t + step);
  pullElapsedTime += rt::Time::deltaTime();
  if (pullElapsedTime < 1 && t >= kSoundThreshold) {
    // 2 keeps the test false until the next press resets the clock: one pull sound per press.
    pullElapsedTime = 2;
    if (AudioManager* audio = FindManager<AudioManager>(*this)) audio->PlayAudio(AudioCue::pull);
  }
  rt::Transform& pulled = pullableObject->transform;
  const rt::Transform& target = targetObject->transform;
  pulled.SetPosition(initialPos + (target.position() - initialPos) * t);
  pulled.SetRotation(rt::Nlerp(initialRotation, target.rotation(), rt::Clamp01(t)));
  oldInputYPos = y;
}

void PullObject::ResetPosition() {
  // Kept because t is overwritten next. A pull of 0.31 gives at least 0.31 * 5 = 1.55, so c clamps
  // to 1 and the object lands exactly on its rest pose.
  float pullAtRelease = t;
  // The sum is scaled, so a release (above 0.3) always completes in its own frame.
  t = (pullAtRelease + rt::Time::deltaTime()) * 5;
  float c = rt::Clamp01(t);
  const rt::Transform& target = targetObject->transform;
  rt::Vec3 p = target.position();
  pullableObject->transform.SetPositionAndRotation(p + (initialPos - p) * c,
                                                   rt::Nlerp(target.rotation(), initialRotation, c));
  if (t < 1) return;
  CompleteRelease(pullAtRelease);
}

void PullObject::CompleteRelease(float pullAtRelease) {
  if (SlingshotManager* slingshot = FindManager<SlingshotManager>(*this))
    slingshot->CuttOffRopes();
  if (TutorialActivator* tutorial = TutorialActivator::instance.get()) tutorial->ActivateSwerveTutorial();
  if (CameraSystem* cameras = FindManager<CameraSystem>(*this))
    if (cameras->boat_in_the_air_Cam) cameras->boat_in_the_air_Cam->priority += 3;
  t = 1;
  // Passes the saved pull, since t is already 1 here; ThrowableObject scales its upward push by
  // it.
  OnReleasingSlingShot.Raise(pullAtRelease);
  // Stops Update, which would otherwise complete the release again because isReleased stays set.
  SetEnabled(false);
  // A vertical gravity of -9 becomes -6 for the flight; DestinationTrigger puts gravity and time
  // scale back.
  rt::Physics::SetGravity(rt::Vec3(0, rt::Physics::gravity().y / 1.5f, 0));
  rt::Time::SetTimeScale(0.75f);
}

RT_REGISTER_COMPONENT(PullObject) {
  type.Field("pullableObject", &PullObject::pullableObject)
      .Field("targetObject", &PullObject::targetObject)
      .Field("sensitivity", &PullObject::sensitivity)
      .Field("t", &PullObject::t)
      .Field("isPullable", &PullObject::isPullable);
}

}  // namespace game
