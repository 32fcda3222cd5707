// Camera shakes as the player sees them: the view shakes, the lens kicks, and the strong shake nudges for good.
#include "cameras/shake_optic_cam.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/animation/animator.h"
#include "runtime/camera/camera.h"
#include "runtime/camera/camera_brain.h"
#include "runtime/camera/impulse_listener.h"
#include "support/test_world.h"

namespace game {
namespace {

// Sets up a follow camera with an impulse source, a listener and a lens animation, and judges
// shakes by what the rendered camera does rather than by the values inside the component.
class ShakeOpticCamTest : public ::testing::Test {
 protected:
  ShakeOpticCamTest() {
    rt::SceneObject* view = world.Object("Main Camera");
    camera = view->AddComponent<rt::Camera>();
    view->AddComponent<rt::CameraBrain>();

    rt::SceneObject* optic = world.Object("OpticCam");
    vcam = optic->AddComponent<rt::VirtualCamera>();
    vcam->follow = vcam->lookAt = world.Object("Vehicle");
    vcam->followOffset = {0, 4, -9};
    vcam->trackedObjectOffset = {0, 1, 0};
    optic->AddComponent<rt::ImpulseListener>();
    source = optic->AddComponent<rt::ImpulseSource>();
    animator = optic->AddComponent<rt::Animator>();
    rt::AnimatorController::Preset("CameraFieldOfView", animator->controller);
    // A known starting state, so that a shake which plays no animation can be recognised by the
    // state still being "Idle".
    animator->Play("Idle");
    shake = optic->AddComponent<ShakeOpticCam>();
    shake->impulseSource = source;
    shake->animator = animator;
    // The brain must place the view once before its rest position is read; otherwise the camera's
    // move to its follow offset would be counted as shake.
    world.Frame();
    rest = camera->transform().position();
  }
  // How far the view strays from its rest place, and how wide the lens opens, over `seconds`.
  std::pair<float, float> Watch(double seconds) {
    float stray = 0, widest = 0;
    // Takes one sample per frame at 60 frames a second, so 0.5 s gives 30 samples. The peaks are
    // kept because a shake swings back through its rest place and a single reading could miss it.
    for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
      world.Frame();
      stray = std::max(stray, rt::Distance(camera->transform().position(), rest));
      widest = std::max(widest, camera->fieldOfView);
    }
    return {stray, widest};
  }

  testing_support::TestWorld world;
  rt::Camera* camera = nullptr;
  rt::VirtualCamera* vcam = nullptr;
  rt::ImpulseSource* source = nullptr;
  rt::Animator* animator = nullptr;
  ShakeOpticCam* shake = nullptr;
  rt::Vec3 rest;
};

TEST_F(ShakeOpticCamTest, TheBoostShakeShakesTheViewAndKicksTheLens) {
  EXPECT_EQ(ShakeOpticCam::instance.get(), shake);
  shake->ShakeOpticCamera(shake->shakeStrength);
  EXPECT_EQ(animator->currentState(), "ShakeCamFOV2");
  auto [stray, widest] = Watch(0.5);
  EXPECT_GT(stray, 0.1f);
  // The virtual camera's own field of view is the resting value; the kick shows on the rendered
  // camera and must exceed it by more than 2.
  EXPECT_GT(widest, vcam->fieldOfView + 2);
}

TEST_F(ShakeOpticCamTest, WithoutTheAnimationTheBoostShakeStillShakes) {
  shake->SetAnimationEnabled(false);
  shake->ShakeOpticCamera(10);
  EXPECT_EQ(animator->currentState(), "Idle");
  auto [stray, widest] = Watch(0.5);
  EXPECT_GT(stray, 0.1f);
  // The view moves but the lens stays exactly at its resting value, so the impulse does not depend
  // on the animation.
  EXPECT_FLOAT_EQ(widest, vcam->fieldOfView);
}

TEST_F(ShakeOpticCamTest, ABoostShakeAfterTheStopSwitchesTheSourceOnAgain) {
  shake->StopShakingOpticCamera();
  EXPECT_FALSE(source->enabled());
  // Fired directly at the disabled source, this has no effect, and the view stays exactly at rest.
  // ShakeOpticCamera must therefore enable the source before it fires.
  source->GenerateImpulse(10);
  EXPECT_EQ(Watch(0.5).first, 0.f);
  shake->ShakeOpticCamera(10);
  EXPECT_TRUE(source->enabled());
  EXPECT_GT(Watch(0.5).first, 0.1f);
}

TEST_F(ShakeOpticCamTest, AnAnimatorSwitchedOffPlaysNoLensKick) {
  animator->SetEnabled(false);
  shake->ShakeOpticCamera(10);
  // Compares the lens itself, because the rendered result is what matters when the animator is
  // off.
  EXPECT_FLOAT_EQ(Watch(0.5).second, vcam->fieldOfView);
}

TEST_F(ShakeOpticCamTest, EachStrongShakeNudgesTheCameraForGood) {
  // Each call adds 0.5 to the offset's height, moves it back by 1 and raises the aim point by 0.5.
  // Three calls give 4 + 1.5 = 5.5, -9 - 3 = -12 and 1 + 1.5 = 2.5.
  for (int i = 0; i < 3; ++i) shake->ShakeCamera(5);
  EXPECT_TRUE(rt::Approximately(vcam->followOffset, rt::Vec3(0, 5.5f, -12)));
  EXPECT_FLOAT_EQ(vcam->trackedObjectOffset.y, 2.5f);
  EXPECT_EQ(animator->currentState(), "ShakeCamFOV");
  EXPECT_GT(Watch(0.5).first, 0.1f);
  world.RunFor(3);  // the shake is over; the nudge stays
  // The followed vehicle stands at the origin, so the camera's world position equals its follow
  // offset once the shake has died down.
  EXPECT_TRUE(rt::Approximately(camera->transform().position(), rt::Vec3(0, 5.5f, -12), 1e-3f));
}

TEST_F(ShakeOpticCamTest, TheTimedShakeIsOneImpulse) {
  shake->ShakeCamera(5, 30);
  EXPECT_EQ(source->ActiveImpulseCount(rt::Time::time()), 1);
  // Unlike the one-argument call, this overload leaves the follow offset as it was.
  EXPECT_TRUE(rt::Approximately(vcam->followOffset, rt::Vec3(0, 4, -9)));
  world.RunFor(1.5);  // its length is the source's, not the 30 s asked for
  EXPECT_EQ(source->ActiveImpulseCount(rt::Time::time()), 0);
}

}  // namespace
}  // namespace game
